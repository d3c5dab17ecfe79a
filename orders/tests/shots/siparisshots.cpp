// Saves pictures of the order form with lines and of the barcode delivery dialog:
// orders_shots siparis <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "orders/registerforms.h"
#include "orders/siparis.h"
#include "orders/siparisteslimat.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace vx;

// Builds a temporary firm with just enough rows for one order, opens the real order form on it and
// takes a picture after each change of page. It compares nothing and returns 0 when it reaches the
// end. The application object has to come first, since Qt widgets cannot be made without one.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD",
                       "KART", "KARTADRES", "STOK", "STOKBIRIM", "STOKF", "STOKRAF", "STOKBARKOD", "DOVIZ", "KUR",
                       "PERS", "TEKPROJE", "TEKNIKT", "ARZ", "SIPM", "SIPH", "SIPTAKIPH", "STOKHAR", "BELGE", "NOTYAZ",
                       "RENK", "GORUSMELER"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0099','0100','0101','0102','0104')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_SIPM','L_SIPDET','L_GORUSMELER')");
    // The working date is fixed, one day after the order date below, so the pictures do not change
    // with the day of the run.
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    session().MiktarOndalik = 2;
    vx::testing::ScriptedDialogHost host;
    registerOrdersForms();
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'KDV', '20')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO KART (KODU, FIRMA, VALOR, CISK) VALUES ('120.01', 'Öztürk Bilişim Ltd. Şti.', 30, 0)");
    const char* items[][4] = {{"MDM-01", "ADSL Modem", "1450", "8690000000011"},
                              {"KBL-05", "Ethernet Kablosu 5 m", "85", "8690000000028"},
                              {"ADP-12", "Güç Adaptörü 12 V", "240", "8690000000035"}};
    // The table holds text so that one array can carry codes, names and prices; the price is
    // turned into a number before it is bound, "1450" becoming 1450.0.
    for (const auto& i : items) {
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES (:K, :C, 'ADET', 20, :F, 'TL')",
                {{"K", i[0]}, {"C", i[1]}, {"F", QString(i[2]).toDouble()}});
        db.exec("INSERT INTO STOKBARKOD (STBARKOD, STOKKOD) VALUES (:B, :K)", {{"B", i[3]}, {"K", i[0]}});
    }
    // The term and the due date are both this date plus 30 days: 18 December 2026 gives 17 January
    // 2027.
    const QDateTime tarih(QDate(2026, 12, 18), QTime(0, 0));
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, TARIH, TERMINTAR, FVADE, KODU, KAPALI, DOVKOD, FKDV, "
            "SIPONAY, ACIKLAMA, ODEMESEKLI) VALUES (1, 'Alınan', 'SP-000318', :T, :V, :V, '120.01', 'H', 'TL', 20, "
            "'Sevkedilebilir', 'Ocak kampanyası modem siparişi', '30 gün vadeli')",
            {{"T", tarih}, {"V", tarih.addDays(30)}});
    // Line number, item, ordered quantity, price and delivered quantity. The three lines show the
    // three stages of a delivery: 6 of 10, 25 of 25 and 0 of 10.
    const std::tuple<double, const char*, double, double, double> lines[] = {
        {11, "MDM-01", 10, 1450, 6}, {12, "KBL-05", 25, 85, 25}, {13, "ADP-12", 10, 240, 0}};
    for (const auto& [no, kod, miktar, fiyat, teslim] : lines) {
        // TESLIMEDILEN is stored as 0 on purpose of the data: the delivered amounts stand in the
        // STOKHAR rows, tied to the line by SIPHNO.
        db.exec("INSERT INTO SIPH (SIPHNO, SIRANO, SIPNO, FISTURU, KODU, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, "
                "DOVKUR, KDV, KDVDAH, ISKONTO, DURUM, KAPALI, REZERVE, TESLIMEDILEN, VERILEN, TERMINTAR) VALUES (:N, :N, "
                "1, 'Alınan', '120.01', :T, :K, :M, 'ADET', :P, 'TL', 1, 20, 'H', 0, 'S', 'H', 'H', 0, 0, :T)",
                {{"N", no}, {"K", kod}, {"M", miktar}, {"P", fiyat}, {"T", tarih}});
        // The third line gets no stock row at all, so it has nothing delivered. The others get
        // REFNO 111 and 112, the line number plus 100.
        if (teslim > 0)
            db.exec("INSERT INTO STOKHAR (REFNO, FISNO, SIPHNO, STOKKOD, MIKTAR, BCARPAN, REFNOK) VALUES (:R, 9, :N, :K, "
                    ":M, 1, 0)",
                    {{"R", no + 100}, {"N", no}, {"K", kod}, {"M", teslim}});
    }

    Tfsiparis* f = siparisAc(false, false, false, 1, QString(), nullptr, 0, QString(), false);
    f->btnedit->click();
    // The order row was inserted without totals, so they are worked out here before the first
    // picture.
    f->sipHesapla(nullptr);
    vx::testing::shoot(f, folder + "/siparis_alinan.png", QSize(1200, 680));
    f->PageGiris->setCurrentWidget(f->tsSevkiyat);
    vx::testing::shoot(f, folder + "/siparis_sevkiyat.png", QSize(1200, 680));
    f->PageGiris->setCurrentIndex(0);

    // The dialog works on the form's own line data set, so the form has to stay open as long as
    // the dialog is used.
    Tfsiparis_teslimat d(f->siph);
    d.FormShow();
    // The scan gives 4 of an item with 6 of 10 delivered, which completes its line; the next gives
    // 3 of 10 and leaves that line incomplete. The picture thus has both cases.
    d.Edit1->setText("8690000000011");
    d.aCalcEdit2->setText("4");
    d.Button1->click();
    d.Edit1->setText("8690000000035");
    d.aCalcEdit2->setText("3");
    d.Button1->click();
    vx::testing::shoot(&d, folder + "/siparis_teslimat.png", QSize(900, 420));
    // Leaves edit mode before the close, so the form has no unsaved change left.
    f->btncancel->click();
    f->close();
    return 0;
}

// The initialiser runs before main and enters the page under its name. Nothing reads the constant,
// hence the attribute; the unnamed namespace lets other page files use the same two names.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("siparis", shotPage);

} // namespace
