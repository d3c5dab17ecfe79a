// A document save killed half-way (SIGKILL): the database then holds the whole document
// or none of it. The test binary runs itself as the child that saves.
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/mastdet2.h"
#include "framework/tests/documentforms.h"

#include "testing/childrun.h"
#include "testing/testfirm.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QToolButton>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace vx;

namespace {

constexpr int kLines = 50;
const char kReady[] = "VX-SAVE-INTERRUPTED-HERE";

using Plan = vxtest::Tfodemeplan<Tfmastdet2>;

// Where the child stops and waits to be killed.
struct KillPoint {
    const char* name;
    bool committed; // killed after the commit: the whole document stays
};
const KillPoint kPoints[] = {
    {"header", false},    // the header row written, no line yet
    {"half", false},      // the first 25 lines written
    {"lines", false},     // every line written, the commit not yet run
    {"committed", true},  // after the commit
};

[[noreturn]] void waitToBeKilled()
{
    vx::testing::sayReady(kReady);
    ::alarm(120); // an orphaned child does not stay
    for (;;) ::pause();
}

class DocumentCrashTest : public vxtest::DocumentFormTest {
protected:
    std::unique_ptr<Database> childConnection;
};

} // namespace

// The child: saves document <VX_CRASH_DOC> with 50 lines through the form and stops at
// <VX_CRASH_POINT>. Run only by the test below.
TEST_F(DocumentCrashTest, DISABLED_ChildSavesUntilKilled)
{
    const QString point = qEnvironmentVariable("VX_CRASH_POINT");
    ASSERT_FALSE(point.isEmpty());
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_CRASH");
    childConnection = std::make_unique<Database>(ci);
    childConnection->open();
    scope = std::make_unique<vx::testing::SessionScope>(*childConnection, "99");

    auto* f = openMdiForm<Plan>(nullptr);
    f->MasterShow();
    f->btnyeni->click();
    ASSERT_EQ(f->ODEMEPLNM.State(), DataSetState::Insert);
    const int doc = qEnvironmentVariableIntValue("VX_CRASH_DOC");
    f->ODEMEPLNM.FieldByName("ODMFISNO").setValue(doc);
    f->ODEMEPLNM.FieldByName("ACIKLAMA").setValue(QStringLiteral("Kesilen kayıt"));
    f->ODEMEPLNM.UpdateRecord();
    for (int i = 1; i <= kLines; ++i)
        vxtest::addLine(f->ODEMEPLNH, doc * 100 + i, i, i > kLines / 2 ? QStringLiteral("Ek taksit") : QString());

    if (point == QLatin1String("header")) f->BeforeLines = [] { waitToBeKilled(); };
    f->ODEMEPLNH.AfterLinesWritten = [&](int written) {
        if (point == QLatin1String("half") && written >= kLines / 2) waitToBeKilled();
        if (point == QLatin1String("lines") && written == kLines) waitToBeKilled();
        if (point == QLatin1String("committed") && written == kLines)
            childConnection->afterCommit([] { waitToBeKilled(); });
    };
    f->btnpost->click();
    ADD_FAILURE() << "the save ran to its end: " << host->texts().join('|').toStdString();
}

TEST_F(DocumentCrashTest, KilledSaveLeavesTheWholeDocumentOrNone)
{
    openFirm(planTables());
    planDesign();
    const ConnectionInfo& ci = firm->info();
    int doc = 1;
    for (const KillPoint& k : kPoints) {
        SCOPED_TRACE(k.name);
        ++doc;
        vx::testing::ChildRun child("DocumentCrashTest.DISABLED_ChildSavesUntilKilled", "VX_CRASH", ci,
                                    {{"VX_CRASH_POINT", k.name}, {"VX_CRASH_DOC", QString::number(doc)}});
        ASSERT_TRUE(child.waitFor(kReady)) << child.output();
        EXPECT_TRUE(child.kill()); // SIGKILL

        // Another connection, as the next user would open the firm.
        std::unique_ptr<Database> after = firm->connect();
        const Params p{{"D", doc}};
        const int headers = after->scalar("SELECT COUNT(*) FROM ODEMEPLNM WHERE ODMFISNO = :D", p).toInt();
        const int lines = after->scalar("SELECT COUNT(*) FROM ODEMEPLNH WHERE ODMFISNO = :D", p).toInt();
        if (k.committed) {
            EXPECT_EQ(headers, 1);
            EXPECT_EQ(lines, kLines);
            EXPECT_EQ(after->scalar("SELECT SUM(TUTAR) FROM ODEMEPLNH WHERE ODMFISNO = :D", p).toInt(),
                      kLines * (kLines + 1) / 2);
        } else {
            EXPECT_EQ(headers, 0);
            EXPECT_EQ(lines, 0);
            // The number is free again: the next user saves it (past the dead save's locks).
            EXPECT_EQ(after->exec("INSERT INTO ODEMEPLNM (ODMFISNO, ACIKLAMA) VALUES (:D, 'Yeniden')", p), 1);
        }
    }
}
