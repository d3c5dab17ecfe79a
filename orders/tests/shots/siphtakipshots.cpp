// Saves pictures of the order operations: the operations list grouped by order, the
// transfer window, the counter orders and the steps dialog: orders_shots siphtakip <folder>;
// run under Xvfb.
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/vxapplication.h"
#include "orders/registerforms.h"
#include "orders/siphtakip.h"
#include "orders/siphtakip2.h"
#include "orders/siphtakip3.h"
#include "orders/siphtakip4.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QComboBox>
#include <QTreeView>

namespace {

using namespace vx;

// Fills a temporary firm with three received orders, one given order and some stock, then opens
// the operation windows one after another on that data. The windows build on each other: the
// transfer window is opened from the list after its rows are ticked, and the counter orders are
// asked for by a line number of the first order.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD",
                       "KART", "STOK", "DEPO", "DOVIZ", "TEKPROJE", "SIPM", "SIPH", "SIPTAKIPH", "SIPTISLEM", "STOKHAR"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_SIPDET3','L_SIPDET4','L_SIPDET5')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    session().MiktarOndalik = 2;
    vx::testing::ScriptedDialogHost host;
    registerOrdersForms();
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120.01', 'Öztürk Bilişim Ltd. Şti.', 'K')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120.07', 'Yıldız Yapı Market', 'K')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('320.02', 'Anadolu Elektronik Tedarik', 'K')");
    // The third value is the item's group. MONTAJ is also the ISLEMTIPI of the step rows further
    // down, which ties the modem and the switch to those steps; the other two items have no group.
    const char* items[][3] = {{"MDM-01", "ADSL Modem", "MONTAJ"}, {"KBL-05", "Ethernet Kablosu 5 m", ""},
                              {"ADP-12", "Güç Adaptörü 12 V", ""}, {"SW-08", "8 Port Switch", "MONTAJ"}};
    for (const auto& i : items)
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, UGRUBU) VALUES (:K, :C, 'ADET', :U)",
                {{"K", i[0]}, {"C", i[1]}, {"U", i[2]}});
    const QDateTime tarih(QDate(2026, 12, 14), QTime(0, 0));
    int ref = 1;
    // Incoming stock for three of the four items, with REFNO 1 to 3; ADP-12 has no movement. The
    // quantities are written as 8.0 and not 8 so that the pairs share one type, which the braced
    // list needs.
    for (const auto& [kod, miktar] : {std::pair{"MDM-01", 8.0}, std::pair{"KBL-05", 140.0}, std::pair{"SW-08", 3.0}})
        db.exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, MIKTAR, BCARPAN, DEPOKOD, REFNOK) VALUES (:R, 9, :K, 'G', "
                ":M, 1, 'D1', 0)",
                {{"R", ref++}, {"K", kod}, {"M", miktar}});
    struct Sip {
        int no;
        const char *evrak, *kodu, *onay;
    };
    // Each order has a different approval state, so the list has a row for each of the three.
    const Sip siparisler[] = {{1, "SP-000318", "120.01", "Sevkedilebilir"},
                              {2, "SP-000319", "120.07", "Onay Bekliyor"},
                              {3, "SP-000320", "120.01", "Sevkedilemez"}};
    for (const Sip& s : siparisler)
        db.exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, TARIH, KODU, KAPALI, SIPONAY, DOVKOD) VALUES (:N, 'Alınan', "
                ":E, :T, :K, 'H', :O, 'TL')",
                {{"N", s.no}, {"E", s.evrak}, {"T", tarih}, {"K", s.kodu}, {"O", s.onay}});
    // One order line. Its delivered quantity goes straight into TESLIMEDILEN, and kodu repeats the
    // account of the order it belongs to.
    struct Satir {
        int no, sipno;
        const char* kod;
        double miktar, teslim;
        const char *durum, *kodu;
    };
    // The tens of a line number are its order: 11 to 13 belong to order 1, 21 and 22 to order 2.
    // Against the stock above, SW-08 is short with 6 ordered and 3 in, while KBL-05 is covered
    // with 25 and 60 out of 140.
    const Satir satirlar[] = {{11, 1, "MDM-01", 10, 2, "Y", "120.01"}, {12, 1, "KBL-05", 25, 0, "S", "120.01"},
                              {13, 1, "SW-08", 6, 0, "S", "120.01"},   {21, 2, "ADP-12", 12, 0, "S", "120.07"},
                              {22, 2, "MDM-01", 4, 0, "S", "120.07"},  {31, 3, "KBL-05", 60, 0, "S", "120.01"}};
    for (const Satir& s : satirlar)
        db.exec("INSERT INTO SIPH (SIPHNO, SIRANO, SIPNO, FISTURU, KODU, TARIH, STOKKOD, MIKTAR, BIRIM, DURUM, KAPALI, "
                "REZERVE, TESLIMEDILEN, TERMINTAR) VALUES (:N, :N, :S, 'Alınan', :C, :T, :K, :M, 'ADET', :D, 'H', 'E', :TE, "
                ":T)",
                {{"N", s.no}, {"S", s.sipno}, {"C", s.kodu}, {"T", tarih}, {"K", s.kod}, {"M", s.miktar}, {"TE", s.teslim},
                 {"D", s.durum}});
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, TARIH, KODU, KAPALI, SIPONAY, DOVKOD) VALUES (4, 'Verilen', "
            "'VS-000041', :T, '320.02', 'H', 'Sevkedilebilir', 'TL')",
            {{"T", tarih}});
    db.exec("INSERT INTO SIPH (SIPHNO, SIRANO, SIPNO, FISTURU, KODU, TARIH, STOKKOD, MIKTAR, BIRIM, KSIPHNO, KULLANICI, "
            "KAPALI) VALUES (41, 41, 4, 'Verilen', '320.02', :T, 'KBL-05', 20, 'ADET', 12, '120.01', 'H')",
            {{"T", tarih}});
    // Step number, name and ISLEMYZD; the four ISLEMYZD values add up to 100.
    const char* adimlar[][3] = {{"1", "Keşif", "10"}, {"2", "Kablolama", "40"}, {"3", "Cihaz kurulumu", "30"},
                                {"4", "Test ve teslim", "20"}};
    for (const auto& a : adimlar)
        db.exec("INSERT INTO SIPTISLEM (ISLEMTIPI, ISLEMSIRA, ISLEMADI, ISLEMYZD) VALUES ('MONTAJ', :S, :A, :Y)",
                {{"S", QString(a[0]).toInt()}, {"A", a[1]}, {"Y", QString(a[2]).toInt()}});
    siparisIslemiKaydet(1, 11, 1, QStringLiteral("Keşif"), 10);
    siparisIslemiKaydet(1, 11, 2, QStringLiteral("Kablolama"), 40);

    Tfsiphtakip* liste = siphtakipAc(nullptr, QStringLiteral("Alınan"), 0);
    liste->cmbOnay->setCurrentIndex(4);
    liste->BitBtn3Click();
    liste->grid->groupBy(QStringLiteral("SIPEVRAKNO"));
    // A tree view starts with its branches closed, so they are opened after the grouping;
    // otherwise the order lines would stay hidden in the picture.
    liste->grid->groupView()->expandAll();
    liste->liste()->Locate(QStringLiteral("SIPHNO"), 12);
    vx::testing::shoot(liste, folder + "/siphtakip_liste.png", QSize(1300, 640));
    // The grouping is taken off before the rows are ticked for the second picture.
    liste->grid->groupBy(QString());
    // TmpSec works on the current row, so each line has to be located first. The three lines are
    // those of order 1.
    for (double no : {11.0, 12.0, 13.0}) {
        liste->liste()->Locate(QStringLiteral("SIPHNO"), no);
        liste->TmpSec();
    }
    vx::testing::shoot(liste, folder + "/siphtakip_isaretli.png", QSize(1300, 640));
    Tfsiphtakip2* gecis = siphtakip2Ac(liste, 0, QStringLiteral("Verilen Sipariş Oluştur"));
    // The account of the supplier inserted above, the one the given order 4 also uses.
    gecis->edtKodu->setText(QStringLiteral("320.02"));
    vx::testing::shoot(gecis, folder + "/siphtakip_gecis.png", QSize(1100, 480));
    Tfsiphtakip4* karsi = siphtakip4Ac(QStringLiteral("12"));
    vx::testing::shoot(karsi, folder + "/siphtakip_karsi.png", QSize(1000, 360));
    Tfsiphtakip3 adim(QStringLiteral("MONTAJ"), QStringLiteral("MDM-01"), 11, 1);
    vx::testing::shoot(&adim, folder + "/siphtakip_adimlar.png", QSize(820, 360));
    // The windows go in the reverse order of their opening, the list last because the transfer
    // window was opened from it. They are deleted by hand so that this happens while the firm and
    // the session still exist.
    delete karsi;
    delete gecis;
    delete liste;
    return 0;
}

// Entered in the page table before main runs; the attribute stops the warning about a constant
// that nobody reads.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("siphtakip", shotPage);

} // namespace
