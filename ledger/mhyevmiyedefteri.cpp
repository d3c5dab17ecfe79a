/*
 * Builds the printed journal of a date range and the dialog that asks for it. yevmiyeDefteriOku
 * sums what lies before the range, reads the voucher heads and the lines, joins them in memory and
 * turns each voucher into print rows that carry running totals. Pages and grand totals go in last,
 * since they need the full row list. The dialog turns its controls into a YevmiyeSecim, keeps the
 * resulting datasets in m_veri and passes pointers to them to the report.
 */
#include "ledger/mhyevmiyedefteri.h"

#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/unboundedits.h"

#include <QComboBox>
#include <QToolButton>

#include <QHash>

#include <algorithm>
#include <map>
#include <vector>

namespace vx {

namespace {

// A voucher's head as its lines print it.
struct Bas {
    QVariant yevmiye;
    QString evrak;
};

// A line of the range, then a row of the print (a summary row has `ozet`).
struct Satir {
    QVariant fisno, tarih;
    // Points into the hash of heads, so it may be set only once that hash has stopped growing.
    const Bas* bas = nullptr;
    const DefterKodlari::Hesap* kod = nullptr;
    QString hesap, aciklama, fiskod;
    int satirNo = 0, ba = 0;
    double borc = 0, alacak = 0;
    bool ozet = false;
};

// Both the combos and secim take their words from here; a word changed on one side only would read
// as a no.
QString evetHayir(bool evet)
{
    return evet ? QStringLiteral("Evet") : QStringLiteral("Hayır");
}

} // namespace

YevmiyeDefteri yevmiyeDefteriOku(Database& db, const YevmiyeSecim& s, const RaporDizayni& dizayn)
{
    YevmiyeDefteri d;
    Query bak(db, QStringLiteral("SELECT COALESCE(SUM(BORCTL),0), COALESCE(SUM(ALACAKTL),0) FROM MHFISH "
                                 "WHERE FISTURU<>'55' AND TARIH < :BAS"));
    bak.bind(QStringLiteral("BAS"), defterBas(s.Bas));
    bak.exec();
    if (bak.next()) {
        d.BakBorc = bak.value(0).toDouble();
        d.BakAlacak = bak.value(1).toDouble();
    }

    const DefterKodlari kodlar(db);
    // The heads of the range's vouchers once, not joined to each line; a line dated apart
    // from its head finds it afterwards.
    QHash<qint64, Bas> basliklar;
    // Used by both head queries, which therefore select the same three columns in the same order.
    // insert replaces, so of two heads with one number the later read stays.
    const auto baslikOku = [&](Query& m) {
        m.exec();
        while (m.next()) basliklar.insert(qint64(m.value(0).toDouble()), {m.value(1), m.value(2).toString()});
    };
    {
        Query m(db, QStringLiteral("SELECT FISNO, YEVMIYENO, EVRAKNO FROM MHFISM WHERE TARIH >= :BAS AND TARIH < :BIT"));
        m.bind(QStringLiteral("BAS"), defterBas(s.Bas)).bind(QStringLiteral("BIT"), defterBitis(s.Bit));
        m.setStreaming(true);
        baslikOku(m);
    }
    // The grouping further down takes neighbouring lines with one FISNO as a voucher, so it
    // depends on this order.
    Query q(db, QStringLiteral("SELECT FISNO, TARIH, SATIRNO, BA, HESAPKODU, FISTURU, ACIKLAMA, BORCTL, ALACAKTL "
                               "FROM MHFISH WHERE FISTURU<>'55' AND TARIH >= :BAS AND TARIH < :BIT "
                               "ORDER BY TARIH, FISNO, SATIRNO, REFNO"));
    q.bind(QStringLiteral("BAS"), defterBas(s.Bas)).bind(QStringLiteral("BIT"), defterBitis(s.Bit));
    q.setStreaming(true);
    q.exec();
    std::vector<Satir> hatlar;
    std::vector<qint64> eksik;
    // Voucher types repeat: their names by the code as read.
    QString sonTur, sonFisKod;
    while (q.next()) {
        Satir l;
        l.fisno = q.value(0);
        const qint64 no = qint64(l.fisno.toDouble());
        // Only a repeat right after itself is skipped here: lines of 7, 7, 9, 7 without heads
        // leave 7, 9, 7, and the sort and unique below reduce that to 7, 9.
        if (!basliklar.contains(no) && (eksik.empty() || eksik.back() != no)) eksik.push_back(no);
        l.tarih = q.value(1);
        l.satirNo = q.value(2).toInt();
        l.ba = q.value(3).toInt();
        l.hesap = q.value(4).toString();
        l.kod = kodlar.hesap(l.hesap);
        const QString tur = q.value(5).toString();
        // The empty test makes the first line look its name up even when its type is blank, as a
        // blank type equals the unset sonTur.
        if (hatlar.empty() || tur != sonTur) {
            sonTur = tur;
            sonFisKod = kodlar.fisKod(tur);
        }
        l.fiskod = sonFisKod;
        l.aciklama = q.value(6).toString();
        l.borc = q.value(7).toDouble();
        l.alacak = q.value(8).toDouble();
        hatlar.push_back(std::move(l));
    }
    if (!eksik.empty()) {
        Query m(db, QStringLiteral("SELECT FISNO, YEVMIYENO, EVRAKNO FROM MHFISM WHERE FISNO = :F"));
        std::sort(eksik.begin(), eksik.end());
        eksik.erase(std::unique(eksik.begin(), eksik.end()), eksik.end());
        for (qint64 no : eksik) {
            if (basliklar.contains(no)) continue;
            m.bind(QStringLiteral("F"), double(no));
            baslikOku(m);
        }
    }
    // The pointers are taken after the last insert, because a growing QHash moves its entries and
    // would leave earlier pointers dangling.
    for (Satir& l : hatlar)
        if (auto it = basliklar.constFind(qint64(l.fisno.toDouble())); it != basliklar.cend()) l.bas = &*it;
    // A line without a head is left out.
    if (!eksik.empty()) std::erase_if(hatlar, [](const Satir& l) { return !l.bas; });

    d.qryHes = std::make_unique<DataSet>();
    DataSet& hes = *d.qryHes;
    hes.addField(QStringLiteral("FISNO"), u'F');
    hes.addField(QStringLiteral("TARIH"), u'D');
    hes.addField(QStringLiteral("FISKOD"), u'V', 30);
    hes.addField(QStringLiteral("YEVMIYENO"), u'F').DisplayFormat = QStringLiteral("0");
    hes.addField(QStringLiteral("EVRAKNO"), u'V', 30);
    hes.Open();

    d.qryFis = std::make_unique<DataSet>();
    DataSet& f = *d.qryFis;
    f.addField(QStringLiteral("XHESAPKODU"), u'V', 30);
    f.addField(QStringLiteral("HESAPADI"), u'V', 100);
    f.addField(QStringLiteral("ACIKLAMA"), u'V', 255);
    f.addField(QStringLiteral("FISNO"), u'F').DisplayFormat = QStringLiteral("0");
    f.addField(QStringLiteral("SATIRNO"), u'I');
    f.addField(QStringLiteral("USTHESAPKODU"), u'V', 30);
    for (const char* n : {"BORCTL", "ALACAKTL"}) f.addField(QLatin1String(n), u'F').DisplayFormat = QStringLiteral(",0.00");
    f.addField(QStringLiteral("ANA"), u'V', 1);
    f.addField(QStringLiteral("TARIH"), u'D');
    f.addField(QStringLiteral("FISKOD"), u'V', 30);
    f.addField(QStringLiteral("YEVMIYENO"), u'F').DisplayFormat = QStringLiteral("0");
    f.addField(QStringLiteral("EVRAKNO"), u'V', 30);
    f.addField(QStringLiteral("MADDE"), u'V', 30);
    f.addField(QStringLiteral("SAYFA"), u'I');
    for (const char* n : {"DEVBORC", "DEVALACAK", "TOPBORC", "TOPALACAK"})
        f.addField(QLatin1String(n), u'F').DisplayFormat = QStringLiteral(",0.00");
    f.Open();
    // Positions in the field list above, counted from 0: SAYFA is 14, DEVBORC 15, DEVALACAK 16,
    // TOPBORC 17 and TOPALACAK 18. A field put in front of them shifts these numbers and the value
    // list in fisBitti.
    constexpr int kSayfa = 14, kTopBorc = 17, kTopAlacak = 18;

    // The rows of each voucher in print order, straight into the dataset's rows; with the
    // summary rows only they count, so that no amount counts twice.
    std::vector<DataSet::Row> rows;
    rows.reserve(hatlar.size() + (s.UstHesap ? hatlar.size() / 2 : 0));
    // One flag per entry of rows, true where a voucher starts; the two are pushed together so that
    // the page numbers fit the rows by index.
    std::vector<bool> grupBasi;
    grupBasi.reserve(rows.capacity());
    double borc = d.BakBorc, alacak = d.BakAlacak;
    const QString x = QStringLiteral("X"), bos = QStringLiteral(" "), girinti = QStringLiteral("  ");
    const QVariant yok;
    std::vector<Satir> out;
    std::map<std::pair<int, QString>, size_t> ozet;
    // Turns the lines [ilk, son) of one voucher into rows and adds them to the running totals. It
    // moves the lines out of hatlar, so each range may be handed over only once, and it must not
    // be empty.
    const auto fisBitti = [&](size_t ilk, size_t son) {
        out.clear();
        if (s.UstHesap) {
            // One summary row per side and main account, at its first line.
            ozet.clear();
            for (size_t i = ilk; i < son; ++i) {
                const Satir& l = hatlar[i];
                const QString& ana = l.kod && !l.kod->ana.isEmpty() ? l.kod->ana : l.hesap;
                const auto key = std::make_pair(l.ba != 0 ? 1 : 0, ana);
                auto it = ozet.find(key);
                if (it == ozet.end()) {
                    Satir o = l;
                    o.hesap = ana;
                    o.aciklama.clear();
                    // Zeroed because the additions below run for this first line too; keeping its
                    // amounts would count them twice.
                    o.borc = o.alacak = 0;
                    o.ozet = true;
                    // The map keeps an index, not a pointer, since out may reallocate as it grows.
                    it = ozet.emplace(key, out.size()).first;
                    out.push_back(std::move(o));
                }
                out[it->second].borc += l.borc;
                out[it->second].alacak += l.alacak;
            }
        }
        // The lines follow their summaries, which lets the stable sort keep a summary ahead of a
        // line with the same number and code.
        for (size_t i = ilk; i < son; ++i) out.push_back(std::move(hatlar[i]));
        if (s.UstHesap)
            for (Satir& o : out)
                if (o.ba != 0) o.hesap = girinti + o.hesap;
        // A summary shares the number of its first line, so the code decides between them: 100
        // sorts before 100.01 and the summary lands on top. Both have the same indent, so it does
        // not disturb this.
        std::stable_sort(out.begin(), out.end(), [](const Satir& a, const Satir& b) {
            if (a.satirNo != b.satirNo) return a.satirNo < b.satirNo;
            return a.hesap < b.hesap;
        });
        // bas is set here: the lines without a head were removed before the grouping, and a group
        // holds at least one line.
        const Bas& b = *out.front().bas;
        const Satir& h = out.front();
        hes.appendRow({h.fisno, h.tarih, h.fiskod, b.yevmiye, b.evrak});
        const double no = b.yevmiye.toDouble();
        const QVariant madde = no != 0 ? QVariant(QStringLiteral("Madde No : %1").arg(qint64(no))) : QVariant(QString());
        for (size_t i = 0; i < out.size(); ++i) {
            const Satir& r = out[i];
            grupBasi.push_back(i == 0);
            // In the summary mode, lines of 60 and 40 on one side of a main account give a summary
            // of 100; only that one counts, so the total grows by 100 and not 200.
            const bool sayilir = !s.UstHesap || r.ozet;
            // The totals go in before this row is added. With 500 carried in and a first counted
            // row of 100, DEVBORC is 500 here and 600 on the next row.
            DataSet::Row row{r.hesap,  r.kod ? QVariant(r.kod->adi) : QVariant(QString()), r.aciklama, r.fisno, r.satirNo,
                             r.kod ? QVariant(r.kod->ust) : QVariant(QString()), r.borc, r.alacak, r.ozet ? x : bos,
                             r.tarih, r.fiskod, b.yevmiye, b.evrak, madde, yok, borc, alacak, borc, alacak};
            rows.push_back(std::move(row));
            if (sayilir) {
                borc += r.borc;
                alacak += r.alacak;
            }
        }
    };
    // Lines of one voucher at a time.
    for (size_t i = 0; i < hatlar.size();) {
        size_t j = i + 1;
        while (j < hatlar.size() && hatlar[j].fisno == hatlar[i].fisno) ++j;
        fisBitti(i, j);
        i = j;
    }
    hatlar.clear();
    hatlar.shrink_to_fit();

    const std::vector<int> sayfalar = defterSayfalari(dizayn, grupBasi);
    const int ilkSayfa = s.Sayfa > 0 ? s.Sayfa : 1;
    // With a first page number of 10, a row on page 3 gets 3 + 10 - 1 = 12.
    for (size_t i = 0; i < rows.size(); ++i) rows[i][kSayfa] = sayfalar[i] + ilkSayfa - 1;
    // The totals are complete only after the last voucher, so the first row gets its final values
    // here. A range without lines has no row to hold them.
    if (!rows.empty()) {
        rows[0][kTopBorc] = borc;
        rows[0][kTopAlacak] = alacak;
    }
    for (DataSet::Row& r : rows) f.appendRow(r);
    f.First();
    hes.First();
    return d;
}

TfmhYevmiyeDefteri_Sorgu::TfmhYevmiyeDefteri_Sorgu(QWidget* parent)
    : TfmhDefterSorgu(QStringLiteral("TfmhYevmiyeDefteri_Sorgu"), QStringLiteral("Yevmiye Defteri"), parent)
{
    const auto combo = [this](const char* name, const QString& caption) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems({evetHayir(true), evetHayir(false)});
        satir(caption, c);
        return c;
    };
    ComboBox1 = combo("ComboBox1", QStringLiteral("Üst hesap basılacak mı?"));
    ComboBox2 = combo("ComboBox2", QStringLiteral("Fiş No basılacak mı?"));
    ComboBox3 = combo("ComboBox3", QStringLiteral("Tarih basılacak mı?"));
    aCalcEdit1 = new TaCalcEdit(this);
    aCalcEdit1->setObjectName(QStringLiteral("aCalcEdit1"));
    satir(QStringLiteral("Hangi Sayfadan Başlayacak?"), aCalcEdit1);
}

TfmhYevmiyeDefteri_Sorgu::~TfmhYevmiyeDefteri_Sorgu() = default;

void TfmhYevmiyeDefteri_Sorgu::FormShow()
{
    TfmhDefterSorgu::FormShow();
    ComboBox1->setCurrentText(evetHayir(true));
    ComboBox2->setCurrentText(evetHayir(false));
    ComboBox3->setCurrentText(evetHayir(true));
    aCalcEdit1->setValue(1);
}

YevmiyeSecim TfmhYevmiyeDefteri_Sorgu::secim() const
{
    YevmiyeSecim s;
    tarihler(s.Bas, s.Bit);
    s.UstHesap = ComboBox1->currentText() == evetHayir(true);
    s.FisNo = ComboBox2->currentText() == evetHayir(true);
    s.Tarih = ComboBox3->currentText() == evetHayir(true);
    s.Sayfa = int(aCalcEdit1->value());
    if (s.Sayfa <= 0) s.Sayfa = 1;
    return s;
}

void TfmhYevmiyeDefteri_Sorgu::BitBtn1Click()
{
    const YevmiyeSecim s = secim();
    Database& db = dbDeri().connection();
    RaporYazdirIstegi r;
    r.RaporAdi = QString::fromLatin1(kYevmiyeDefteriRapor);
    r.DizaynKodu = QString::fromLatin1(kYevmiyeDefteriDizayn);
    // The design is read before the data because the page of each row depends on it.
    const RaporDizayni dizayn = raporDizayniOku(db, r.DizaynKodu);
    // Kept in the member because the report request holds plain pointers into it; another click
    // replaces the datasets and ends those pointers.
    m_veri = yevmiyeDefteriOku(db, s, dizayn);
    r.Veriler = {{QStringLiteral("frxDBDataset1"), m_veri.qryHes.get()}, {QStringLiteral("frxDBDataset2"), m_veri.qryFis.get()}};
    r.Parametreler = {{QStringLiteral("aust"), s.UstHesap ? 1.0 : 0.0},
                      {QStringLiteral("fisbasim"), s.FisNo ? 1.0 : 0.0},
                      {QStringLiteral("bakborc"), m_veri.BakBorc},
                      {QStringLiteral("bakal"), m_veri.BakAlacak},
                      {QStringLiteral("tarihbasim"), s.Tarih ? 1.0 : 0.0},
                      {QStringLiteral("sayfano"), s.Sayfa}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void mhYevmiyeDefteri_SorguAc()
{
    defterPenceresiAc(new TfmhYevmiyeDefteri_Sorgu, nullptr);
}

} // namespace vx
