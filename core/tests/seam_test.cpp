/*
 * Checks that a seam calls the routine installed in it, falls back to its default, and with
 * neither returns an empty result. Seams are registered by name while they live, which is what
 * lets one reset reach them. The dialog tests rest on the same fallback: a ScriptedDialogHost
 * answers questions from its construction to its destruction, when it reports whatever was
 * scripted but not used.
 */
#include "core/seam.h"
#include "core/ui/dialoghost.h"
#include "testing/scripteddialoghost.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QString>

using namespace vx;

namespace {

TEST(Seam, InstalledRoutineElseTheDefaultElseNothing)
{
    Seam<int(int)> doubled("test.doubled", [](int x) { return 2 * x; });
    Seam<QString(const QString&)> empty("test.empty");
    EXPECT_EQ(doubled(4), 8);
    EXPECT_FALSE(doubled.installed());
    doubled = [](int x) { return x + 1; };
    EXPECT_TRUE(doubled.installed());
    EXPECT_EQ(doubled(4), 5);
    EXPECT_EQ(empty(QStringLiteral("x")), QString());

    // resetSeams reaches every seam, wherever it lives.
    ASSERT_EQ(findSeam("test.doubled"), &doubled);
    resetSeams();
    EXPECT_EQ(doubled(4), 8);
    // An empty routine counts as none, so the call goes back to the default, 2 * 4 = 8.
    doubled.install({});
    EXPECT_EQ(doubled(4), 8);
}

TEST(Seam, ScopedStandInPutsBackWhatWasThere)
{
    Seam<int()> answer("test.answer", [] { return 1; });
    answer = [] { return 2; };
    {
        // The guard must be kept in a variable, because its destruction brings the earlier routine
        // back. Guards nest: the answers go 3, 4, 3 and then 2, the installed routine and not the
        // default 1.
        const auto standIn = answer.scoped([] { return 3; });
        EXPECT_EQ(answer(), 3);
        {
            const auto inner = answer.scoped([] { return 4; });
            EXPECT_EQ(answer(), 4);
        }
        EXPECT_EQ(answer(), 3);
    }
    EXPECT_EQ(answer(), 2);
}

TEST(Seam, SeamsThatGoLeaveTheRegistry)
{
    {
        Seam<void()> local("test.local");
        EXPECT_EQ(findSeam("test.local"), &local);
    }
    EXPECT_EQ(findSeam("test.local"), nullptr);
    resetSeams(); // must not touch the seam that went
}

// The dialog seam: without a host every question is cancelled; a scripted host answers
// while it lives.
TEST(Seam, DialogHostFallsBackToCancellingEverything)
{
    EXPECT_EQ(dialogHost().message(QStringLiteral("Emin misiniz?"), QStringLiteral("Uyarı"), 1), mrCancel);
    {
        vx::testing::ScriptedDialogHost host;
        host.answer(mrYes);
        EXPECT_EQ(dialogHost().message(QStringLiteral("Emin misiniz?"), QStringLiteral("Uyarı"), 1), mrYes);
        EXPECT_EQ(host.texts(), QStringList{"Emin misiniz?"});
    }
    EXPECT_EQ(dialogHost().message(QStringLiteral("Emin misiniz?"), QStringLiteral("Uyarı"), 1), mrCancel);
}

} // namespace

namespace {

TEST(ScriptedHost, ATestThatLeavesAnAnswerUnusedFails)
{
    // The host lives inside the statement because its destructor raises the failure. The message
    // uses up mrYes, so just the input is left to report.
    EXPECT_NONFATAL_FAILURE(
        {
            vx::testing::ScriptedDialogHost host;
            host.answer(mrYes);
            host.answerInput(QStringLiteral("5"));
            dialogHost().message(QStringLiteral("Kaydedilsin mi?"), QStringLiteral("Uyarı"), 1);
        },
        "scripted answers left unused: input \"5\"; shown: Kaydedilsin mi?");
    EXPECT_NONFATAL_FAILURE(
        {
            vx::testing::ScriptedDialogHost host;
            host.onModal(QStringLiteral("Tfsorgu"), [] { return int(mrOk); });
        },
        "scripted dialogs never shown: Tfsorgu");
}

} // namespace
