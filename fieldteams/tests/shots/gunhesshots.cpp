// Saves a picture of the non-working-day calendar with a year added and a holiday marked:
// fieldteams_shots gunhes <folder>; run under Xvfb.
#include "core/db/database.h"
#include "fieldteams/gunhes.h"
#include "reporting/reportengine.h"
#include "framework/vxapplication.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QDir>

namespace {

using namespace vx;

int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "CALGUN"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_CALGUN', 'gunhesap')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate::currentDate());
    const QDate bugun = QDate::currentDate();
    gunhesYilEkle(db, bugun.year());
    // A public holiday of the week shown.
    db.exec("UPDATE CALGUN SET ISGUN='E' WHERE TARIH=:T", {{"T", QDateTime(bugun.addDays(3), QTime(0, 0))}});
    auto* f = new Tfgunhes;
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    vx::testing::shoot(f, QDir(folder).filePath("gunhes.png"), QSize(560, 380));
    delete f;
    // The yearly report, as a PDF beside the picture.
    RaporYazdirIstegi r;
    r.DizaynKodu = QStringLiteral("gunhesap");
    r.Parametreler = gunhesParametreleri(bugun.year(), gunhesSay(db, bugun.year()));
    r.Cikti = RaporCikti::Pdf;
    r.Dosya = QDir(folder).filePath("gunhesap.pdf");
    raporYazdir(r);
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("gunhes", shotPage);

} // namespace
