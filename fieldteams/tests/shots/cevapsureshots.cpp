// Saves pictures of the response-time query and the pivot it opens: fieldteams_shots cevapsure
// <folder>; run under Xvfb.
#include "core/db/database.h"
#include "fieldteams/arz_cevapsure.h"
#include "framework/vxapplication.h"
#include "reporting/cubeanaliz.h"
#include "reporting/registerforms.h"
#include "testing/sessionscope.h"
#include "testing/shotpages.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include <QApplication>
#include <QDir>
#include <QToolButton>

namespace {

using namespace vx;

// Generates a working calendar and 400 service slips, opens the query form on them and presses its
// list button, which produces the pivot as a window of its own. The calendar has to cover the
// slips' dates, and both must be in place before the form is shown. The query form is owned and
// deleted here, while the pivot is found among the application's top-level windows.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "KART", "ARZ", "CALGUN"});
    Database& db = firm.db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 3, 20));
    registerReportingForms();
    // Covers 1 January to 31 March 2024 (31 + 29 + 31 = 91 days). Qt numbers Saturday 6 and Sunday
    // 7, so weekends get ISGUN 'E' and weekdays an empty text.
    for (int g = 0; g < 91; ++g) {
        const QDate d = QDate(2024, 1, 1).addDays(g);
        db.exec("INSERT INTO CALGUN (TARIH, ISGUN) VALUES (:T, :I)",
                {{"T", QDateTime(d, QTime(0, 0))}, {"I", d.dayOfWeek() >= 6 ? "E" : ""}});
    }
    const char* const durumlar[] = {"G", "S", "C"};
    for (int i = 1; i <= 400; ++i) {
        // Start dates run from 2 January to 21 March and end dates at most nine days later, so 30
        // March is the latest and stays inside the calendar. Slip 10 starts and ends on the same
        // day, 09:00 to 15:00.
        const QDate b = QDate(2024, 1, 2).addDays(i % 80);
        db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, YSKODU, BTARIH, GTARIH) VALUES (:N, 'C1', 'S1', :D, :Y, :B, :G)",
                {{"N", i}, {"D", durumlar[i % 3]}, {"Y", QStringLiteral("YS%1").arg(1 + i % 4)},
                 {"B", QDateTime(b, QTime(9, 0))}, {"G", QDateTime(b.addDays(i % 10), QTime(15, 0))}});
    }
    auto* f = new TfArz_CevapSure;
    // Closing must not free the form, because it is deleted explicitly at the end.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->MasterShow();
    vx::testing::shoot(f, QDir(folder).filePath("cevapsure.png"), QSize(520, 260));
    f->btnListe->click();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* cube = qobject_cast<TfcubeAnaliz*>(w)) vx::testing::shoot(cube, QDir(folder).filePath("cevapsure_pivot.png"), QSize(900, 520));
    delete f;
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("cevapsure", shotPage);

} // namespace
