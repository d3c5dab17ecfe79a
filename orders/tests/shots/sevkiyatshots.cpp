// Saves pictures of the shipment board with its detail card, its stage dialog and the
// shipment list's preview: orders_shots sevkiyat <folder>; run under Xvfb.
#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/vxapplication.h"
#include "orders/registerforms.h"
#include "orders/sevkiyattakip.h"
#include "reporting/reportengine.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using namespace vx;

namespace {

// Shoots each modal dialog instead of running it.
class ShotHost : public DialogHost {
public:
    explicit ShotHost(QString folder) : m_folder(std::move(folder)) {}
    int message(const QString&, const QString&, int) override { return mrOk; }
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    // The function that would run the dialog is passed in but never called, so no nested event
    // loop starts. The window is found by object name, shown, grabbed and hidden, and the caller
    // always receives mrCancel, as if the user had backed out. The btnListe click below can open a
    // further dialog, so this method may be entered again while the first call is still on the
    // stack.
    int modal(const QString& name, const std::function<int()>&) override
    {
        QWidget* w = nullptr;
        // allWidgets() also returns widgets that are not visible yet, which matters because the
        // dialog has not been shown at this point. The isWindow() test keeps out a child widget
        // that happens to carry the same name.
        for (QWidget* top : QApplication::allWidgets())
            if (top->objectName() == name && top->isWindow()) w = top;
        if (!w) return mrCancel;
        w->show();
        // Nothing else pumps events here, so a fixed number of rounds lets layout, posted events
        // and painting settle before the grab.
        for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
        if (name == QLatin1String("TfSevkStepList")) {
            auto* grid = w->findChild<QTableWidget*>(QStringLiteral("Grid"));
            // Indexes start at 0, so this selects the second row, third column. It comes before
            // the btnListe click because the list depends on the selected step.
            grid->setCurrentCell(1, 2);
            for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
            w->grab().save(QDir(m_folder).filePath(QStringLiteral("sevkiyat_asamalar.png")));
            // The list of the selected step, shot in its turn.
            w->findChild<QPushButton*>(QStringLiteral("btnListe"))->click();
        } else {
            // Any dialog other than TfSevkStepList takes this branch and is saved under one file
            // name, so a later one replaces an earlier picture.
            w->resize(900, 700);
            for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
            w->grab().save(QDir(m_folder).filePath(QStringLiteral("sevkiyat_listesi.png")));
        }
        w->hide();
        return mrCancel;
    }

private:
    QString m_folder;
};

} // namespace

int shotPage(int argc, char** argv)
{
    // Qt needs the application object before the first widget is created.
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Saving a picture does not create directories, so the target folder and its missing parents
    // are made first. An existing folder is fine.
    QDir().mkpath(folder);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YKILIT", "YRAPHAR", "YRAPHARM", "YETKI",
                       "YETKIH", "KART", "STOK", "SIPM", "SIPH", "SEVKSTEP", "SEVKSTEPEKR", "SEVKSTEPH"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU='R_SEVKIYATLISTESI'");
    // A fixed session date keeps the pictures from changing with the day they are made. The orders
    // below are dated one day before it and ship two or three days after it.
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // The directory is deleted when this object goes out of scope, so it has to live as long as
    // the session points to it.
    QTemporaryDir home;
    session().SistemKlasoru = home.path();
    ShotHost host(folder);
    // The host is set before any form opens and is held by address, so it must outlive every
    // dialog the board can raise.
    setDialogHost(&host);
    raporYazdirSeam().install(raporYazdir);
    registerOrdersForms();

    // Each entry is split at "=": "SEVKBEKKOD=B" gives PARKOD SEVKBEKKOD and PARDATA B. A, B and *
    // are the same codes that steps 10, 11 and 12 and the orders carry in ISLAH, so change them
    // together.
    for (const char* p : {"SEVKYENIKOD=A", "SEVKBEKKOD=B", "SEVKBITKOD=*", "SEVKEKIPSURE=0", "SEVKACILRENK=8421631",
                          "SEVKBITISRENK=12632256", "SEVKBTNFONTCOL=0"}) {
        const QStringList kv = QString::fromLatin1(p).split(u'=');
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SIPARIS', :K, :V)", {{"K", kv[0]}, {"V", kv[1]}});
    }
    // Boxes are 190 wide and start 196 apart, leaving a gap of 6: the first ends at 8 + 190 = 198
    // and the next begins at 204. The lower row starts at 314, 6 below 8 + 300. The right edge,
    // 792 + 190 = 982, fits the 1000 wide board.
    const struct {
        int no;
        const char *ad, *islah, *detay;
        int sol, ust, w, h;
    } steps[] = {{1, "Depo Hazırlık", "", "H", 8, 8, 190, 300},     {2, "Yüklenecek", "", "H", 204, 8, 190, 300},
                 {3, "Yolda", "", "H", 400, 8, 190, 300},            {10, "Sevkiyatlar", "A", "H", 596, 8, 190, 300},
                 {11, "Bekleyenler", "B", "H", 792, 8, 190, 300},   {12, "Bitenler", "*", "H", 792, 314, 190, 250},
                 {13, "Detay Bilgi", "", "E", 8, 314, 500, 250}};
    for (const auto& s : steps) {
        db.exec("INSERT INTO SEVKSTEP (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPRENK, BTNRENK) VALUES (:N, :A, :I, :D, 8404992, "
                "16776957)",
                {{"N", s.no}, {"A", QString::fromUtf8(s.ad)}, {"I", s.islah}, {"D", s.detay}});
        // The set name must equal the one written to the text file further down.
        db.exec("INSERT INTO SEVKSTEPEKR (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) VALUES ('Günlük', :N, "
                ":W, :H, :L, :T, 'X')",
                {{"N", s.no}, {"W", s.w}, {"H", s.h}, {"L", s.sol}, {"T", s.ust}});
    }
    db.exec("INSERT INTO SEVKSTEPH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (1, 'SIPM', 'EVRAKNO', 'Evrak No')");
    db.exec("INSERT INTO SEVKSTEPH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (2, 'KART', 'FIRMA', 'Firma')");
    db.exec("INSERT INTO SEVKSTEPH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (3, 'SIPM', 'SEVKTAR', 'Sevk Tarihi')");
    db.exec("INSERT INTO SEVKSTEPH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (4, 'KART', 'SEHIR', 'Şehir')");
    // The four 120 codes are the customers of the orders, and 320.10 is the carrier that every
    // order names in NAKLFIRMA.
    const struct {
        const char *kodu, *firma, *sehir;
    } kartlar[] = {{"120.01", "Öztürk Bilişim Ltd. Şti.", "İstanbul"}, {"120.02", "Akdeniz Yapı A.Ş.", "Antalya"},
                   {"120.03", "Çınar Tekstil", "Bursa"},                {"120.04", "Güneş Elektrik", "İzmir"},
                   {"320.10", "Hızlı Nakliyat", "İstanbul"}};
    for (const auto& k : kartlar)
        db.exec("INSERT INTO KART (KODU, FIRMA, SEHIR, SEMT, ADRES, TELEFON) VALUES (:K, :F, :S, 'Merkez', 'Atatürk Cad. "
                "No 12', '0212 555 10 20')",
                {{"K", k.kodu}, {"F", QString::fromUtf8(k.firma)}, {"S", QString::fromUtf8(k.sehir)}});
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, ACIKLAMA) VALUES ('MDM-01', 'ADSL Modem', 'Kablosuz')");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, ACIKLAMA) VALUES ('KBL-05', 'Ethernet Kablosu 5 m', '')");
    // Orders 323 to 325 have no step and cover the codes A, B and * once each. Order 319 alone has
    // ACIL "E".
    const struct {
        int no;
        const char *kodu, *ekip, *islah, *acil;
    } siparisler[] = {{318, "120.01", "1", "A", "H"}, {319, "120.02", "1", "A", "E"}, {320, "120.03", "1", "B", "H"},
                      {321, "120.04", "2", "A", "H"}, {322, "120.02", "3", "*", "H"}, {323, "120.03", "", "A", "H"},
                      {324, "120.04", "", "B", "H"},  {325, "120.01", "", "*", "H"}, {326, "120.01", "2", "B", "H"}};
    // Order 319 becomes "SP-000319" and, since 319 % 2 is 1, ships on 22 December; even numbers
    // ship on the 21st.
    for (const auto& s : siparisler) {
        db.exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, TARIH, KODU, EKIPNO, ISLAH, ACIL, SEVKTAR, ISSIRANO, NAKLFIRMA, "
                "SEVKSEKLI) VALUES (:N, 'Alınan', :E, :T, :K, :P, :I, :A, :S, 0, '320.10', 'Kargo')",
                {{"N", s.no}, {"E", QStringLiteral("SP-000%1").arg(s.no)}, {"T", QDateTime(QDate(2026, 12, 18), QTime())},
                 {"K", s.kodu}, {"P", s.ekip}, {"I", s.islah}, {"A", s.acil},
                 {"S", QDateTime(QDate(2026, 12, 21 + s.no % 2), QTime())}});
        // Line keys are the order number times ten, plus one for the second line: order 319 gets
        // 3190 and 3191, so keys never collide.
        db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR, TESLIMEDILEN, ACIKLAMA) VALUES (:H, :N, 'MDM-01', 10, 4, "
                "'Kurulum dahil')",
                {{"H", s.no * 10}, {"N", s.no}});
        db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR, TESLIMEDILEN, ACIKLAMA) VALUES (:H, :N, 'KBL-05', 25, 0, "
                "'')",
                {{"H", s.no * 10 + 1}, {"N", s.no}});
    }
    {
        // The inner block closes the file, and so flushes it, before the board is opened.
        QFile f(QDir(home.path()).filePath(QStringLiteral("99DefEkrSevkT.txt")));
        f.open(QIODevice::WriteOnly);
        f.write("Günlük;ISSIRANO\n");
    }

    TfSevkiyatTakip* b = SevkiyatTakipAc();
    b->resize(1000, 620);
    b->odakla(b->kolon(1));
    b->kolon(1)->EkipQuery.Locate(QStringLiteral("SIPNO"), 319);
    // Calling the scroll handler directly fills the detail for order 319 without relying on Locate
    // to trigger it.
    b->VortaEkipDataSetAfterScroll(b->kolon(1)->EkipQuery);
    vx::testing::shoot(b, folder + "/sevkiyat_pano.png", QSize(1000, 620));
    // The step dialog raised here ends up in ShotHost::modal, which takes the remaining pictures
    // while the board is still open.
    b->AsamaSec();
    b->close();
    return 0;
}

// Initialising this constant registers the page before main() runs; nothing reads its value.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("sevkiyat", shotPage);

} // namespace
