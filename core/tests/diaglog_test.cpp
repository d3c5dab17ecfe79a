/*
 * Checks the diagnostic log by causing real messages and reading the written file back as text.
 * The fixture redirects the log through VX5_HOME and installs the message handler before a test,
 * then undoes both, so a test body only has to trigger something and call logText(). The masking
 * rules are also tested directly, without a log file.
 */
#include "core/db/dberror.h"
#include "core/diaglog.h"
#include "testing/testfirm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// The log under a home folder of the test's own, with the handler installed.
class DiagnosticLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldHome = qgetenv("VX5_HOME");
        // Must come before the handler is installed, so that the log lands in the temporary folder
        // from its first message.
        qputenv("VX5_HOME", m_home.path().toUtf8());
        m_before = installDiagnosticLog();
    }
    void TearDown() override
    {
        uninstallDiagnosticLog(m_before);
        // An unset variable reads as an empty array, so an empty old value means removing the
        // variable again.
        if (m_oldHome.isEmpty()) qunsetenv("VX5_HOME");
        else qputenv("VX5_HOME", m_oldHome);
    }
    QString logText(const QString& suffix = QString()) const
    {
        QFile f(diagnosticLogPath() + suffix);
        // A file that cannot be opened gives an empty text, so a check that something is absent
        // proves little without another that finds text.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QtMessageHandler m_before = nullptr;
};

} // namespace

TEST_F(DiagnosticLogTest, AFailedStatementIsLoggedWithItsValuesAndNoSecret)
{
    vx::testing::TempFirm firm;
    firm.db().exec("CREATE TABLE T1 (KNO VARCHAR(10) PRIMARY KEY, SIFRE VARCHAR(20))");
    firm.db().exec("INSERT INTO T1 (KNO, SIFRE) VALUES ('7', 'x')");
    // The key '7' is already there, so the insert fails; both values are bound, so they can reach
    // the log only as parameters.
    EXPECT_THROW(firm.db().exec("INSERT INTO T1 (KNO, SIFRE) VALUES (:KNO, :SIFRE)", {{"KNO", "7"}, {"SIFRE", "gizli-123"}}),
                 DbError);
    EXPECT_EQ(diagnosticLogPath(), QDir(m_home.path()).filePath("logs/vx5.log"));
    const QString text = logText();
    EXPECT_TRUE(text.contains("vx.db")) << text.toStdString();
    EXPECT_TRUE(text.contains("INSERT INTO T1")) << text.toStdString();
    EXPECT_TRUE(text.contains("KNO='7'")) << text.toStdString();
    EXPECT_TRUE(text.contains("SIFRE=****")) << text.toStdString();
    EXPECT_FALSE(text.contains("gizli-123")) << text.toStdString();
}

TEST(DiagnosticLogNames, SecretFieldsAreMasked)
{
    const struct {
        const char* name;
        bool secret;
    } cases[] = {{"SIFRE", true}, {"KSIFRE", true}, {"Parola", true}, {"DBPASSWORD", true}, {"CIPHERKEY", true},
                 {"KNO", false}, {"DEPOADI", false}, {"SIRA", false}};
    for (const auto& c : cases) EXPECT_EQ(isSecretName(QString::fromLatin1(c.name)), c.secret) << c.name;
    EXPECT_EQ(loggableParams({"KNO", "SIFRE", "NOT"}, {QVariant("9"), QVariant("abc"), QVariant()}),
              "KNO='9', SIFRE=****, NOT=NULL");
}

TEST_F(DiagnosticLogTest, TheFileIsRotatedAtItsSizeAndFiveAreKept)
{
    const QString line(1000, u'x');
    for (int i = 0; i < 6 * 1100; ++i) qCWarning(lcUi).noquote() << i << line;
    for (int i = 1; i < kDiagnosticLogFiles; ++i) {
        const QFileInfo f(diagnosticLogPath() + QStringLiteral(".%1").arg(i));
        EXPECT_TRUE(f.exists()) << i;
        // The allowance covers the line that crosses the limit: 1000 characters plus its number
        // and prefix.
        EXPECT_LE(f.size(), kDiagnosticLogSize + 2048) << i;
    }
    EXPECT_FALSE(QFileInfo::exists(diagnosticLogPath() + QStringLiteral(".%1").arg(kDiagnosticLogFiles)));
    // The newest lines are in the current file.
    EXPECT_TRUE(logText().contains(QStringLiteral("%1 ").arg(6 * 1100 - 1)));
}
