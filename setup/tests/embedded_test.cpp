/*
 * Runs the real setup program unattended against a small made-up medium and checks its output,
 * exit code and the files it leaves, for the embedded engine. The fixture gives each test its own
 * medium and target folders, and args() turns them into a command line to which a test adds its
 * own options. runSetup() starts the program as a separate process, so the tests judge it by its
 * streams and by the disk. The first test goes further and logs in to the installed firm through
 * the login form in this process, which means putting shared session state back afterwards.
 */
#include "medium.h"

#include "admin/loginfrm.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "framework/folders.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"

#include "core/version.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTcpServer>

using namespace vx;
using namespace vx::setuptest;

namespace {

// The temporary folder and the medium are members, so they are made anew for each test and removed
// with it. The prefix and desktop folders are only named here; the setup has to create them. The
// non-ASCII desktop name also takes such a path through the command line and the shortcut.
class EmbeddedSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp() also keeps the test body from running, so the paths below may stay
        // unset in that case.
        if (vx::testing::testEngine() != Engine::SQLite) GTEST_SKIP() << "the embedded engine runs in the SQLite suite";
        prefix = QDir(work.path()).filePath("opt/VX");
        desktop = QDir(work.path()).filePath("Masaüstü");
    }
    // The extra options come last, so a test can repeat --prefix or --desktop and have its value
    // replace the fixture's.
    QStringList args(const QStringList& more = {}) const
    {
        return QStringList{"--unattended", "--medium", medium.path(), "--prefix", prefix, "--desktop", desktop} + more;
    }
    QString inPrefix(const QString& rel) const { return QDir(prefix).filePath(rel); }
    QString entryPath() const { return QDir(desktop).filePath("Vorta Zavid Eduvera Zivadoravo.desktop"); }

    QTemporaryDir work;
    Medium medium;
    QString prefix;
    QString desktop;
};

// Opens the firm file directly, not through the firm list or the session, so a value read here
// shows what is in the file itself. The connection lasts for this one query.
QVariant firmValue(const QString& file, const QString& sql)
{
    ConnectionInfo ci;
    ci.database = file;
    Database db(ci);
    db.open();
    return db.scalar(sql);
}

} // namespace

// A first run installs the program, its shortcut, the support files and the firms; the
// program's own login then takes user 99 into the new firm without an upgrade.
TEST_F(EmbeddedSetup, InstallsAndTheAdministratorLogsIn)
{
    // Two ways for a firm to arrive: MERKEZ is only named in the list, so its database has to be
    // created, while ORNEK comes as a finished file that the list does not mention. Both must end
    // up in the installed firm list.
    medium.write("Setup/Data/firma.txt", "Merkez Ticaret;MERKEZ\r\n");
    medium.shipSqliteFirm("ORNEK", "Örnek A.Ş.");

    const SetupRun r = runSetup(args());
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out + r.err);
    // The three output checks fix the order of the marks: the first row runs, it is done before
    // the second starts, and the closing line follows the last done mark.
    EXPECT_TRUE(r.out.startsWith("[B] SQLite (gömülü veritabanı)\n")) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains("[X] SQLite (gömülü veritabanı)\n[B] Vorta BYS\n"));
    EXPECT_TRUE(r.out.endsWith("[X] Vorta BYS\n    Kurulum tamamlandı.\n")) << qPrintable(r.out);
    EXPECT_TRUE(r.err.isEmpty()) << qPrintable(r.err);

    // Program folder, support files, shortcut.
    EXPECT_EQ(readText(inPrefix("Prg/report/fatura.vxr")), "rapor 1");
    EXPECT_TRUE(QFileInfo(inPrefix("Prg/vx5")).isExecutable());
    EXPECT_EQ(readText(inPrefix("S_GENEL/MailTemp/oku.txt")), "destek");
    EXPECT_EQ(readText(entryPath()), QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n"
                                                    "Name=Vorta Zavid Eduvera Zivadoravo\n"
                                                    "Exec=env VX5_HOME=%1 %1/Prg/vx5\nPath=%1/Prg\n"
                                                    "Terminal=false\nCategories=Office;\n")
                                         .arg(prefix));
    // Firm list: the named firm and the shipped file, each once.
    EXPECT_EQ(readText(inPrefix("S_GENEL/firma.txt")), "ORNEK;ORNEK;SQLITE\r\nMerkez Ticaret;MERKEZ;SQLITE\r\n");
    EXPECT_EQ(readText(inPrefix("S_GENEL/users.txt")), "99\r\n");
    // A firm created from nothing must already stand at the program's version, or the login below
    // would ask for an upgrade.
    EXPECT_EQ(firmValue(inPrefix("S_GENEL/DATA/MERKEZ.db"), "SELECT VERSNO FROM SERVIS").toString().trimmed(), kProgramVersion);
    EXPECT_EQ(firmValue(inPrefix("S_GENEL/DATA/ORNEK.db"), "SELECT FIRMAADI FROM SERVIS").toString(), "Örnek A.Ş.");
    // The embedded engine needs no database login: nothing secret is written.
    EXPECT_FALSE(readText(inPrefix("vx5.conf")).contains("Password"));

    // The installed firm as vx5 sees it with VX5_HOME at the prefix.
    InstallSettings::setPath(inPrefix("vx5.conf"));
    session() = Session();
    session().GenelKlasor = inPrefix("S_GENEL");
    int upgrades = 0;
    // Takes the place of the real upgrade, counts the calls and returns false. The returned guard
    // must live until the login is over, so it sits outside the inner block.
    const auto upgradeStub = loginSeams().runUpgrade.scoped([&](const QString&) { return ++upgrades, false; });
    {
        // The scripted host has to exist before the form, as it takes the dialogs the form may
        // raise; its texts explain a failed login. The block also ends the form before the
        // connection is dropped.
        vx::testing::ScriptedDialogHost host;
        TLoginForm form;
        form.FormShow();
        form.edtFirma->setEditText("Merkez Ticaret");
        form.edtUserName->setEditText("99");
        EXPECT_TRUE(form.BtnTamamClick()) << qPrintable(host.texts().join(" | "));
        EXPECT_EQ(session().KullaniciKodu, "99");
        EXPECT_EQ(session().KullaniciAdi, "Yönetici");
        EXPECT_EQ(upgrades, 0);
    }
    // The connection, the session and the settings path are shared by the whole process, so they
    // are reset for the tests that follow.
    dbDeri().setConnection(nullptr);
    session() = Session();
    InstallSettings::setPath(QString());
}

// A medium without the SMS component still installs it beside the program, from beside vxsetup,
// and registers the installed copy: the installed command-line program answers.
TEST_F(EmbeddedSetup, TheSmsComponentIsInstalledWithTheProgram)
{
    // Guards the premise: if the medium shipped the library, the test would pass without the copy
    // from beside vxsetup.
    ASSERT_FALSE(QFileInfo::exists(medium.file("Setup/Prg/libQuobitSMS.so.2")));
    const SetupRun r = runSetup(args());
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains("SMS bileşeni: 2 dosya kopyalandı")) << qPrintable(r.out);
    ASSERT_TRUE(QFileInfo(inPrefix("Prg/libQuobitSMS.so.2")).isFile());
    ASSERT_TRUE(QFileInfo(inPrefix("Prg/quobitsms")).isExecutable());
    // Starting the installed program shows more than its presence does: it has to load and answer
    // from the new folder.
    QProcess cli;
    cli.start(inPrefix("Prg/quobitsms"), {"about"});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardOutput()).startsWith("QuobitSMS.Gateway ver 2.0"));
    // The entry is looked for under the private configuration folder that runSetup() gives the
    // setup, so the user's own registrations are not touched. The canonical path is compared
    // because the temporary folder may be reached through a symbolic link.
    const QString entry = readText(QDir(setupConfigHome()).filePath("Vorta/components/QuobitSMS.Gateway.reg"));
    EXPECT_TRUE(entry.contains("Library=" + QFileInfo(inPrefix("Prg/libQuobitSMS.so.2")).canonicalFilePath() + "\n"))
        << qPrintable(entry);
}

// A second run replaces changed program files and keeps everything else, saying so.
TEST_F(EmbeddedSetup, SecondRunKeepsWhatIsInPlace)
{
    ASSERT_EQ(runSetup(args({"--firm", "Deneme;DENEME"})).exitCode, 0);
    // The list and both times are taken between the runs. An unchanged time shows that a file was
    // not written again, even with the same content, which comparing texts could not tell.
    const QString list = readText(inPrefix("S_GENEL/firma.txt"));
    const QDateTime entryTime = QFileInfo(entryPath()).lastModified();
    const QDateTime firmTime = QFileInfo(inPrefix("S_GENEL/DATA/DENEME.db")).lastModified();
    // The user edits a support file; a program file is damaged.
    QFile support(inPrefix("S_GENEL/MailTemp/oku.txt"));
    ASSERT_TRUE(support.open(QIODevice::WriteOnly | QIODevice::Truncate));
    support.write("kullanıcının");
    support.close();
    // One damaged file out of the medium's three program files explains the counts expected below:
    // 1 copied, 2 the same.
    QFile report(inPrefix("Prg/report/fatura.vxr"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
    report.write("bozuk");
    report.close();

    const SetupRun r = runSetup(args({"--firm", "Deneme;DENEME"}));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out + r.err);
    // The closing count of 7 counts kept entries, not files: it matches the seven "Korundu" lines
    // listed here, although the first one alone covers two files.
    for (const char* kept : {"Korundu: 2 program dosyası aynı", "Korundu: Masaüstü kısayolu ",
                             "Korundu: 1 destek dosyası (var olanlar değiştirilmez)",
                             "Korundu: Firma \"Deneme\" (DENEME): veritabanı dosyası mevcut",
                             "Korundu: Firma \"Deneme\" (DENEME): sürüm 5.1240.02 güncel",
                             "Korundu: Firma \"Deneme\" (DENEME): firma listesinde",
                             "Korundu: SMS bileşeni", "Program dosyaları: 1 kopyalandı", "Kurulum tamamlandı; yerinde bulunup korunanlar: 7."})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(kept))) << kept << "\n" << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains("sürüm güncellemesi"));
    EXPECT_EQ(readText(inPrefix("Prg/report/fatura.vxr")), "rapor 1");
    EXPECT_EQ(readText(inPrefix("S_GENEL/MailTemp/oku.txt")), "kullanıcının");
    EXPECT_EQ(readText(inPrefix("S_GENEL/firma.txt")), list);
    EXPECT_EQ(QFileInfo(entryPath()).lastModified(), entryTime);
    EXPECT_EQ(QFileInfo(inPrefix("S_GENEL/DATA/DENEME.db")).lastModified(), firmTime);
}

// Each failing step names its cause, stops the run and leaves what the next run can finish.
TEST_F(EmbeddedSetup, FailingStepsStopWithTheirCause)
{
    // Listening without a port number lets the system choose a free one. Closing the probe leaves
    // that port with nothing listening, which the "server down" case needs.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString freePort = QString::number(probe.serverPort());
    probe.close();
    // An ordinary file stands where a folder is needed. Unlike a folder without write permission,
    // this stops the setup even when the tests run as root.
    QFile blocker(QDir(work.path()).filePath("dosya"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    struct Case {
        const char* what;
        QStringList extra;
        QString error;
    } cases[] = {
        {"folder not writable", {"--prefix", QDir(work.path()).filePath("dosya/VX")},
         QStringLiteral("Hata: Kurulum klasörü yazılamıyor: %1/dosya/VX\n\n%1/dosya bir klasör değil\n").arg(work.path())},
        {"desktop not writable", {"--desktop", QDir(work.path()).filePath("dosya/Masaüstü")},
         QStringLiteral("Hata: Masaüstü klasörü yazılamıyor: %1/dosya/Masaüstü\n\n%1/dosya bir klasör değil\n").arg(work.path())},
        {"server down", {"--engine", "POSTGRESQL", "--server", "127.0.0.1:" + freePort, "--no-server-install"},
         QStringLiteral("Hata: PostgreSQL sunucusuna bağlanılamadı (127.0.0.1:%1).\n\n").arg(freePort)},
        {"bad database name", {"--firm", "Firma;A B"},
         QStringLiteral("Hata: Geçersiz veritabanı adı: \"A B\" (harfle başlayan harf, rakam ya da _, en çok 63)\n")},
        {"bad argument", {"--port", "1"}, QStringLiteral("Hata: Geçersiz argüman: ")},
    };
    // The cases share one fixture and must each leave nothing behind, or the next case would find
    // the prefix in place. Only the start of the error is compared, as some messages go on with
    // details from the system.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SetupRun r = runSetup(args(c.extra));
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.startsWith(c.error)) << qPrintable(r.err);
        // Nothing was installed.
        EXPECT_FALSE(QFileInfo::exists(prefix));
        EXPECT_FALSE(QFileInfo::exists(entryPath()));
    }
}

// A firm whose upgrade cannot run is taken away again and left off the firm list; once
// the medium is whole, the next run installs it.
TEST_F(EmbeddedSetup, FailedFirmIsFinishedByTheNextRun)
{
    // Takes the definition file off the medium before the first run. The program folder is still
    // copied, so the error names the missing file at its installed path.
    QFile::remove(medium.file("Setup/Prg/VXSys.db"));
    const SetupRun bad = runSetup(args({"--firm", "Deneme;DENEME"}));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, QStringLiteral("Hata: Firma \"Deneme\" (DENEME) kurulamadı.\n\nTanım dosyası bulunamadı: %1\n")
                           .arg(inPrefix("Prg/VXSys.db")));
    EXPECT_TRUE(bad.out.contains("[B] Vorta BYS\n"));
    EXPECT_FALSE(bad.out.contains("[X] Vorta BYS"));
    EXPECT_FALSE(QFileInfo::exists(inPrefix("S_GENEL/DATA/DENEME.db")));
    EXPECT_FALSE(readText(inPrefix("S_GENEL/firma.txt")).contains("Deneme"));

    // QFile::copy() does not overwrite, which works here because the file was removed above. The
    // final list check shows a single line for the firm, so the failed run left no entry to be
    // doubled.
    ASSERT_TRUE(QFile::copy(vx::testing::sysdefPath(), medium.file("Setup/Prg/VXSys.db")));
    const SetupRun good = runSetup(args({"--firm", "Deneme;DENEME"}));
    ASSERT_EQ(good.exitCode, 0) << qPrintable(good.out + good.err);
    EXPECT_TRUE(good.out.contains("Firma \"Deneme\" (DENEME): veritabanı 5.1240.02 sürümüne getirildi."));
    EXPECT_EQ(readText(inPrefix("S_GENEL/firma.txt")), "Deneme;DENEME;SQLITE\r\n");
}
