/*
 * Tests the input box with scripted answers in place of a user, checking how the result and the
 * edited value change together or apart.
 */
#include "core/ui/u4inputbox.h"
#include "testing/scripteddialoghost.h"

#include <gtest/gtest.h>

using namespace vx;

TEST(InputBox, ResultAndValueFollowTheAnswer)
{
    vx::testing::ScriptedDialogHost host;
    QString value = "eski", result;
    // A blank caption opens no dialog, and the current value becomes the result.
    u4InputBox("  ", "Not", value, false, false, result); // nothing to show
    EXPECT_EQ(result, "eski");
    EXPECT_TRUE(host.shown().isEmpty());

    host.cancelInput();
    u4InputBox("Not Ekle", "Not", value, true, false, result);
    // Cancelling empties the result but keeps the value.
    EXPECT_EQ(result, "");
    EXPECT_EQ(value, "eski");
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.shown()[0].caption, "Not Ekle");
    EXPECT_EQ(host.shown()[0].text, "Not");

    host.answerInput("yeni");
    u4InputBox("Not Ekle", "Not", value, false, false, result);
    EXPECT_EQ(result, "yeni");
    EXPECT_EQ(value, "yeni");
}

TEST(InputBox, RequiredAnswerIsAskedAgain)
{
    vx::testing::ScriptedDialogHost host;
    QString value, result;
    // Answers are used in order: the blank one triggers the message, and the second ends the
    // asking.
    host.answerInput("   ");
    host.answerInput("Ankara");
    u4InputBoxTip("Şehir", "Şehir adı", value, "E", "", "", "", true, result);
    EXPECT_EQ(host.texts(), QStringList{"Lütfen bilgi giriniz"});
    EXPECT_EQ(result, "Ankara");
}
