#include "ledger/mhyevmiyedefteri.h"

#include "admin/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/unboundedits.h"

#include <QComboBox>
#include <QToolButton>

#include <map>
#include <vector>

namespace vx {

namespace {

struct Satir {
    QVariant fisno, tarih, yevmiye;
    QString fiskod, evrak, hesap, hesapAdi, aciklama, ust, ana;
    int satirNo = 0, ba = 0;
    double borc = 0, alacak = 0;
};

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
    Query q(db, QStringLiteral(
                    "SELECT H.FISNO, H.TARIH, H.SATIRNO, H.BA, H.HESAPKODU, H.FISTURU, "
                    "H.ACIKLAMA, H.BORCTL, H.ALACAKTL, M.YEVMIYENO, M.EVRAKNO FROM MHFISH H "
                    "JOIN MHFISM M ON M.FISNO=H.FISNO "
                    "WHERE H.FISTURU<>'55' AND H.TARIH >= :BAS AND H.TARIH < :BIT "
                    "ORDER BY H.TARIH, H.FISNO, H.SATIRNO, H.REFNO"));
    q.bind(QStringLiteral("BAS"), defterBas(s.Bas)).bind(QStringLiteral("BIT"), defterBitis(s.Bit));
    q.setStreaming(true);
    q.exec();

    // Lines of one voucher at a time, then its rows in print order.
    std::vector<Satir> fis, rows;
    const auto fisBitti = [&] {
        if (fis.empty()) return;
        std::vector<Satir> out;
        if (s.UstHesap) {
            // One summary row per side and main account, at its first line.
            std::map<std::pair<int, QString>, size_t> ozet;
            for (const Satir& l : fis) {
                const QString ana = l.ana.isEmpty() ? l.hesap : l.ana;
                const auto key = std::make_pair(l.ba != 0 ? 1 : 0, ana);
                auto it = ozet.find(key);
                if (it == ozet.end()) {
                    Satir o = l;
                    o.hesap = ana;
                    o.aciklama.clear();
                    o.borc = o.alacak = 0;
                    o.ana = QStringLiteral("X");
                    it = ozet.emplace(key, out.size()).first;
                    out.push_back(o);
                }
                out[it->second].borc += l.borc;
                out[it->second].alacak += l.alacak;
            }
        }
        for (Satir& l : fis) {
            l.ana = QStringLiteral(" ");
            out.push_back(std::move(l));
        }
        for (Satir& o : out)
            if (s.UstHesap && o.ba != 0) o.hesap = QStringLiteral("  ") + o.hesap;
        std::stable_sort(out.begin(), out.end(), [](const Satir& a, const Satir& b) {
            if (a.satirNo != b.satirNo) return a.satirNo < b.satirNo;
            return a.hesap < b.hesap;
        });
        rows.insert(rows.end(), std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()));
        fis.clear();
    };
    while (q.next()) {
        Satir l;
        l.fisno = q.value(0);
        if (!fis.empty() && fis.front().fisno != l.fisno) fisBitti();
        l.tarih = q.value(1);
        l.satirNo = q.value(2).toInt();
        l.ba = q.value(3).toInt();
        l.hesap = q.value(4).toString();
        if (const DefterKodlari::Hesap* h = kodlar.hesap(l.hesap)) {
            l.hesapAdi = h->adi;
            l.ana = h->ana;
            l.ust = h->ust;
        }
        l.fiskod = kodlar.fisKod(q.value(5).toString());
        l.aciklama = q.value(6).toString();
        l.borc = q.value(7).toDouble();
        l.alacak = q.value(8).toDouble();
        l.yevmiye = q.value(9);
        l.evrak = q.value(10).toString();
        fis.push_back(std::move(l));
    }
    fisBitti();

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

    std::vector<bool> grupBasi(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) grupBasi[i] = i == 0 || rows[i].fisno != rows[i - 1].fisno;
    const std::vector<int> sayfalar = defterSayfalari(dizayn, grupBasi);
    const int ilkSayfa = s.Sayfa > 0 ? s.Sayfa : 1;
    // With the summary rows only they count, so that no amount counts twice.
    const auto sayilir = [&](const Satir& r) { return !s.UstHesap || r.ana == QLatin1String("X"); };
    double genBorc = d.BakBorc, genAlacak = d.BakAlacak;
    for (const Satir& r : rows)
        if (sayilir(r)) {
            genBorc += r.borc;
            genAlacak += r.alacak;
        }
    double borc = d.BakBorc, alacak = d.BakAlacak;
    QString madde;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Satir& r = rows[i];
        if (grupBasi[i]) {
            hes.appendRow({r.fisno, r.tarih, r.fiskod, r.yevmiye, r.evrak});
            const double no = r.yevmiye.toDouble();
            madde = no != 0 ? QStringLiteral("Madde No : %1").arg(qint64(no)) : QString();
        }
        f.appendRow({r.hesap, r.hesapAdi, r.aciklama, r.fisno, r.satirNo, r.ust, r.borc, r.alacak, r.ana, r.tarih, r.fiskod,
                     r.yevmiye, r.evrak, madde, sayfalar[i] + ilkSayfa - 1, borc, alacak, i == 0 ? genBorc : borc,
                     i == 0 ? genAlacak : alacak});
        if (sayilir(r)) {
            borc += r.borc;
            alacak += r.alacak;
        }
    }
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
    const RaporDizayni dizayn = raporDizayniOku(db, r.DizaynKodu);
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
