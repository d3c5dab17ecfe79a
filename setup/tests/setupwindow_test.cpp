/*
 * Tests the setup window and the plain functions it builds on. The page tests create a window
 * without showing it, press its buttons or call its slots, and read the widgets back; the
 * installation they start is real, but goes into temporary folders, while a scripted host collects
 * the dialogs. The other tests check drive texts, agreement text, the desktop entry and the
 * response file, most of them through tables of input and expected result.
 */
#include "medium.h"

#include "setup/drives.h"
#include "setup/installer.h"
#include "setup/setupwindow.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>

using namespace vx;
using namespace vx::setuptest;

namespace {

// The desktop folder is passed in so that the shortcut lands in the test's folder and not on the
// user's desktop.
SetupOptions windowOptions(const Medium& m, const QString& desktop)
{
    SetupOptions o;
    o.medium = m.path();
    o.desktopFolder = desktop;
    o.engine = SetupEngine::Embedded;
    return o;
}

} // namespace

// Agreement, location and progress pages in their order, with the buttons' states.
TEST(SetupWindowPages, AgreementLocationAndProgress)
{
    if (vx::testing::testEngine() != Engine::SQLite) GTEST_SKIP() << "the embedded engine runs in the SQLite suite";
    Medium medium;
    medium.shipSqliteFirm("ORNEK", "Örnek");
    QTemporaryDir work;
    SetupWindow w(windowOptions(medium, work.filePath("Desktop")));
    EXPECT_EQ(w.windowTitle(), "Vorta Zavid Eduvera Zivadoravo Kurulumu");
    EXPECT_EQ(w.pages->currentIndex(), 0);
    EXPECT_EQ(w.agreement->toPlainText(), "Lisans Sözleşmesi\nMadde 1");
    // Refusal is preselected, and the button has to follow the choice in both directions.
    EXPECT_TRUE(w.rbRet->isChecked());
    EXPECT_FALSE(w.btnIleri->isEnabled());
    w.rbKabul->setChecked(true);
    EXPECT_TRUE(w.btnIleri->isEnabled());
    w.rbRet->setChecked(true);
    EXPECT_FALSE(w.btnIleri->isEnabled());
    // click() does nothing on a disabled button, so the agreement is accepted again before going
    // on.
    w.rbKabul->setChecked(true);
    w.btnIleri->click();
    EXPECT_EQ(w.pages->currentIndex(), 1);

    // One item per drive; choosing one shows its folders.
    w.setDrives({{"/", "sistem", 0}, {work.path(), "veri", 3LL * 1024 * 1024 * 1024 + 5}}, 0);
    // The button's id is the drive's place in the list. 3 GB and 5 bytes are 3 * 1024 = 3072 whole
    // MB; the rest is dropped and a dot groups the thousands.
    EXPECT_EQ(w.drivesGroup->button(1)->text(), work.path() + " [veri] (3.072 MB)");
    EXPECT_EQ(w.lblProgram->text(), "/opt/VX/Prg");
    w.drivesGroup->button(1)->click();
    EXPECT_EQ(w.lblProgram->text(), work.path() + "/VX/Prg");
    EXPECT_EQ(w.lblVeri->text(), work.path() + "/VX/S_GENEL/DATA");
    // The server fields are open only while the server engine is chosen, and the data label
    // changes from a folder to the server's address.
    EXPECT_FALSE(w.gbSunucu->isEnabled());
    w.rbSunucu->setChecked(true);
    EXPECT_TRUE(w.gbSunucu->isEnabled());
    EXPECT_EQ(w.lblVeri->text(), "PostgreSQL sunucusu 127.0.0.1:5432");
    // Back to the embedded engine, because the run below is expected to create a database file.
    w.rbGomulu->setChecked(true);
    w.btnGeri->click();
    EXPECT_EQ(w.pages->currentIndex(), 0);
    w.btnIleri->click();

    // Has to exist before the run, so that an error dialog is caught and its text can be shown.
    vx::testing::ScriptedDialogHost host;
    w.btnYukleClick();
    EXPECT_TRUE(host.texts().isEmpty()) << qPrintable(host.texts().join(" | "));
    EXPECT_EQ(w.pages->currentIndex(), 2);
    ASSERT_EQ(w.progress->rowCount(), 2);
    EXPECT_EQ(w.progress->item(0, 0)->text(), "SQLite (gömülü veritabanı)");
    EXPECT_EQ(w.progress->item(1, 0)->text(), "Vorta BYS");
    // A step's state is kept as item data in the second column, not as its text; "X" marks a
    // finished step.
    for (int r = 0; r < 2; ++r) EXPECT_EQ(w.progress->item(r, 1)->data(Qt::UserRole).toString(), "X");
    EXPECT_EQ(w.btnBitti->text(), "İşlem Tamamlandı");
    EXPECT_TRUE(w.btnBitti->isEnabled());
    // The files are below the second drive's folder, which shows that the choice made on the
    // location page reached the installer.
    EXPECT_TRUE(QFileInfo::exists(work.filePath("VX/S_GENEL/DATA/ORNEK.db")));
    EXPECT_TRUE(QFileInfo::exists(work.filePath("Desktop/Vorta Zavid Eduvera Zivadoravo.desktop")));
}

// A failing step shows its cause in the "Hata" box; the finish button stays disabled.
TEST(SetupWindowPages, FailedStepKeepsTheFinishButtonDisabled)
{
    Medium medium;
    QTemporaryDir work;
    // A plain file is offered as a drive. No folder can be created below a file, so the step fails
    // even for root, whom missing permissions would not stop.
    QFile blocker(work.filePath("dosya"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetupWindow w(windowOptions(medium, work.filePath("Desktop")));
    w.setDrives({{work.filePath("dosya"), "", 0}}, 0);
    vx::testing::ScriptedDialogHost host;
    // Called directly from the first page; the agreement plays no part in this test.
    w.btnYukleClick();
    EXPECT_EQ(host.lastCaption(), "Hata");
    EXPECT_EQ(host.lastText(), QStringLiteral("Kurulum klasörü yazılamıyor: %1/dosya/VX\r\n\r\n%1/dosya bir klasör değil").arg(work.path()));
    // After the error the window stays on the progress page, and the failed step keeps its empty
    // mark.
    EXPECT_EQ(w.pages->currentIndex(), 2);
    EXPECT_EQ(w.btnBitti->text(), "Lütfen Bekleyiniz...");
    EXPECT_FALSE(w.btnBitti->isEnabled());
    EXPECT_EQ(w.progress->item(0, 1)->data(Qt::UserRole).toString(), "");
}

// Sizes are whole MB, rounded down: one byte less than 1 MB shows as 0. An empty label keeps its
// brackets. The LL suffix is needed because the products do not fit in 32 bits.
TEST(SetupDrives, ItemTextDefaultAndPrefix)
{
    struct Case {
        DriveItem drive;
        QString text;
    } cases[] = {
        {{"/", "", 0}, "/ [] (0 MB)"},
        {{"/data", "VERI", 1024LL * 1024 - 1}, "/data [VERI] (0 MB)"},
        {{"/data", "VERI", 1234567LL * 1024 * 1024 + 1023}, "/data [VERI] (1.234.567 MB)"},
    };
    for (const Case& c : cases) EXPECT_EQ(driveItemText(c.drive), c.text);

    const QList<DriveItem> drives{{"/", "", 0}, {"/opt", "", 0}, {"/home", "", 0}};
    // A listed root gives its own index. "/srv" is not listed and gives 0, and an empty list gives
    // -1, so the result must be checked before it is used as an index.
    EXPECT_EQ(defaultDrive(drives, "/opt"), 1);
    EXPECT_EQ(defaultDrive(drives, "/srv"), 0);
    EXPECT_EQ(defaultDrive({}, "/"), -1);
    EXPECT_EQ(prefixForRoot("/"), "/opt/VX");
    // The closing slash must not be doubled when VX is appended.
    EXPECT_EQ(prefixForRoot("/mnt/veri/"), "/mnt/veri/VX");
}

TEST(SetupAgreement, RichTextBecomesPlainText)
{
    struct Case {
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fswiss Tahoma;}}{\\colortbl;\\red0\\green0\\blue0;}"
         "\\f0\\fs20 Kullan\\'fdc\\'fd \\'c7\\'d0\\'de\\par\\tab Madde \\{1\\}}",
         "Kullanıcı ÇĞŞ\n\tMadde {1}"},
        {"{\\rtf1{\\*\\generator Msftedit;}\\uc1 \\u304?stanbul\\line \\u-10179?\\u-8704?}", QStringLiteral("İstanbul\n") + QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"düz metin", "düz metin"},
    };
    for (const Case& c : cases) EXPECT_EQ(rtfPlainText(c.rtf), c.text);
}

// In Exec the dollar sign takes a backslash inside the quotes, and the entry's own string rules
// double that backslash, so the file holds two. Path is a single value and is neither quoted nor
// escaped. The line breaks in the expected texts make sure that whole lines match.
TEST(SetupDesktopEntry, PathsWithBlanksAreQuoted)
{
    SetupOptions o;
    o.prefix = "/opt/Vorta BYS/VX$1";
    o.desktopFolder = "/tmp";
    const Installer in(o);
    EXPECT_TRUE(in.desktopEntry().contains("\nExec=env \"VX5_HOME=/opt/Vorta BYS/VX\\\\$1\" \"/opt/Vorta BYS/VX\\\\$1/Prg/vx5\"\n"))
        << qPrintable(in.desktopEntry());
    EXPECT_TRUE(in.desktopEntry().contains("\nPath=/opt/Vorta BYS/VX$1/Prg\n"));
    EXPECT_EQ(in.desktopEntryPath(), "/tmp/Vorta Zavid Eduvera Zivadoravo.desktop");
}

TEST(SetupResponseFile, ValuesAndErrors)
{
    QTemporaryDir dir;
    const SetupOptions o = readResponseFile(
        writeResponse(dir.path(), {"[Setup]", "Medium=ortam", "Prefix=/opt/VX", "Engine=postgresql", "[Server]", "Install=no",
                                   "Port=6543", "AdminUser=yonetici", "[Firms]", "1\\Name=Merkez Şube", "2\\Name=Ikinci",
                                   "2\\Database=IKI"}),
        SetupOptions{});
    // A relative medium is resolved against the folder of the response file, not the working
    // directory.
    EXPECT_EQ(o.medium, dir.filePath("ortam"));
    EXPECT_EQ(o.prefix, "/opt/VX");
    // The engine's name was given in lower case here, so case does not matter.
    EXPECT_EQ(o.engine, SetupEngine::Server);
    EXPECT_FALSE(o.installServer);
    EXPECT_EQ(o.port, 6543);
    EXPECT_EQ(o.adminUser, "yonetici");
    // Not in the file, so the value of the options passed in stays.
    EXPECT_EQ(o.host, "127.0.0.1");
    ASSERT_EQ(o.firms.size(), 2);
    EXPECT_EQ(o.firms[0].name, "Merkez Şube");
    EXPECT_EQ(o.firms[0].database, "Merkez Şube"); // refused as a database name before anything is installed
    EXPECT_EQ(o.firms[1].database, "IKI");

    // Each message names section and key, repeats the value as written and says what is allowed.
    struct Case {
        QString line;
        QString error;
    } cases[] = {
        {"[Server]\nPort=70000", "Server/Port için geçersiz değer: \"70000\" (1-65535 arası bir sayı olmalı)"},
        {"[Server]\nInstall=belki", "Server/Install için geçersiz değer: \"belki\" (yes ya da no olmalı)"},
        {"[Setup]\nEngine=MSSQL", "Setup/Engine için geçersiz değer: \"MSSQL\" (SQLITE ya da POSTGRESQL olmalı)"},
    };
    for (const Case& c : cases) {
        try {
            readResponseFile(writeResponse(dir.path(), {c.line}), SetupOptions{});
            ADD_FAILURE() << qPrintable(c.line);
        } catch (const SetupError& e) {
            EXPECT_EQ(e.message(), c.error);
        }
    }
}
