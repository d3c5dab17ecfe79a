// Saves pictures of the split-by-location dialog and the stock comparison list:
// quotations_shots teklifgecis <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "quotations/registerforms.h"
#include "quotations/stokteklist.h"
#include "quotations/teklifgecis.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QComboBox>
#include <QListWidget>

namespace {

using namespace vx;

// Prepares two quotations that share items, so that the split dialog has several locations to
// offer and the comparison list has the same item asked for more than once.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "YRAPHAR", "YRAPHARM", "YETKI",
                       "YETKIH", "KULLAN", "OKOD", "KART", "STOK", "STOKHAR", "SIPM", "SIPH", "TEKLIF", "TEKHAR",
                       "SERVIS"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_STOKTEKLIST','R_STOKTEKLIF_KARSILASTIR')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().MiktarOndalik = 2;
    vx::testing::ScriptedDialogHost host;
    registerQuotationsForms();
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120.01', 'Öztürk Bilişim Ltd. Şti.')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120.02', 'Ege Yapı A.Ş.')");
    const char* items[][4] = {{"MDM-01", "ADSL Modem", "TPL", "120.05"},
                              {"KBL-05", "Ethernet Kablosu 5 m", "LGR", "120.06"},
                              {"ADP-12", "Güç Adaptörü 12 V", "MW", "120.05"},
                              {"UPS-1K", "Kesintisiz Güç Kaynağı 1 kVA", "APC", "120.07"}};
    for (const auto& i : items)
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, URETICIKOD, SATICIKOD) VALUES (:K, :C, 'ADET', :U, :S)",
                {{"K", i[0]}, {"C", i[1]}, {"U", i[2]}, {"S", i[3]}});
    int refno = 0;
    // For MDM-01 the G and C quantities are 40 and 12, a difference of 28. For ADP-12 they are 25
    // and 30, which gives the list a case where C is larger than G, at -5.
    for (const auto& [kod, gc, miktar] : {std::tuple{"MDM-01", "G", 40}, std::tuple{"MDM-01", "C", 12},
                                          std::tuple{"KBL-05", "G", 500}, std::tuple{"UPS-1K", "G", 4},
                                          std::tuple{"ADP-12", "G", 25}, std::tuple{"ADP-12", "C", 30}})
        db.exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, MIKTAR, BCARPAN) VALUES (:R, 0, :K, :G, :M, 1)",
                {{"R", ++refno}, {"K", kod}, {"G", gc}, {"M", miktar}});
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, KODU) VALUES (1, 'Alınan', '120.02')");
    // Ten are ordered and two delivered, so eight are still outstanding on an order that is
    // reserved and not closed.
    db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, STOKKOD, MIKTAR, TESLIMEDILEN, REZERVE, KAPALI) VALUES "
            "(1, 1, 'Alınan', 'MDM-01', 10, 2, 'E', 'H')");
    const QDateTime tarih(QDate(2026, 12, 18), QTime(0, 0));
    for (const auto& [no, kodu, evrak] : {std::tuple{1, "120.01", "TK-2026-0042"}, std::tuple{2, "120.02", "TK-2026-0043"}})
        db.exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, TARIH, KODU, DOVKOD) VALUES (:N, 'Verilen', :E, :T, :K, 'TL')",
                {{"N", no}, {"E", evrak}, {"T", tarih}, {"K", kodu}});
    // The tens digit of the first number repeats the quotation, so 13 is the third line of
    // quotation 1. That quotation has two lines for "Bina A", one for "Bina B" and one with no
    // location, while both lines of quotation 2 share one location. MDM-01 and ADP-12 occur in
    // both quotations.
    const std::tuple<int, int, const char*, double, const char*> lines[] = {
        {11, 1, "MDM-01", 10, "Bina A"}, {12, 1, "KBL-05", 40, "Bina A"}, {13, 1, "ADP-12", 10, "Bina B"},
        {14, 1, "UPS-1K", 3, ""},        {21, 2, "MDM-01", 6, "Depo"},   {22, 2, "ADP-12", 12, "Depo"}};
    // REFNOK is 0 on all lines, and the price is the same throughout, so the lines differ in item,
    // quantity and location only.
    for (const auto& [no, fis, kod, miktar, mahal] : lines)
        db.exec("INSERT INTO TEKHAR (REFNO, REFNOK, FISNO, FISTURU, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, MAHAL) "
                "VALUES (:N, 0, :F, 'Verilen', :T, :K, :M, 'ADET', 10, 'TL', :H)",
                {{"N", no}, {"F", fis}, {"T", tarih}, {"K", kod}, {"M", miktar}, {"H", mahal}});

    // Opened for quotation 1, the one with more than one location.
    TfTeklifAyir* ayir = TeklifAyirAc(1);
    // item(1) is the second entry and is null if the list is shorter, so quotation 1 must keep
    // enough different locations to fill two entries. Ticking one shows both the checked and the
    // unchecked state.
    ayir->chkKonumlar->item(1)->setCheckState(Qt::Checked);
    vx::testing::shoot(ayir, folder + "/teklif_konumaayir.png", QSize(420, 360));
    // The dialog is closed without confirming the split, so the quotations are still whole when
    // the comparison list opens.
    ayir->close();

    // The type passed here is the FISTURU text written into the sample quotations and their lines;
    // the two have to match.
    Tfstokteklist* liste = stokteklistAc(QStringLiteral("T"), QStringLiteral("Verilen"), 0);
    vx::testing::shoot(liste, folder + "/stokteklist_sorgu.png", QSize(900, 520));
    // The first picture shows the window as it opens, the second after the list has been run, so
    // the click must stay between the two shots.
    liste->tbListeClick();
    vx::testing::shoot(liste, folder + "/stokteklist_liste.png", QSize(1100, 520));
    liste->close();
    return 0;
}

// Runs at program start and makes the page known by this name; the constant itself is not read.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("teklifgecis", shotPage);

} // namespace
