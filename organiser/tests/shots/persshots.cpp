// Saves pictures of the personnel card, a leave row, the leave chart's preview and the
// accrual dialog over a scratch firm: organiser_shots pers OUTDIR.
#include "organiser/pers.h"
#include "organiser/persizincizelge.h"
#include "organiser/persizinleri.h"
#include "organiser/registerforms.h"
#include "core/raporyazdir.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "reporting/reportpreview.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace vx;

// Prepares two people and six leave rows, then pictures the windows in turn. The order matters:
// the tables and copied layouts come before the inserts, and the session and form registration
// before the first window. Without an output folder it returns 2 and creates no firm.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "PARL", "OKOD", "KART", "PERS",
                       "PERSIZIN", "ARZ", "GORUSMELER", "SEMT", "SEHIR", "BELGE", "SERVIS"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0500','0501','0502','0506')");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_PERS','L_PERSIZIN','pers_izin_cizelge')");
    testing::copyDeliveredRows(db, "PARL", "PARGRP = 'PERS'");
    // Changes rows that the PARL copy above has just brought in. Run before that copy, both
    // updates would match nothing and raise no error.
    db.exec("UPDATE PARL SET PARDATA='Klima' WHERE PARKOD='PSERTIP1'");
    db.exec("UPDATE PARL SET PARDATA='Kombi' WHERE PARKOD='PSERTIP2'");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, CKP, AKTIF, GOREV, TELEFON, CEPTEL, EMAIL1, SEHIR, IZINGUN, GTARIH, SELEMAN) "
            "VALUES ('AYILMAZ', 'Ahmet Yılmaz', 'K', 'E', 'Servis Teknisyeni', '0312 385 10 12', '0532 111 22 33', "
            "'ahmet.yilmaz@vorta.com.tr', 'ANKARA', 14, '2019-06-10 00:00:00', 'E')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, CKP, AKTIF, GOREV, IZINGUN, GTARIH) VALUES ('MDEMIR', 'Mehmet Demir', 'K', "
            "'E', 'Satış Temsilcisi', 20, '2016-02-29 00:00:00')");
    // The columns are REFNO, PKODU, ISLEMKODU, IZINTURU, YILLIKIZINDURUM and IZINGUN, all as text;
    // the loop turns the first and last into numbers. Only the two rows of used paid leave carry
    // "Çıkar"; the doctor's report is used leave too, but has "İşlem Yapma".
    const char* leave[][6] = {
        {"1", "AYILMAZ", "Hakediş", "Ücretli", "İşlem Yapma", "14"},
        {"2", "AYILMAZ", "Kullanılan", "Ücretli", "Çıkar", "5"},
        {"3", "AYILMAZ", "Kullanılan", "Doktor Raporu", "İşlem Yapma", "2"},
        {"4", "MDEMIR", "Devredilen", "Ücretli", "İşlem Yapma", "6"},
        {"5", "MDEMIR", "Hakediş", "Ücretli", "İşlem Yapma", "20"},
        {"6", "MDEMIR", "Kullanılan", "Ücretli", "Çıkar", "9"},
    };
    // The REFNO also spreads the dates: three times its value is the day in March 2026, so row 1
    // falls on the 3rd and row 6 on the 18th. The :B value fills both BTARIH and GTARIH.
    for (const auto& l : leave)
        db.exec("INSERT INTO PERSIZIN (REFNO, PKODU, ISLEMKODU, IZINTURU, IZINDURUM, ONAYDURUM, YILLIKIZINDURUM, IZINGUN, "
                "BTARIH, GTARIH) VALUES (:R, :P, :I, :T, 'Gerçekleşti', 'Kabul Edildi', :Y, :G, :B, :B)",
                {{"R", QString::fromUtf8(l[0]).toInt()}, {"P", QString::fromUtf8(l[1])}, {"I", QString::fromUtf8(l[2])},
                 {"T", QString::fromUtf8(l[3])}, {"Y", QString::fromUtf8(l[4])}, {"G", QString::fromUtf8(l[5]).toInt()},
                 {"B", QDateTime(QDate(2026, 3, QString::fromUtf8(l[0]).toInt() * 3), QTime(0, 0))}});
    testing::ScriptedDialogHost dialogs;
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    registerOrganiserForms();

    Tfpers* p = persAc(QStringLiteral("K"), false, false, QString(), QString(), QString());
    testing::shoot(p, out + "/organiser-personel-liste.png", QSize(1100, 700));
    // The double click is called directly as a method, so no mouse event or position in the grid
    // is needed to get from the list to the card.
    p->DBGrid1DblClick();
    testing::shoot(p, out + "/organiser-personel-kart.png", QSize(1100, 700));

    Tfpersizinleri* i = persizinleriAc(QString(), true, QString(), QString());
    // Fills the row in the dataset without saving it; the picture shows the values as entered.
    i->dSet.FieldByName("PKODU").setValue(QStringLiteral("AYILMAZ"));
    i->dSet.FieldByName("IZINGUN").setValue(3);
    testing::shoot(i, out + "/organiser-izin-satiri.png", QSize(1000, 560));

    auto* c = new Tfpers_izin_cizelge;
    c->Tarih->setDate(QDate(2026, 1, 1));
    c->cbDetay->setChecked(true);
    testing::shoot(c, out + "/organiser-izin-cizelge-suzgec.png");
    // Takes the place of report printing for as long as the engine variable lives, so it has to be
    // set before btnTamam is clicked. The lambda captures by reference and uses db and out, which
    // both outlive it.
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        ReportEngine e(raporDizayniOku(db, r.DizaynKodu), r.Veriler, r.Parametreler);
        e.start();
        // The preview is a local of the handler and works on the local report engine, so the
        // picture has to be taken before the handler returns.
        ReportPreview preview(e, r.RaporAdi);
        testing::shoot(&preview, out + "/organiser-izin-cizelge.png", QSize(1200, 850));
    });
    // Confirms the filter set above; the report request it raises ends in the handler, which saves
    // the preview's picture.
    c->btnTamam->click();

    auto* t = new Tfizin_tahakkuk;
    testing::shoot(t, out + "/organiser-izin-tahakkuk.png");
    // Both dialogs were made with new and no parent, so they are deleted by hand while the
    // application object still exists.
    delete c;
    delete t;
    return 0;
}

// Registered by name during static initialisation, with no call from elsewhere in this source.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("pers", shotPage);

} // namespace
