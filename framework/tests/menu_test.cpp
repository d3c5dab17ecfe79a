/*
 * Runs the main window, Tfmenu, from start to exit and checks what a user would see: start-up,
 * saved screen settings, tool buttons, menus, Alt letters, MDI windows and the exit question.
 * Except for the first two tests, each prepares an administrator's login before it builds the
 * window; a callback given to loginAsAdmin runs once the window exists, so it can open forms
 * there. Replaced seams note what they were asked in the list "calls", while host records message
 * boxes and gives the answers queued for them. An answer therefore has to be queued before the
 * click that raises the question, and host cleared when start-up messages must not count.
 */
#include "fixture.h"

#include "core/installsettings.h"
#include "core/session.h"
#include "framework/closequery.h"
#include "framework/folders.h"
#include "framework/formregistry.h"
#include "framework/menu.h"
#include "framework/seams.h"
#include "framework/u4menu.h"
#include "framework/u4pencere.h"
#include "framework/vxapplication.h"

#include "framework/gradientbar.h"
#include "testing/eventually.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QGuiApplication>
#include <QHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vx;

namespace {

using MenuTest = vxtest::MainWindowTest;

// Gathers panels 0 to 4 in order, so that one comparison covers them all.
QStringList panelTexts(const Tfmenu& w)
{
    QStringList t;
    for (int i = 0; i < 5; ++i) t << w.Panel(i)->text();
    return t;
}

// Makes the parent folder first, since opening a file for writing does not create folders. An
// existing file is replaced. The ASSERT inside leaves this helper alone, so the calling test goes
// on after a failure here.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// The login seam returns without logging anybody in. The window then stays hidden, the program is
// marked as ended, and the later start-up steps (panel texts, menu, mail folder) leave no trace.
TEST_F(MenuTest, StartWithoutAUserEndsTheProgramUnseen)
{
    // A bool passed to arg() prints as 0 or 1, so a first login is noted as "login 1".
    seams().LoginFrmAc = [this](bool first) { calls << QStringLiteral("login %1").arg(first); };
    seams().ppYeniDoldur = [this] { calls << "ppYeniDoldur"; };
    seams().u4FormAc = [this](const QString& c, bool) { calls << c; };
    Tfmenu w;
    w.show();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(VxApplication::instance()->Terminated());
    // The other two seams note their calls in the same list, so this equality also shows that
    // neither of them ran.
    EXPECT_EQ(calls, QStringList{"login 1"});
    EXPECT_EQ(panelTexts(w), QStringList(5, QString()));
    EXPECT_TRUE(w.MainMenu1->actions().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home() + "/S_GENEL/MailTemp"));
    EXPECT_TRUE(host->shown().isEmpty());
}

TEST_F(MenuTest, SystemFolderThatCannotBeMadeIsShownAndNoLoginRuns)
{
    // A plain file sits where the folder should be, so the folder cannot be made there.
    writeFile(home() + "/system", "bir dosya");
    seams().LoginFrmAc = [this](bool) { calls << "login"; };
    Tfmenu w;
    w.show();
    // In contrast to a start without a user, the window stays up here, with the one warning shown
    // and no login attempted.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_EQ(host->texts().size(), 1);
    EXPECT_TRUE(host->lastText().contains(home() + "/system")) << host->lastText().toStdString();
    EXPECT_EQ(host->lastCaption(), "Uyarı");
    EXPECT_EQ(w.Panel(0)->text(), "");
}

// One settings file and what should be visible after a start with it.
struct SettingsCase {
    const char* ini; // nullptr: no settings file
    bool toolBar, statusBar, treeOpen;
};

// The program's title is the main window's alone: Qt on X11 appends an application display
// name to every window's title, which cut a small dialog's own ("Fiş Türü…adoravo").
TEST_F(MenuTest, DialogTitlesCarryNoProgramName)
{
    loginAsAdmin();
    Tfmenu w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Zavid Eduvera Zivadoravo");
    EXPECT_NE(QGuiApplication::applicationDisplayName(), "Zavid Eduvera Zivadoravo");
    // Qt returns the application name when no display name was set, so equality here means that
    // the display name was left unset.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    w.hide();
}

TEST_F(MenuTest, ScreenSettingsOfTheUserApplyAtStart)
{
    // A key that is absent counts as on: with just ToolBar=0 in the file, the status bar and the
    // tree still show. The last row shows that 0 is what switches a bar off; "false" and 2 both
    // leave it visible.
    const QList<SettingsCase> cases = {
        {nullptr, true, true, true},
        {"[VX]\nToolBar=0\n", false, true, true},
        {"[VX]\nStatusBar=0\nTreeMenu=0\n", true, false, false},
        {"[VX]\nToolBar=false\nStatusBar=2\nTreeMenu=1\n", true, true, true},
    };
    // The tree is opened during login, so with TreeMenu=0 the start has to end without a window
    // that the login had opened.
    loginAsAdmin([] { openForm("ftreemenu"); });
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no file");
        const QString path = home() + "/system/99VortaView.ini";
        // Removed in each round, or the "no file" case and the absent keys would be judged against
        // a file left by an earlier run.
        QFile::remove(path);
        if (c.ini) writeFile(path, c.ini);
        // A new window for each case, because the settings are applied when the window starts.
        Tfmenu w;
        w.show();
        EXPECT_EQ(w.ToolBar1->isVisible(), c.toolBar);
        EXPECT_EQ(w.StatusBar->isVisible(), c.statusBar);
        EXPECT_EQ(w.findForm("ftreemenu") != nullptr, c.treeOpen);
        w.hide();
    }
}

TEST_F(MenuTest, PicturesBesideTheProgramAreOptional)
{
    for (bool pictures : {false, true}) {
        SCOPED_TRACE(pictures ? "with pictures" : "without pictures");
        // Each round has a folder of its own, so the run without pictures cannot find those of the
        // other. The closing slash matters: file names are appended to it directly.
        const QString folder = home() + (pictures ? "/with/" : "/without/");
        QDir().mkpath(folder);
        if (pictures) {
            // Different sizes tell the two pictures apart: 40 x 30 has to arrive in ImageLogo and
            // 60 x 20 in MenuImage, so swapped files would fail.
            QPixmap logo(40, 30), small(60, 20);
            logo.fill(Qt::red);
            small.fill(Qt::blue);
            ASSERT_TRUE(logo.save(folder + "logo.jpg"));
            ASSERT_TRUE(small.save(folder + "logo2.jpg"));
        }
        // The program folder is set during login, which is early enough for the window to look for
        // its pictures there.
        loginAsAdmin([folder] { session().ProgramKlasoru = folder; });
        Tfmenu w;
        w.resize(1200, 700);
        w.show();
        EXPECT_EQ(w.ImageLogo().isNull(), !pictures);
        if (pictures) {
            EXPECT_EQ(w.ImageLogo().size(), QSize(40, 30));
            EXPECT_EQ(w.MenuImage->pixmap().size(), QSize(60, 20));
        }
        EXPECT_EQ(w.pnlResim->isVisible(), pictures);
        EXPECT_TRUE(w.tbSMS->isVisible());
        // One call has to hide both the button and tbsSMS beside it.
        w.setSmsVisible(false);
        QCoreApplication::sendPostedEvents(); // the tool bar lays itself out again
        EXPECT_FALSE(w.tbSMS->isVisible());
        EXPECT_FALSE(w.tbsSMS->isVisible());
        w.hide();
    }
}

// One answer to the exit question. windowOpen is the state expected of the main window afterwards,
// and closing() is expected to be its opposite.
struct CloseCase {
    const char* name;
    int answer;
    bool stubbornChild;
    bool windowOpen;
};

TEST_F(MenuTest, ExitAsksAndClosesTheWindowsOnlyOnYes)
{
    const QList<CloseCase> cases = {
        {"Hayır", mrNo, false, true},
        {"Vazgeç", mrCancel, false, true},
        {"Evet", mrYes, false, false},
        {"Evet, a window keeps its changes", mrYes, true, true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Created in the rounds that need a refusal; in the others a null pointer is passed on to
        // openForm.
        auto* stubborn = c.stubbornChild ? new vxtest::StubbornForm : nullptr;
        QPointer<QMdiSubWindow> first, second;
        loginAsAdmin([&] {
            first = openForm("fcarikart2");
            second = openForm("fstok", stubborn);
        });
        Tfmenu w;
        w.show();
        host->clear();
        // Queued before the click, because the question comes up and is answered inside the click
        // itself.
        host->answer(c.answer);
        QTest::mouseClick(w.ToolButton22, Qt::LeftButton);

        ASSERT_EQ(host->shown().size(), 1);
        EXPECT_EQ(host->lastText(), "Programdan çıkmak istediğinize emin misiniz?");
        EXPECT_EQ(host->lastCaption(), "Uyarı");
        EXPECT_EQ(host->shown().last().buttons, 1);
        EXPECT_EQ(w.isVisible(), c.windowOpen);
        EXPECT_EQ(w.closing(), !c.windowOpen);
        // After "Hayır" or "Vazgeç" nothing of the exit may have begun: both forms are open and
        // the flash timer still runs.
        if (c.answer != mrYes) {
            EXPECT_EQ(w.MDIChildren().size(), 2);
            // A stopped timer would show that the exit had started its clean-up before the answer
            // was known.
            EXPECT_TRUE(w.timerTicketFlash->isActive());
        } else if (c.stubbornChild) {
            // The last window refuses first: the exit stops there and closes nothing.
            EXPECT_EQ(w.MDIChildren(), (QList<QMdiSubWindow*>{first.data(), second.data()}));
        } else {
            EXPECT_TRUE(w.MDIChildren().isEmpty());
        }
        if (stubborn) {
            // The form stops refusing before this round's main window is taken down.
            stubborn->refuse = false;
        }
        w.hide();
    }
}

// The user cancels the exit at a form's own question: the menu tree and the shortcut window,
// which ask nothing, are still open, and so is the form.
TEST_F(MenuTest, AnExitCancelledAtAFormClosesNothing)
{
    // The refusing form is opened last, after the two windows that ask nothing, so closing the
    // windows one by one in opening order would already have lost those two.
    auto* stubborn = new vxtest::StubbornForm;
    QPointer<QMdiSubWindow> tree, shortcuts, form;
    loginAsAdmin([&] {
        tree = openForm("ftreemenu");
        shortcuts = openForm("fkisayolmenu");
        form = openForm("fstok", stubborn);
    });
    Tfmenu w;
    w.show();
    host->clear();
    // The user agrees to the exit itself; what stops it is the form's refusal.
    host->answer(mrYes);
    QTest::mouseClick(w.ToolButton22, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.closing());
    // The list is compared in opening order, so it shows that the same three windows are still
    // there, not just three windows.
    EXPECT_EQ(w.MDIChildren(), (QList<QMdiSubWindow*>{tree.data(), shortcuts.data(), form.data()}));
    // The refused exit must leave nothing behind that blocks the next one: with the form willing,
    // the same click closes all three.
    stubborn->refuse = false;
    // The question is asked again at each attempt, so it needs a new answer.
    host->answer(mrYes);
    QTest::mouseClick(w.ToolButton22, Qt::LeftButton);
    EXPECT_TRUE(w.MDIChildren().isEmpty());
}

// A form that asks before it closes, as one with unsaved changes does: the user says
// "Vazgeç" or agrees.
class AskingForm : public QWidget, public CloseQuery {
public:
    // Starts as a refusal; the test sets it to true for the second attempt.
    bool agree = false;
    int asked = 0;
    bool FormCloseQuery() override
    {
        // Counted before the answer is given, so refusals count too.
        ++asked;
        return agree;
    }
};

// The user cancels the exit at the older of two forms: the newer one, which asks nothing and
// would close first, is still open too.
TEST_F(MenuTest, AnExitCancelledAtAnOlderFormClosesNoneOfTheNewer)
{
    auto* asking = new AskingForm;
    // A QPointer turns null when its widget is destroyed, which lets the test see whether the
    // newer form survived the cancelled exit.
    QPointer<QWidget> quiet = new QWidget;
    QPointer<QMdiSubWindow> older, newer;
    loginAsAdmin([&] {
        older = openForm("fcarikart2", asking);
        newer = openForm("fstok", quiet);
    });
    Tfmenu w;
    w.show();
    host->clear();
    host->answer(mrYes);
    QTest::mouseClick(w.ToolButton22, Qt::LeftButton);
    // Exactly one question per attempt: the user must not be asked twice by the same form.
    EXPECT_EQ(asking->asked, 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(quiet);
    EXPECT_EQ(w.MDIChildren(), (QList<QMdiSubWindow*>{older.data(), newer.data()}));
    // Agreed, both close.
    asking->agree = true;
    host->answer(mrYes);
    QTest::mouseClick(w.ToolButton22, Qt::LeftButton);
    EXPECT_TRUE(w.MDIChildren().isEmpty());
}

// One set of open windows and what saving should write. treeMenu is the text expected after
// "TreeMenu=", and shortcutSaves is how often the shortcut window's own save has to run.
struct SaveCase {
    const char* name;
    QStringList forms;
    bool statusBar;
    QString treeMenu;
    int shortcutSaves;
};

TEST_F(MenuTest, SavingScreenSettingsWritesTheUsersFile)
{
    // With fkisayolmenu open the shortcuts are saved once, without it not at all. The third form,
    // famyworkday, shows that the place of an ordinary form is written too.
    const QList<SaveCase> cases = {
        {"tree and shortcuts open", {"ftreemenu", "fkisayolmenu", "famyworkday"}, false, "1", 1},
        {"nothing open", {}, true, "0", 0},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = home() + "/system/99VortaView.ini";
        QFile::remove(path);
        int saves = 0;
        seams().KisayolKaydet = [&] { ++saves; };
        loginAsAdmin([&] {
            int i = 0;
            for (const QString& f : c.forms) {
                ++i;
                // Each window gets its own numbers, so values written under the wrong form name
                // would be noticed: the first is at 10, 5 with 201 x 101, the second at 20, 10
                // with 202 x 102.
                openForm(f)->setGeometry(10 * i, 5 * i, 200 + i, 100 + i);
            }
        });
        Tfmenu w;
        w.show();
        // Changed after the start, so the value written has to come from the bar as it stands now
        // and not from what was read earlier.
        w.StatusBar->setVisible(c.statusBar);
        host->clear();
        // Goes through the menu code, as a click on the menu entry would, and not straight to the
        // saving method.
        seams().u4fprg("3306");

        EXPECT_EQ(host->texts(), QStringList{"Ekran ayarları kaydedildi"});
        EXPECT_EQ(host->lastCaption(), "Uyarı");
        EXPECT_EQ(saves, c.shortcutSaves);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains("[VX]"));
        EXPECT_TRUE(text.contains("ToolBar=1"));
        EXPECT_TRUE(text.contains(c.statusBar ? "StatusBar=1" : "StatusBar=0"));
        EXPECT_TRUE(text.contains("TreeMenu=" + c.treeMenu));
        // Read back through QSettings, because the window places lie in a section for each form:
        // "fkisayolmenu/Left" is the key Left in the section [fkisayolmenu].
        const QSettings ini(path, QSettings::IniFormat);
        for (const QString& form : c.forms) {
            // findForm gives the form inside, while the saved place is that of the MDI frame
            // around it, hence the step to the parent.
            const QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(w.findForm(form)->parentWidget());
            ASSERT_NE(sub, nullptr);
            // Compared with the frame as it is now and not with the numbers set at login, so the
            // check still holds if the main window has moved or resized it since.
            EXPECT_EQ(ini.value(form + "/Left").toInt(), sub->x()) << form.toStdString();
            EXPECT_EQ(ini.value(form + "/Top").toInt(), sub->y());
            EXPECT_EQ(ini.value(form + "/Width").toInt(), sub->width());
            EXPECT_EQ(ini.value(form + "/Height").toInt(), sub->height());
        }
        w.hide();
    }
}

TEST_F(MenuTest, SavedSettingsComeBackAtTheNextStart)
{
    loginAsAdmin();
    {
        // The inner block destroys the first window before the second is built, as between two
        // runs of the program; the file is all that links them.
        Tfmenu w;
        w.show();
        w.ToolBar1->hide();
        w.EkrKaydet();
        w.hide();
    }
    Tfmenu w;
    w.show();
    EXPECT_FALSE(w.ToolBar1->isVisible());
    // The bar that was not hidden comes back visible, so the two settings are kept apart.
    EXPECT_TRUE(w.StatusBar->isVisible());
}

// A button, by its object name, and the exact calls that one click on it should cause.
struct ButtonCase {
    const char* button;
    QStringList calls;
};

TEST_F(MenuTest, ToolButtonsOpenTheirFunctions)
{
    seams().u4FormAc = [this](const QString& c, bool modal) { calls << QStringLiteral("u4FormAc %1 %2").arg(c).arg(modal); };
    // Takes the place of the SMS form while this object lives. It writes the options into one line
    // and returns null, so no window opens. "sendsmsAc 1 K 111 0" reads: owner is the main window,
    // KartTip is K, one entry each in Kodlar, Adlar and Numaralar, Hemen false.
    ScopedFormOpener sms(QStringLiteral("Tfsendsms"), [this](const FormOptions& o) -> QWidget* {
        // An option that was not passed gives an empty list and so counts as 0, which would show
        // up in the line as a digit other than 1.
        const auto count = [&o](const char* name) { return o.ek.value(QLatin1String(name)).toStringList().size(); };
        calls << QStringLiteral("sendsmsAc %1 %2 %3%4%5 %6")
                     .arg(o.owner == fmenu)
                     .arg(o.ek.value(QStringLiteral("KartTip")).toString())
                     .arg(count("Kodlar"))
                     .arg(count("Adlar"))
                     .arg(count("Numaralar"))
                     .arg(o.ek.value(QStringLiteral("Hemen")).toBool());
        return nullptr;
    });
    seams().tbTicketClick = [this] { calls << "tbTicketClick"; };
    const QList<ButtonCase> cases = {
        {"tbTicket", {"tbTicketClick"}},
        {"tbSMS", {"sendsmsAc 1 K 111 0"}},
        {"ToolButton20", {"u4FormAc TFKURR 0"}},
        {"ToolButton21", {"u4FormAc TFhakkinda 0"}},
    };
    loginAsAdmin();
    Tfmenu w;
    w.show();
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.button);
        // Drops what start-up and the previous button noted.
        calls.clear();
        QTest::mouseClick(w.findChild<QToolButton*>(c.button), Qt::LeftButton);
        EXPECT_EQ(calls, c.calls);
    }
    calls.clear();
    // These three are called directly, without a button. The last digit of each line is the modal
    // flag, set for Tfarz_bakimli alone.
    w.bakimrpr();
    w.gunluk_kasa_rap();
    w.kasa_masrafbak_rap();
    EXPECT_EQ(calls, (QStringList{"u4FormAc Tfarz_bakimli 1", "u4FormAc Tfsorgunkasa 0", "u4FormAc Tfmasrafbaksor 0"}));
}

TEST_F(MenuTest, InternetAndHelpGoToTheDesktop)
{
    // Two recorders, so that web addresses and local files are checked apart from each other.
    vxtest::UrlRecorder web, files;
    // While a handler is set, Qt calls the recorder's "open" slot for that scheme and starts no
    // browser or viewer.
    QDesktopServices::setUrlHandler("https", &web, "open");
    QDesktopServices::setUrlHandler("http", &web, "open");
    QDesktopServices::setUrlHandler("file", &files, "open");
    loginAsAdmin();
    Tfmenu w;
    w.show();
    host->clear();
    QTest::mouseClick(w.tBwww, Qt::LeftButton);
    // Written between two clicks on the same button: the first uses the built-in address, the
    // second has to pick up the new setting without a restart.
    writeFile(InstallSettings::path(), "[Programs]\nInternet=http://intranet.firma.local/\n");
    QTest::mouseClick(w.tBwww, Qt::LeftButton);
    // Without a help file beside the program: said in Turkish, no path, nothing opened.
    const QString help = programFolder() + "vxhelp.chm";
    // The part that follows needs the help file to be absent, so the test stops here if one is
    // there.
    ASSERT_FALSE(QFileInfo::exists(help));
    QTest::mouseClick(w.tlbhelp, Qt::LeftButton);
    // The menu code for help has to behave like the button, hence the same message twice below.
    seams().u4fprg("3401");
    EXPECT_EQ(host->texts(), QStringList({"Yardım dosyası yüklü değil.", "Yardım dosyası yüklü değil."}));
    EXPECT_TRUE(files.urls.isEmpty());
    // With one, the desktop opens it.
    writeFile(help, "help");
    // Clears the two messages, so the last check of the test speaks for the click with the file in
    // place.
    host->clear();
    QTest::mouseClick(w.tlbhelp, Qt::LeftButton);
    // The file lies in the program folder, so it is taken away again; this same test demands at
    // its start that there is none.
    QFile::remove(help);
    // The handlers point at recorders that live in this function, so they have to be removed
    // before it returns.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("file");

    EXPECT_EQ(web.urls, (QList<QUrl>{QUrl("https://www.google.com.tr"), QUrl("http://intranet.firma.local/")}));
    EXPECT_EQ(files.urls, QList<QUrl>{QUrl::fromLocalFile(help)});
    EXPECT_TRUE(host->shown().isEmpty());
}

// "Hesap M." is the program's own calculator, whatever is installed on the machine.
TEST_F(MenuTest, TheCalculatorButtonOpensTheProgramsCalculator)
{
    // Names another calculator in the settings, which the button has to ignore.
    writeFile(InstallSettings::path(), "[Programs]\nCalculator=/yok/hesap\n");
    loginAsAdmin();
    Tfmenu w;
    w.show();
    host->clear();
    bool shown = false;
    // Runs in place of the dialog of that name, and its return value becomes the dialog's result.
    // The flag shows that the dialog was really asked for.
    host->onModal("HesapMakinesi", [&] {
        shown = true;
        return int(mrCancel);
    });
    QTest::mouseClick(w.tBHesap, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(host->texts().isEmpty()) << host->lastText().toStdString();
}

TEST_F(MenuTest, UnknownMenuCodeDoesNothingVisible)
{
    loginAsAdmin();
    Tfmenu w;
    w.show();
    host->clear();
    QToolButton b;
    // u4menuclick takes the menu code from the tool tip of the button that sent the click.
    b.setToolTip("999999");
    // Called directly instead of through a click, so the exception reaches the test. The abort is
    // silent: the user gets no message and the window stays open.
    EXPECT_THROW(w.u4menuclick(&b), SilentAbort);
    EXPECT_TRUE(host->shown().isEmpty());
    EXPECT_TRUE(w.isVisible());
}

// The main window's pictures come from the icon theme (no missing-picture cross on
// "Yardım"), and every window carries the program's own icon.
TEST_F(MenuTest, ToolButtonsHaveThemePicturesAndWindowsTheProgramsIcon)
{
    QPointer<QMdiSubWindow> form;
    loginAsAdmin([&] { form = openForm("fstok"); });
    Tfmenu w;
    w.show();
    for (QToolButton* b : w.ToolBar1->findChildren<QToolButton*>()) {
        // Passes over buttons without a name and those not shown in the bar, which need no
        // picture.
        if (b->objectName().isEmpty() || !b->isVisibleTo(&w)) continue;
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->icon().isNull());
        // An icon can be non-null and still have nothing to draw, so a real picture at 24 x 24 is
        // asked for as well.
        EXPECT_FALSE(b->icon().pixmap(24, 24).isNull());
    }
    EXPECT_EQ(w.tlbhelp->icon().name(), "help-contents");
    EXPECT_EQ(w.ToolButton22->icon().name(), "application-exit");
    EXPECT_EQ(w.tBHesap->icon().name(), "accessories-calculator");
    // Copies of one QIcon share their cache key, so equal keys mean the very same icon and not
    // just one that looks alike.
    EXPECT_EQ(w.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_EQ(form->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // A button of any form gets the picture of its caption.
    QToolButton exit;
    exit.setText("Çı&kış");
    // Makes the style polish the button without showing it; the picture is expected after that.
    // The & in the caption must not spoil the match.
    exit.ensurePolished();
    EXPECT_EQ(exit.icon().name(), "application-exit");
}

// "Pencere": the bars' check marks, the window commands and the open windows; the top menus
// have Alt letters without clashes, and F10 opens the first.
TEST_F(MenuTest, ThePencereMenuAndTheKeyboard)
{
    QPointer<QMdiSubWindow> tree, alfa, beta;
    loginAsAdmin([&] {
        tree = openForm("ftreemenu");
        tree->setWindowTitle("Menü Ağacı");
        alfa = openForm("falfa");
        alfa->setWindowTitle("Alfa");
        beta = openForm("fbeta");
        beta->setWindowTitle("Beta");
    });
    Tfmenu w;
    w.show();
    std::vector<MenuEntry> entries;
    // The codes carry the tree: two digits are a top menu and four digits an entry below the menu
    // with the same first two, so 3302 lies under 33.
    const char* const rows[][2] = {{"31", "Sistem"},      {"3101", "Firma Bilgileri"}, {"33", "Pencere"},
                                   {"3302", "Araç Çubuğu"}, {"3303", "Durum Çubuğu"},  {"34", "Yardım"},
                                   {"3401", "Yardım"},      {"35", "Servis"},          {"3501", "Fişler"}};
    std::vector<MenuRow> menuRows;
    for (const auto& r : rows) {
        MenuRow m;
        m.MENU_SIRA = QString::fromUtf8(r[0]);
        m.MENU_ADI = QString::fromUtf8(r[1]);
        menuRows.push_back(m);
    }
    fillMainMenu(*w.MainMenu1, layoutMenu(menuRows));
    w.decorateMainMenu();
    QStringList tops;
    for (QAction* a : w.MainMenu1->actions()) tops << a->text();
    // Sistem takes S first, so Servis falls back to its next free letter, e.
    EXPECT_EQ(tops, QStringList({"&Sistem  ", "&Pencere  ", "&Yardım  ", "S&ervis  "}));

    QMenu* pencere = w.MainMenu1->actions()[1]->menu();
    ASSERT_NE(pencere, nullptr);
    w.ToolBar1->hide();
    // The signal has the menu filled without opening it. The tool bar was hidden just before, so
    // its entry has to lose its check mark.
    emit pencere->aboutToShow();
    QStringList texts;
    QHash<QString, QAction*> byText;
    for (QAction* a : pencere->actions()) {
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? QStringLiteral(" ✓") : QString()));
        // These pointers are used before the menu is rebuilt; after that the entries are looked up
        // anew.
        byText.insert(a->text(), a);
    }
    // The open windows are numbered in opening order, and the mark is on Beta, which was opened
    // last and is the active one.
    EXPECT_EQ(texts, QStringList({"Araç Çubuğu", "Durum Çubuğu ✓", "-", "&Basamakla", "&Döşe", "&Tümünü Kapat", "-",
                                  "&1 Menü Ağacı", "&2 Alfa", "&3 Beta ✓"}));
    byText.value("&2 Alfa")->trigger();
    EXPECT_EQ(w.mdiArea->activeSubWindow(), alfa.data());
    emit pencere->aboutToShow(); // rebuilt, not added twice
    EXPECT_EQ(pencere->actions().size(), texts.size());

    // F10 opens the first menu.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_EQ(QApplication::activePopupWidget(), w.MainMenu1->actions()[0]->menu());
    // Closed at once, or the open popup would take the input meant for later steps.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();

    // "Tümünü Kapat" closes the forms and leaves the menu tree.
    for (QAction* a : pencere->actions())
        if (a->text() == "&Tümünü Kapat") a->trigger();
    // A closed window is deleted by a posted event, and no event loop runs here to deliver it, so
    // it is delivered by hand before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.MDIChildren(), QList<QMdiSubWindow*>{tree.data()});
}

// The opened form's window shown as the active sub-window of the main window, which is the
// active window; null when the window did not become active.
QPointer<QMdiSubWindow> activated(Tfmenu& w, QMdiSubWindow* opened)
{
    // Held in a QPointer because the wait below handles events, during which the window could be
    // destroyed.
    QPointer<QMdiSubWindow> sub = opened;
    if (!sub) return sub;
    sub->show();
    w.activateWindow();
    // Keys and focus depend on the active window, so the caller gets null and can stop instead of
    // failing later for an unclear reason.
    if (!QTest::qWaitForWindowActive(&w)) return nullptr;
    w.mdiArea->setActiveSubWindow(sub);
    return sub;
}

// Alt held down, the letter typed, Alt let go: the keys a person presses.
void altLetter(QWidget* w, Qt::Key letter)
{
    // The letter is sent between press and release, so code that reacts to Alt alone also sees the
    // whole sequence.
    QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(w, letter, Qt::AltModifier);
    QTest::keyRelease(w, Qt::Key_Alt);
}

// Alt+letter on the active form presses the form's own button or brings its page forward, even
// where a menu has the same letter; a letter the form lacks and F10 still open the menu.
TEST_F(MenuTest, AltLettersGoToTheActiveFormBeforeTheMenu)
{
    loginAsAdmin();
    Tfmenu w;
    w.show();
    std::vector<MenuRow> menuRows;
    // Eğitim and Kalite are chosen because their letters, E and K, clash with the buttons "Y&eni
    // Kayıt" and "&Kaydet" below; Sistem's S is used by nothing on the form.
    const char* const rows[][2] = {{"31", "Sistem"}, {"3101", "Firma Bilgileri"}, {"32", "Eğitim"}, {"3201", "Kurslar"},
                                   {"33", "Kalite"}, {"3301", "Denetimler"}};
    for (const auto& r : rows) {
        MenuRow m;
        m.MENU_SIRA = QString::fromUtf8(r[0]);
        m.MENU_ADI = QString::fromUtf8(r[1]);
        menuRows.push_back(m);
    }
    fillMainMenu(*w.MainMenu1, layoutMenu(menuRows));
    w.decorateMainMenu();
    // Without these two letters there is no clash and the rest would prove nothing, so the test
    // stops here if they are given out differently.
    ASSERT_EQ(w.MainMenu1->actions()[1]->text(), "&Eğitim  ");
    ASSERT_EQ(w.MainMenu1->actions()[2]->text(), "&Kalite  ");
    w.MainMenu1->repaint(); // the bar takes its new letters when it is next laid out

    // A form opened from the menu, with a button, a field and pages.
    auto* form = new QWidget;
    auto* box = new QVBoxLayout(form);
    auto* edit = new QLineEdit(form);
    box->addWidget(edit);
    auto* yeni = new QToolButton(form);
    yeni->setText(QStringLiteral("Y&eni Kayıt"));
    yeni->setAutoRaise(true);
    int pressed = 0;
    QObject::connect(yeni, &QToolButton::clicked, [&pressed] { ++pressed; });
    box->addWidget(yeni);
    auto* kaydet = new QToolButton(form); // greyed: nothing to save
    kaydet->setText(QStringLiteral("&Kaydet"));
    kaydet->setEnabled(false);
    box->addWidget(kaydet);
    auto* pages = new QTabWidget(form);
    pages->addTab(new QWidget, QStringLiteral("&Genel"));
    pages->addTab(new QWidget, QStringLiteral("A&dresler"));
    box->addWidget(pages);
    QPointer<QMdiSubWindow> sub = activated(w, openForm("fform", form));
    ASSERT_TRUE(sub);
    // The focus is in a text field, where a letter not caught as a shortcut could end up as typed
    // text.
    edit->setFocus();
    QTest::qWait(20);

    altLetter(edit, Qt::Key_E);
    // Waited for, because a button pressed by its letter clicks a moment later.
    VX_EXPECT_EVENTUALLY_EQ(pressed, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu with the same letter stays shut";
    EXPECT_EQ(edit->text(), "") << "the letter is not typed into the field";

    // The focus is asked for each time, since the step before may have moved it.
    altLetter(QApplication::focusWidget(), Qt::Key_D);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    altLetter(QApplication::focusWidget(), Qt::Key_K);
    // That something does not happen cannot be waited for, so a menu opened by mistake gets 50 ms
    // to appear before the check.
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the greyed button's letter opens no menu";
    EXPECT_EQ(edit->text(), "");

    altLetter(QApplication::focusWidget(), Qt::Key_S);
    EXPECT_EQ(QApplication::activePopupWidget(), w.MainMenu1->actions()[0]->menu()) << "a letter the form lacks opens its menu";
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    VX_EXPECT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F10);
    EXPECT_EQ(QApplication::activePopupWidget(), w.MainMenu1->actions()[0]->menu());
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // Still the one press from Alt+E: neither the other letters nor F10 pressed the button again.
    EXPECT_EQ(pressed, 1);
}

// A dialog a form opens in a window of its own (a query screen) takes its own Alt letters:
// its bar button is pressed (a moment later: a letter gives an animated press) and the form
// behind it, which has a button of the same letter, is not.
TEST_F(MenuTest, AltLettersInAFormsOwnDialogPressTheDialogsButton)
{
    loginAsAdmin();
    Tfmenu w;
    w.show();
    auto* form = new QWidget;
    auto* box = new QVBoxLayout(form);
    auto* rapor = new QToolButton(form);
    // Has the letter R, as does the dialog's button, so a press that reaches the wrong window
    // shows up in formPressed.
    rapor->setText(QStringLiteral("&Rapor Al"));
    int formPressed = 0;
    QObject::connect(rapor, &QToolButton::clicked, [&formPressed] { ++formPressed; });
    box->addWidget(rapor);
    QPointer<QMdiSubWindow> sub = activated(w, openForm("fform", form));
    ASSERT_TRUE(sub);

    auto* dialog = new QDialog(form);
    auto* dbox = new QVBoxLayout(dialog);
    auto* edit = new QLineEdit(dialog);
    dbox->addWidget(edit);
    auto* bar = new BilgiGirisBar(dialog);
    QToolButton* btnRapor = bar->addBarButton("btnRapor", QStringLiteral("&Rapor"), QStyle::SP_FileDialogDetailedView);
    int dialogPressed = 0;
    QObject::connect(btnRapor, &QToolButton::clicked, [&dialogPressed] { ++dialogPressed; });
    dbox->addWidget(bar);
    // Modal but opened with show(), which returns at once; exec() would hold the test until the
    // dialog closed.
    dialog->setModal(true);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // The dialog's window takes the keys, as the window a person works in.
    QApplication::setActiveWindow(dialog);
    // If another window had the keys, the count for the dialog would say nothing, so the window
    // and the focus are both made sure of first.
    ASSERT_EQ(QApplication::activeWindow(), dialog);
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    altLetter(edit, Qt::Key_R);
    EXPECT_EQ(dialogPressed, 0) << "not yet: the press is animated";
    VX_EXPECT_EVENTUALLY_EQ(dialogPressed, 1);
    EXPECT_EQ(formPressed, 0) << "the form behind the dialog is not pressed";
    EXPECT_EQ(edit->text(), "");
    delete dialog;
}

// A form opened from the menu while its window is open comes forward instead of opening
// twice; new windows cascade, one title bar apart.
TEST_F(MenuTest, AnOpenFormComesForwardInsteadOfOpeningTwice)
{
    // Counts how often the form is built, which shows a reuse more surely than the number of
    // windows alone.
    int made = 0;
    declareForm({.formClass = QStringLiteral("Tfbir")}, [&made] {
        ++made;
        return new QWidget;
    });
    declareForm({.formClass = QStringLiteral("Tfiki")}, [] { return new QWidget; });
    loginAsAdmin();
    Tfmenu w;
    w.resize(1000, 700);
    w.show();
    u4FormAc(QStringLiteral("Tfbir"), false);
    u4FormAc(QStringLiteral("Tfiki"), false);
    ASSERT_EQ(w.MDIChildren().size(), 2);
    EXPECT_EQ(w.mdiArea->activeSubWindow(), w.MDIChildren().last());
    // The second window sits 24 to the right of and 24 below the first.
    EXPECT_EQ(w.MDIChildren()[1]->pos() - w.MDIChildren()[0]->pos(), QPoint(24, 24));
    // Tfbir lies behind Tfiki now, so asking for it again has to change the active window while
    // the counts stay at 1 form and 2 windows.
    u4FormAc(QStringLiteral("Tfbir"), false);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(w.MDIChildren().size(), 2);
    EXPECT_EQ(w.mdiArea->activeSubWindow(), w.MDIChildren().first());
    // The declared maker refers to the local counter, so it must not outlive this test.
    undeclareForm(QStringLiteral("Tfbir"));
    undeclareForm(QStringLiteral("Tfiki"));
}

// Which bars are visible while the forms are fitted.
struct FitCase {
    bool toolBar, statusBar;
};

TEST_F(MenuTest, RegisteredFormsFillTheMainWindow)
{
    // Of these, "wide" and "wider" have to be fitted. "plain" is not of a registered class, and
    // "tree" holds a WideForm but keeps its place because it is the menu tree.
    QPointer<QMdiSubWindow> wide, wider, plain, tree;
    loginAsAdmin([&] {
        wide = openForm("fwide", new vxtest::WideForm);
        wider = openForm("fwider", new vxtest::WiderForm);
        plain = openForm("fplain");
        tree = openForm("ftreemenu", new vxtest::WideForm);
    });
    Tfmenu w;
    w.resize(1000, 700);
    w.show();
    // Taken before the first registration, as the places that must stay the same through all three
    // rounds.
    const QRect plainBefore = plain->geometry(), treeBefore = tree->geometry();
    for (const FitCase& c : {FitCase{true, true}, FitCase{false, true}, FitCase{true, false}}) {
        SCOPED_TRACE(c.toolBar * 10 + c.statusBar);
        w.ToolBar1->setVisible(c.toolBar);
        w.StatusBar->setVisible(c.statusBar);
        // The bars are set first, so the space is measured with them as they are in this round.
        u4FormDiziEkle(&vxtest::WideForm::staticMetaObject);
        // Registered a second time on purpose: the list has to stay at one entry, in later rounds
        // as well.
        u4FormDiziEkle(&vxtest::WideForm::staticMetaObject);
        EXPECT_EQ(TFormDizi().size(), 1);
        const int menuBar = w.menuWidget()->isVisible() ? w.menuWidget()->height() : 0;
        // The window's height less the menu bar, the tool bar and the status bar, less 10 more
        // whether or not the tool bar shows. With bars of 20, 40 and 20, a height of 700 would
        // leave 700 - 20 - 50 - 20 = 610. The width is 1000 less 20, so 980.
        const int height = w.height() - menuBar - (c.toolBar ? w.ToolBar1->height() + 10 : 10)
                           - (c.statusBar ? w.StatusBar->height() : 0);
        EXPECT_EQ(wide->geometry(), QRect(0, 0, 980, height));
        EXPECT_EQ(wider->geometry(), QRect(0, 0, 980, height));
        EXPECT_EQ(plain->geometry(), plainBefore);
        EXPECT_EQ(tree->geometry(), treeBefore);
    }
}

} // namespace

// A form that closes itself (its "Çıkış") takes its MDI frame with it; closed from the
// frame's own button, nothing is left either.
TEST_F(MenuTest, AFormClosingItselfLeavesNoEmptyFrame)
{
    for (bool fromFrame : {false, true}) {
        SCOPED_TRACE(fromFrame ? "closed from its frame" : "closed by the form");
        QPointer<QMdiSubWindow> sub;
        QPointer<QWidget> form;
        loginAsAdmin([&] {
            form = new QWidget;
            // The form deletes itself when closed; the frame around it has to follow and not stay
            // behind empty.
            form->setAttribute(Qt::WA_DeleteOnClose);
            sub = openForm("fdepo", form);
        });
        Tfmenu w;
        w.show();
        ASSERT_TRUE(sub);
        EXPECT_EQ(w.MDIChildren().size(), 1);
        if (fromFrame) sub->close();
        else form->close();
        // processEvents leaves deletions posted by deleteLater alone, so these are sent
        // separately. Several rounds are run because deleting one object can post the deletion of
        // the next.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Both pointers turn null on destruction, so this proves that form and frame are gone and
        // not just hidden.
        EXPECT_TRUE(form.isNull());
        EXPECT_TRUE(sub.isNull());
        EXPECT_TRUE(w.MDIChildren().isEmpty());
        w.hide();
    }
}

// A window that closes hands over to the one worked in before it: the shortcut window,
// opened first, does not come up over the others (it covered half of them).
TEST_F(MenuTest, AClosingWindowHandsOverToTheOneWorkedInBefore)
{
    QPointer<QMdiSubWindow> shortcuts, sms, report;
    loginAsAdmin([&] {
        // Opened first, so it is the window that must not come forward when another one closes.
        shortcuts = openForm("fkisayolmenu");
        sms = openForm("fsendsms");
        report = openForm("fstokekstre");
    });
    Tfmenu w;
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(shortcuts && sms && report);
    // Builds the order of work: sms, then report. Closing report has to lead back to sms.
    w.mdiArea->setActiveSubWindow(sms);
    w.mdiArea->setActiveSubWindow(report);
    report->close();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(report.isNull());
    EXPECT_EQ(w.mdiArea->activeSubWindow(), sms.data());
    // The stacking order runs from bottom to top, so the last entry is the window in front.
    const QList<QMdiSubWindow*> order = w.mdiArea->subWindowList(QMdiArea::StackingOrder);
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.last(), sms.data()) << "the window worked in stays on top";
    w.hide();
}

// An MDI window takes the size and place its form gives, once: a form that gives none is
// placed by the frame, and the user's moves afterwards stay.
TEST_F(MenuTest, AnMdiWindowTakesItsFormsOwnSizeAndPlace)
{
    QPointer<QMdiSubWindow> atLogin;
    loginAsAdmin([&] {
        auto* f = new QWidget;
        f->setGeometry(40, 20, 420, 310);
        // Added during login, while the main window is still starting, so the rest of the start
        // must not move or resize it.
        atLogin = vx::fmenu->addMdiChild(f);
    });
    Tfmenu w;
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(atLogin);
    // The frame as a whole takes the form's rectangle; its border and title bar are not added on
    // top.
    EXPECT_EQ(atLogin->geometry(), QRect(40, 20, 420, 310));

    auto* placed = new QWidget;
    placed->setGeometry(190, 30, 600, 460);
    auto* sized = new QWidget;
    // Gives a size but no position, so just the size is checked below.
    sized->resize(350, 250);
    QMdiSubWindow* a = w.addMdiChild(placed);
    QMdiSubWindow* b = w.addMdiChild(sized);
    // A form with neither size nor place still has to become visible with an area greater than
    // zero.
    QMdiSubWindow* c = w.addMdiChild(new QWidget);
    QCoreApplication::processEvents();
    EXPECT_EQ(a->geometry(), QRect(190, 30, 600, 460));
    EXPECT_EQ(a->widget(), placed);
    EXPECT_EQ(b->size(), QSize(350, 250));
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(c->size().isEmpty());
    a->move(5, 5);
    // Hiding and showing again is where the form's own place could be applied a second time, which
    // would throw the window back to 190, 30.
    a->hide();
    a->show();
    EXPECT_EQ(a->pos(), QPoint(5, 5));
    w.hide();
}
