// Saves pictures of the query pages of the stock analyses, the time-to-sell grid and the
// total sales list, and prints the warehouse status and a monthly distribution to PDF:
// stock_shots stokanaliz <folder>; run under Xvfb.
#include "core/raporyazdir.h"
#include "admin/registerforms.h"
#include "core/db/database.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "framework/unboundedits.h"
#include "reporting/reportengine.h"
#include "stock/aylikdagilim.h"
#include "stock/rapstokortsatsure.h"
#include "stock/registerforms.h"
#include "stock/sordepodurum2.h"
#include "stock/sorgugenelderidurum.h"
#include "stock/stok_toplamsatisrakam.h"
#include "stock/stokanalizsor.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QToolButton>

namespace {

using namespace vx;

// Inserts four warehouses, four cards, three accounts and a year of movements, then takes the
// analysis windows one after another over the same rows. Query pages are shot before their button
// is clicked. Where the click prints, a helper redirects the request to a PDF for the length of a
// block; where it fills a list, the same window is shot again. The forms made directly need
// FormShow called by hand, while those from an opening function do not get that call here.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YRAPHAR",
                       "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "STOK", "STOKBIRIM", "STOKHAR",
                       "STKFIS", "DOVIZ", "KUR", "DEPO", "STOKRAF", "KART", "PERS"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RAPHARNO BETWEEN 67001 AND 67999");
    // The session date lies after the last movement, that of 5 December, so the whole year's data
    // is in the past for the reports.
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    registerStockForms();
    registerCodeTableForms();
    // Each warehouse has a different YER letter, so a report that separates them by this column
    // has one of each to show.
    const char* const depots[][3] = {{"MERKEZ", "Merkez Depo", "D"}, {"URETIM", "Üretim Deposu", "U"},
                                     {"FASON", "Fason Atölye", "F"}, {"HURDA", "Iskarta Depo", "I"}};
    for (const auto& d : depots)
        db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI, YER) VALUES (:K, :A, :Y)", {{"K", d[0]}, {"A", d[1]}, {"Y", d[2]}});
    const char* const cards[][3] = {{"KBL-05", "Ethernet Kablosu 5 m", "KABLO"},
                                    {"MDM-01", "ADSL Modem", "MODEM"},
                                    {"RTR-02", "Kablosuz Yönlendirici", "MODEM"},
                                    {"SWT-08", "8 Kapılı Anahtar", "AG"}};
    for (const auto& c : cards)
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, SGRUP1, STOKTIPI, BIRIM) VALUES (:K, :C, :G, 'M', 'ADET')",
                {{"K", c[0]}, {"C", c[1]}, {"G", c[2]}});
    // The two customers share the group BAYI, while the supplier below is inserted without GRKOD.
    db.exec("INSERT INTO KART (KODU, FIRMA, GRKOD) VALUES ('120.001', 'Deniz Bilişim Ltd.', 'BAYI')");
    db.exec("INSERT INTO KART (KODU, FIRMA, GRKOD) VALUES ('120.002', 'Kuzey Elektronik A.Ş.', 'BAYI')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('320.001', 'Anadolu Dağıtım')");
    int refno = 0;
    // Adds one movement. Unlike a unit price, tutar is the amount for the whole line: 300 pieces
    // for 3600 means 12 each. Currency is fixed to TL, so the same amount goes into NETTUTAR and
    // TUTARTL.
    const auto move = [&](const char* kod, const char* tarih, const char* tur, double miktar, double tutar, const char* kodu,
                          const char* depo) {
        ++refno;
        const QString t = QString::fromUtf8(tur);
        // The direction follows from the voucher type. A purchase and a return from a customer
        // bring goods in and get G; other types get C. A new incoming type has to be added here or
        // it will be booked as outgoing.
        const bool giris = t == QStringLiteral("Alış") || t == QStringLiteral("İade alınan");
        db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, TARIH, GC, FISTURU, MIKTAR, BCARPAN, NETTUTAR, TUTARTL, KDV, "
                "DOVKOD, DEPOKOD, FISNO, KAYNAK, KODU) VALUES (:R, :S, :T, :G, :F, :M, 1, :N, :N, 20, 'TL', :D, :R, 'F', :K)",
                {{"R", refno}, {"S", kod}, {"T", tarih}, {"G", giris ? "G" : "C"}, {"F", t}, {"M", miktar},
                 {"N", tutar}, {"D", depo}, {"K", kodu}});
    };
    // This card ends at zero: 300 - 120 - 90 + 10 - 100 = 0. It is sold out on 11 June, 157 days
    // after the purchase.
    move("KBL-05", "2026-01-05 10:00:00", "Alış", 300, 3600, "320.001", "MERKEZ");
    move("KBL-05", "2026-02-10 10:00:00", "Satış", 120, 3000, "120.001", "MERKEZ");
    move("KBL-05", "2026-03-18 16:00:00", "Satış", 90, 2250, "120.002", "MERKEZ");
    // A customer return, the one incoming movement that is not a purchase.
    move("KBL-05", "2026-04-02 09:00:00", "İade alınan", 10, 250, "120.002", "MERKEZ");
    move("KBL-05", "2026-06-11 11:00:00", "Satış", 100, 2500, "120.001", "MERKEZ");
    // The first 60 are sold out in September (45 + 15). The 20 bought in October go to another
    // warehouse and stay there.
    move("MDM-01", "2026-01-15 09:00:00", "Alış", 60, 42000, "320.001", "MERKEZ");
    move("MDM-01", "2026-05-20 09:00:00", "Satış", 45, 42750, "120.002", "MERKEZ");
    move("MDM-01", "2026-09-09 09:00:00", "Satış", 15, 14250, "120.001", "MERKEZ");
    move("MDM-01", "2026-10-01 09:00:00", "Alış", 20, 14000, "320.001", "URETIM");
    move("RTR-02", "2026-03-03 11:00:00", "Alış", 15, 18000, "320.001", "FASON");
    move("RTR-02", "2026-11-20 11:00:00", "Satış", 9, 15750, "120.002", "FASON");
    move("SWT-08", "2026-05-05 14:00:00", "Alış", 10, 8000, "320.001", "MERKEZ");
    // Taken from a warehouse that never received this card, so HURDA stands at -2 while MERKEZ
    // holds 10 - 4 = 6.
    move("SWT-08", "2026-07-05 14:00:00", "Satış", 2, 2300, "120.001", "HURDA");
    move("SWT-08", "2026-12-05 14:00:00", "Satış", 4, 4600, "120.001", "MERKEZ");

    // The result must be kept in a variable: the redirection lasts as long as that object, and
    // dropping it would end it before the click.
    const auto intoPdf = [](const QString& pdf) {
        // The inner lambda copies pdf, because it is called after intoPdf has returned and a
        // reference to the parameter could be dangling by then.
        return raporYazdirSeam().scoped([pdf](const RaporYazdirIstegi& r) {
            RaporYazdirIstegi p = r;
            p.Cikti = RaporCikti::Pdf;
            p.Dosya = pdf;
            raporYazdir(p);
        });
    };

    auto* genel = new Tfsdepodurum;
    genel->FormShow();
    vx::testing::shoot(genel, folder + "/geneldepodurum_sorgu.png", QSize(520, 220));
    {
        // Declared in its own block, so printing is back to normal before the next window is
        // opened.
        auto print = intoPdf(folder + "/geneldepodurum.pdf");
        runGuarded([genel] { genel->ToolButton3->click(); });
    }
    genel->close();

    {
        // A local object, destroyed at the end of the block. print is declared after it and so
        // goes first, while the form still exists.
        TfSorDepoDurum2 musteri;
        musteri.FormShow();
        vx::testing::shoot(&musteri, folder + "/depodurum2_sorgu.png", QSize(560, 330));
        auto print = intoPdf(folder + "/depodurum2.pdf");
        runGuarded([&musteri] { musteri.ToolButton3->click(); });
    }

    // Only the query page is shown for this analysis; nothing is listed or printed.
    TfstokAnalizSor* analiz = stokAnalizSorAc();
    vx::testing::shoot(analiz, folder + "/stokanaliz_sorgu.png", QSize(620, 620));
    analiz->close();

    auto* sure = new Tfrapstokortsatsure;
    sure->FormShow();
    vx::testing::shoot(sure, folder + "/ortsatsure_sorgu.png", QSize(860, 440));
    // Fills the list from the movements above, in the same window, which is then shot at a wider
    // size.
    runGuarded([sure] { sure->tbListe->click(); });
    vx::testing::shoot(sure, folder + "/ortsatsure_liste.png", QSize(1000, 360));
    sure->close();

    {
        Tfstok_ayliksatrap aylik;
        // Set before FormShow, so that code run on showing already finds the value. The form for
        // accounts below follows the same order.
        aylik.Tur = QStringLiteral("S");
        aylik.FormShow();
        vx::testing::shoot(&aylik, folder + "/ayliksatis_sorgu.png", QSize(560, 360));
        auto print = intoPdf(folder + "/ayliksatis.pdf");
        runGuarded([&aylik] { aylik.ToolButton3->click(); });
    }
    {
        // The second distribution form reads the same data; its separate file names keep the first
        // one's picture and PDF from being overwritten.
        Tfstok_aylikrap_cari cari;
        cari.Tur = QStringLiteral("S");
        cari.FormShow();
        vx::testing::shoot(&cari, folder + "/ayliksatis_cari_sorgu.png", QSize(560, 300));
        auto print = intoPdf(folder + "/ayliksatis_cari.pdf");
        runGuarded([&cari] { cari.ToolButton3->click(); });
    }

    Tfstok_toplamsatisrakam* toplam = stok_toplamsatisrakamAc();
    // The earliest movement is dated 5 January, so starting on the first of the year leaves none
    // out. It is set before the query picture, which therefore shows this date.
    toplam->edTarih1->setDate(QDate(2026, 1, 1));
    vx::testing::shoot(toplam, folder + "/toplamsatis_sorgu.png", QSize(900, 400));
    runGuarded([toplam] { toplam->tbListe->click(); });
    vx::testing::shoot(toplam, folder + "/toplamsatis_liste.png", QSize(1000, 360));
    toplam->close();
    return 0;
}

// Static initialisation calls addShotPage once, which makes the page selectable as stokanaliz.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("stokanaliz", shotPage);

} // namespace
