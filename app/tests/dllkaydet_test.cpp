/*
 * Checks u4DllKaydet against fixture libraries whose paths come from build macros: 1 asks for
 * registering, 0 for unregistering, and the answer tells whether it succeeded. The register
 * fixture is steered through the environment, with VX_REG_MARKER naming the file that records the
 * call and VX_REG_FAIL making the call fail. The scripted dialog host lets the first two tests
 * show that no message came up.
 */
#include "core/u4dosya.h"
#include "testing/scripteddialoghost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;

namespace {

QString readAll(const QString& path)
{
    // A missing file reads as an empty string, so an entry point that never ran shows up as a
    // mismatch with the expected text.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class DllKaydetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        marker = dir.filePath(QStringLiteral("calls"));
        qputenv("VX_REG_MARKER", marker.toUtf8());
        qunsetenv("VX_REG_FAIL");
    }
    void TearDown() override
    {
        qunsetenv("VX_REG_MARKER");
        qunsetenv("VX_REG_FAIL");
    }

    QTemporaryDir dir;
    QString marker;
    vx::testing::ScriptedDialogHost host;
};

TEST_F(DllKaydetTest, CallsTheEntryPointAndAnswersWhetherItSucceeded)
{
    struct Case {
        int kaydet;
        bool failing;
        bool expected;
        const char* call;
    };
    const Case cases[] = {
        {1, false, true, "register\n"},
        {0, false, true, "unregister\n"},
        {1, true, false, "register\n"},
        {0, true, false, "unregister\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + (c.failing ? " failing" : ""));
        // Removed before each case so that the file can hold nothing but what this call wrote.
        QFile::remove(marker);
        if (c.failing) qputenv("VX_REG_FAIL", "1");
        else qunsetenv("VX_REG_FAIL");
        EXPECT_EQ(u4DllKaydet(QStringLiteral(VX_REG_FIXTURE), c.kaydet), c.expected);
        EXPECT_EQ(readAll(marker), QString::fromLatin1(c.call));
    }
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(DllKaydetTest, AnswersNoWithoutAMessageWhenThereIsNothingToCall)
{
    struct Case {
        const char* what;
        QString path;
        int kaydet;
    };
    // The last row pairs the working fixture with the value 2, so its refusal comes from the value
    // and not from the library.
    const Case cases[] = {
        {"missing file", dir.filePath(QStringLiteral("yok.so")), 1},
        {"blank path", QString(), 1},
        {"no register entry", QStringLiteral(VX_NOREG_FIXTURE), 1},
        {"no unregister entry", QStringLiteral(VX_NOREG_FIXTURE), 0},
        {"neither register nor unregister", QStringLiteral(VX_REG_FIXTURE), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(u4DllKaydet(c.path, c.kaydet));
    }
    // No marker means that no entry point ran at all, which is more than a failed call would show.
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(host.shown().isEmpty());
}

#ifdef VX_QUOBITSMS
TEST_F(DllKaydetTest, RegistersAndUnregistersTheSmsComponent)
{
    // Kept for the end of the test, because the variable belongs to the whole process and later
    // tests would otherwise see the temporary folder.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    const QString entry = dir.filePath(QStringLiteral("Vorta/components/QuobitSMS.Gateway.reg"));

    EXPECT_TRUE(u4DllKaydet(QStringLiteral(VX_QUOBITSMS), 1));
    EXPECT_TRUE(readAll(entry).contains(QFileInfo(QStringLiteral(VX_QUOBITSMS)).fileName())) << readAll(entry).toStdString();
    EXPECT_TRUE(u4DllKaydet(QStringLiteral(VX_QUOBITSMS), 0));
    EXPECT_FALSE(QFileInfo::exists(entry));

    if (previous.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", previous);
}
#endif

} // namespace
