// First logins to an empty firm run as separate processes: killed at points of the first
// upgrade, or started together.
#include "core/firmlist.h"
#include "admin/loginfrm.h"
#include "admin/surumdegis.h"
#include "core/varsayilanveri.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "core/version.h"
#include "framework/folders.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace vx;

namespace {

constexpr int kLoggedIn = 0;
constexpr int kUpgradeRunning = 3;
constexpr int kRefused = 4;
// The last step before the version is stamped: the seeding has run.
const char* const kAfterSeeding = "<seeded>";

void printTexts(const vx::testing::ScriptedDialogHost& host)
{
    for (const auto& s : host.shown())
        std::printf("[%s] %s\n", qPrintable(s.caption), qPrintable(s.text));
    std::fflush(stdout);
}

} // namespace

// The child: one first login as the program runs it, killed with SIGKILL when the upgrade
// reaches the step named in VX_CHILD_KILL. Only the tests below start it.
TEST(DISABLED_FirstLoginChild, Run)
{
    const QString home = qEnvironmentVariable("VX_CHILD_HOME");
    if (home.isEmpty()) GTEST_SKIP();
    const QString killAt = qEnvironmentVariable("VX_CHILD_KILL");
    InstallSettings::setPath(home + "/vx5.conf");
    InstallSettings::setDatabaseLogin(DatabaseLogin{qEnvironmentVariable("VX_TEST_PG_USER", "vx"), QString()});
    session() = Session();
    session().GenelKlasor = home;
    if (killAt == QLatin1String(kAfterSeeding)) {
        defaultDataSeam().install([](DefaultDataStage asama, const QString& onceki) {
            if (asama == DefaultDataStage::BeforeRebuild) return u4SurumOncesiDuzelt();
            loadDefaultData(onceki);
            std::raise(SIGKILL);
        });
    }
    bool ended = false;
    loginSeams().endProgram = [&] { ended = true; };
    loginSeams().runUpgrade = [&](const QString& user) {
        DatabaseUpgrade up(*dbDeri().DBConn, vx::testing::sysdefPath(), home + "/SurumLog.txt", user,
                        [&](const QString& line, bool, bool) {
                            if (!killAt.isEmpty() && line.contains(killAt)) std::raise(SIGKILL);
                        });
        return up.Baslat();
    };
    vx::testing::ScriptedDialogHost host;
    TLoginForm form;
    form.FormShow();
    form.edtFirma->setEditText("Deneme");
    form.edtUserName->setEditText("99");
    const bool ok = form.BtnTamamClick();
    printTexts(host);
    form.takeConnection().reset();
    std::_Exit(ok ? kLoggedIn : ended ? kUpgradeRunning : kRefused);
}

namespace {

// An empty firm named "Deneme" in a workstation folder of its own.
class EmptyFirm {
public:
    EmptyFirm()
    {
        InstallSettings::setPath(home.filePath("vx5.conf"));
        InstallSettings::setDatabaseLogin(DatabaseLogin{qEnvironmentVariable("VX_TEST_PG_USER", "vx"), QString()});
        QFile f(home.filePath("firma.txt"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Deneme;%1;%2\r\n").arg(db.name(), db.server()).toUtf8());
        f.close();
        QFile u(home.filePath("users.txt"));
        EXPECT_TRUE(u.open(QIODevice::WriteOnly));
        u.write("99\r\n");
    }

    // A child login on this firm.
    std::unique_ptr<QProcess> start(const QString& killAt = QString())
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VX_CHILD_HOME", home.path());
        env.insert("VX_CHILD_KILL", killAt);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_FirstLoginChild.Run"});
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }

    struct Outcome {
        bool killed = false;
        int code = -1;
        QString output;
        bool upgraded() const { return output.contains("Sürüm değişikliği işlemi tamamlandı."); }
    };
    static Outcome finish(QProcess& p)
    {
        EXPECT_TRUE(p.waitForFinished(180000));
        Outcome o;
        o.output = QString::fromUtf8(p.readAll());
        o.killed = p.exitStatus() == QProcess::CrashExit;
        o.code = o.killed ? -1 : p.exitCode();
        return o;
    }
    Outcome run(const QString& killAt = QString())
    {
        auto p = start(killAt);
        return finish(*p);
    }

    std::unique_ptr<Database> open()
    {
        // The database the login opens for the firm line.
        auto c = std::make_unique<Database>(firmConnection(db.name(), db.server(), firmDataFolder(home.path())));
        c->open();
        return c;
    }

    // The firm is complete and opens for the administrator.
    void expectFinished()
    {
        auto c = open();
        EXPECT_FALSE(firstUpgradePending(*c));
        EXPECT_FALSE(c->tableExists("TEMPTABLE"));
        EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM SERVIS").toInt(), 1);
        EXPECT_EQ(c->scalar("SELECT VERSNO FROM SERVIS").toString().trimmed(), kProgramVersion);
        EXPECT_EQ(c->scalar("SELECT SURUMDEG FROM SERVIS").toString().trimmed(), "");
        EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM KULLAN WHERE KNO = '99'").toInt(), 1);
        EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM DONEM WHERE AKTIF = 'E'").toInt(), 1);
        EXPECT_GT(c->scalar("SELECT COUNT(*) FROM YMENUSYS").toInt(), 100);
    }

    QTemporaryDir home;
    vx::testing::TempDatabase db;
};

} // namespace

// The steps at which successive logins are killed. The first kill always lands; a later
// step may never come (the engine rolled the killed work back).
struct KillCase {
    const char* name;
    std::vector<QString> kills;
};

void PrintTo(const KillCase& c, std::ostream* os)
{
    *os << c.name;
}

class KilledFirstLogin : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledFirstLogin, IsFinishedByTheNextLogin)
{
    const std::vector<QString>& kills = GetParam().kills;
    EmptyFirm firm;
    for (size_t i = 0; i < kills.size(); ++i) {
        const EmptyFirm::Outcome o = firm.run(kills[i]);
        if (i == 0) EXPECT_TRUE(o.killed) << qPrintable(o.output);
        else EXPECT_TRUE(o.killed || o.code == kLoggedIn) << qPrintable(o.output);
        // Never a firm record without its version and without the mark.
        auto c = firm.open();
        EXPECT_TRUE(!c->tableExists("SERVIS") || firstUpgradePending(*c)
                    || c->scalar("SELECT VERSNO FROM SERVIS").toString().trimmed() == kProgramVersion);
    }
    const EmptyFirm::Outcome last = firm.run();
    EXPECT_EQ(last.code, kLoggedIn) << qPrintable(last.output);
    firm.expectFinished();
    // The login after that goes straight in, without an upgrade.
    const EmptyFirm::Outcome again = firm.run("Sürüm değişikliği öncesi işlemleri uygulanıyor");
    EXPECT_EQ(again.code, kLoggedIn) << qPrintable(again.output);
    EXPECT_FALSE(again.upgraded());
}

INSTANTIATE_TEST_SUITE_P(
    Points, KilledFirstLogin,
    ::testing::Values(KillCase{"BeforeAnyTable", {"Sürüm değişikliği öncesi işlemleri uygulanıyor"}},
                      KillCase{"FirmRecordTableCreated", {"\"SERVIS\" dosyası oluşturuldu"}},
                      KillCase{"AllTablesCreated", {"Sürüm değişikliği sonrası işlemleri uygulanıyor"}},
                      KillCase{"SeededNotStamped", {kAfterSeeding}},
                      // Killed again while the next login rebuilds a table through the holding table.
                      KillCase{"AgainInARebuild", {"Sürüm değişikliği sonrası işlemleri uygulanıyor", "SERVIS -> TEMPTABLE"}}),
    [](const ::testing::TestParamInfo<KillCase>& i) { return std::string(i.param.name); });

TEST(FirstLoginProcesses, FirstLoginsStartedTogetherRunOneUpgrade)
{
    EmptyFirm firm;
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < 3; ++i) children.push_back(firm.start());
    int loggedIn = 0, upgrades = 0;
    for (auto& p : children) {
        const EmptyFirm::Outcome o = EmptyFirm::finish(*p);
        ASSERT_FALSE(o.killed) << qPrintable(o.output);
        // Each one waited and went in, or was told an upgrade is running; none saw an error.
        EXPECT_TRUE(o.code == kLoggedIn || o.code == kUpgradeRunning) << qPrintable(o.output);
        if (o.code == kUpgradeRunning) {
            EXPECT_TRUE(o.output.contains("Şu an sürüm değişikliği yapılıyor programa giremezsiniz")) << qPrintable(o.output);
        }
        EXPECT_FALSE(o.output.contains("[Hata]")) << qPrintable(o.output);
        loggedIn += o.code == kLoggedIn;
        upgrades += o.upgraded();
    }
    EXPECT_GE(loggedIn, 1);
    EXPECT_EQ(upgrades, 1);
    firm.expectFinished();
}
