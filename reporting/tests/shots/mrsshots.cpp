// Saves pictures of the report-query window: its query page and a list with its footers, flat
// and grouped:
// reporting_shots mrs <folder>. Uses a temporary SQLite firm with the delivered layout of the account
// movement report.
#include "core/db/database.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/groupmodel.h"
#include "framework/vxapplication.h"
#include "reporting/mrs.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QDir>
#include <QLineEdit>
#include <QTreeView>

namespace {

using namespace vx;

// Fills accounts and movements, pictures the movement report in three states of one window, then
// adds the dealer rows and pictures a second report. The windows come back as plain pointers and
// are deleted here, while the session and the firm still exist.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    qputenv("VX_TEST_ENGINE", "sqlite");
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "KART", "CARIHAR", "TEKPROJE",
                       "KULLANH", "YETKI", "YETKIH", "PARL", "TARVELBAYI"});
    // Both report codes opened below have to be listed here to have their delivered layout in the
    // firm.
    testing::copyDeliveredRows(firm.db(), QStringLiteral("YRAPHARM"),
                               QStringLiteral("RKODU IN ('R_CARI_HAREKET_MRS','R_TARVELBAYI')"));
    testing::SessionScope scope(firm.db());
    Database& db = firm.db();
    const char* names[] = {"Özgür İnşaat Tic. Ltd. Şti.", "Birinci Gıda A.Ş.", "Çağlar Tekstil", "Işık Yapı Malzemeleri"};
    for (int i = 0; i < 4; ++i)
        db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES (:K, :F, 'K')",
                {{"K", QStringLiteral("C%1").arg(i + 1, 4, 10, QLatin1Char('0'))}, {"F", QString::fromUtf8(names[i])}});
    // 24 movements, two a month and six per account. The month runs from 1 to 12 and the day from
    // 1 to 27, so each date is valid: i = 5 gives 9 March 2026. Every third row has BA 'B', the
    // others 'A'. The amount for i = 1 is 150 + 37 * 12.5 = 612.50.
    for (int i = 0; i < 24; ++i)
        db.exec("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTARTL, CACIKLAMA) VALUES (:R, :T, :K, :B, :U, :A)",
                {{"R", i + 1}, {"T", QDateTime(QDate(2026, 1 + i / 2, 1 + (i * 7) % 27), QTime(0, 0))},
                 {"K", QStringLiteral("C%1").arg(i % 4 + 1, 4, 10, QLatin1Char('0'))}, {"B", i % 3 ? "A" : "B"},
                 {"U", 150.0 + (i * 37 % 100) * 12.5}, {"A", QStringLiteral("Fatura %1").arg(i + 1)}});

    Tfmrs* f = mrsshwAc(QStringLiteral("R_CARI_HAREKET_MRS"), QStringLiteral("M_CARI_HAREKET_MRS"));
    // The control is found by its name at run time. If it is absent or not a line edit, the cast
    // gives null and the query stays as it opened. "C000" is the common beginning of the four
    // account codes.
    if (auto* kod = qobject_cast<QLineEdit*>(f->kontrol(QStringLiteral("KODU_01_edt1")))) kod->setText(QStringLiteral("C000"));
    testing::shoot(f, QDir(folder).filePath(QStringLiteral("rapor-sorgu.png")), QSize(860, 516));
    // The same window moves from its query page to the list, so the query picture has to be taken
    // before this call.
    f->tbListeClick();
    testing::shoot(f, QDir(folder).filePath(QStringLiteral("rapor-liste.png")), QSize(860, 516));
    // Grouped by the account: each group's row with its totals, the first group open.
    if (f->cxGrid1->groupBy(QStringLiteral("KODU"))) f->cxGrid1->groupView()->expand(f->cxGrid1->groupModel()->index(0, 0));
    // Taken whether or not the grouping succeeded; if groupBy returns false, the picture shows the
    // list as it was.
    testing::shoot(f, QDir(folder).filePath(QStringLiteral("rapor-liste-grup.png")), QSize(860, 516));
    delete f;

    // The dealer report: the latest row of each dealer.
    for (int i = 0; i < 9; ++i)
        db.exec("INSERT INTO TARVELBAYI (TARVELBAYINO, BAYIKODU, TARIH) VALUES (:N, :K, :T)",
                {{"N", i + 1}, {"K", QStringLiteral("C%1").arg(i % 4 + 1, 4, 10, QLatin1Char('0'))},
                 {"T", QDateTime(QDate(2026, 1 + i, 10), QTime(0, 0))}});
    // Nine rows over four dealers, one row a month: C0001 has January, May and September. The
    // latest rows are therefore September for C0001, June for C0002, July for C0003 and August for
    // C0004.
    Tfmrs* b = mrsshwAc(QStringLiteral("R_TARVELBAYI"), QStringLiteral("M_X"));
    b->tbListeClick();
    testing::shoot(b, QDir(folder).filePath(QStringLiteral("rapor-bayi.png")), QSize(860, 516));
    delete b;
    return 0;
}

// Initialised at program start, which registers the page under its command-line name; nothing
// reads the constant afterwards.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("mrs", shotPage);

} // namespace
