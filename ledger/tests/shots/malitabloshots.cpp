// Saves pictures of the statement template list and editor over a scratch firm:
// ledger_shots malitablo OUTDIR.
#include "core/db/database.h"
#include "framework/vxapplication.h"
#include "ledger/mhmalitablo.h"
#include "ledger/mhmalitabloform.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QEventLoop>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

namespace {

using namespace vx;
using testing::shoot;

int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "NOLAR", "YRAPHAR", "YRAPHARM", "PARL", "MHMALIM", "MHMALIH"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_MHMALIM'");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));

    // The balance sheets' list: the standard templates are created on its first show.
    TfmhMalitabloListesi liste;
    liste.FisTuru = QStringLiteral("BL");
    shoot(&liste, out + "/ledger-malitablo-list.png", QSize(720, 380));

    // The detailed balance sheet in the editor: its assets, its liabilities, its footnote.
    const double no = db.scalar("SELECT MIN(FISNO) FROM MHMALIM WHERE FISTURU='BL'").toDouble();
    TfmhMaliTablo editor;
    editor.FisTuru = QStringLiteral("BL");
    editor.FisNo = no;
    editor.Yukle();
    editor.turaUyarla();
    shoot(&editor, out + "/ledger-malitablo-editor.png", QSize(1180, 560));
    editor.sayfalar->setCurrentIndex(1);
    shoot(&editor, out + "/ledger-malitablo-editor-pasif.png", QSize(1180, 560));
    editor.sayfalar->setCurrentIndex(2);
    shoot(&editor, out + "/ledger-malitablo-editor-dipnot.png", QSize(1180, 560));
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("malitablo", shotPage);

} // namespace
