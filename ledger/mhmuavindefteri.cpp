/*
 * Builds the subsidiary ledger and sends it to the report. The dialog's secim() collects the
 * bounds, muavinDefteriOku reads the lines sorted by account and makes one dataset of accounts and
 * one of lines, and BitBtn1Click passes both to the print seam. The form keeps the result in
 * m_veri because the print request holds plain pointers to the datasets.
 */
#include "ledger/mhmuavindefteri.h"

#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vx {

// Works as a control break: lines of one account are gathered until the code changes, then
// hesapBitti writes the account out. The lines have to wait in memory because each printed row
// carries the account's totals, which are known only after its last line.
MuavinDefteri muavinDefteriOku(Database& db, const MuavinSecim& s)
{
    QueryFilter w;
    // The name serves both as the placeholder in the SQL and as the bound parameter, so each call
    // needs a name of its own. A lower account bound of "100" adds H.HESAPKODU >= :HBAS with HBAS
    // = 100; blank text adds nothing.
    const auto alt = [&](const QString& kolon, const QString& ad, const QString& v, const char* op) {
        if (!v.trimmed().isEmpty()) w.add(kolon + QLatin1String(op) + u':' + ad, {{ad, v.trimmed()}});
    };
    alt(QStringLiteral("H.HESAPKODU"), QStringLiteral("HBAS"), s.HesapBas, " >= ");
    alt(QStringLiteral("H.HESAPKODU"), QStringLiteral("HBIT"), s.HesapBit, " <= ");
    alt(QStringLiteral("V.OZELKOD"), QStringLiteral("OBAS"), s.OzelKodBas, " >= ");
    alt(QStringLiteral("V.OZELKOD"), QStringLiteral("OBIT"), s.OzelKodBit, " <= ");
    // There is no lower date bound, as earlier lines make up the opening balance. The loop reads
    // columns by position, so a change to this list must be carried over to the q.value() calls.
    // Sorting by account keeps its lines together for the control break; date and REFNO fix the
    // order of the running balance. The left joins keep a line whose voucher, account or type row
    // is missing, though a bound on V.OZELKOD drops lines without an account row.
    Query q(db, QStringLiteral("SELECT H.HESAPKODU, V.HESAPADI, H.TARIH, M.EVRAKNO, T.FISKOD, H.ACIKLAMA, H.DOVKOD, H.BORC, "
                               "H.ALACAK, H.BORCTL, H.ALACAKTL FROM MHFISH H LEFT JOIN MHFISM M ON M.FISNO=H.FISNO "
                               "LEFT JOIN MHHESAPPLAN V ON V.HESAPKODU=H.HESAPKODU "
                               "LEFT JOIN STKFISTIP T ON T.FISNO=H.FISTURU WHERE H.TARIH < :BIT") +
                    w.sql + QStringLiteral(" ORDER BY H.HESAPKODU, H.TARIH, H.REFNO"));
    // The comparison is strict while s.Bit is the last day to list, so the bound must lie after
    // that day.
    q.bind(QStringLiteral("BIT"), defterBitis(s.Bit));
    q.bind(w.params);
    q.setStreaming(true);
    q.exec();

    MuavinDefteri d;
    d.qryHes = std::make_unique<DataSet>();
    DataSet& hes = *d.qryHes;
    hes.addField(QStringLiteral("HESAPKODU"), u'V', 20);
    hes.addField(QStringLiteral("HESAPADI"), u'V', 100);
    for (const char* n : {"BAKIYE", "BAKBORC", "BAKAL"}) hes.addField(QLatin1String(n), u'F').DisplayFormat = QStringLiteral(",0.00");
    hes.Open();
    d.qryFis = std::make_unique<DataSet>();
    DataSet& f = *d.qryFis;
    // These fields come first and the text fields below follow. Both appendRow calls on f fill
    // them by position: eleven values for the line, then eleven texts.
    defterHatAlanlari(f);
    // What the print shows: the account's head, the line's amounts as text (blank on the
    // row of an account without lines), the running balance and the account's totals.
    for (const char* n : {"DEVBORC", "DEVALACAK", "DEVBAKIYE", "BORCMETNI", "ALACAKMETNI", "DBORCMETNI", "DALACAKMETNI",
                          "BAKIYEMETNI", "TOPBORC", "TOPALACAK", "TOPBAKIYE"})
        f.addField(QLatin1String(n), u'V', 30);
    f.Open();

    const QString dov = s.DovKod.trimmed();
    const QDateTime bas = defterBas(s.Bas);
    const auto tutar = [](double v) { return defterBakiyeMetni(v, QString(), QString()); };
    struct Hat {
        QVariant tarih;
        QString evrak, fiskod, aciklama, dovkod;
        double borc, alacak, borctl, alacaktl;
    };
    // A null kod means that no account has been opened yet, which is not the same as an account
    // with an empty code.
    QString kod, ad;
    double bakBorc = 0, bakAlacak = 0;
    bool listelenir = false;
    std::vector<Hat> hatlar;
    const auto hesapBitti = [&] {
        // Nothing is written before the first account, nor for an account without a line in the
        // chosen currency.
        if (kod.isNull() || !listelenir) return;
        const double bakiye = bakBorc - bakAlacak;
        hes.appendRow({kod, ad, bakiye, bakBorc, bakAlacak});
        // The totals start from the opening sums, not from zero. With 300 debit and 100 credit
        // brought forward and lines of 50 debit and 80 credit, tb is 350 and ta is 180.
        double tb = bakBorc, ta = bakAlacak;
        for (const Hat& h : hatlar) {
            tb += h.borctl;
            ta += h.alacaktl;
        }
        const QString devB = tutar(bakBorc), devA = tutar(bakAlacak), dev = defterBakiyeMetni(bakiye, QStringLiteral(" (B)"), QStringLiteral(" (A)"));
        const QString topB = tutar(tb), topA = tutar(ta), top = defterBakiyeMetni(tb - ta, QStringLiteral(" (B)"), QStringLiteral(" (A)"));
        // Without this row the account would have no entry among the lines, and its opening
        // balance and totals would not be printed.
        if (hatlar.empty()) {
            f.appendRow({kod, ad, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                         QVariant(), devB, devA, dev, QString(), QString(), QString(), QString(), QString(), topB, topA, top});
        }
        // Starts from the opening balance, so the last line ends on the account's total balance:
        // 200 brought forward, then 50 debit and 80 credit, gives 250 and 170, the same as 350 -
        // 180.
        double yuruyen = bakiye;
        for (const Hat& h : hatlar) {
            yuruyen += h.borctl - h.alacaktl;
            // BORCMETNI and ALACAKMETNI take the BORCTL and ALACAKTL amounts, while the texts
            // starting with D take BORC and ALACAK. The balances are kept in the TL amounts alone.
            f.appendRow({kod, ad, h.evrak, h.tarih, h.fiskod, h.aciklama, h.dovkod, h.borc, h.alacak, h.borctl, h.alacaktl, devB,
                         devA, dev, tutar(h.borctl), tutar(h.alacaktl), tutar(h.borc), tutar(h.alacak),
                         defterBakiyeMetni(yuruyen, QStringLiteral(" (B)"), QStringLiteral(" (A)")), topB, topA, top});
        }
    };
    while (q.next()) {
        const QString k = q.value(0).toString();
        // Qt treats a null string as equal to an empty one, so comparing the codes would miss a
        // first row without a code. The isNull test opens its group.
        if (k != kod || kod.isNull()) {
            hesapBitti();
            kod = k;
            // Makes a missing code empty but not null. Otherwise each further row of that group
            // would open it again and hesapBitti would skip it.
            if (kod.isNull()) kod = QStringLiteral("");
            ad = q.value(1).toString();
            bakBorc = bakAlacak = 0;
            listelenir = false;
            hatlar.clear();
        }
        const QDateTime tarih = q.value(2).toDateTime();
        const double borctl = q.value(9).toDouble(), alacaktl = q.value(10).toDouble();
        const bool gecer = dov.isEmpty() || q.value(6).toString() == dov;
        // Set before the date test, so a matching line before the first day is enough to list the
        // account, even if the range itself holds none.
        if (gecer) listelenir = true;
        // Earlier lines go into the opening sums before the currency is looked at, so amounts of
        // all currencies count there. From the first day on, a line in another currency is left
        // out of both the list and the totals.
        if (tarih < bas) {
            bakBorc += borctl;
            bakAlacak += alacaktl;
            continue;
        }
        if (!gecer) continue;
        hatlar.push_back({q.value(2), q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                          q.value(7).toDouble(), q.value(8).toDouble(), borctl, alacaktl});
    }
    // The last account has no following row to close it, so it is written here. With no rows at
    // all kod is still null and nothing is added.
    hesapBitti();
    hes.First();
    f.First();
    return d;
}

TfmhMuavinDefteri_Sorgu::TfmhMuavinDefteri_Sorgu(QWidget* parent)
    : TfmhDefterSorgu(QStringLiteral("TfmhMuavinDefteri_Sorgu"), QStringLiteral("Muavin Defteri"), parent)
{
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    satir(QStringLiteral("Hesap Kodu"), aramaCifti(Edit1, "Edit1", [this] { Edit1ButtonClick(); }, Edit2, "Edit2",
                                                  [this] { Edit2ButtonClick(); }));
    connect(Edit1, &QLineEdit::textChanged, this, [this] { runGuarded([this] { Edit1Change(); }); });
    Edit4 = new QLineEdit(this);
    Edit6 = new QLineEdit(this);
    satir(QStringLiteral("Özel Kod"),
          aramaCifti(Edit4, "Edit4", [this] { arama(Edit4, QStringLiteral("OKOD"), QStringLiteral("FALAN='MHOZELKOD'"), QStringLiteral("OKOD")); },
                     Edit6, "Edit6", [this] { arama(Edit6, QStringLiteral("OKOD"), QStringLiteral("FALAN='MHOZELKOD'"), QStringLiteral("OKOD")); }));
    Edit5 = new QLineEdit(this);
    satir(QStringLiteral("P.Cinsi"), aramaCifti(Edit5, "Edit5", [this] { arama(Edit5, QStringLiteral("DOVIZ"), QString(), QStringLiteral("DOVKOD")); }));
    ChkRapSayfa = new QCheckBox(QStringLiteral("Her hesap ayrı sayfadan başlasın"), this);
    ChkRapSayfa->setObjectName(QStringLiteral("ChkRapSayfa"));
    satir(QString(), ChkRapSayfa);
    CheckBox1 = new QCheckBox(QStringLiteral("Dövizli"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    satir(QString(), CheckBox1);
}

TfmhMuavinDefteri_Sorgu::~TfmhMuavinDefteri_Sorgu() = default;

void TfmhMuavinDefteri_Sorgu::FormShow()
{
    TfmhDefterSorgu::FormShow();
    Edit1->setText(HesapKodu);
    // Setting Edit1 normally fills Edit2 through Edit1Change, but textChanged is not sent when the
    // text stays the same. This line makes both bounds equal in that case too.
    Edit2->setText(HesapKodu);
}

// Typing the lower bound overwrites the upper one, so a single account needs one entry. For a
// range, the upper bound has to be entered last.
void TfmhMuavinDefteri_Sorgu::Edit1Change()
{
    Edit2->setText(Edit1->text());
}

void TfmhMuavinDefteri_Sorgu::Edit1ButtonClick()
{
    arama(Edit1, QStringLiteral("MHHESAPPLAN"), QString(), QStringLiteral("HESAPKODU"));
}

void TfmhMuavinDefteri_Sorgu::Edit2ButtonClick()
{
    arama(Edit2, QStringLiteral("MHHESAPPLAN"), QString(), QStringLiteral("HESAPKODU"));
}

MuavinSecim TfmhMuavinDefteri_Sorgu::secim() const
{
    MuavinSecim s;
    tarihler(s.Bas, s.Bit);
    s.HesapBas = Edit1->text();
    s.HesapBit = Edit2->text();
    s.OzelKodBas = Edit4->text();
    s.OzelKodBit = Edit6->text();
    s.DovKod = Edit5->text();
    return s;
}

void TfmhMuavinDefteri_Sorgu::BitBtn1Click()
{
    const MuavinSecim s = secim();
    const QString firma = u4ServisAlanOku(QStringLiteral("FIRMAADI"));
    m_veri = muavinDefteriOku(dbDeri().connection(), s);
    RaporYazdirIstegi r;
    // The check box picks the report and its layout, not the data: the rows hold the amounts in
    // both forms, so either report can use the same datasets.
    r.RaporAdi = CheckBox1->isChecked() ? QStringLiteral("muh_muavin_defter") : QStringLiteral("muh_muavin_defterTL");
    r.DizaynKodu = QString::fromLatin1(CheckBox1->isChecked() ? kMuavinDefteriDizayn : kMuavinDefteriTLDizayn);
    r.Veriler = {{QStringLiteral("frxDBDataset1"), m_veri.qryHes.get()}, {QStringLiteral("frxDBDataset2"), m_veri.qryFis.get()}};
    r.Parametreler = {{QStringLiteral("sayfa"), ChkRapSayfa->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE")},
                      {QStringLiteral("bastarih"), aDateEdit1->text()},
                      {QStringLiteral("bittarih"), aDateEdit2->text()},
                      {QStringLiteral("firma_adi"), firma}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

TfmhMuavinDefteri_Sorgu* mhMuavinDefteri_SorguAc(const QString& HesapKodu)
{
    auto* f = new TfmhMuavinDefteri_Sorgu;
    // Must be set before the window opens, as FormShow copies it into both account fields.
    f->HesapKodu = HesapKodu;
    defterPenceresiAc(f, nullptr);
    return f;
}

} // namespace vx
