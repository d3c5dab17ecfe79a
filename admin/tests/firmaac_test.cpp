/*
 * Runs the dialog that creates a firm's database, and the database login the program uses, on
 * whichever engine the tests are set to. On PostgreSQL the dialog asks for an administrator's name
 * and password, which login() queues before each attempt. On SQLite a firm is a file below the
 * temporary home folder and there is no login to create. Results are checked through a separate
 * administrator connection and through the texts shown. Names put into the made list are dropped
 * in TearDown.
 */
#include "admin/firmaac.h"
#include "core/firmlist.h"
#include "core/programrole.h"
#include "core/db/databaseserver.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "framework/folders.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::ScriptedDialogHost;

namespace {

class FirmCreation : public ::testing::Test {
protected:
    // Settings and session are process-wide, so they are pointed at this test's own folder. The
    // password contains a single quote, the character that ends an SQL string literal.
    void SetUp() override
    {
        InstallSettings::setPath(home.filePath("vx5.conf"));
        InstallSettings::setDatabaseLogin(DatabaseLogin{role, QStringLiteral("Gizli'1")});
        session() = Session();
        session().GenelKlasor = home.path();
        serverName = vx::testing::TempDatabase().server(); // the name alone; the database goes at once
    }
    void TearDown() override
    {
        if (!pg()) return;
        DatabaseServer s(admin());
        s.open();
        // Databases go before the role, because PostgreSQL refuses to drop a role that still owns
        // one. The role belongs to the whole server and would otherwise outlive the test.
        for (const QString& d : made) s.drop(d);
        s.admin()->tryExec("DROP ROLE IF EXISTS " + s.admin()->dialect().quoteIdent(role));
        session() = Session();
    }
    bool pg() const { return vx::testing::testEngine() == Engine::PostgreSQL; }
    ConnectionInfo admin() const
    {
        // The name "x" is a filler: serverOf() is given a firm's connection and the
        // administrator's login to reach the server itself.
        return DatabaseServer::serverOf(firmConnection("x", serverName, firmDataFolder(home.path())), adminUser, QString());
    }
    // The administrator's login, asked by the dialog on a server.
    void login()
    {
        if (!pg()) return;
        // Name first, then password, in the order the dialog asks. On SQLite nothing is queued, as
        // nothing would use it up.
        host.answerInput(adminUser);
        host.answerInput(QString());
    }
    bool exists(const QString& name)
    {
        DatabaseServer s(admin());
        s.open();
        return s.exists(name);
    }

    QTemporaryDir home;
    // The process number keeps parallel runs apart on one server: process 4711 uses vx_prg_4711.
    const QString role = QStringLiteral("vx_prg_%1").arg(QCoreApplication::applicationPid());
    const QString adminUser = qEnvironmentVariable("VX_TEST_PG_USER", "vx");
    QString serverName;
    QStringList made;
    ScriptedDialogHost host;
};

} // namespace

TEST_F(FirmCreation, NewExistingAndQuotedNames)
{
    const QString tag = QString::number(QCoreApplication::applicationPid());
    const QString plain = "Firma_" + tag, quoted = "O'Nil \"" + tag + "\"";
    // Registered before anything is created, so TearDown cleans up even when an ASSERT ends the
    // test early.
    made << plain << quoted;

    Tffirmaac d;
    d.edtServerName->setText(serverName);
    EXPECT_EQ(d.btnKullanici->isEnabled(), pg());

    // Blank names are refused before anything connects.
    EXPECT_FALSE(d.ToolButton5Click());
    EXPECT_EQ(host.texts(), QStringList{"Eksik bilgi girilmiş"});

    for (const QString& name : {plain, quoted}) {
        host.clear();
        d.edtFirma->setText(name);
        login();
        host.answer(mrYes);
        ASSERT_TRUE(d.ToolButton5Click()) << qPrintable(host.texts().join(" | "));
        // Both names are filled in by one arg() call, so a percent sign in the first could not be
        // taken for the second's place.
        EXPECT_EQ(host.texts().first(), QStringLiteral("Server Adı = %1\r\nDatabase Adı = %2\r\n\r\nDevam etmek istediğinize emin misiniz?")
                                            .arg(serverName, name));
        EXPECT_EQ(host.lastText(), "Firma oluşturuldu");
        EXPECT_EQ(d.createdFirm(), name);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(exists(name)) << qPrintable(name);
    }
    if (pg()) {
        // The program's login, made plain, owns the new database.
        DatabaseServer s(admin());
        s.open();
        // The database name is stored in lower case: O'Nil "4711" is looked up as o'nil "4711".
        EXPECT_EQ(s.admin()->scalar("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = :D", {{"D", quoted.toLower()}}).toString(),
                  role.toLower());
        // The sum is 0 only if the role is neither superuser nor allowed to create databases.
        EXPECT_EQ(s.admin()->scalar("SELECT CAST(rolsuper AS INTEGER) + CAST(rolcreatedb AS INTEGER) FROM pg_roles WHERE rolname = :R",
                                    {{"R", role.toLower()}})
                      .toInt(),
                  0);
    } else {
        // A SQLite file stays empty until something is written, so creation adds no tables. A
        // missing file also has size 0; exists() above rules that out.
        EXPECT_EQ(QFileInfo(firmDataFolder(home.path()) + "/" + quoted + ".db").size(), 0);
    }

    // An existing firm gets the server's refusal; the dialog stays open.
    host.clear();
    // The last success left Accepted here. Without the reset the check for 0 below would fail even
    // when the refusal is handled properly.
    d.setResult(0);
    d.edtFirma->setText(plain);
    login();
    host.answer(mrYes);
    EXPECT_FALSE(d.ToolButton5Click());
    EXPECT_TRUE(host.lastText().startsWith("Firma oluşturulurken bir hata oluştu.\r\nBu firma önceden tanımlanmış olabilir\r\n"))
        << qPrintable(host.lastText());
    // The two fixed lines take 78 characters with their line ends, so more than 80 means the
    // server's own message follows them.
    EXPECT_GT(host.lastText().size(), 80);
    EXPECT_EQ(d.result(), 0);

    // Answered no, nothing is made.
    host.clear();
    d.edtFirma->setText("Hayir_" + tag);
    login();
    host.answer(mrNo);
    EXPECT_FALSE(d.ToolButton5Click());
    EXPECT_FALSE(exists("Hayir_" + tag));
}

TEST_F(FirmCreation, ProgramLoginOnAServer)
{
    Tffirmaac d;
    EXPECT_FALSE(d.btnKullaniciClick());
    EXPECT_EQ(host.texts(), QStringList{"SQL Server adı girilmemiş"});
    if (!pg()) {
        d.edtServerName->setText("SQLITE");
        // A SQLite firm has no server logins, so the rest of the test applies to PostgreSQL alone.
        EXPECT_FALSE(d.btnKullanici->isEnabled());
        return;
    }
    d.edtServerName->setText(serverName);
    // A wrong administrator cannot connect.
    host.clear();
    host.answerInput("yok_boyle_biri");
    host.answerInput("x");
    EXPECT_FALSE(d.btnKullaniciClick());
    EXPECT_TRUE(host.lastText().startsWith("Bağlantı kurulamadı\r\n"));

    host.clear();
    login();
    ASSERT_TRUE(d.btnKullaniciClick()) << qPrintable(host.texts().join(" | "));
    EXPECT_EQ(host.texts(), QStringList{"Kullanıcı oluşturuldu"});
    EXPECT_FALSE(d.btnKullanici->isEnabled());
    DatabaseServer s(admin());
    s.open();
    EXPECT_TRUE(programRoleExists(*s.admin(), role));

    // The administrator's own login is never made the program's.
    InstallSettings::setDatabaseLogin(DatabaseLogin{adminUser, QString()});
    host.clear();
    login();
    EXPECT_FALSE(d.btnKullaniciClick());
    EXPECT_TRUE(host.lastText().startsWith("Kullanıcı oluşturulurken bir hata oluştu.\r\nBu kullanıcı önceden tanımlanmış olabilir\r\n"));
    // Still 1: the refused attempt has not taken the superuser right away. The test therefore
    // needs a superuser as its administrator.
    EXPECT_EQ(s.admin()->scalar("SELECT CAST(rolsuper AS INTEGER) FROM pg_roles WHERE rolname = :R", {{"R", adminUser}}).toInt(), 1);
}
