// Saves a picture of the yearly bonus report's list and the monthly comparison as a PDF with its
// two charts: fieldteams_shots servisprim <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/raporyazdir.h"
#include "fieldteams/ayliksorservisprim.h"
#include "fieldteams/rapservisprim.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "testing/sessionscope.h"
#include "testing/shotpages.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include <QDir>
#include <QToolButton>

namespace {

using namespace vx;

// Seeds one technician and one customer with slips in three months, then triggers both reports by
// clicking the forms' own buttons.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "KART", "PERS", "ARZ",
                       "SERPRIM", "SERPRIMKOD"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('aylikservisprim', 'servisprimgenel')");
    // The working date lies in March 2024, the last month that gets slips below.
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 3, 20));
    // The amount is stored as text with a decimal comma.
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', 'PRIMTUTAR', '12,5')");
    const char* const kodlar[][3] = {{"P1", "Bakım", "2"}, {"P2", "Montaj", "3"}, {"P3", "Arıza Giderme", "4"},
                                     {"P4", "Devreye Alma", "5"}};
    for (const auto& k : kodlar)
        db.exec("INSERT INTO SERPRIMKOD (PRIMKOD, PRIMALAN, PRIMPUAN) VALUES (:K, :A, :P)",
                {{"K", k[0]}, {"A", QString::fromUtf8(k[1])}, {"P", QString::fromLatin1(k[2]).toInt()}});
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('T1', 'Ali Usta')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Deneme')");
    // Month m gets 4m + 3 slips, one a day from the 1st: 7, 11 and 15, together 33. The codes
    // rotate, so January holds P1, P2 and P3 twice and P4 once, which is 4 + 6 + 8 + 5 = 23
    // points.
    int afis = 1;
    for (int m = 1; m <= 3; ++m)
        for (int i = 0; i < 4 * m + 3; ++i)
            db.exec("INSERT INTO ARZ (AFIS, KODU, TEKN, PRIMKOD, GTARIH) VALUES (:N, 'C1', 'T1', :K, :G)",
                    {{"N", afis++}, {"K", kodlar[i % 4][0]}, {"G", QDateTime(QDate(2024, m, 1 + i), QTime(10, 0))}});
    auto* f = rapservisprimAc();
    f->btnListe->click();
    vx::testing::shoot(f, QDir(folder).filePath("rapservisprim.png"), QSize(1100, 320));
    // Takes the print requests raised while this object lives, so it must exist before the buttons
    // are clicked. Each request is copied, turned into a PDF and named after its design code,
    // which keeps the two reports in separate files.
    auto seam = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        RaporYazdirIstegi pdf = r;
        pdf.Cikti = RaporCikti::Pdf;
        pdf.Dosya = QDir(folder).filePath(r.DizaynKodu + QStringLiteral(".pdf"));
        raporYazdir(pdf);
    });
    f->btnRapor->click();
    // This form's request goes through the same handler, which is still in scope.
    Tfayliksorservisprim aylik;
    aylik.btnTamam->click();
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("servisprim", shotPage);

} // namespace
