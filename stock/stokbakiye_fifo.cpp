/*
 * Computes a stock inventory for a period, with quantities per card and values by FIFO, and shows
 * it in a grid window. SorguAc checks the input, collects it with istek and calls
 * stokFifoEnvanter, which makes one pass over the cards' movements. During the pass one callback
 * sums quantities line by line, and another takes the values from the FIFO valuator for each card.
 * Both write to the same per-card state, indexed like the card list the pass returns. The finished
 * rows are then copied by position into the dataset behind the grid.
 */
#include "stock/stokbakiye_fifo.h"

#include "framework/ortala.h"
#include "core/db/query.h"
#include "framework/formregistry.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4sqlfonk.h"
#include "core/u4yazi.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/menu.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "stock/currencyconverter.h"
#include "stock/fifovaluator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QToolButton>


namespace vx {

namespace {

// Lets codes compare equal whatever their case and outer spaces, so a direction stored as "g "
// still counts as "G".
QString upper(const QString& s)
{
    return turkishUpper(s).trimmed();
}

// The quantity and value sums of one card during the pass.
struct KartDurumu {
    FifoEnvanterSatiri satir;
    bool eslesti = false; // a line matching every filter
};

} // namespace

std::vector<FifoEnvanterSatiri> stokFifoEnvanter(Database& db, const FifoEnvanterIstegi& istek, int miktarOndalik)
{
    const QString doviz = upper(istek.doviz);
    // For 01.01.2024 to 31.12.2024, bas is 01.01.2024 00:00, sonrakiGun is 01.01.2025 00:00 and
    // bit is 31.12.2024 23:59:59.999. The line sums compare against sonrakiGun; bit is only the
    // end given to donemCikisMaliyeti.
    const QDateTime bas = istek.tarih1.startOfDay(), sonrakiGun = istek.tarih2.addDays(1).startOfDay();
    const QDateTime bit = sonrakiGun.addMSecs(-1);
    CurrencyConverter kur(db);
    std::vector<KartDurumu> durum;
    const auto satir = [&](size_t i, const StokKarti&, const StokTaramaSatiri& t) {
        // Either callback may be the first to reach card i, so both grow the vector. A reference
        // into it must be taken after the resize, which can move the elements.
        if (durum.size() <= i) durum.resize(i + 1);
        if (!t.eslesti) return;
        KartDurumu& k = durum[i];
        // Set before the date and direction are checked, so a card with matching lines only after
        // the period is marked too; the zero test at the end drops it.
        k.eslesti = true;
        const FifoHareket& h = t.h;
        const QString gc = upper(h.gc);
        const bool giris = gc == QLatin1String("G");
        if (!h.tarih.isValid() || (!giris && gc != QLatin1String("C"))) return;
        // A missing quantity or factor makes the line count as 0 units.
        const double adet = h.miktar && h.bcarpan ? *h.miktar * *h.bcarpan : 0;
        const double isaretli = giris ? adet : -adet;
        FifoEnvanterSatiri& r = k.satir;
        if (h.tarih < bas) {
            r.acilisMiktar += isaretli;
        } else if (h.tarih < sonrakiGun) {
            if (giris) {
                r.giris += adet;
                // The line's price is per its unit: MIKTAR × BCARPAN units at NETFIYATD ÷ BCARPAN.
                const double carpan = h.bcarpan && *h.bcarpan != 0 ? *h.bcarpan : 1;
                // With MIKTAR 5, BCARPAN 12 and a converted price of 24, adet is 60 and the value
                // is 60 * 24 / 12 = 120, the same as 5 * 24. The rate is that of the line's own
                // date.
                r.girisTutar += adet * kur.paracevir(h.dovKod, doviz, h.tarih, h.netFiyatD.value_or(0)) / carpan;
            } else {
                r.cikis += adet;
            }
        }
        // Takes opening and period lines alike, so the closing equals opening plus entries less
        // exits: 10 + 60 - 25 = 45. Later lines count nowhere.
        if (h.tarih < sonrakiGun) r.kapanisMiktar += isaretli;
    };
    const auto kartSonu = [&](size_t i, const FifoValuator& fifo) {
        if (durum.size() <= i) durum.resize(i + 1);
        FifoEnvanterSatiri& r = durum[i].satir;
        r.cikisMaliyet = fifo.donemCikisMaliyeti(bas, bit);
        // The opening counts what lies strictly before the from-instant; the period counts the rest.
        r.acilisDeger = fifo.acilisDegeri(bas);
        // The closing value is the opening value of the following day, which brings in the whole
        // to-date.
        r.kapanisDeger = fifo.acilisDegeri(sonrakiGun);
        // Average prices per base unit: entries of 120 over 60 units give 2. Without entries or
        // exits the price stays 0 instead of dividing by zero.
        r.girisFiyat = r.giris > 0 ? r.girisTutar / r.giris : 0;
        r.cikisFiyat = r.cikis > 0 ? r.cikisMaliyet / r.cikis : 0;
    };
    const std::vector<StokKarti> kartlar =
        stokKartlariniTara(db, istek.suzgec, QString(), {}, istek.adSirali, kur, doviz, satir, kartSonu);

    std::vector<FifoEnvanterSatiri> out;
    // durum can be shorter than the card list when no callback reached the last cards, so both
    // sizes limit the loop.
    for (size_t i = 0; i < durum.size() && i < kartlar.size(); ++i) {
        if (!durum[i].eslesti) continue;
        FifoEnvanterSatiri r = durum[i].satir;
        // Each quantity is tested by itself, so a card with 10 in and 10 out stays although its
        // closing is 0. At two decimals a remainder of 0.004 counts as 0.
        if (u4Yuvarla(miktarOndalik, r.acilisMiktar) == 0 && u4Yuvarla(miktarOndalik, r.giris) == 0
            && u4Yuvarla(miktarOndalik, r.cikis) == 0)
            continue;
        const StokKarti& k = kartlar[i];
        r.stokKod = k.stokKod;
        r.cinsi = k.cinsi;
        r.birim = k.birim;
        r.sgrup1 = k.sgrup1;
        r.saticiKod = k.saticiKod;
        r.girPcns = k.girPcns;
        // A price of 120 that includes 20 percent VAT becomes 120 / 1.2 = 100.
        r.girFiyat = istek.kdvHaric ? k.girFiyat / (1 + k.kdv / 100) : k.girFiyat;
        r.satFiyat = k.satFiyat;
        r.satPcns = k.satPcns;
        r.krtStok = k.krtStok;
        out.push_back(r);
    }
    return out;
}

// --- The window ------------------------------------------------------------------------

TfStokBakiye_Fifo::TfStokBakiye_Fifo(QWidget* parent)
    : StokSorguListeFormu("TfStokBakiye_Fifo", QStringLiteral("Dönemsel Stok Envanter (FIFO)"), QStringLiteral("Excel"),
                          true, QStringLiteral("     Çıkış     "), parent)
{
    alanlar.kur(panel, false);
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    edDoviz = panel->addCode(QStringLiteral("Rapor P.Cinsi"), "edDoviz", {.table = QStringLiteral("DOVIZ"), .key = QStringLiteral("DOVKOD")});
    cbSiralama = panel->addChoice(QStringLiteral("Liste Sıralama"), "cbSiralama", {QStringLiteral("Stok kodu"), QStringLiteral("Stok Adı")});
    // Shown as the other inventories show it; values convert at each line's date.
    cbKurTarihi = panel->addChoice(QStringLiteral("Döviz Kur Tarihi"), "cbKurTarihi", {QStringLiteral("İşlem Tarihi"), QStringLiteral("Bugün")});
    cbKdvHaric = new QCheckBox(QStringLiteral("KDV Hariç"), this);
    cbKdvHaric->setObjectName(QStringLiteral("cbKdvHaric"));
    sorguyaEkle(cbKdvHaric);

    // SorguAc fills rows by position, so the ten card fields and the thirteen figures after them
    // must keep the same order as the values there.
    sonuc.addField(QStringLiteral("STOKKOD"), u'V', 30);
    sonuc.addField(QStringLiteral("CINSI"), u'V', 100);
    sonuc.addField(QStringLiteral("BIRIM"), u'V', 10);
    sonuc.addField(QStringLiteral("SGRUP1"), u'V', 30);
    sonuc.addField(QStringLiteral("SATICIKOD"), u'V', 30);
    sonuc.addField(QStringLiteral("GIRPCNS"), u'V', 3);
    sonuc.addField(QStringLiteral("GIRFIYAT"), u'F');
    sonuc.addField(QStringLiteral("SATFIYAT"), u'F');
    sonuc.addField(QStringLiteral("SATPCNS"), u'V', 3);
    sonuc.addField(QStringLiteral("KRTSTOK"), u'F');
    for (const char* f : {"XDBADET", "XDIGIRIS", "XDICIKIS", "XDSADET", "XDIGTUTAR", "XGDGFIYAT", "XGFIFO", "XDICTUTAR",
                          "XGDCFIYAT", "XCFIFO2", "XDBTUTAR", "XCFIFO", "XDSBTUTAR"})
        sonuc.addField(QLatin1String(f), u'F');
    resize(900, 620);
}

void TfStokBakiye_Fifo::MasterShow()
{
    // The default period is the calendar year of the session date, not of the computer's clock: a
    // session on 15.05.2024 gives 01.01.2024 to 31.12.2024.
    const int yil = session().OturumTarihi.date().year();
    edTarih1->setDate(QDate(yil, 1, 1));
    edTarih2->setDate(QDate(yil, 12, 31));
    edDoviz->setText(session().DovizKodlari[0]);
    listeHazirla(QString::fromLatin1(kStokFifoListe));
    u4AlanFormatla(sonuc);
}

FifoEnvanterIstegi TfStokBakiye_Fifo::istek() const
{
    FifoEnvanterIstegi r;
    r.suzgec = alanlar.oku(false);
    r.tarih1 = edTarih1->date();
    r.tarih2 = edTarih2->date();
    r.doviz = turkishUpper(edDoviz->text()).trimmed();
    // Index 1 is "Stok Adı" in the constructor's choices; another index means ordering by code.
    r.adSirali = cbSiralama->currentIndex() == 1;
    r.kdvHaric = cbKdvHaric->isChecked();
    return r;
}

// The checks come before the dataset is touched, so a refused run leaves the earlier result on
// screen.
void TfStokBakiye_Fifo::SorguAc()
{
    const auto uyar = [](const char* text) { u4Mesaj(QString::fromUtf8(text), QStringLiteral("Uyarı"), 2); };
    if (!edTarih1->date().isValid() || !edTarih2->date().isValid()) {
        uyar("Dönem tarihi giriniz");
        return;
    }
    if (edDoviz->text().trimmed().isEmpty()) {
        uyar("Rapor para cinsi belirtilmemiş");
        return;
    }
    // The normalised code is written back, so the user sees the form in which it is looked up and
    // used.
    edDoviz->setText(turkishUpper(edDoviz->text()).trimmed());
    const FifoEnvanterIstegi r = istek();
    Database& db = dbDeri().connection();
    if (!db.scalar(QStringLiteral("select DOVADI from DOVIZ where DOVKOD=:DOVKOD"), {{QStringLiteral("DOVKOD"), r.doviz}})
             .isValid()) {
        uyar("Belirtilen döviz kodu bulunamadı");
        return;
    }
    // The functions belong to the firm database; nothing is created per run.
    u4ParaCevirOlustur();
    u4FifoOrtFiyatOlustur(r.suzgec.depo, r.suzgec.raf, r.doviz);

    const std::vector<FifoEnvanterSatiri> satirlar = stokFifoEnvanter(db, r, session().MiktarOndalik);
    sonuc.DisableControls();
    sonuc.clearRows();
    // Three values fill two columns each: cikisMaliyet goes to XGFIFO and XDICTUTAR, acilisDeger
    // to XCFIFO2 and XDBTUTAR, kapanisDeger to XCFIFO and XDSBTUTAR.
    for (const FifoEnvanterSatiri& x : satirlar)
        sonuc.appendRow({x.stokKod, x.cinsi, x.birim, x.sgrup1, x.saticiKod, x.girPcns, x.girFiyat, x.satFiyat, x.satPcns,
                         x.krtStok, x.acilisMiktar, x.giris, x.cikis, x.kapanisMiktar, x.girisTutar, x.girisFiyat,
                         x.cikisMaliyet, x.cikisMaliyet, x.cikisFiyat, x.acilisDeger, x.acilisDeger, x.kapanisDeger,
                         x.kapanisDeger});
    sonuc.EnableControls();
    sonuc.First();
    kayitSayisiGoster();
    const QString bicim = QStringLiteral("dd.MM.yyyy hh:mm:ss");
    // The title ends the period at the last second of the to-date, such as 31.12.2024 23:59:59.
    // tbRapor1Click passes this title on when printing, so the printout names the period of the
    // last listing.
    setWindowTitle(QStringLiteral("Dönemsel Stok Envanter (FIFO)") + QStringLiteral("   (")
                   + r.tarih1.startOfDay().toString(bicim) + QStringLiteral(" - ")
                   + r.tarih2.addDays(1).startOfDay().addSecs(-1).toString(bicim) + u')');
}

void TfStokBakiye_Fifo::tbRapor1Click()
{
    formSeams().DBGridYazdir(cxGrid1, windowTitle(), QString());
}

void TfStokBakiye_Fifo::cxGrid1DblClick()
{
    // An empty result has no current record whose STOKKOD could be read.
    if (sonuc.RecordCount() == 0) return;
    openDeclaredForm(QStringLiteral("Tfstokbilgi"), {.kod = sonuc.FieldByName(QStringLiteral("STOKKOD")).asString()});
}

TfStokBakiye_Fifo* StokBakiye_FifoAc()
{
    // MasterShow must run before the window is shown, as it sets the default period and currency
    // and prepares the list.
    auto* f = new TfStokBakiye_Fifo;
    f->MasterShow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
