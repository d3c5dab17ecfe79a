/*
 * Builds the data of two printed books, the general ledger and the cash book, and holds the query
 * windows that ask for their range. Each read function turns voucher lines into two in-memory data
 * sets: qryHes with the opening balances and qryFis with the lines, where balances and totals are
 * already formatted as text and repeated on the rows. A window's BitBtn1Click reads the range,
 * calls its read function, keeps the result in m_veri and hands pointers to those sets to the
 * print seam. The data must therefore stay in the window while the report uses it.
 */
#include "ledger/mhkebirkasa.h"

#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/menu.h"

#include <QCheckBox>
#include <QHash>
#include <QLineEdit>

#include <map>
#include <vector>

namespace vx {

namespace {

QString tutar(double v)
{
    // Both side marks are empty, so the text carries the amount alone, without the B or A that the
    // balance columns show.
    return defterBakiyeMetni(v, QString(), QString());
}

void metinAlanlari(DataSet& d, std::initializer_list<const char*> adlar)
{
    // Fields are created in the order of the names, and the rows are later filled by position, so
    // a name moved here needs its value moved in every appendRow of that data set.
    for (const char* n : adlar) d.addField(QLatin1String(n), u'V', 30);
}

} // namespace

// Reads the lines once, up to the end of the range, and splits them by main account: those before
// bas are only summed into devir, the rest are kept in hatlar. The totals of all main accounts are
// worked out next, and the rows are written last, since each one repeats its account's totals and
// the grand totals.
KebirDefteri kebirDefteriOku(Database& db, const QDate& bas, const QDate& bit)
{
    struct Hat {
        QVariant tarih, yevmiye;
        QString fiskod, evrak, aciklama;
        double borc, alacak;
        int ba;
    };
    QHash<QString, std::vector<Hat>> hatlar;
    QHash<QString, std::pair<double, double>> devir;
    const DefterKodlari kodlar(db);
    // The vouchers' heads once, not joined to each of their lines.
    struct Fis {
        QString fiskod, evrak;
        QVariant yevmiye;
    };
    // Keyed by voucher number. FISNO is read as a double and cut to a whole number both here and
    // in the line loop, so the two sides of the lookup must keep the same conversion.
    QHash<qint64, Fis> fisler;
    {
        Query m(db, QStringLiteral("SELECT FISNO, FISTURU, EVRAKNO, YEVMIYENO FROM MHFISM WHERE FISTURU<>'55'"));
        m.setStreaming(true);
        m.exec();
        while (m.next())
            fisler.insert(qint64(m.value(0).toDouble()), {kodlar.fisKod(m.value(1).toString()), m.value(2).toString(), m.value(3)});
    }
    // The last column says whether the line is carried forward (before the range).
    Query q(db, QStringLiteral("SELECT HESAPKODU, TARIH, FISNO, ACIKLAMA, BORCTL, BA, ALACAKTL, "
                               "CASE WHEN TARIH < :BAS THEN 1 ELSE 0 END FROM MHFISH "
                               "WHERE TARIH < :BIT ORDER BY TARIH, REFNO"));
    // The end is exclusive (TARIH < :BIT), so this bound has to lie after the last day for that
    // day's lines to be read. Nothing limits the start: earlier lines are needed for the carried
    // balance.
    q.bind(QStringLiteral("BAS"), defterBas(bas)).bind(QStringLiteral("BIT"), defterBitis(bit));
    q.setStreaming(true);
    q.exec();
    while (q.next()) {
        const auto fis = fisler.constFind(qint64(q.value(2).toDouble()));
        if (fis == fisler.cend()) continue; // no head, or an opening voucher ("55")
        const DefterKodlari::Hesap* hesap = kodlar.hesap(q.value(0).toString());
        if (!hesap) continue; // an account outside the chart is in no main account
        const QString& ana = hesap->ana;
        const double borc = q.value(4).toDouble(), alacak = q.value(6).toDouble();
        if (q.value(7).toInt() == 1) {
            auto& d = devir[ana];
            d.first += borc;
            d.second += alacak;
            continue;
        }
        // Lines of all sub-accounts land in their main account's list. They arrive by date and
        // REFNO, and appending keeps that order, which the running balance depends on.
        hatlar[ana].push_back({q.value(1), fis->yevmiye, fis->fiskod, fis->evrak, q.value(3).toString(), borc, alacak,
                               q.value(5).toInt()});
    }

    KebirDefteri d;
    d.qryHes = std::make_unique<DataSet>();
    DataSet& hes = *d.qryHes;
    hes.addField(QStringLiteral("HESAPKODU"), u'V', 20);
    hes.addField(QStringLiteral("HESAPADI"), u'V', 100);
    for (const char* n : {"BAKBORC", "BAKAL"}) hes.addField(QLatin1String(n), u'F').DisplayFormat = QStringLiteral(",0.00");
    hes.Open();
    d.qryFis = std::make_unique<DataSet>();
    DataSet& f = *d.qryFis;
    // The appendRow calls below fill these 22 fields by position, so the order here and in both
    // calls must change together.
    f.addField(QStringLiteral("HESAPKODU"), u'V', 20);
    f.addField(QStringLiteral("HESAPADI"), u'V', 100);
    f.addField(QStringLiteral("TARIH"), u'D');
    f.addField(QStringLiteral("FISKOD"), u'V', 30);
    f.addField(QStringLiteral("EVRAKNO"), u'V', 30);
    f.addField(QStringLiteral("YEVMIYENO"), u'F').DisplayFormat = QStringLiteral("0");
    f.addField(QStringLiteral("ACIKLAMA"), u'V', 255);
    f.addField(QStringLiteral("BORCTL"), u'F').DisplayFormat = QStringLiteral(",0.00");
    f.addField(QStringLiteral("BA"), u'I');
    f.addField(QStringLiteral("ALACAKTL"), u'F').DisplayFormat = QStringLiteral(",0.00");
    metinAlanlari(f, {"DEVBORC", "DEVALACAK", "DEVBAKIYE", "BORCMETNI", "ALACAKMETNI", "BAKIYEMETNI", "TOPBORC", "TOPALACAK",
                      "TOPBAKIYE", "GENBORC", "GENALACAK", "GENBAKIYE"});
    f.Open();

    Query a(db, QStringLiteral("SELECT HESAPKODU, HESAPADI FROM MHHESAPPLANVIEW WHERE ANA='X' ORDER BY HESAPKODU"));
    a.exec();
    // The main accounts with their lines and totals first: the grand totals go on every row.
    struct Ana {
        QString kod, ad;
        std::pair<double, double> dv;
        const std::vector<Hat>* hs;
        double topB, topA;
    };
    // Stands in for an account without lines in the range, so hs is never null and the loops need
    // no test.
    static const std::vector<Hat> yok;
    std::vector<Ana> analar;
    double genB = 0, genA = 0;
    while (a.next()) {
        Ana x{a.value(0).toString(), a.value(1).toString(), {}, &yok, 0, 0};
        x.dv = devir.value(x.kod);
        // Points into hatlar instead of copying the lines. The map must not change from here on,
        // or the pointers kept in analar could dangle.
        if (const auto bulunan = hatlar.constFind(x.kod); bulunan != hatlar.cend()) x.hs = &*bulunan;
        x.topB = x.dv.first;
        x.topA = x.dv.second;
        for (const Hat& h : *x.hs) {
            // The same choice of side as in the running balance below, so the last line's balance
            // agrees with the account's total. Carried 100 debit and 30 credit, then a debit of 50
            // and a credit of 20: totals 150 and 50, balance 100; running 70, 120, 100.
            if (h.borc > 0) x.topB += h.borc;
            else x.topA += h.alacak;
        }
        genB += x.topB;
        genA += x.topA;
        analar.push_back(std::move(x));
    }
    const QString b = QStringLiteral(" B"), al = QStringLiteral(" A");
    const QVariant gen[] = {tutar(genB), tutar(genA), defterBakiyeMetni(genB - genA, b, al)};
    const QVariant yokDeger, bos = QString();
    // Line amounts repeat: each one's text once.
    QHash<double, QVariant> metinler;
    // The reference points into the hash, and a later insert may move its entries, so the value
    // has to be copied before metin is called again.
    const auto metin = [&](double v) -> const QVariant& {
        auto it = metinler.find(v);
        if (it == metinler.end()) it = metinler.insert(v, tutar(v));
        return *it;
    };
    for (const Ana& x : analar) {
        const QVariant kod = x.kod, ad = x.ad;
        hes.appendRow({kod, ad, x.dv.first, x.dv.second});
        const QVariant head[] = {tutar(x.dv.first), tutar(x.dv.second), defterBakiyeMetni(x.dv.first - x.dv.second, b, al)};
        const QVariant tot[] = {tutar(x.topB), tutar(x.topA), defterBakiyeMetni(x.topB - x.topA, b, al)};
        // An account without lines still gets one row, so its carried balance and totals are
        // printed. The line's own fields are null and its texts empty; the totals equal the
        // carried amounts.
        if (x.hs->empty())
            f.appendRow({kod, ad, yokDeger, yokDeger, yokDeger, yokDeger, yokDeger, yokDeger, yokDeger, yokDeger, head[0],
                         head[1], head[2], bos, bos, bos, tot[0], tot[1], tot[2], gen[0], gen[1], gen[2]});
        double yuruyen = x.dv.first - x.dv.second;
        for (const Hat& h : *x.hs) {
            // A debit line adds its debit, any other subtracts its credit.
            if (h.borc > 0) yuruyen += h.borc;
            else yuruyen -= h.alacak;
            f.appendRow({kod, ad, h.tarih, h.fiskod, h.evrak, h.yevmiye, h.aciklama, h.borc, h.ba, h.alacak, head[0], head[1],
                         head[2], metin(h.borc), metin(h.alacak), defterBakiyeMetni(yuruyen, b, al), tot[0], tot[1], tot[2],
                         gen[0], gen[1], gen[2]});
        }
    }
    hes.First();
    f.First();
    return d;
}

// Groups the lines by account and day, each group with the balance before that day, then orders
// the groups by day. An unknown code returns early with Bulunamadi set and no data sets created,
// so a caller must test the flag before using them.
KasaDefteri kasaDefteriOku(Database& db, const QString& kod, const QDate& bas, const QDate& bit)
{
    KasaDefteri d;
    Query m(db, QStringLiteral("SELECT ANA, ARA, ALT, HESAPADI FROM MHHESAPPLANVIEW WHERE HESAPKODU=:K"));
    m.bind(QStringLiteral("K"), kod);
    m.exec();
    if (!m.next()) {
        d.Bulunamadi = true;
        return d;
    }
    const QString adi = m.value(3).toString();
    QString kapsam;
    // The "X" marks decide how far the code reaches: a main code takes every line under it, a
    // posting code (ALT) its own lines, any other the lines of its direct children. Only fixed
    // text is joined into the SQL; the code itself is bound as :K.
    if (m.value(0).toString() == QLatin1String("X")) kapsam = QStringLiteral("V.ANAHESAPKODU=:K");
    else if (m.value(2).toString() == QLatin1String("X")) kapsam = QStringLiteral("H.HESAPKODU=:K");
    else kapsam = QStringLiteral("V.USTHESAPKODU=:K");

    struct Hat {
        QVariant tarih;
        QString evrak, fiskod, aciklama, dovkod;
        double borc, alacak, borctl, alacaktl;
    };
    struct Gun {
        QString ana, ust, kod, ad;
        QDate gun;
        double bakB = 0, bakA = 0;
        std::vector<Hat> hatlar;
    };
    std::vector<Gun> gunler;
    // The order by account, then date, is what lets one pass keep a running sum per account. A
    // line without a voucher head or a plan entry drops out, while one whose type is missing from
    // STKFISTIP stays with a null FISKOD.
    Query q(db, QStringLiteral("SELECT V.ANAHESAPKODU, V.USTHESAPKODU, H.HESAPKODU, V.HESAPADI, H.TARIH, M.EVRAKNO, T.FISKOD, "
                               "H.ACIKLAMA, H.DOVKOD, H.BORC, H.ALACAK, H.BORCTL, H.ALACAKTL FROM MHFISH H "
                               "JOIN MHFISM M ON M.FISNO=H.FISNO JOIN MHHESAPPLAN V ON V.HESAPKODU=H.HESAPKODU "
                               "LEFT JOIN STKFISTIP T ON T.FISNO=M.FISTURU WHERE M.FISTURU<>'55' AND H.TARIH < :BIT AND ") +
                kapsam + QStringLiteral(" ORDER BY H.HESAPKODU, H.TARIH, H.REFNO"));
    q.bind(QStringLiteral("BIT"), defterBitis(bit)).bind(QStringLiteral("K"), kod);
    q.setStreaming(true);
    q.exec();
    const QDateTime ilk = defterBas(bas);
    QString hesap;
    bool ilkHat = true;
    double sumB = 0, sumA = 0;
    while (q.next()) {
        const QString k = q.value(2).toString();
        // A new account starts its sums again from zero; otherwise it would open with the previous
        // account's balance.
        if (ilkHat || k != hesap) {
            hesap = k;
            ilkHat = false;
            sumB = sumA = 0;
        }
        const QDateTime t = q.value(4).toDateTime();
        const double btl = q.value(11).toDouble(), atl = q.value(12).toDouble();
        if (t >= ilk) {
            // The group takes the sums before this line is added, so they are the day's opening
            // balance. With 500 debit and 200 credit so far and one debit of 100 today, today
            // opens at 500 and 200, and the account's next day with lines at 600 and 200.
            if (gunler.empty() || gunler.back().kod != k || gunler.back().gun != t.date())
                gunler.push_back({q.value(0).toString(), q.value(1).toString(), k, q.value(3).toString(), t.date(), sumB, sumA, {}});
            gunler.back().hatlar.push_back({q.value(4), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
                                            q.value(8).toString(), q.value(9).toDouble(), q.value(10).toDouble(), btl, atl});
        }
        // Lines before the range are added too, though no group keeps them; this is how the first
        // day gets its carried balance.
        sumB += btl;
        sumA += atl;
    }
    // Groups arrive by account. The stable sort brings the days together and leaves the accounts
    // of one day in code order.
    std::stable_sort(gunler.begin(), gunler.end(), [](const Gun& a, const Gun& b) { return a.gun < b.gun; });

    d.qryHes = std::make_unique<DataSet>();
    DataSet& hes = *d.qryHes;
    for (const char* n : {"ANAHESAPKODU", "USTHESAPKODU", "HESAPKODU"}) hes.addField(QLatin1String(n), u'V', 20);
    hes.addField(QStringLiteral("HESAPADI"), u'V', 100);
    hes.addField(QStringLiteral("TARIH"), u'D');
    for (const char* n : {"BAKB", "BAKA"}) hes.addField(QLatin1String(n), u'F').DisplayFormat = QStringLiteral(",0.00");
    hes.Open();
    d.qryFis = std::make_unique<DataSet>();
    DataSet& f = *d.qryFis;
    f.addField(QStringLiteral("GRUP"), u'V', 40);
    defterHatAlanlari(f);
    metinAlanlari(f, {"GUN", "DEVBORC", "DEVALACAK", "DEVBAKIYE", "BORCMETNI", "ALACAKMETNI", "DBORCMETNI", "DALACAKMETNI",
                      "BAKIYEMETNI"});
    f.Open();
    const QString b = QStringLiteral(" (B)"), al = QStringLiteral(" (A)");
    const auto gunMetni = [](const QDate& g) { return g.isValid() ? g.toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
    d.Detay = !gunler.empty();
    if (!d.Detay) {
        // Without day rows: the code's own balance up to the last day.
        Query s(db, QStringLiteral("SELECT COALESCE(SUM(H.BORCTL),0), COALESCE(SUM(H.ALACAKTL),0) FROM MHFISH H "
                                   "JOIN MHFISM M ON M.FISNO=H.FISNO WHERE H.HESAPKODU=:K AND M.FISTURU<>'55' AND H.TARIH < :BIT"));
        s.bind(QStringLiteral("K"), kod).bind(QStringLiteral("BIT"), defterBitis(bit));
        s.exec();
        // A sum without GROUP BY gives one row even when no line matches, and COALESCE turns its
        // nulls into 0, so the balance is then zero.
        s.next();
        const double bb = s.value(0).toDouble(), ba = s.value(1).toDouble();
        hes.appendRow({QVariant(), QVariant(), kod, adi, QVariant(), bb, ba});
        f.appendRow({kod, kod, adi, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                     QVariant(), QString(), tutar(bb), tutar(ba), defterBakiyeMetni(bb - ba, b, al), QString(), QString(),
                     QString(), QString(), QString()});
    }
    for (const Gun& g : gunler) {
        hes.appendRow({g.ana, g.ust, g.kod, g.ad, QDateTime(g.gun, QTime(0, 0)), g.bakB, g.bakA});
        double yuruyen = g.bakB - g.bakA;
        for (const Hat& h : g.hatlar) {
            // Both sides count on every line here, unlike the general ledger, which takes the
            // debit or else the credit. Opening at 70, a line with 50 debit and 20 credit leaves
            // 100.
            yuruyen += h.borctl - h.alacaktl;
            // The first value, GRUP, joins code and day, so the same account on two days, or two
            // accounts on one day, form separate groups.
            f.appendRow({g.kod + u'|' + gunMetni(g.gun), g.kod, g.ad, h.evrak, h.tarih, h.fiskod, h.aciklama, h.dovkod, h.borc,
                         h.alacak, h.borctl, h.alacaktl, gunMetni(g.gun), tutar(g.bakB), tutar(g.bakA),
                         defterBakiyeMetni(g.bakB - g.bakA, b, al), tutar(h.borctl), tutar(h.alacaktl), tutar(h.borc),
                         tutar(h.alacak), defterBakiyeMetni(yuruyen, b, al)});
        }
    }
    hes.First();
    f.First();
    return d;
}

TfmhKebirDefteri_Sorgu::TfmhKebirDefteri_Sorgu(QWidget* parent)
    : TfmhDefterSorgu(QStringLiteral("TfmhKebirDefteri_Sorgu"), QStringLiteral("Defter-i Kebir"), parent)
{
    ChkRapSayfa = new QCheckBox(QStringLiteral("Her hesap ayrı sayfadan başlasın"), this);
    ChkRapSayfa->setObjectName(QStringLiteral("ChkRapSayfa"));
    satir(QString(), ChkRapSayfa);
}

TfmhKebirDefteri_Sorgu::~TfmhKebirDefteri_Sorgu() = default;

void TfmhKebirDefteri_Sorgu::BitBtn1Click()
{
    QDate bas, bit;
    tarihler(bas, bit);
    // Kept in the member because the request below carries bare pointers into it. Reading again
    // replaces the data sets, so pointers from an earlier request are no longer valid.
    m_veri = kebirDefteriOku(dbDeri().connection(), bas, bit);
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("defteri_kebir");
    r.DizaynKodu = QString::fromLatin1(kKebirDefteriDizayn);
    r.Veriler = {{QStringLiteral("frxDBDataset1"), m_veri.qryHes.get()}, {QStringLiteral("frxDBDataset2"), m_veri.qryFis.get()}};
    // The switch is spelled differently for each report: "T" and "F" here, "TRUE" and "FALSE" in
    // the cash book.
    r.Parametreler = {{QStringLiteral("sayfa"), ChkRapSayfa->isChecked() ? QStringLiteral("T") : QStringLiteral("F")},
                      {QStringLiteral("Memo41"), bas},
                      {QStringLiteral("Memo42"), bit}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

TfmhKasaDefteri_Sorgu::TfmhKasaDefteri_Sorgu(QWidget* parent)
    : TfmhDefterSorgu(QStringLiteral("TfmhKasaDefteri_Sorgu"), QStringLiteral("Kasa Defteri"), parent)
{
    Edit1 = new QLineEdit(this);
    satir(QStringLiteral("Hesap Kodu"), aramaCifti(Edit1, "Edit1", [this] { Edit1ButtonClick(); }));
    ChkRapSayfa = new QCheckBox(QStringLiteral("Her gün ayrı sayfadan başlasın"), this);
    ChkRapSayfa->setObjectName(QStringLiteral("ChkRapSayfa"));
    satir(QString(), ChkRapSayfa);
}

TfmhKasaDefteri_Sorgu::~TfmhKasaDefteri_Sorgu() = default;

void TfmhKasaDefteri_Sorgu::FormShow()
{
    TfmhDefterSorgu::FormShow();
    // Offers the main part of the cash account: a parameter of "100.01" fills in "100".
    Edit1->setText(u4ParamOku(QStringLiteral("MUH_KASAKODU")).left(3));
}

void TfmhKasaDefteri_Sorgu::Edit1ButtonClick()
{
    arama(Edit1, QStringLiteral("MHHESAPPLAN"), QString(), QStringLiteral("HESAPKODU"));
}

void TfmhKasaDefteri_Sorgu::BitBtn1Click()
{
    const QString kod = Edit1->text().trimmed();
    if (kod.isEmpty()) {
        u4Uyari(QStringLiteral("Lütfen hesap kodu seçiniz"));
        return;
    }
    // Only the first three characters must agree: with "100.01" as the parameter, "100.02" passes
    // and "102" is refused. An empty parameter refuses every code, since kod is not empty here.
    if (kod.left(3) != u4ParamOku(QStringLiteral("MUH_KASAKODU")).left(3)) {
        u4Uyari(QStringLiteral("Lütfen kasa hesabı seçiniz"));
        return;
    }
    QDate bas, bit;
    tarihler(bas, bit);
    // Read into a local first, so a code that isn't found leaves the previous m_veri as it was.
    KasaDefteri v = kasaDefteriOku(dbDeri().connection(), kod, bas, bit);
    if (v.Bulunamadi) {
        u4Uyari(QStringLiteral("%1 hesap kodu hesap planında bulunamadı").arg(kod));
        return;
    }
    m_veri = std::move(v);
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("muh_kasa_defter");
    r.DizaynKodu = QString::fromLatin1(kKasaDefteriDizayn);
    r.Veriler = {{QStringLiteral("frxDBDataset1"), m_veri.qryHes.get()}, {QStringLiteral("frxDBDataset2"), m_veri.qryFis.get()}};
    r.Parametreler = {{QStringLiteral("sayfa"), ChkRapSayfa->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE")},
                      {QStringLiteral("detay"), m_veri.Detay ? QStringLiteral("true") : QStringLiteral("false")},
                      {QStringLiteral("Memo30"), bas},
                      {QStringLiteral("Memo31"), bit}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void mhKebirDefteri_SorguAc()
{
    defterPenceresiAc(new TfmhKebirDefteri_Sorgu, nullptr);
}

void mhKasaDefteri_SorguAc()
{
    TfmhKasaDefteri_Sorgu f(fmenu);
    // The window lives on the stack and the lambda holds a reference to it, so modal has to finish
    // with the lambda before this function returns.
    dialogHost().modal(QStringLiteral("TfmhKasaDefteri_Sorgu"), [&f] { return f.exec(); });
}

} // namespace vx
