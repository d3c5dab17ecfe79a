// Saves pictures of the code check's findings, the black-list check and the product-group fault
// codes: fieldteams_shots kodkont <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/db/transaction.h"
#include "fieldteams/arz_karaliste_knt.h"
#include "fieldteams/rwrongokodview.h"
#include "fieldteams/urungrubuarizakodlari.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shotpages.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include <QDir>

namespace {

using namespace vx;

// Seeds one temporary firm for all three forms, then opens, shoots and deletes them one after
// another, so that each form reads the same rows.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    // Without an argument the pictures go to the current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "NOLAR", "KULLAN", "YETKI",
                       "YETKIH", "OKOD", "TEKNIKT", "SISKONTH", "TEKNIKT_KLST", "STOKARZGRKOD"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_TEKNIKT_KLST2')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate::currentDate());
    // Created before the forms, because their questions must be answered without a user.
    vx::testing::ScriptedDialogHost host;
    {
        // The block commits the sample rows before the first form is opened and reads them.
        Transaction t(db);
        for (const char* k : {"KOMBI", "KAZAN"}) db.exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('KAZAN', :K)", {{"K", QString::fromLatin1(k)}});
        for (const char* k : {"DEMIR", "ATLAS"}) db.exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('PANEL', :K)", {{"K", QString::fromLatin1(k)}});
        db.exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('BRULOR', 'B24')");
        db.exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('BOYLER', 'M24')");
        for (const char* g : {"KLIMA", "KOMBI", "SOBA"}) db.exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('STKUKODU', :K)", {{"K", QString::fromLatin1(g)}});
        for (const char* a : {"ARZ01", "ARZ02", "ARZ03"}) db.exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('STARZKODGR', :K)", {{"K", QString::fromLatin1(a)}});
        // The columns are KODU, SISNO, SISTEM, UKODU, MARKA and MOD. The first row uses codes
        // seeded above throughout. The others mix in blanks, codes with no OKOD row at all (B25,
        // X9), SOBA, which is seeded only under STKUKODU, and KOMBİ and DEMİR, which differ from
        // the seeded spelling by the dotted İ.
        const char* rows[][6] = {{"120.001", "1", "KOMBI", "B24", "DEMIR", "M24"}, {"120.001", "2", "KOMBİ", "B24", "DEMİR", ""},
                                 {"120.002", "1", "", "B24", "ATLAS", "M24"},      {"120.003", "1", "KAZAN", "B25", "VAILLANT", "M24"},
                                 {"120.004", "1", "SOBA", "", "", ""},              {"120.005", "1", "KAZAN", "B24", "ATLAS", "X9"}};
        // Both serial numbers are derived from the row: KODU 120.003 with SISNO 1 gives SERINO
        // SN-120.0031 and SERINO2 SN2-1. SERINO2 depends on SISNO alone, so the five rows with
        // SISNO 1 share it.
        for (const auto& r : rows)
            db.exec("INSERT INTO TEKNIKT (KODU, SISNO, SISTEM, UKODU, MARKA, MOD, SERINO, SERINO2) VALUES (:K, :S, :A, :B, :C, :D, :E, :F)",
                    {{"K", QString::fromUtf8(r[0])}, {"S", QString::fromUtf8(r[1])}, {"A", QString::fromUtf8(r[2])},
                     {"B", QString::fromUtf8(r[3])}, {"C", QString::fromUtf8(r[4])}, {"D", QString::fromUtf8(r[5])},
                     {"E", QStringLiteral("SN-%1%2").arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]))},
                     {"F", QStringLiteral("SN2-%1").arg(QString::fromUtf8(r[1]))}});
        // Equals the SERINO of device 120.003/1, so this entry has a match through the first
        // serial number.
        db.exec("INSERT INTO TEKNIKT_KLST (SERINO, ACIKLAMA, TARIH) VALUES ('SN-120.0031', 'Çalıntı cihaz', :T)",
                {{"T", QDateTime(QDate::currentDate(), QTime())}});
        // Equals the SERINO2 of 120.001/2, the one row with SISNO 2, so the second serial number
        // has a match too.
        db.exec("INSERT INTO TEKNIKT_KLST (SERINO, ACIKLAMA, TARIH) VALUES ('SN2-2', 'Sahte garanti belgesi', :T)",
                {{"T", QDateTime(QDate::currentDate(), QTime())}});
        // KLIMA sorts first among the STKUKODU codes, so the group at the top of the list has rows
        // to show.
        db.exec("INSERT INTO STOKARZGRKOD (UKODU, STOKARZGRKOD, ACIKLAMA) VALUES ('KLIMA', 'ARZ01', 'Soğutmuyor')");
        db.exec("INSERT INTO STOKARZGRKOD (UKODU, STOKARZGRKOD, ACIKLAMA) VALUES ('KLIMA', 'ARZ03', 'Su damlatıyor')");
        t.commit();
    }
    auto* f = new Tfrwrongokodview;
    // The form is deleted by hand below; with the attribute left on, closing it would free it as
    // well.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    // Queued before the click, since the click is what raises the question.
    host.answer(mrYes); // blank codes too
    f->ToolButton3Click();
    vx::testing::shoot(f, QDir(folder).filePath("kodkont.png"), QSize(640, 360));
    delete f;
    auto* k = new Tfarz_karaliste_knt;
    k->setAttribute(Qt::WA_DeleteOnClose, false);
    k->MasterShow();
    vx::testing::shoot(k, QDir(folder).filePath("karaliste_knt.png"), QSize(900, 300));
    delete k;
    auto* u = new Tfurungrubuarizakodlari;
    u->setAttribute(Qt::WA_DeleteOnClose, false);
    vx::testing::shoot(u, QDir(folder).filePath("urungrubuarizakodlari.png"), QSize(760, 360));
    delete u;
    host.dropAnswers();
    return 0;
}

// Initialising this constant registers the page; nothing reads it afterwards, hence maybe_unused.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("kodkont", shotPage);

} // namespace
