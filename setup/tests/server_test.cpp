/*
 * Runs the server kind of setup from end to end and reads the results back from the server, the
 * written files and vx5's login form. The fixture supplies a response file, a medium with a dumped
 * firm and database names of its own, and holds an administrator connection for checks and
 * cleanup. The first run happens in this process so its lines and programs can be recorded; the
 * second starts the built executable with the same response. The last test needs no cluster: it
 * replaces the installer's process runner and compares which tools were asked for.
 */
#include "medium.h"

#include "admin/loginfrm.h"
#include "core/programrole.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "setup/installer.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"

#include "core/version.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>

using namespace vx;
using namespace vx::setuptest;

namespace {

// The cluster is chosen by environment variables, with a local default for each. A port that is
// not a number becomes 0 through toInt().
QString pgHost() { return qEnvironmentVariable("VX_TEST_PG_HOST", "127.0.0.1"); }
int pgPort() { return qEnvironmentVariable("VX_TEST_PG_PORT", "5432").toInt(); }
QString pgAdmin() { return qEnvironmentVariable("VX_TEST_PG_USER", "vx"); }

// Opens a new connection on each call. The default database is the maintenance one, because
// PostgreSQL cannot drop the database a session is connected to. The connection info carries no
// password.
std::unique_ptr<Database> adminConnection(const QString& database = QStringLiteral("postgres"))
{
    ConnectionInfo ci;
    ci.engine = Engine::PostgreSQL;
    ci.host = pgHost();
    ci.port = pgPort();
    ci.user = pgAdmin();
    ci.database = database;
    auto db = std::make_unique<Database>(ci);
    db->open();
    return db;
}

// Every file below the folder holds none of the texts.
void expectNowhere(const QString& folder, const QStringList& secrets)
{
    // Hidden is needed so that dot files and dot folders are searched too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // ASSERT leaves only this helper: the calling test is marked as failed but goes on with
        // its next line.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
        const QByteArray content = f.readAll();
        // The search is for the UTF-8 bytes. An empty text would be found in every file, so a
        // password that came back empty fails here.
        for (const QString& s : secrets) EXPECT_FALSE(content.contains(s.toUtf8())) << qPrintable(path);
    }
}

// Databases and roles live in the cluster and outlast the temporary folders, so the fixture
// removes them itself, before a test as well as after it.
class ServerSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (vx::testing::testEngine() != Engine::PostgreSQL) GTEST_SKIP() << "needs the test cluster";
        // Process id and a random number in base 36, for example 4711 and 46655 give "4711_zzz".
        // The tag has only digits, lower-case letters and an underscore, so the database names
        // need no quoting in SQL and equal the stored datname.
        const QString tag = QString::number(QCoreApplication::applicationPid()) + u'_'
                            + QString::number(QRandomGenerator::global()->bounded(1 << 30), 36);
        newDb = "vxs_bos_" + tag;
        dumpDb = "vxs_arsiv_" + tag;
        prefix = QDir(work.path()).filePath("opt/VX");
        desktop = QDir(work.path()).filePath("Desktop");
        admin = adminConnection();
        dropAll();
    }
    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp, and then there is no connection to clean up
        // with.
        if (!admin) return;
        // Released before the drop, since PostgreSQL normally refuses to drop a database that
        // still has sessions.
        dbDeri().setConnection(nullptr);
        dropAll();
        // The path is static state and would otherwise still point into this fixture's folder in
        // later tests.
        InstallSettings::setPath(QString());
    }
    // The order matters: PostgreSQL does not drop a role that still owns a database. The role name
    // is quoted because it starts with a digit. It is the same name in every run, so two runs must
    // not share a cluster at the same time.
    void dropAll()
    {
        for (const QString& d : {newDb, dumpDb}) dropFirmDatabase(*admin, d);
        admin->exec("DROP ROLE IF EXISTS \"99\"");
    }
    // Only the new firm is listed. The dumped one is left out on purpose of the [Firms] section,
    // so the setup has to find it in the medium's Data folder.
    QStringList response() const
    {
        return {"[Setup]", "Medium=" + medium.path(), "Prefix=" + prefix, "DesktopFolder=" + desktop, "Engine=POSTGRESQL",
                "[Server]", "Install=no", "Host=" + pgHost(), "Port=" + QString::number(pgPort()), "AdminUser=" + pgAdmin(),
                "AdminPassword=" + adminPassword, "[Firms]", "1\\Name=Yeni Firma", "1\\Database=" + newDb};
    }
    // A firm database of an older installation, dumped into the medium's Data folder.
    void shipDump()
    {
        dropFirmDatabase(*admin, dumpDb);
        admin->exec("CREATE DATABASE " + dumpDb);
        {
            // The block ends the source connection before the database is dumped and dropped.
            auto src = adminConnection(dumpDb);
            src->exec("CREATE TABLE NOTLAR (NO INTEGER PRIMARY KEY, METIN VARCHAR(40))");
            // The dotless ı lets the later comparison notice an encoding lost between dump and
            // restore.
            src->exec("INSERT INTO NOTLAR (NO, METIN) VALUES (1, 'eski kayıt')");
        }
        QProcess dump;
        // The -Fc format is the one pg_restore reads; a plain SQL dump would have to go through
        // psql.
        dump.start("pg_dump", {"-Fc", "-h", pgHost(), "-p", QString::number(pgPort()), "-U", pgAdmin(), "-f",
                               medium.file("Setup/Data/" + dumpDb + ".dump"), dumpDb});
        ASSERT_TRUE(dump.waitForFinished(120000));
        ASSERT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().constData();
        // With the source gone, the firm can reach the server again only through the dump.
        dropFirmDatabase(*admin, dumpDb);
    }
    // Logs in through the real form with the vx5.conf the setup wrote. The session is reset before
    // and after, so neither login sees values of the other. Only the firm and the user name are
    // entered; on failure the texts of the dialogs shown become the test's message.
    bool loginAs99(const QString& firm)
    {
        InstallSettings::setPath(QDir(prefix).filePath("vx5.conf"));
        session() = Session();
        session().GenelKlasor = QDir(prefix).filePath("S_GENEL");
        // The stub answers instead of a real upgrade, so the login starts none.
        const auto upgradeStub = loginSeams().runUpgrade.scoped([](const QString&) { return false; });
        vx::testing::ScriptedDialogHost host;
        bool ok = false;
        {
            TLoginForm form;
            form.FormShow();
            form.edtFirma->setEditText(firm);
            form.edtUserName->setEditText("99");
            ok = form.BtnTamamClick();
            if (!ok) ADD_FAILURE() << qPrintable(host.texts().join(" | "));
            else EXPECT_EQ(form.takeConnection()->info().user, "99");
        }
        session() = Session();
        return ok;
    }

    QTemporaryDir work;
    Medium medium;
    QString prefix, desktop, newDb, dumpDb;
    const QString adminPassword = QStringLiteral("Yonetici-Gizli-4711");
    std::unique_ptr<Database> admin;
};

} // namespace

// On a running server the setup installs nothing, creates the program's plain login role,
// an empty firm brought to the program's version and a firm restored from its dump; vx5's
// login then takes user 99 in through that role. The second run keeps all of it.
TEST_F(ServerSetup, InstallsOnARunningServerAndTheAdministratorLogsIn)
{
    shipDump();
    SetupOptions o = readResponseFile(writeResponse(work.path(), response()), SetupOptions{});
    o.installServer = true; // the running server is found: no package or service step runs
    QStringList lines;
    QStringList programs;
    {
        Installer in(o);
        in.onLine = [&](const QString& s) { lines << s; };
        // The hook notes the name and then really runs the program, so the restore does take
        // place.
        in.runProgram = [&](const QString& program, const QStringList& a, const QProcessEnvironment& env, QString& out) {
            programs << program;
            return runProcess(program, a, env, out, {});
        };
        ASSERT_NO_THROW(in.run()) << qPrintable(lines.join('\n'));
    }
    EXPECT_EQ(programs, QStringList{"pg_restore"});
    EXPECT_EQ(lines.value(0), QStringLiteral("Korundu: PostgreSQL sunucusu %1:%2 çalışıyor; kurulmadı").arg(pgHost()).arg(pgPort()));
    EXPECT_TRUE(lines.contains("Program kullanıcısı \"99\" oluşturuldu.")) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Firma \"%1\" (%1): veritabanı kurulum ortamından geri yüklendi.").arg(dumpDb)));

    // The role is a plain login that owns its firms.
    admin->exec("SELECT 1");
    // Each of the three privileges adds 1 and the login right adds 10. Exactly 10 therefore means
    // a login with none of them; a superuser that can log in would give 11.
    EXPECT_EQ(admin->scalar("SELECT CAST(rolsuper AS INTEGER) + CAST(rolcreaterole AS INTEGER) + CAST(rolcreatedb AS INTEGER) "
                            "+ 10 * CAST(rolcanlogin AS INTEGER) FROM pg_roles WHERE rolname = '99'")
                  .toInt(),
              10);
    for (const QString& d : {newDb, dumpDb})
        EXPECT_EQ(admin->scalar("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = :D", {{"D", d}}).toString(), "99");
    {
        auto restored = adminConnection(dumpDb);
        EXPECT_EQ(restored->scalar("SELECT METIN FROM NOTLAR WHERE NO = 1").toString(), "eski kayıt");
        // PostgreSQL folds the unquoted NOTLAR to lower case. The administrator created the table,
        // so the owner "99" shows that the restore handed it over.
        EXPECT_EQ(restored->scalar("SELECT tableowner FROM pg_tables WHERE tablename = 'notlar'").toString(), "99");
        // The dump held only NOTLAR, so SERVIS with this version proves that the restored firm was
        // upgraded too.
        EXPECT_EQ(restored->scalar("SELECT VERSNO FROM SERVIS").toString().trimmed(), kProgramVersion);
    }

    // The password is generated, kept enciphered, readable by the owner only.
    InstallSettings::setPath(QDir(prefix).filePath("vx5.conf"));
    const DatabaseLogin login = InstallSettings::databaseLogin();
    EXPECT_EQ(login.name, "99");
    EXPECT_EQ(login.password.size(), 24);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The mask leaves out the owner's bits: mode 0600 gives nothing, while 0640 would leave
    // ReadGroup.
    EXPECT_EQ(QFileInfo(QDir(prefix).filePath("vx5.conf")).permissions() & others, QFileDevice::Permissions());
    // Neither the program's nor the administrator's password is anywhere in clear.
    expectNowhere(prefix, {login.password, adminPassword});
    expectNowhere(desktop, {login.password, adminPassword});
    for (const QString& l : lines) EXPECT_FALSE(l.contains(login.password));
    // %1 is host and port, %2 the dumped firm, %3 the new one. The dumped firm has no name of its
    // own, so its database name fills both columns.
    EXPECT_EQ(readText(QDir(prefix).filePath("S_GENEL/firma.txt")),
              QStringLiteral("%2;%2;%1\r\nYeni Firma;%3;%1\r\n").arg(pgHost() + ':' + QString::number(pgPort()), dumpDb, newDb));

    EXPECT_TRUE(loginAs99("Yeni Firma"));
    dbDeri().setConnection(nullptr);

    // Second run, as a scripted install would do it.
    const SetupRun again = runSetup({"--unattended", "--response", writeResponse(work.path(), response())});
    // This run is a separate process, so what it reports as kept it must have recognised from the
    // disk and the server.
    ASSERT_EQ(again.exitCode, 0) << qPrintable(again.out + again.err);
    for (const QString& kept : {QStringLiteral("Korundu: Program kullanıcısı \"99\" (sunucu rolü)"),
                                QStringLiteral("Korundu: Firma \"Yeni Firma\" (%1): veritabanı sunucuda mevcut").arg(newDb),
                                QStringLiteral("Korundu: Firma \"%1\" (%1): sürüm %2 güncel").arg(dumpDb, kProgramVersion)})
        EXPECT_TRUE(again.out.contains(kept)) << qPrintable(kept + "\n" + again.out);
    EXPECT_FALSE(again.out.contains(login.password));
    InstallSettings::setPath(QDir(prefix).filePath("vx5.conf"));
    // A newly generated password in the file alone would no longer match the role on the server.
    EXPECT_EQ(InstallSettings::databaseLogin().password, login.password);
    EXPECT_TRUE(loginAs99(dumpDb));
}

// A server that cannot be reached is installed and started when the run may do so; the
// package step is skipped when the package is there, and a failing start stops the run.
TEST(ServerDetection, MissingServerIsInstalledThroughThePackageTools)
{
    // The system picks a free port, and closing the listener leaves an address where nothing
    // answers.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    QTemporaryDir work;
    Medium medium;

    // The first case has the package, so apt-get is skipped and exit code 1 from the start ends
    // the run. The second has an empty status, so two apt-get calls come first; the start returns
    // 0, but the connection still fails. The error only has to be part of the message.
    struct Case {
        const char* what;
        QString dpkgStatus;
        int startExit;
        QStringList expectedPrograms;
        QString error;
    } cases[] = {
        {"package present, start fails", "install ok installed", 1, {"dpkg-query", "pg_ctlcluster"},
         "pg_ctlcluster 15 main start programı hata ile sonlandı (çıkış kodu 1).\r\n\r\nError: cluster does not exist"},
        {"package missing, server never answers", "", 0, {"dpkg-query", "apt-get", "apt-get", "pg_ctlcluster"},
         QStringLiteral("PostgreSQL sunucusu başlatıldı, ancak bağlanılamadı (127.0.0.1:%1).").arg(port)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupOptions o;
        o.medium = medium.path();
        o.prefix = QDir(work.path()).filePath("VX");
        o.desktopFolder = work.path();
        o.engine = SetupEngine::Server;
        o.port = port;
        // No waiting time, so the unanswered connection is reported without a delay.
        o.serverStartWaitSeconds = 0;
        Installer in(o);
        QStringList programs;
        // Stands in for the external tools, so nothing is installed. With sudo the arguments are
        // "-n", the tool, then its own, which is why the tool is at index 1.
        in.runProgram = [&](const QString& program, const QStringList& args, const QProcessEnvironment&, QString& out) {
            // As root the tools run directly, else through sudo -n.
            const QString tool = program == "sudo" ? args.value(1) : program;
            programs << tool;
            // The comma operator fills the output first and then yields the exit code.
            if (tool == "dpkg-query") return out = c.dpkgStatus, 0;
            if (tool == "pg_ctlcluster") return out = "Error: cluster does not exist", c.startExit;
            return 0;
        };
        try {
            in.run();
            ADD_FAILURE() << "the run went through";
        } catch (const SetupError& e) {
            EXPECT_TRUE(e.message().contains(c.error)) << qPrintable(e.message());
        }
        EXPECT_EQ(programs, c.expectedPrograms);
        // The server step comes before the program files, so a failure there must leave no
        // installation folder.
        EXPECT_FALSE(QFileInfo::exists(o.prefix));
    }
}
