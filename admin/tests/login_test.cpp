/*
 * Drives the login form end to end against a temporary firm database and a temporary program
 * folder, with scripted answers in place of real dialogs. The fixture fills the tables a login
 * reads, writes the firm list and replaces the upgrade and program-end hooks with counters. A test
 * then alters one condition, calls tryLogin and checks the result, the message shown, the session
 * and the files left behind. Two tests go through LoginFrmAc instead, which changes the user while
 * a session is running. The session and the hooks are shared by the whole process, so they are set
 * before a test and reset after it.
 */
#include "core/firmlist.h"
#include "admin/loginfrm.h"
#include "core/password.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "core/version.h"
#include "framework/folders.h"
#include "framework/menu.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace vx;
using vx::testing::ScriptedDialogHost;

namespace {

// Members are destroyed in reverse order, so the form and the dialog host go first, then the
// database, and the temporary folder last.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings path and the session folder must point into the temporary folder before
        // anything is opened, or the login would work with the settings and lists of the machine.
        InstallSettings::setPath(home.filePath("vx5.conf"));
        InstallSettings::setDatabaseLogin(DatabaseLogin{qEnvironmentVariable("VX_TEST_PG_USER", "vx"), QString()});
        session() = Session();
        session().GenelKlasor = home.path();
        server = db.server();
        ConnectionInfo ci = firmConnection(db.name(), server, firmDataFolder(home.path()));
        QDir().mkpath(firmDataFolder(home.path()));
        firm = std::make_unique<Database>(ci);
        firm->open();
        const auto sys = vx::testing::openSysdef();
        for (const char* t : {"SERVIS", "KULLAN", "PARL", "DONEM", "YKILIT", "PARTEMA"}) createTable(*firm, readTableSchema(*sys, t));
        // The stored version equals the program's own, so by default the version gate lets a login
        // through without an upgrade. Tests of the gate overwrite this single row.
        firm->exec("INSERT INTO SERVIS (FIRMAADI, VERSNO) VALUES ('Merkez A.Ş.', :V)", {{"V", QString(kProgramVersion)}});
        firm->exec("INSERT INTO DONEM (DONEMKOD, DBASTAR, DBITTAR, AKTIF) VALUES ('2026', :B, :E, 'E')",
                   {{"B", QDate(2026, 1, 1)}, {"E", QDate(2026, 12, 31)}});
        // These two parameters show that a login loads them: CAR_DEC must arrive in the session as
        // TutarOndalik 2 and DOVKOD1 as the first entry of DovizKodlari.
        firm->exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('G', 'CAR_DEC', '2')");
        firm->exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('G', 'DOVKOD1', 'TL')");
        // One user for each outcome: AHMET is active, PASIF has AKTIF 'H', and WEB is active but
        // marked as a web user. The last two have known passwords, so a refusal cannot be blamed
        // on a wrong one.
        addUser("AHMET", "Ahmet Yılmaz", "Gizli1", "E", "");
        addUser("PASIF", "Pasif", "x", "H", "");
        addUser("WEB", "Web", "x", "E", "E");
        // A line of firma.txt is name;database;server and ends in CR LF. The name is what the user
        // types and need not equal the database name.
        writeFirms(QStringLiteral("Merkez;%1;%2\r\n").arg(db.name(), server).toUtf8());
        // The hook only counts and returns upgradeResult, so a test decides whether the upgrade
        // succeeds and no table is really changed.
        loginSeams().runUpgrade = [this](const QString&) {
            ++upgrades;
            return upgradeResult;
        };
        loginSeams().endProgram = [this] { ++terminated; };
    }
    void TearDown() override
    {
        // The shared connection and the fixture's own one are let go here, before the temporary
        // database is destroyed as a member.
        dbDeri().setConnection(nullptr);
        firm.reset();
        session() = Session();
        // Both hooks capture this fixture, so they must not outlive it.
        loginSeams().runUpgrade.reset();
        loginSeams().endProgram.reset();
    }
    void addUser(const QString& kno, const QString& adi, const QString& sifre, const QString& aktif, const QString& web)
    {
        firm->exec("INSERT INTO KULLAN (KNO, ADI, SIFRE, AKTIF, WEBKULL) VALUES (:K, :A, :S, :AK, :W)",
                   {{"K", kno}, {"A", adi}, {"S", passwordHash(sifre)}, {"AK", aktif}, {"W", web}});
    }
    void writeFirms(const QByteArray& text)
    {
        // Opening for writing alone truncates the file, so each call replaces the whole firm list.
        QFile f(home.filePath("firma.txt"));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    bool tryLogin(const QString& firma, const QString& user, const QString& password)
    {
        // FormShow comes before the fields are filled, so what the test types is what
        // BtnTamamClick reads. The same form serves repeated attempts within a test.
        form.FormShow();
        form.edtFirma->setEditText(firma);
        form.edtUserName->setEditText(user);
        form.edtPassWord->setText(password);
        return form.BtnTamamClick();
    }

    QTemporaryDir home;
    vx::testing::TempDatabase db;
    QString server;
    std::unique_ptr<Database> firm;
    ScriptedDialogHost host;
    TLoginForm form;
    int upgrades = 0;
    bool upgradeResult = true;
    int terminated = 0;
};

} // namespace

TEST_F(LoginTest, AcceptedUserStartsTheSession)
{
    ASSERT_TRUE(tryLogin("merkez", "ahmet", "Gizli1")) << qPrintable(host.texts().join('|'));
    const Session& s = session();
    EXPECT_EQ(s.KullaniciKodu, "ahmet"); // as typed: users.txt did not hold it yet
    EXPECT_EQ(s.KullaniciAdi, "Ahmet Yılmaz");
    // The firm is found whatever its letter case, and the session keeps the name as typed:
    // "merkez", not the "Merkez" of the list.
    EXPECT_EQ(s.FirmaAdi, "merkez");
    EXPECT_EQ(s.TutarOndalik, 2);
    EXPECT_EQ(s.DovizKodlari[0], "TL");
    EXPECT_EQ(s.DonemBaslangic.date(), QDate(2026, 1, 1));
    EXPECT_EQ(s.OturumTarihi.time(), QTime(0, 0));
    EXPECT_EQ(upgrades, 0);
    // A clock that differs from the server's gives a warning but does not stop the login, so this
    // one text is tolerated.
    EXPECT_TRUE(host.texts().isEmpty() || host.texts() == QStringList{"Sistem tarihiniz, ana makina tarihinden farklı"});
    auto conn = form.takeConnection();
    ASSERT_TRUE(conn);
    EXPECT_TRUE(conn->isOpen());
}

TEST_F(LoginTest, RefusedUsersGetTheirMessage)
{
    struct Case {
        const char* user;
        const char* password;
        const char* message;
    } cases[] = {
        {"YOK", "x", "Kullanıcı bulunamadı"},
        {"AHMET", "gizli1", "Kullanıcı şifresi yanlış"}, // case matters in passwords
        {"WEB", "x", "Web kullanıcı kodu kullanmayınız"},
        {"PASIF", "x", "Kullanıcı aktif değildir"},
    };
    // All cases run on one form, so a refusal must also leave it ready for another try: the
    // password is emptied and no user code reaches the session.
    for (const Case& c : cases) {
        host.clear();
        EXPECT_FALSE(tryLogin("Merkez", c.user, c.password));
        EXPECT_EQ(host.lastText(), c.message);
        EXPECT_EQ(host.lastCaption(), "Uyarı");
        EXPECT_TRUE(form.edtPassWord->text().isEmpty());
        EXPECT_TRUE(session().KullaniciKodu.isEmpty());
    }
    // A NUL in the code cannot match a stored one: the user is not found, no database error.
    host.clear();
    EXPECT_FALSE(tryLogin("Merkez", QStringLiteral("AH") + QChar(0) + QStringLiteral("MET"), "Gizli1"));
    // Comparing the whole list, not just the last text, proves that no second message such as a
    // database error was shown.
    EXPECT_EQ(host.texts(), QStringList{"Kullanıcı bulunamadı"});
    EXPECT_EQ(host.lastCaption(), "Uyarı");
    EXPECT_TRUE(session().KullaniciKodu.isEmpty());
}

TEST_F(LoginTest, BlankOrUnknownFirmIsRefusedBeforeConnecting)
{
    EXPECT_FALSE(tryLogin("", "AHMET", "Gizli1"));
    EXPECT_EQ(host.lastText(), "Firma ve Kullanıcı bilgileri girilmelidir");
    // A firm not in the list whose connection dialog is cancelled: nothing said, nothing written.
    host.clear();
    host.answer(mrCancel);
    // The first attempt may have left this file, so it is removed to make its absence below prove
    // that a cancelled dialog writes nothing.
    QFile::remove(home.filePath("users.txt"));
    EXPECT_FALSE(tryLogin("Şube", "AHMET", "Gizli1"));
    EXPECT_EQ(host.texts(), QStringList{});
    EXPECT_FALSE(QFile::exists(home.filePath("users.txt")));
    // Answered with a database and a server, the firm is added at the top.
    host.onModal("Tfaliasgir", [&] {
        // Edit2 takes the database and Edit1 the server, the reverse of what their numbers suggest
        // beside the name;database;server order of the file.
        form.aliasDialog->Edit2->setText(db.name());
        form.aliasDialog->Edit1->setText(server);
        return int(mrOk);
    });
    EXPECT_TRUE(tryLogin("Şube", "AHMET", "Gizli1"));
    QFile f(home.filePath("firma.txt"));
    f.open(QIODevice::ReadOnly);
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).startsWith(QStringLiteral("Şube;%1;%2\r\nMerkez;").arg(db.name(), server)));
}

TEST_F(LoginTest, ServerThatDoesNotAnswerShowsTheErrorAndKeepsTheLists)
{
    // Port 1 on the local machine is expected to have no server, so the connection attempt itself
    // fails, after the firm was found in the list.
    writeFirms(QByteArray("Uzak;FIRMA01;127.0.0.1:1\r\n"));
    EXPECT_FALSE(tryLogin("Uzak", "AHMET", "Gizli1"));
    EXPECT_EQ(host.lastCaption(), "Hata");
    EXPECT_TRUE(host.lastText().startsWith("\r\n"));
    // The message starts with a line break of two characters; a longer text means that the reason
    // for the failure follows it.
    EXPECT_GT(host.lastText().size(), 2);
    // Unlike a cancelled connection dialog, a failed connection still leaves users.txt written,
    // while the form has no connection to hand over.
    EXPECT_TRUE(QFile::exists(home.filePath("users.txt")));
    EXPECT_FALSE(form.takeConnection());
}

// Runs the stored version through the three outcomes: refused with a message, accepted after one
// upgrade, or accepted with none. For example "4.5" is sent to the last version 4 first, while
// "4.99999998" is upgraded directly.
TEST_F(LoginTest, VersionGate)
{
    struct Case {
        const char* versno;
        const char* message; // empty: goes on
        int upgrades;
    } cases[] = {
        {"5.1240.03", "Sürüm uyuşmazlığı\r\n\r\nDevam edemezsiniz", 0},
        {"4.5", "Önce Sürüm 4 son sürümüne geçiniz", 0},
        {"", "Önce Sürüm 4 son sürümüne geçiniz", 0},
        {"4.99999998", "", 1},
        {"5.1240.01", "", 1},
        {kProgramVersion, "", 0},
    };
    for (const Case& c : cases) {
        host.clear();
        upgrades = 0;
        firm->exec("UPDATE SERVIS SET VERSNO = :V", {{"V", QString::fromLatin1(c.versno)}});
        const bool ok = tryLogin("Merkez", "AHMET", "Gizli1");
        EXPECT_EQ(ok, QString(c.message).isEmpty()) << c.versno;
        if (!ok) {
            EXPECT_EQ(host.lastText(), c.message);
        }
        // The count is checked for refused versions too, since a refusal must come before any
        // upgrade starts.
        EXPECT_EQ(upgrades, c.upgrades) << c.versno;
        // An accepted login fills the session, so the next case starts from a fresh one. A new
        // Session has lost the folder set in SetUp, which must be given again.
        session() = Session();
        session().GenelKlasor = home.path();
    }
}

TEST_F(LoginTest, UpgradeRunningElsewhereOrNotFinishedEndsTheProgram)
{
    // SURUMDEG 'E' marks an upgrade in progress. The old version alone would start one, so zero
    // upgrades shows that the mark is looked at first.
    firm->exec("UPDATE SERVIS SET VERSNO = '5.1240.01', SURUMDEG = 'E'");
    EXPECT_FALSE(tryLogin("Merkez", "AHMET", "Gizli1"));
    EXPECT_EQ(host.lastText(), "Şu an sürüm değişikliği yapılıyor programa giremezsiniz");
    EXPECT_EQ(upgrades, 0);
    EXPECT_EQ(terminated, 1);
    // With the mark cleared, the same old version now starts the upgrade, which reports failure.
    // The end-of-program count goes from 1 to 2, because the hook only counts and lets the test
    // run on.
    firm->exec("UPDATE SERVIS SET SURUMDEG = ''");
    upgradeResult = false;
    EXPECT_FALSE(tryLogin("Merkez", "AHMET", "Gizli1"));
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(terminated, 2);
    EXPECT_TRUE(session().KullaniciKodu.isEmpty());
}

TEST_F(LoginTest, DatabaseWithoutFirmRecordIsUpgraded)
{
    // The hook does not recreate the table, so the login must also get through when SERVIS is
    // still absent after a successful upgrade.
    firm->exec("DROP TABLE SERVIS");
    EXPECT_TRUE(tryLogin("Merkez", "AHMET", "Gizli1"));
    EXPECT_EQ(upgrades, 1);
}

TEST_F(LoginTest, PasswordOfAnEarlierVersionIsAcceptedAndStoredAsAHash)
{
    // Puts the enciphered form of the password in place of the hash. The wrong letter case is
    // tried first: it must be refused and leave the stored value usable for the right password.
    firm->exec("UPDATE KULLAN SET SIFRE = :S WHERE KNO = 'AHMET'", {{"S", InstallSettings::encipher("Eski9")}});
    EXPECT_FALSE(tryLogin("Merkez", "AHMET", "eski9"));
    EXPECT_TRUE(tryLogin("Merkez", "AHMET", "Eski9"));
    const QString stored = firm->scalar("SELECT SIFRE FROM KULLAN WHERE KNO = 'AHMET'").toString();
    // The accepted login itself replaced the old value with an Argon2id hash, and the same
    // password must still match it.
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_TRUE(passwordMatches(stored, "Eski9"));
}

TEST_F(LoginTest, CancelledChangeOfUserKeepsThePreviousSession)
{
    // A session on another database is running.
    vx::testing::TempFirm other;
    Database* before = &other.db();
    // Makes the other database the current connection, so the last check can tell whether the
    // cancelled login put it back or left it alone.
    ConnectionSwap swap(before);
    session().KullaniciKodu = "99";
    session().FirmaAdi = "ESKI";
    host.onModal("TLoginForm", [] { return int(mrCancel); });
    LoginFrmAc(false);
    EXPECT_EQ(session().KullaniciKodu, "99");
    EXPECT_EQ(session().FirmaAdi, "ESKI");
    EXPECT_EQ(dbDeri().DBConn.get(), before);
}

namespace {
// A window with unsaved changes that the user does not want to lose.
class Unsaved : public QWidget {
public:
    bool refuse = true;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // An ignored close event keeps the window open, which is how a window vetoes the change of
        // user.
        if (refuse) e->ignore();
        else e->accept();
    }
};
} // namespace

TEST_F(LoginTest, ChangeOfUserClosesWindowsThroughTheirCloseHandling)
{
    Tfmenu menu;
    auto* form = new Unsaved;
    // The window deletes itself once its close is accepted, so this pointer must not be used after
    // the second LoginFrmAc.
    form->setAttribute(Qt::WA_DeleteOnClose);
    menu.addMdiChild(form)->show();
    int dialogs = 0;
    host.onModal("TLoginForm", [&] {
        ++dialogs;
        return int(mrCancel);
    });
    session().KullaniciKodu = "99";
    LoginFrmAc(false); // the window refuses: no login dialog, the session goes on
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(menu.MDIChildren().size(), 1);
    EXPECT_EQ(session().KullaniciKodu, "99");
    form->refuse = false;
    LoginFrmAc(false);
    EXPECT_EQ(dialogs, 1);
    // The windows are closed before the login dialog appears, so cancelling it keeps the user but
    // does not bring them back.
    EXPECT_TRUE(menu.MDIChildren().isEmpty());
    EXPECT_EQ(session().KullaniciKodu, "99"); // cancelled: still the previous user
}

TEST_F(LoginTest, LineWithoutServerIsRefusedAndWritesNothing)
{
    // The first line has a name and a database but no third field. Both uses of %1 receive the
    // database name.
    const QByteArray before = QStringLiteral("Eksik;%1\r\nMerkez;%1;%2\r\n").arg(db.name(), server).toUtf8();
    writeFirms(before);
    QFile::remove(home.filePath("users.txt"));
    EXPECT_FALSE(tryLogin("Eksik", "AHMET", "Gizli1"));
    EXPECT_EQ(host.lastText(), "Firma bulunamadı");
    QFile f(home.filePath("firma.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The list is compared byte for byte, so even a rewrite that only tidied the incomplete line
    // would fail.
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFile::exists(home.filePath("users.txt")));
}

TEST_F(LoginTest, FirmFieldsThatWouldBreakTheListAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* typed;    // the firm typed in the login
        const char* database; // answered in the connection dialog (empty: no dialog)
        const char* server;
    } cases[] = {
        {"Yeni;DB;SQLITE", "", ""},
        {"Yeni", "DB;X", "SQLITE"},
        {"Yeni", "../../x", "SQLITE"},
        {"Yeni", "/abs/x", "SQLITE"},
        {"Kötü", "", ""}, // a line of the file that leaves the data folder
    };
    const QByteArray before = QStringLiteral("Merkez;%1;%2\r\nKötü;../dışarı;SQLITE\r\n").arg(db.name(), server).toUtf8();
    // The list is written anew for each case, so a firm wrongly added by one case cannot influence
    // the next.
    for (const Case& c : cases) {
        writeFirms(before);
        QFile::remove(home.filePath("users.txt"));
        host.clear();
        host.onModal("Tfaliasgir", [&] {
            form.aliasDialog->Edit2->setText(QString::fromUtf8(c.database));
            form.aliasDialog->Edit1->setText(c.server);
            return int(mrOk);
        });
        EXPECT_FALSE(tryLogin(QString::fromUtf8(c.typed), "AHMET", "Gizli1")) << c.typed;
        // Exactly one message is allowed: either that the field may not contain something, or that
        // the database must be only a name.
        EXPECT_EQ(host.texts().size(), 1) << c.typed;
        EXPECT_TRUE(host.lastText().contains("içeremez") || host.lastText().contains("yalnızca bir ad")) << qPrintable(host.lastText());
        QFile f(home.filePath("firma.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << c.typed;
        EXPECT_FALSE(QFile::exists(home.filePath("users.txt"))) << c.typed;
        // The last firm names a database one level above the data folder, so a file here would
        // mean it was opened before its name was checked.
        EXPECT_FALSE(QFile::exists(home.filePath("dışarı.db")));
        EXPECT_FALSE(form.takeConnection());
    }
    // The same form logs in once the firm is a good one.
    EXPECT_TRUE(tryLogin("Merkez", "AHMET", "Gizli1")) << qPrintable(host.texts().join('|'));
}
