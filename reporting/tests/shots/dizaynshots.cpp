// Saves pictures of the design list, the two layout designers and the print designer: reporting_shots dizayn <folder>.
// Uses a temporary SQLite firm with the delivered invoice layout and the delivered layout of
// the account movement report.
#include "core/db/database.h"
#include "core/u4liste.h"
#include "framework/vxapplication.h"
#include "reporting/layoutrows.h"
#include "reporting/rapharm_frm.h"
#include "reporting/rapharm_maslis.h"
#include "reporting/rapharm_rap.h"
#include "reporting/rapordizayn.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QDir>
#include <QTabWidget>

namespace {

using namespace vx;

// Prepares layouts in the temporary firm, then takes five pictures in sequence plus one for the
// second tab along the way. The row order matters: delivered rows first, then the prepared
// designs, then the copy made from one of them.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    qputenv("VX_TEST_ENGINE", "sqlite");
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "YRAPHAR", "YRAPHARM", "KULLANH", "OKOD", "YETKIH",
                       "PARL", "STOK", "KART", "CARIHAR"});
    // The first two codes feed the list and the two layout designers, the last two feed the loop
    // at the end. A code opened further down needs its place in this filter, or its delivered row
    // is not copied.
    testing::copyDeliveredRows(firm.db(), QStringLiteral("YRAPHARM"),
                               QStringLiteral("RKODU IN ('F_FAT1', 'R_CARI_HAREKET_MRS', 'stok_barkod', 'R_CARIEKSTRE')"));
    testing::SessionScope scope(firm.db());
    Database& db = firm.db();
    u4DizaynHazirla(QStringLiteral("F_FAT1"), QStringLiteral("F"), db);
    u4DizaynHazirla(QStringLiteral("R_CARI_HAREKET_MRS"), QStringLiteral("R"), db);
    // Layout 01 is the source here, so the copy follows the preparation of F_FAT1. It gives the
    // list a second design to show.
    copyLayout(db, QStringLiteral("F_FAT1"), QStringLiteral("F"), QStringLiteral("01"), QStringLiteral("02"));
    // Renames the copy only: the RAPNO condition leaves layout 01 with its own name, so the two
    // can be told apart in the picture.
    db.exec("UPDATE YRAPHAR SET SADI='Fatura (matbu form, A5)' WHERE RKODU='F_FAT1' AND RAPNO='02' AND SECTIP='M'");

    {
        // Each form has a block of its own, so it is destroyed before the next one is made.
        Tfrapharm_maslis f;
        f.RaporKodu = QStringLiteral("F_FAT1");
        f.DizaynGrubu = QStringLiteral("F");
        f.Baslik = QStringLiteral("Fatura Dizaynları");
        f.FormShow();
        testing::shoot(&f, QDir(folder).filePath(QStringLiteral("dizayn-listesi.png")), QSize(420, 300));
    }
    {
        Tfrapharm_frm f;
        f.RaporKodu = QStringLiteral("F_FAT1");
        f.RaporNo = QStringLiteral("01");
        f.FormShow();
        testing::shoot(&f, QDir(folder).filePath(QStringLiteral("form-dizayni.png")), QSize(960, 640));
        // Pairs with the direct FormShow above, while the form still exists.
        f.FormClose();
    }
    {
        Tfrapharm_rap f;
        f.RaporKodu = QStringLiteral("R_CARI_HAREKET_MRS");
        f.RaporNo = QStringLiteral("01");
        f.FormShow();
        testing::shoot(&f, QDir(folder).filePath(QStringLiteral("rapor-dizayni.png")), QSize(900, 560));
        // Index 1 is the second tab. The same open form is used again, so its picture shows the
        // layout already loaded.
        f.PageControl1->setCurrentIndex(1);
        testing::shoot(&f, QDir(folder).filePath(QStringLiteral("rapor-dizayni-sorgu.png")), QSize(900, 560));
        f.FormClose();
    }
    for (const char* kod : {"stok_barkod", "R_CARIEKSTRE"}) {
        TfRaporDizayn f(db, QLatin1String(kod));
        f.sec(2);
        // The report code becomes part of the file name, as in baski-dizayni-stok_barkod.png, so
        // the second pass does not overwrite the first picture.
        testing::shoot(&f, QDir(folder).filePath(QStringLiteral("baski-dizayni-%1.png").arg(QLatin1String(kod))),
                       QSize(1200, 700));
    }
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("dizayn", shotPage);

} // namespace
