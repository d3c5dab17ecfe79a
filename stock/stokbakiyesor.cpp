/*
 * Works out, card by card, the quantities and values behind two stock reports, a plain balance
 * list and a valued inventory, and provides the window that asks for their filters. Opening the
 * window sets Envanter, and MasterShow then fits the fields to it. The list button turns the
 * fields into a StokBakiyeIstegi, stokBakiyeHesapla reads the movements through callbacks that add
 * to one slot per card, and a last loop filters the cards and derives unit values. The rows are
 * copied into m_rapor, the window's own data set, from which the report prints.
 */
#include "stock/stokbakiyesor.h"

#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4sqlfonk.h"
#include "core/u4yazi.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "stock/currencyconverter.h"
#include "stock/stoksorguliste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vx {

namespace {

QString upper(const QString& s)
{
    return turkishUpper(s).trimmed();
}

// Whether a line's G/Ç is `yon` ("G" or "C"), as its Turkish upper case without blanks.
bool yonu(const QString& gc, QLatin1Char yon)
{
    // A lone letter that already matches skips the Turkish upper casing; "g " takes the longer way
    // and matches as well.
    if (gc.size() == 1 && gc[0] == yon) return true;
    return upper(gc) == QString(yon);
}

// The running totals of one card. eslesti stays false until a line meets the conditions, and the
// last loop of stokBakiyeHesapla drops the cards where it is still false.
struct Durum {
    StokBakiyeSatiri satir;
    bool eslesti = false;
};

} // namespace

// Works in two stages: callbacks gather sums by card index while the database is read, then the
// loop at the end filters and divides. In the inventory birimFiyat ends up as a total for the
// average and FIFO methods but as a unit price for the card method; birimDeger is the unit value
// for all three.
std::vector<StokBakiyeSatiri> stokBakiyeHesapla(Database& db, const StokBakiyeIstegi& istek, const QDateTime& oturum,
                                                 int miktarOndalik)
{
    const QString doviz = upper(istek.doviz);
    const bool envanter = istek.envanter;
    const BakiyeMaliyet m = istek.maliyet;
    QStringList ek;
    Params ekp;
    if (istek.tarih1.isValid()) {
        ek << QStringLiteral("B.TARIH >= :BTARIH1");
        ekp.emplace_back(QStringLiteral("BTARIH1"), istek.tarih1.startOfDay());
    }
    if (istek.tarih2.isValid()) {
        // The bound is the start of the following day, so a to-date of 31.03 gives TARIH < 01.04
        // 00:00 and a movement at 17:30 on the 31st still counts.
        ek << QStringLiteral("B.TARIH < :BTARIH2");
        ekp.emplace_back(QStringLiteral("BTARIH2"), istek.tarih2.addDays(1).startOfDay());
    }
    if (istek.garanti == QLatin1String("E")) ek << QStringLiteral("B.GARANTI = 'E'");
    // A null GARANTI counts as "H" here. An empty choice adds no condition at all.
    if (istek.garanti == QLatin1String("H")) ek << QStringLiteral("COALESCE(B.GARANTI, 'H') <> 'E'");

    // The FIFO valuation date E and start S: the dates given, else the span of all movements.
    QDateTime fifoBit, fifoBas;
    if (envanter && m == BakiyeMaliyet::Fifo) {
        // Asks for the first or last date of the whole STOKHAR table, whatever cards the filter
        // selects.
        const auto uc = [&db](const char* f) {
            return dateOfValue(db.scalar(QStringLiteral("SELECT %1(TARIH) FROM STOKHAR").arg(QLatin1String(f))));
        };
        // With a to-date of 31.03 the valuation moment is 31.03 23:59:59.999, the last one the
        // line condition above lets through.
        fifoBit = istek.tarih2.isValid()   ? istek.tarih2.addDays(1).startOfDay().addMSecs(-1)
                  : istek.tarih1.isValid() ? istek.tarih1.startOfDay()
                                           : uc("MAX").date().addDays(1).startOfDay();
        fifoBas = istek.tarih1.isValid() ? istek.tarih1.startOfDay() : uc("MIN");
    }
    const QString iade = upper(QStringLiteral("İade alınan"));
    CurrencyConverter kur(db);
    std::vector<Durum> durum;
    // Slots are made on demand, so that durum[i] belongs to kartlar[i]. Growing the vector moves
    // its elements, so a reference from here must not be kept across another call.
    const auto yer = [&durum](size_t i) -> Durum& {
        if (durum.size() <= i) durum.resize(i + 1);
        return durum[i];
    };
    QString sonTur; // the kind of the line before and whether it is no return
    bool sonIadeDegil = true;
    // Adds one movement line to its card. The slot is created before the match test, so a card
    // with no matching line may have an entry too, with eslesti still false.
    const auto satir = [&](size_t i, const StokKarti& k, const StokTaramaSatiri& t) {
        Durum& d = yer(i);
        if (!t.eslesti) return;
        d.eslesti = true;
        const FifoHareket& h = t.h;
        const bool giris = yonu(h.gc, QLatin1Char('G'));
        // A line with neither direction has marked its card as matched but adds no quantity or
        // value.
        if (!giris && !yonu(h.gc, QLatin1Char('C'))) return;
        const double adet = t.adet;
        StokBakiyeSatiri& r = d.satir;
        (giris ? r.gMiktar : r.cMiktar) += adet;
        // In the inventory the user may value at the working date's rate; the list converts at the
        // date of each movement.
        const QDateTime kurTarihi = envanter && istek.bugunKur ? oturum : h.tarih;
        // The line's value: NETTUTARD when above 0, else TUTAR, from the line's currency.
        const auto deger = [&] {
            const double x = kur.paracevir(h.dovKod, doviz, kurTarihi, t.deger);
            // Takes the VAT out of a gross value: 120 at a rate of 20 becomes 120 / 1.2 = 100.
            return envanter && istek.kdvHaric ? x / (1 + t.kdv / 100) : x;
        };
        if (!envanter) {
            // By the card, entries are valued at its purchase price and exits at its sale price,
            // each from its own currency. By the lines, their own values are used.
            if (m == BakiyeMaliyet::Kart)
                (giris ? r.girTop : r.cikTop) += giris ? adet * kur.paracevir(k.girPcns, doviz, h.tarih, k.girFiyat)
                                                       : adet * kur.paracevir(k.satPcns, doviz, h.tarih, k.satFiyat);
            else
                (giris ? r.girTop : r.cikTop) += deger();
            return;
        }
        // The kind is compared in upper case only when it differs from the line before, which
        // spares the conversion on runs of equal kinds. The starting pair, empty and "no return",
        // agrees with this rule.
        if (h.fisTuru != sonTur) {
            sonTur = h.fisTuru;
            sonIadeDegil = upper(sonTur) != iade;
        }
        const bool iadeDegil = sonIadeDegil;
        if (m == BakiyeMaliyet::Hareket) {
            if (!giris) r.cikTop += deger();
            else if (iadeDegil) r.birimFiyat += deger();
        }
        // Returned goods raise gMiktar, and so the balance, but stay out of the average. With 10
        // bought for 100 and 2 returned, gMiktar is 12 while bakMik is 10, which keeps the average
        // at 10.
        if (m != BakiyeMaliyet::Kart && giris && iadeDegil) r.bakMik += adet;
    };
    // Takes a card's FIFO results from the valuator: the value of the stock left at fifoBit and
    // the cost of the exits between fifoBas and fifoBit. Both are totals; the unit value is
    // divided out in the last loop.
    const auto kartSonu = [&](size_t i, const FifoValuator& fifo) {
        if (!envanter || m != BakiyeMaliyet::Fifo) return;
        StokBakiyeSatiri& r = yer(i).satir;
        r.birimFiyat = fifo.stokDegeri(fifoBit, 0);
        r.birimFiyatCik = fifo.donemCikisMaliyeti(fifoBas, fifoBit);
    };
    const bool fifo = envanter && m == BakiyeMaliyet::Fifo;
    const QString ekKosul = ek.join(QStringLiteral(" AND "));
    // The list valued by the lines: a line whose currency has no rate, as the report's has
    // none, converts to itself, so those lines come summed per card and direction from the
    // server; only lines in other currencies are read one by one.
    std::vector<StokKarti> kartlar;
    QStringList tekTek; // the currencies of those, as spelt
    const bool toplu = !envanter && m == BakiyeMaliyet::Hareket && kur.kurYok(doviz);
    if (toplu) {
        kur.tumKurlariOku();
        kartlar = stokSatirlariniTopla(db, istek.suzgec, ekKosul, ekp, istek.adSirali,
                                       [&](size_t i, const StokKarti&, const StokSatirToplami& t) {
                                           // Groups in a currency that has a rate add nothing
                                           // here; their currency is noted for the line-by-line
                                           // pass below. Adding them here too would count them
                                           // twice.
                                           if (!kur.kurYok(t.dovKod)) {
                                               if (!tekTek.contains(t.dovKod)) tekTek << t.dovKod;
                                               return;
                                           }
                                           Durum& d = yer(i);
                                           d.eslesti = true;
                                           const bool giris = yonu(t.gc, QLatin1Char('G'));
                                           if (!giris && !yonu(t.gc, QLatin1Char('C'))) return;
                                           StokBakiyeSatiri& r = d.satir;
                                           (giris ? r.gMiktar : r.cMiktar) += t.adet;
                                           (giris ? r.girTop : r.cikTop) += t.deger;
                                       });
    }
    // Runs on its own when the grouped sums do not apply, or after them for the noted currencies
    // alone. Both passes add to durum by card index, so they must number the cards alike for the
    // same filter and order.
    if (!toplu || !tekTek.isEmpty()) {
        QStringList yalniz;
        for (int i = 0; i < tekTek.size(); ++i) {
            // In SQL an equality with NULL is not true for any row, so a null currency needs its
            // own test.
            if (tekTek[i].isNull()) {
                yalniz << QStringLiteral("B.DOVKOD IS NULL");
                continue;
            }
            // Parameters are numbered by position in tekTek. Two noted currencies give (B.DOVKOD =
            // :TEKDOV0 OR B.DOVKOD = :TEKDOV1).
            yalniz << QStringLiteral("B.DOVKOD = :TEKDOV%1").arg(i);
            ekp.emplace_back(QStringLiteral("TEKDOV%1").arg(i), tekTek[i]);
        }
        kartlar = stokKartlariniTara(db, istek.suzgec, ekKosul, ekp, istek.adSirali, kur, doviz, satir,
                                     fifo ? std::function<void(size_t, const FifoValuator&)>(kartSonu) : nullptr, envanter,
                                     yalniz.isEmpty() ? QString() : u'(' + yalniz.join(QStringLiteral(" OR ")) + u')');
    }

    std::vector<StokBakiyeSatiri> out;
    // durum reaches only as far as the highest index a callback touched and may be shorter than
    // kartlar, so both sizes bound the loop.
    for (size_t i = 0; i < durum.size() && i < kartlar.size(); ++i) {
        if (!durum[i].eslesti) continue;
        StokBakiyeSatiri r = durum[i].satir;
        r.kart = kartlar[i];
        // Must come before the switch, where the card method takes this price as its unit value.
        if (envanter && istek.kdvHaric) r.kart.girFiyat /= 1 + r.kart.kdv / 100;
        const double bakiye = r.bakiye();
        // The balance is judged after rounding: with 2 decimals a remainder of 0.001 counts as 0
        // and the card is left out.
        if (!istek.bakiyesizler && u4Yuvarla(miktarOndalik, bakiye) == 0) continue;
        // The comparison is strict: at a critical level of 10, a balance of 9 is listed and a
        // balance of 10 is not.
        if (!envanter && istek.kritik && !(r.kart.krtStok > bakiye)) continue;
        if (envanter) {
            double birim = 0;
            switch (m) {
            case BakiyeMaliyet::Kart:
                // The card price has no movement date of its own, so it converts at the working
                // date even when bugunKur is off.
                r.birimFiyat = kur.paracevir(r.kart.girPcns, doviz, oturum, r.kart.girFiyat);
                birim = r.birimFiyat;
                r.satMaliyet = r.birimFiyat * r.cMiktar;
                break;
            case BakiyeMaliyet::Hareket:
                // Purchases of 10 for 100 and 10 for 140 give 240 / 20 = 12, and 5 sold pieces
                // then cost 60. A divisor of 1 stands in for 0 to avoid dividing by zero.
                birim = r.birimFiyat / (r.bakMik == 0 ? 1 : r.bakMik);
                r.satMaliyet = birim * r.cMiktar;
                break;
            case BakiyeMaliyet::Fifo:
                // Here birimFiyat is the value of the remaining stock, so it is divided by the
                // balance: 300 for 20 pieces gives 15. The cost of sales comes straight from the
                // valuator.
                birim = r.birimFiyat / (bakiye == 0 ? 1 : bakiye);
                r.satMaliyet = r.birimFiyatCik;
                break;
            }
            // With the unit value kept positive, bakiyeTutar() takes its sign from the balance: -4
            // pieces at 5 give -20.
            r.birimDeger = std::fabs(birim);
        }
        out.push_back(r);
    }
    return out;
}

// --- The window ------------------------------------------------------------------------

TfStokBakiyeSor::TfStokBakiyeSor(QWidget* parent) : ReportForm("TfStokBakiyeSor", QString(), Shape::Flush, parent)
{
    setToolBar({ReportButton::liste("ToolButton3", QStringLiteral("     &Liste     ")).runs([this] { ToolButton3Click(); })
                    .into(&ToolButton3),
                ReportButton::cikis("ToolButton4", QStringLiteral("Çıkış")).afterSeparator().runs([this] {
                    ToolButton4Click();
                }).into(&ToolButton4)});

    QueryPanel* panel = queryPanel();
    const auto evetHayir = QStringList{QStringLiteral("E"), QStringLiteral("H")};
    alanlar.kur(panel, true);
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    cbGaranti = panel->addChoice(QStringLiteral("Garantili değişim"), "cbGaranti", {QString(), QStringLiteral("H"), QStringLiteral("E")});
    cbBakiyesiz = panel->addChoice(QStringLiteral("Bakiyesizler"), "cbBakiyesiz", evetHayir);
    cbKritik = panel->addChoice(QStringLiteral("Kritik Stok"), "cbKritik", evetHayir);
    cbSiralama = panel->addChoice(QStringLiteral("Liste Sıralama"), "cbSiralama", {QStringLiteral("Stok kodu"), QStringLiteral("Stok Adı")});
    edDoviz = panel->addCode(QStringLiteral("Rapor P.Cinsi"), "edDoviz", {.table = QStringLiteral("DOVIZ"), .key = QStringLiteral("DOVKOD")});
    // Left empty because the choices depend on Envanter, which StokBakiyeSorAc sets after
    // construction; MasterShow fills them.
    cbMaliyet = panel->addChoice(QStringLiteral("Maliyet Hesabı"), "cbMaliyet", {});
    cbKurTarihi = panel->addChoice(QStringLiteral("Döviz Kur Tarihi"), "cbKurTarihi", {QStringLiteral("İşlem Tarihi"), QStringLiteral("Bugün")});
    cbKdvHaric = new QCheckBox(QStringLiteral("KDV Hariç"), this);
    cbKdvHaric->setObjectName(QStringLiteral("cbKdvHaric"));
    cbSatMaliyet = new QCheckBox(QStringLiteral("Satılan Malların Maliyetleri Listelensin"), this);
    cbSatMaliyet->setObjectName(QStringLiteral("cbSatMaliyet"));

    auto* kutular = new QHBoxLayout;
    kutular->setContentsMargins(12, 0, 12, 8);
    kutular->addWidget(cbKdvHaric);
    kutular->addWidget(cbSatMaliyet);
    kutular->addStretch();
    body()->addLayout(kutular);
    body()->addStretch();

    // The columns the report reads. ToolButton3Click appends values by position, so a field added
    // or moved here must be added or moved there too.
    m_rapor = std::make_unique<DataSet>();
    for (const char* f : {"STOKKOD", "CINSI", "BIRIM", "SATICIKOD", "GIRPCNS"}) m_rapor->addField(QLatin1String(f), u'V', 100);
    m_rapor->addField(QStringLiteral("GIRFIYAT"), u'F');
    m_rapor->addField(QStringLiteral("SATFIYAT"), u'F');
    m_rapor->addField(QStringLiteral("SATPCNS"), u'V', 3);
    for (const char* f : {"KRTSTOK", "GMIKTAR", "CMIKTAR", "BAKIYE", "GIRTOP", "CIKTOP", "BAKIYETOPLAM", "BIRIMFIYAT", "BAKMIK",
                          "BIRIMFIYATCIK", "BFIYAT", "BTUTAR", "SATMALIYET"})
        m_rapor->addField(QLatin1String(f), u'F');
    m_rapor->Open();
    u4AlanFormatla(*m_rapor);
    resize(640, 720);

}

// Defined here, where DataSet is a complete type, as unique_ptr needs that to delete it.
TfStokBakiyeSor::~TfStokBakiyeSor() = default;

// Fits the window to Envanter, which must be set before the call.
void TfStokBakiyeSor::MasterShow()
{
    setListColour(*this);
    edDoviz->setText(session().DovizKodlari[0]);
    // Index 1 is "H" in both boxes: cards without a balance are left out and the critical-level
    // filter is off.
    cbBakiyesiz->setCurrentIndex(1);
    cbKritik->setCurrentIndex(1);
    // Emptied first, so that a second call does not double the entries. Their order must follow
    // BakiyeMaliyet, because istek() casts the index to it.
    cbMaliyet->clear();
    if (Envanter) {
        setWindowTitle(QStringLiteral("Stok Envanter"));
        cbMaliyet->addItems({QStringLiteral("Stok Kart Alış/Satış"), QStringLiteral("Stok Hareket(Ortalama)"),
                             QStringLiteral("Stok Hareket(FIFO)")});
    } else {
        setWindowTitle(QStringLiteral("Stok Bakiye Listesi"));
        cbMaliyet->addItems({QStringLiteral("Stok Kart Alış/Satış"), QStringLiteral("Stok Hareket")});
    }
    cbMaliyet->setCurrentIndex(0);
    cbKritik->setEnabled(!Envanter);
    cbKurTarihi->setEnabled(Envanter);
    cbKdvHaric->setVisible(Envanter);
    cbSatMaliyet->setVisible(Envanter);
}

StokBakiyeIstegi TfStokBakiyeSor::istek() const
{
    StokBakiyeIstegi r;
    r.suzgec = alanlar.oku(true);
    r.envanter = Envanter;
    r.tarih1 = edTarih1->date();
    r.tarih2 = edTarih2->date();
    r.garanti = cbGaranti->currentText();
    r.bakiyesizler = cbBakiyesiz->currentText() == QLatin1String("E");
    // Disabling or hiding a control does not reset it, so the mode is tested again here and for
    // the inventory's own options below.
    r.kritik = !Envanter && cbKritik->currentText() == QLatin1String("E");
    r.adSirali = cbSiralama->currentIndex() == 1;
    r.doviz = turkishUpper(edDoviz->text()).trimmed();
    // A box with nothing selected has index -1, which becomes 0, the card method.
    r.maliyet = BakiyeMaliyet(std::max(0, cbMaliyet->currentIndex()));
    r.bugunKur = Envanter && cbKurTarihi->currentIndex() == 1;
    r.kdvHaric = Envanter && cbKdvHaric->isChecked();
    return r;
}

// Checks the report currency, calculates, refills m_rapor and hands it to the report. Either
// failed check ends the run with a warning and leaves the previous rows untouched.
void TfStokBakiyeSor::ToolButton3Click()
{
    const auto uyar = [](const char* text) { u4Mesaj(QString::fromUtf8(text), QStringLiteral("Uyarı"), 2); };
    if (edDoviz->text().trimmed().isEmpty()) {
        uyar("Rapor para cinsi belirtilmemiş");
        return;
    }
    // Written back to the field, so that the user sees the code in the form it is looked up.
    edDoviz->setText(turkishUpper(edDoviz->text()).trimmed());
    const StokBakiyeIstegi r = istek();
    Database& db = dbDeri().connection();
    const QVariant dovadi =
        db.scalar(QStringLiteral("select DOVADI from DOVIZ where DOVKOD=:DOVKOD"), {{QStringLiteral("DOVKOD"), r.doviz}});
    if (!dovadi.isValid()) {
        uyar("Belirtilen döviz kodu bulunamadı");
        return;
    }
    // The functions belong to the firm database; nothing is created per run.
    u4ParaCevirOlustur();
    if (Envanter) u4FifoOrtFiyatOlustur(r.suzgec.depo, r.suzgec.raf, r.doviz);

    const Session& s = session();
    const std::vector<StokBakiyeSatiri> satirlar = stokBakiyeHesapla(db, r, s.OturumTarihi, s.MiktarOndalik);
    // The rows of the previous run go only after the new calculation has returned.
    m_rapor->clearRows();
    for (const StokBakiyeSatiri& x : satirlar) {
        const StokKarti& k = x.kart;
        m_rapor->appendRow({k.stokKod, k.cinsi, k.birim, k.saticiKod, k.girPcns, k.girFiyat, k.satFiyat, k.satPcns, k.krtStok,
                            x.gMiktar, x.cMiktar, x.bakiye(), x.girTop, x.cikTop, x.cikTop - x.girTop, x.birimFiyat,
                            x.bakMik, x.birimFiyatCik, x.birimDeger, x.bakiyeTutar(), x.satMaliyet});
    }
    m_rapor->First();
    RaporYazdirIstegi rapor;
    rapor.RaporAdi = rapor.DizaynKodu = QString::fromLatin1(Envanter ? kStokEnvanterDizayn : kStokBakiyeDizayn);
    // The request holds a plain pointer; m_rapor stays owned by the window.
    rapor.Veriler = {{QStringLiteral("frxDBDataset1"), m_rapor.get()}};
    const QString baslik = (Envanter ? QStringLiteral("Stok Envanter (") : QStringLiteral("Stok Bakiye Listesi ("))
                           + dovadi.toString() + u')';
    // Indexed by BakiyeMaliyet, so a new method needs its letter at the same place.
    static const char* const kTur[] = {"S", "O", "F"};
    rapor.Parametreler = {{QStringLiteral("BASLIK"), baslik},
                          {QStringLiteral("CTUR"), QString::fromLatin1(kTur[int(r.maliyet)])},
                          {QStringLiteral("SATFIYAT"), Envanter && cbSatMaliyet->isChecked()}};
    rapor.Owner = this;
    raporYazdirSeam()(rapor);
}

void TfStokBakiyeSor::ToolButton4Click()
{
    closeForm(*this);
}

TfStokBakiyeSor* StokBakiyeSorAc(bool Envanter)
{
    auto* f = new TfStokBakiyeSor;
    // Must precede MasterShow, which picks the title, the methods and the usable fields from it.
    f->Envanter = Envanter;
    f->MasterShow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
