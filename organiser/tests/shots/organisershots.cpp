// Saves pictures of the task card and the phone-note card over a scratch firm:
// organiser_shots organiser OUTDIR.
#include "organiser/istakip.h"
#include "organiser/istakiptel.h"
#include "organiser/registerforms.h"
#include "core/dmderi.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace vx;

// Fills a scratch firm first, then opens a session as user 99 on 19 December 2026, registers the
// forms and only then opens windows, since the pictures show those rows and layouts. Returns 2
// when no output folder is given and 0 after the last picture.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "PARL", "OKOD", "KART", "PERS",
                       "ISTAKIP", "ISTAKIPTEL"});
    Database& db = firm.db();
    // Only the rows for the windows shown here are copied, so another window on this page needs
    // its own XOBJ and RKODU codes added to these filters.
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0650','0655')");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_ISTAKIP','L_ISTAKIPTEL')");
    testing::copyDeliveredRows(db, "PARL", "PARGRP = 'GOREV'");
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.')");
    db.exec("INSERT INTO PERS (PKODU, KNO) VALUES ('AYILMAZ', '99')");
    // The task that fills the list picture. Its KODU and GVEREN repeat the keys of the KART and
    // PERS rows inserted just before.
    db.exec("INSERT INTO ISTAKIP (REFNO, GOREV, KODU, GVEREN, GALAN, ISLAH, BASTAR, BITTAR, SONUC, ALARMGVEREN, "
            "ALARMGALAN) VALUES (1, 'Yıllık bakım teklifini hazırla', '120-001', 'AYILMAZ', 'MDEMIR', 'A', "
            "'2026-12-18 09:00:00', '2026-12-22 17:00:00', 'Fiyatlar bekleniyor', 'E', 'H')");
    testing::ScriptedDialogHost dialogs;
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    registerOrganiserForms();

    Tfistakip* t = istakipAc();
    testing::shoot(t, out + "/organiser-gorevler-liste.png", QSize(1100, 700));
    t->btnyeni->click();
    // The values go straight into the dataset of the record begun by the click, and no save is
    // called, so the card is pictured in the middle of entry.
    t->istakip.FieldByName("GOREV").setValue(QStringLiteral("Müşteriyi arayıp randevu al"));
    t->istakip.FieldByName("KODU").setValue(QStringLiteral("120-001"));
    testing::shoot(t, out + "/organiser-gorev-kart.png", QSize(1100, 700));

    // Opened with yeni set, so no button has to be pressed before the fields are filled.
    TfIstakipTel* n = istakiptelAc({.yeni = true});
    n->istakiptel.FieldByName("KODU").setValue(QStringLiteral("120-001"));
    n->istakiptel.FieldByName("PKODU").setValue(QStringLiteral("AYILMAZ"));
    n->istakiptel.FieldByName("ARAYAN").setValue(QStringLiteral("Mehmet Demir"));
    n->istakiptel.FieldByName("ARAYANTEL").setValue(QStringLiteral("0312 385 10 12"));
    n->istakiptel.FieldByName("ACIKLAMA").setValue(QStringLiteral("Servis randevusu için geri dönülmesini istedi."));
    testing::shoot(n, out + "/organiser-telefon-notu.png", QSize(1100, 700));
    return 0;
}

// The initialiser runs during static initialisation and enters shotPage under its name. Nothing
// reads the constant afterwards, hence maybe_unused.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("organiser", shotPage);

} // namespace
