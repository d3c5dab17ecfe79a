// Saves pictures of a quotation with totals, the section-discount dialog, the five sales
// definition forms, the product picker, a quotation waiting for approval and the merge
// screen: quotations_shots teklif <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "orders/teklifstoksecim.h"
#include "quotations/registerforms.h"
#include "quotations/tanimlar.h"
#include "quotations/teklif.h"
#include "quotations/teklifbirlestir.h"
#include "quotations/teklifiskonto.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace vx;

// Runs as one script over one temporary database: each block adds the rows its own screen needs
// and leaves the earlier ones in place, so moving a block changes what later pictures show. The
// same quotation, FISNO 1, is first edited and cancelled, then reopened waiting for approval, then
// merged with a second one.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    // The folder is expected at argv[1], so the page name must already be out of the arguments.
    // Without one the pictures go to the current directory. The folder is not created here.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD",
                       "KART", "KARTADRES", "KARTISK", "KARTISKV", "STOK", "STOKPAKET", "DOVIZ", "KUR", "PERS",
                       "TEKPROJE", "TEKNIKT", "NUMARATORM", "NUMARATORH", "TEKLIF", "TEKHAR", "GORUSMELER", "BELGE", "NOTYAZ", "SERVIS",
                       "TEKLIFNOT", "ALTTEKTANIM", "SIPTISLEM", "ARZ", "ODEMEPLNM", "ODEMEPLNH", "KAYITONAY", "STOKF",
                       "STOKBIRIM"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YITML",
                                   "XOBJ IN ('0151','0152','0156','0157','0158','0159','0161','0312','0311','0155',"
                                   "'1395','0103')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_TEKLIF','L_TEKHAR','L_GORUSMELER','L_STOKTEKLIF','L_KARTISK',"
                                   "'L_KARTISKV','L_TEKLIFNOT','L_ALTTEKTANIM','L_SIPTISLEM')");
    // A fixed session date instead of today's keeps the dates in the pictures the same from run to
    // run.
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // These codes must match the DOVKOD values of the rows below: "TL" and "D" are used by the
    // quotation lines, while "E" has no line and no DOVIZ row.
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().DovizKodlari[1] = QStringLiteral("D");
    session().DovizKodlari[2] = QStringLiteral("E");
    session().TutarOndalik = 2;
    session().MiktarOndalik = 2;
    vx::testing::ScriptedDialogHost host;
    registerQuotationsForms();
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'KDV', '20')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('D', 'Amerikan Doları')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120.01', 'Öztürk Bilişim Ltd. Şti.')");
    // Column order is STOKKOD, CINSI, SGRUP1, OK1, MARKA. The four items fall into two SGRUP1
    // groups of two, which gives the product picker more than one group to open.
    const char* items[][5] = {{"MDM-01", "ADSL Modem", "AĞ", "A", "TP-Link"},
                              {"KBL-05", "Ethernet Kablosu 5 m", "AĞ", "B", "Legrand"},
                              {"ADP-12", "Güç Adaptörü 12 V", "ENERJİ", "A", "Mean Well"},
                              {"UPS-1K", "Kesintisiz Güç Kaynağı 1 kVA", "ENERJİ", "B", "APC"}};
    for (const auto& i : items)
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SGRUP1, OK1, MARKA, KDV) VALUES (:K, :C, 'ADET', :G, :O, :M, 20)",
                {{"K", i[0]}, {"C", i[1]}, {"G", i[2]}, {"O", i[3]}, {"M", i[4]}});
    const QDateTime tarih(QDate(2026, 12, 18), QTime(0, 0));
    db.exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, TARIH, KODU, DOVKOD, FKDV, TAKIPTE, TEKLIFKONU, ACIKLAMA, "
            "FISKONTO, USDDOVKUR) VALUES (1, 'Verilen', 'TK-2026-0042', :T, '120.01', 'TL', 20, 'E', "
            "'Şube ağ yenileme', 'Üç şube için ağ ve enerji ekipmanı', 5, 34.85)",
            {{"T", tarih}});
    // Each tuple is REFNO, STOKKOD, MIKTAR, FIYAT, DOVKOD, ISKONTO, TEKGRUP. The set mixes two
    // currencies, two sections and lines with and without a discount, so the totals and the
    // section dialog have something to tell apart.
    const std::tuple<double, const char*, double, double, const char*, double, const char*> lines[] = {
        {11, "MDM-01", 10, 1450, "TL", 0, "Ağ"},
        {12, "KBL-05", 40, 85, "TL", 10, "Ağ"},
        {13, "ADP-12", 10, 240, "TL", 0, "Enerji"},
        {14, "UPS-1K", 3, 120, "D", 5, "Enerji"}};
    for (const auto& [no, kod, miktar, fiyat, dov, isk, grup] : lines) {
        // The amount is stored before the line discount: KBL-05 gives 40 * 85 = 3400 although its
        // ISKONTO is 10.
        const double tutar = miktar * fiyat;
        // TUTARTL converts "D" lines at 34.85, which must stay equal to the header's USDDOVKUR.
        // UPS-1K gives 3 * 120 = 360 and 360 * 34.85 = 12546; a "TL" line repeats its TUTAR.
        db.exec("INSERT INTO TEKHAR (REFNO, REFNOK, FISNO, FISTURU, TARIH, MD, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, "
                "TUTAR, TUTARTL, KDV, ISKONTO, ISKONTO2, ISKONTO3, TEKGRUP) VALUES (:N, 0, 1, 'Verilen', :T, 'M', :K, :M, "
                "'ADET', :P, :D, :U, :UT, 20, :I, 0, 0, :G)",
                {{"N", no}, {"T", tarih}, {"K", kod}, {"M", miktar}, {"P", fiyat}, {"D", dov}, {"U", tutar},
                 {"UT", QString(dov) == "D" ? tutar * 34.85 : tutar}, {"I", isk}, {"G", grup}});
    }

    Tfteklif* f = teklifAc(false, false, QStringLiteral("FISNO=1"), 0, QStringLiteral("1"), QString(),
                           session().OturumTarihi, nullptr, QStringLiteral("Verilen"));
    // Editing starts before the totals are computed because header fields are assigned further
    // down; that edit is ended with btncancel, not posted.
    f->btnedit->click();
    f->faturaHesapla(nullptr);
    vx::testing::shoot(f, folder + "/teklif_toplamlar.png", QSize(1280, 720));
    // Accepted with its date on the header; a right click opens the form's commands.
    f->teklif.FieldByName("TEKKABUL").setValue("E");
    f->teklif.FieldByName("KABULTAR").setValue(QDateTime(QDate(2026, 12, 19), QTime(0, 0)));
    // Called after both acceptance fields have their values, so that it works from the accepted
    // state.
    f->TakipDurumAyarla(QString());
    {
        const QPoint at(520, 60);
        // The event carries the point twice, local to the panel and in screen coordinates, since a
        // menu is placed by the screen position. sendEvent delivers it at once, with no real mouse
        // involved.
        QContextMenuEvent sag(QContextMenuEvent::Mouse, at, f->GirisPaneli->mapToGlobal(at));
        QApplication::sendEvent(f->GirisPaneli, &sag);
        // A nested event loop of 400 ms gives the menu time to appear and paint. This relies on
        // the menu opening without blocking; otherwise sendEvent would not return until it closed.
        QEventLoop bekle;
        QTimer::singleShot(400, &bekle, &QEventLoop::quit);
        bekle.exec();
        // The whole screen is grabbed because a popup menu is a window of its own and would be
        // absent from a picture of the form alone.
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/teklif_sagtik.png");
        // An open popup holds the mouse and keyboard, so it is hidden before the tab pages are
        // pictured.
        f->ppMenu->hide();
    }
    f->PageGiris->setCurrentWidget(f->tsIndirimler);
    vx::testing::shoot(f, folder + "/teklif_indirimler.png", QSize(1280, 720));
    // The free texts with their list buttons; the delivery page with the dealer fields.
    f->PageGiris->setCurrentWidget(f->tsDiger);
    vx::testing::shoot(f, folder + "/teklif_diger.png", QSize(1280, 720));
    f->PageGiris->setCurrentWidget(f->tsSevkiyat);
    vx::testing::shoot(f, folder + "/teklif_sevkiyat.png", QSize(1280, 720));
    f->PageGiris->setCurrentIndex(0);
    {
        // The dialog works on the open form's line dataset, so its scope ends before that form is
        // closed. The value goes through Edit and Post on the first section, which leaves the row
        // posted when the picture is taken.
        TfTeklif_iskonto d(f->tekhar, {});
        d.kisimlar.First();
        d.kisimlar.Edit();
        d.kisimlar.FieldByName("ISKYUZDE").setValue(7.5);
        d.kisimlar.Post();
        vx::testing::shoot(&d, folder + "/teklif_kisimiskonto.png", QSize(420, 260));
    }
    {
        TfTeklifStokSecim p;
        // The show handler is called by hand before the groups are opened and quantities written.
        // The codes passed to MiktarYaz must be seeded items; these two lie in different groups,
        // so both groups show a quantity.
        p.FormShow();
        p.GruplariAc(true);
        p.MiktarYaz("MDM-01", 12);
        p.MiktarYaz("UPS-1K", 2);
        vx::testing::shoot(&p, folder + "/teklif_urunsecim.png", QSize(900, 520));
    }
    // Cancelling first keeps the acceptance out of the database, so the approval picture starts
    // from a quotation that was not accepted.
    f->btncancel->click();
    f->close();

    // Waiting for approval: the approver's two buttons on the tool bar.
    db.exec("UPDATE TEKLIF SET ONAYKODU='Onay Bekliyor' WHERE FISNO=1");
    // Inserted only now, so the pictures above were taken without this parameter. It has to be
    // there before the form is opened again.
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('TEKLIF', 'TEKONAY', 'Yeni Kayıt')");
    // The form is opened anew to read the ONAYKODU just written by SQL; f now points to this
    // second form.
    f = teklifAc(false, false, QStringLiteral("FISNO=1"), 0, QStringLiteral("1"), QString(), session().OturumTarihi,
                 nullptr, QStringLiteral("Verilen"));
    f->faturaHesapla(nullptr);
    // Computing the totals may leave the header in edit state. Posting then, and only then, brings
    // the form back to browsing before the picture.
    if (f->teklif.State() == DataSetState::Edit) f->btnpost->click();
    vx::testing::shoot(f, folder + "/teklif_onaybekliyor.png", QSize(1280, 720));
    f->close();

    // The merge screen with two quotations, the second marked for the header.
    db.exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, TARIH, KODU, DOVKOD, FKDV, TAKIPTE, TEKLIFKONU, ACIKLAMA, "
            "GENTOP) VALUES (2, 'Verilen', 'TK-2026-0043', :T, '120.01', 'TL', 20, 'E', 'Depo aydınlatma', "
            "'Depo için ek enerji ekipmanı', 8640)",
            {{"T", tarih}});
    {
        TfTeklifBirlestir b;
        b.FormShow();
        // The selection holds FISNO values as text and must be set before the list is rebuilt from
        // it.
        b.SeciliTeklifler = QStringList{"1", "2"};
        b.BirlestirListeYenile();
        // The header mark is applied to the current row, hence the move to quotation 2 first.
        // Going back to the first row afterwards keeps the mark distinct from the row highlight.
        b.liste.Locate("FISNO", 2);
        b.sbDefMasterClick();
        b.liste.First();
        vx::testing::shoot(&b, folder + "/teklif_birlestir.png", QSize(1000, 420));
    }

    // One row for each definition form, inserted before the forms open so that each has a record
    // to show.
    db.exec("INSERT INTO KARTISK (BISKONTO, ISKORAN, ALTSINIR, ALTSINIRMUS, USTSINIRMUS, ISKORANMUS) VALUES "
            "('BAYI-A', 15, 50000, 0, 10000, 2)");
    db.exec("INSERT INTO KARTISKV (VISKONTO, VADEISKORAN, VADEGUN) VALUES ('PESIN', 3, 0)");
    db.exec("INSERT INTO TEKLIFNOT (YAZIKODU, YAZI) VALUES ('GENEL', 'Fiyatlarımıza KDV dahil değildir.')");
    db.exec("INSERT INTO ALTTEKTANIM (REFNO, SIRANO, BASLIK) VALUES (1, 1, 'Alternatif A: ekonomik çözüm')");
    db.exec("INSERT INTO SIPTISLEM (ISLEMTIPI, ISLEMSIRA, ISLEMADI, ISLEMYZD) VALUES ('MONTAJ', 1, 'Keşif', 10)");
    // All five forms are opened while this array is built, before the first picture. The common
    // base pointer lets one loop handle them, and the text becomes the file name: "kartisk" gives
    // tanim_kartisk.png.
    const std::pair<TfBaseFormDBM*, const char*> forms[] = {
        {kartiskAc(false, false, {}, {}), "kartisk"},
        {kartiskvAc(false, false, {}, {}), "kartiskv"},
        {teklifnotAc(), "teklifnot"},
        {alttektanimAc(false, false, {}), "alttektanim"},
        {siptislemAc(false, false, {}, {}, {}), "siptislem"}};
    for (const auto& [form, name] : forms) {
        form->DBGrid1DblClick();
        vx::testing::shoot(form, folder + "/tanim_" + name + ".png", QSize(900, 480));
        form->close();
    }
    return 0;
}

// The initializer runs at program start and enters the page under its command-line name. Nothing
// reads the variable, hence the attribute.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("teklif", shotPage);

} // namespace
