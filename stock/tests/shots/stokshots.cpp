// Saves pictures of the stock card (a material card on "Genel", a package card on "Paket
// Elemanları"), the unit form and the price form: stock_shots stok <folder>; run under Xvfb.
#include "core/sistemtablolari.h"
#include "admin/registerforms.h"
#include "core/db/database.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "stock/registerforms.h"
#include "stock/stok.h"
#include "stock/stokbirim.h"
#include "stock/stokfiyatg.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace vx;

// Fills a temporary firm with three material cards and one package card, then pictures the stock
// card page by page together with the unit and price windows opened from it. Those two windows are
// not handed back by the calls that open them, so they are looked up among the application's
// top-level widgets, pictured and closed. The material card is closed before the package card is
// opened. Registration under the name stok at the end makes the page available to the shot
// program.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "STOK",
                       "STOKBIRIM", "STOKF", "STOKPAKET", "STOKALT", "STOKBARKOD", "STOKARZKOD", "STOKHAR", "DOVIZ",
                       "DEPO", "BELGE", "KART", "STOKRAF", "MHHESAPPLAN", "MHMASRAF"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0398','0399','0400','0401','0402','0403','0404','0410','0415')");
    vx::testing::copyDeliveredRows(
        db, "YRAPHARM", "RKODU IN ('L_STOK','L_STOKBARKOD','L_STOKARZKOD2','L_STOKPAKET','L_STOKBIRIM','L_STOKF')");
    vx::testing::SessionScope scope(db);
    session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    registerStockForms();
    registerCodeTableForms();
    // Prices are kept as text so that one array type holds the whole row, and they become numbers
    // at the insert. The columns are code, name, type, unit, sale price and purchase price.
    const char* cards[][6] = {{"MDM-01", "ADSL Modem", "M", "ADET", "120", "95"},
                              {"KBL-05", "Ethernet Kablosu 5 m", "M", "ADET", "15", "9"},
                              {"ADP-12", "Güç Adaptörü 12 V", "M", "ADET", "45", "30"},
                              {"PKT-OFIS", "Ofis İnternet Paketi", "P", "ADET", "170", "0"}};
    for (const auto& c : cards)
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, SATFIYAT, GIRFIYAT, SATPCNS, GIRPCNS, MALPCNS, "
                "FIREDEPO, KDV, MARKA, SGRUP1, DEPOKOD, WEBYAYIN) VALUES (:K, :C, :T, :B, :S, :G, 'TL', 'TL', 'TL', "
                "'FIRE', 20, 'ZYX', 'AĞ', 'MERKEZ', 'H')",
                {{"K", c[0]}, {"C", c[1]}, {"T", c[2]}, {"B", c[3]}, {"S", QString(c[4]).toDouble()},
                 {"G", QString(c[5]).toDouble()}});
    // One KOLI equals 12 ADET, and MBIRIM names the unit that this factor counts in.
    db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('MDM-01', 'ADET', 1)");
    db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN, MBIRIM) VALUES ('MDM-01', 'KOLI', 12, 'ADET')");
    db.exec("INSERT INTO STOKF (STOKFNO, STOKKOD, FCINS, FIYAT, DOVKOD, TARIH, ACIKLAMA) VALUES "
            "(1, 'MDM-01', 'S', 120, 'TL', '2026-12-01 00:00:00', 'Aralık listesi')");
    // The parts sell for 120 + 2 x 15 + 45 = 195 and cost 95 + 2 x 9 + 30 = 143, while the package
    // card itself carries a sale price of 170.
    const std::tuple<const char*, double, double, double> items[] = {
        {"MDM-01", 1, 120, 95}, {"KBL-05", 2, 15, 9}, {"ADP-12", 1, 45, 30}};
    for (const auto& [kod, miktar, fiyat, alis] : items)
        db.exec("INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, FIYAT, ALISFIYAT) VALUES ('PKT-OFIS', :K, :M, :F, :A)",
                {{"K", kod}, {"M", miktar}, {"F", fiyat}, {"A", alis}});

    Tfstok* card = stokKartiAc("MDM-01");
    vx::testing::shoot(card, folder + "/stok_genel.png", QSize(820, 520));
    // The page is chosen by its widget and not by an index, so reordering the tabs does not change
    // which page is pictured.
    card->PageGiris->setCurrentWidget(card->tsBirim);
    vx::testing::shoot(card, folder + "/stok_birim_sayfasi.png", QSize(820, 520));
    // The handler is called directly and gives no pointer to the window. The loop finds it by type
    // in a list that Qt returns by value, so closing the window does not alter the list being
    // walked. If no such window is open, stokbirim.png is not written.
    card->btnBirimlerClick();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Tfstokbirim*>(w)) {
            // The double-click handler gets no row argument, so the dataset has to stand on the
            // KOLI row first.
            runGuarded([f] {
                f->qry->Locate("BIRIM", "KOLI");
                f->DBGrid1DblClick();
            });
            vx::testing::shoot(f, folder + "/stokbirim.png", QSize(560, 360));
            f->close();
        }
    // The sale price page is brought forward and pictured before its window is opened, so the
    // card's own view comes first.
    card->PageGiris->setCurrentWidget(card->tsSatisFiyat);
    vx::testing::shoot(card, folder + "/stok_satis_fiyati.png", QSize(820, 520));
    card->mSatisFiyatClick();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Tfstokfiyatg*>(w)) {
            // Puts the price form into a new entry for the picture. The entry is cancelled before
            // the window closes, so no half-filled price is left behind.
            runGuarded([f] { f->btnyeni->click(); });
            vx::testing::shoot(f, folder + "/stokfiyatg.png", QSize(560, 400));
            f->btncancel->click();
            f->close();
        }
    card->close();

    // The package page is pictured on this card because the STOKPAKET rows above belong to
    // PKT-OFIS.
    Tfstok* paket = stokKartiAc("PKT-OFIS");
    paket->PageGiris->setCurrentWidget(paket->tsPaket);
    vx::testing::shoot(paket, folder + "/stok_paket.png", QSize(820, 520));
    paket->close();
    return 0;
}

// Runs during static initialisation, before the page can be asked for by name. The attribute
// silences the unused warning, because only the side effect of the call matters.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("stok", shotPage);

} // namespace
