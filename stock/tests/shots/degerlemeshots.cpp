// Saves pictures of the balance query page, the periodic FIFO inventory (query page and list)
// and the profit-and-loss list, and the valued inventory printed to envanter.pdf:
// stock_shots degerleme <folder>; run under Xvfb.
#include "core/raporyazdir.h"
#include "admin/registerforms.h"
#include "core/db/database.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "stock/registerforms.h"
#include "stock/stok_karzarar.h"
#include "stock/stokbakiye_fifo.h"
#include "stock/stokbakiyesor.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

namespace {

using namespace vx;

// Fills a temporary firm database with four stock cards and their movements, then drives three
// windows over that data. The inserts come before the first window opens, so the windows share one
// set of rows. The list windows are shot twice, once as opened and once after the click on
// tbListe, and closed before the next step. The inventory page is shot once and then printed, with
// the print request redirected to a file while its button is clicked.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    // argv[1] is already the folder, so the caller has to drop the page name from the arguments
    // first. With no argument the output goes to the current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YRAPHAR",
                       "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "STOK", "STOKBIRIM", "STOKHAR",
                       "SIPH", "DOVIZ", "KUR", "DEPO", "STOKRAF", "KART"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_STOKFIFO', 'L_STOKKARZARAR', 'stokbakiyelistesi', 'stokenvanter')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // Must be the same code that the cards and the TL movements carry below. It is set after the
    // SessionScope exists, since it changes the session.
    session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    registerStockForms();
    registerCodeTableForms();
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('USD', 'Amerikan Doları')");
    db.exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', '2026-01-01 00:00:00', 30)");
    const char* const cards[][3] = {{"KBL-05", "Ethernet Kablosu 5 m", "KABLO"},
                                    {"MDM-01", "ADSL Modem", "MODEM"},
                                    {"RTR-02", "Kablosuz Yönlendirici", "MODEM"},
                                    {"SWT-08", "8 Kapılı Anahtar", "AG"}};
    // The purchase price on the card is a flat 100 TL, while the movements cost 12 to 1200, so a
    // value taken from the card is easy to tell from one taken from the movements.
    for (const auto& c : cards)
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, SGRUP1, STOKTIPI, BIRIM, MALPCNS, GIRFIYAT, GIRPCNS) "
                "VALUES (:K, :C, :G, 'M', 'ADET', 'TL', 100, 'TL')",
                {{"K", c[0]}, {"C", c[1]}, {"G", c[2]}});
    int refno = 0;
    // Adds one movement. refno is captured by reference and goes up on each call, and it serves as
    // both REFNO and FISNO, so every movement has its own voucher number.
    const auto move = [&](const char* kod, const char* tarih, const char* gc, double miktar, double fiyat, const char* dov) {
        ++refno;
        // fiyat is in the movement's own currency. For 40 pieces at 20 USD, NETTUTARD is 800 while
        // NETTUTAR and TUTARTL are 800 * 30 = 24000. The 30 must match the KUR row inserted above.
        db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, TARIH, GC, FISTURU, MIKTAR, BCARPAN, NETFIYATD, NETTUTARD, "
                "NETTUTAR, TUTARTL, KDV, DOVKOD, DEPOKOD, FISNO, KAYNAK) VALUES (:R, :S, :T, :G, :F, :M, 1, :P, :N, :NT, "
                ":NT, 20, :D, 'MERKEZ', :R, 'F')",
                {{"R", refno}, {"S", kod}, {"T", tarih}, {"G", gc}, {"F", *gc == 'G' ? "Alış" : "Satış"},
                 {"M", miktar}, {"P", fiyat}, {"N", fiyat * miktar},
                 {"NT", fiyat * miktar * (QString(dov) == "USD" ? 30 : 1)}, {"D", dov}});
    };
    // The first purchase lies in the year before the session date. First in, first out, the sale
    // of 180 comes wholly from these 200, leaving 20 at 12 and 100 at 14, worth 1640.
    move("KBL-05", "2025-12-01 10:00:00", "G", 200, 12, "TL");
    move("KBL-05", "2026-02-10 10:00:00", "G", 100, 14, "TL");
    move("KBL-05", "2026-06-10 10:00:00", "C", 180, 25, "TL");
    // Mixes currencies within one card: the sale of 45 uses up the 40 bought in USD and 5 of the
    // 20 bought at 700 TL.
    move("MDM-01", "2026-01-15 09:00:00", "G", 40, 20, "USD");
    move("MDM-01", "2026-04-15 09:00:00", "G", 20, 700, "TL");
    move("MDM-01", "2026-07-01 15:00:00", "C", 45, 950, "TL");
    move("RTR-02", "2026-03-03 11:00:00", "G", 15, 1200, "TL");
    move("RTR-02", "2026-11-20 11:00:00", "C", 9, 1750, "TL");
    move("SWT-08", "2026-05-05 14:00:00", "G", 10, 800, "TL");
    move("SWT-08", "2026-10-05 14:00:00", "C", 4, 1150, "TL");

    TfStokBakiyeSor* envanter = StokBakiyeSorAc(true);
    vx::testing::shoot(envanter, folder + "/stokenvanter_sorgu.png", QSize(700, 760));
    const QString pdf = folder + "/envanter.pdf";
    {
        // The request arrives const, so a copy is changed: only its output kind and file name
        // differ from what the page asked for. The block keeps the replacement alive during the
        // click and ends it before the other windows open.
        auto print = raporYazdirSeam().scoped([pdf](const RaporYazdirIstegi& r) {
            RaporYazdirIstegi p = r;
            p.Cikti = RaporCikti::Pdf;
            p.Dosya = pdf;
            raporYazdir(p);
        });
        // Set after the query picture, which therefore shows the page as it opened. Index 2 is the
        // third entry, as combo box indexes start at zero.
        envanter->cbMaliyet->setCurrentIndex(2);
        envanter->cbSatMaliyet->setChecked(true);
        runGuarded([envanter] { envanter->ToolButton3->click(); });
    }
    envanter->close();

    TfStokBakiye_Fifo* fifo = StokBakiye_FifoAc();
    vx::testing::shoot(fifo, folder + "/stokfifo_sorgu.png", QSize(980, 640));
    runGuarded([fifo] { fifo->tbListe->click(); });
    vx::testing::shoot(fifo, folder + "/stokfifo_liste.png", QSize(1300, 420));
    fifo->close();

    Tfstok_karzarar* kar = stok_karzararAc();
    vx::testing::shoot(kar, folder + "/karzarar_sorgu.png", QSize(900, 520));
    runGuarded([kar] { kar->tbListe->click(); });
    vx::testing::shoot(kar, folder + "/karzarar_liste.png", QSize(1100, 400));
    kar->close();
    return 0;
}

// Initialised for its side effect: addShotPage ties the name to the function during static
// initialisation. The unnamed namespace lets other pages use the same two names without clashing.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("degerleme", shotPage);

} // namespace
