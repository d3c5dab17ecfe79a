/*
 * Checks application-wide behaviour through real Qt events and process state: an exception leaving
 * a click handler becomes a message, one wheel notch moves a plain grid by one line, TZ gets a
 * value without moving the clock, and Qt's own dialog texts come out translated. The handler and
 * wheel tests run in the framework fixture, whose dialog host records the messages they compare.
 * The time zone and translation tests use no fixture. TZ belongs to the whole process, so that
 * test remembers the value it found and puts it back at its end.
 */
#include "fixture.h"

#include "core/db/dberror.h"
#include "core/ui/dialoghost.h"
#include "framework/menu.h"
#include "framework/plaindatagrid.h"
#include "framework/vxapplication.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <stdexcept>

using namespace vx;

namespace {

using ApplicationTest = vxtest::FrameworkTest;

// Each case pairs a failing handler with the texts it must show; an empty list stands for a
// failure that has to stay silent.
TEST_F(ApplicationTest, ExceptionFromAHandlerIsShownAndTheProgramGoesOn)
{
    for (const vxtest::HandlerFailure& c : vxtest::handlerFailures()) {
        SCOPED_TRACE(c.name);
        host->clear();
        QPushButton button(QStringLiteral("Kaydet"));
        // The failing callable is itself the slot, so what it throws leaves through Qt's signal
        // and event delivery, as in a real form.
        QObject::connect(&button, &QPushButton::clicked, c.raise);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(host->texts(), c.shown);
        // A silent case has no dialog whose caption could be read.
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(host->lastCaption(), QStringLiteral("Uyarı"));
        }
        // A second click reaches the handler again.
        QTest::mouseClick(&button, Qt::LeftButton);
        // The host is not cleared between the clicks, so the texts add up: one message per click
        // gives 2, a silent failure stays at 0.
        EXPECT_EQ(host->texts().size(), 2 * c.shown.size());
    }
}

// A hundred rows are far more than a window 200 pixels high can show, so the scroll bar has room
// to move.
class WheelTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        model.setRowCount(100);
        model.setColumnCount(2);
        for (int r = 0; r < 100; ++r) model.setItem(r, 0, new QStandardItem(QString::number(r)));
    }

    // Turns the wheel over the view by `notches` (negative = towards the user).
    static void wheel(QAbstractItemView& view, int notches)
    {
        // A scroll area gets its wheel events through the viewport, so the event goes there and
        // not to the view.
        QWidget* vp = view.viewport();
        const QPointF local = QPointF(vp->rect().center());
        // Qt counts 120 units of angle for one notch: -1 gives -120, which scrolls down and raises
        // the scroll bar's value.
        QWheelEvent e(local, QPointF(vp->mapToGlobal(local.toPoint())), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers before it returns, so the caller can read the scroll bar at once.
        QApplication::sendEvent(vp, &e);
    }

    QStandardItemModel model;
};

TEST_F(WheelTest, NotchOverAPlainGridScrollsOneLineAndKeepsTheRecord)
{
    Tfmenu menu;
    QWidget window;
    auto* grid = new PlainDataGrid(&window);
    auto* lay = new QVBoxLayout(&window);
    lay->addWidget(grid);
    grid->setModel(&model);
    window.resize(300, 200);
    window.show();
    // Row 0 is made current so that the last check can tell scrolling the view from moving the
    // record.
    grid->setCurrentIndex(model.index(0, 0));
    ASSERT_EQ(grid->verticalScrollBar()->value(), 0);

    wheel(*grid, -1);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 1);
    wheel(*grid, -1);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 2);
    wheel(*grid, 1);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(WheelTest, OtherGridsKeepTheirOwnWheelHandling)
{
    Tfmenu menu;
    QWidget window;
    auto* view = new QTableView(&window);
    auto* lay = new QVBoxLayout(&window);
    lay->addWidget(view);
    // Scrolling per item makes the bar count rows, so its value can be compared with the line
    // setting: with 3 lines a notch ends at 3.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setModel(&model);
    window.resize(300, 200);
    window.show();

    wheel(*view, -1);
    EXPECT_EQ(view->verticalScrollBar()->value(), QApplication::wheelScrollLines());
}

// Unset and empty are different cases: an unset TZ gets the system's zone file, an empty one means
// UTC and must stay empty.
TEST(LocalTimeZoneTest, TheSystemZoneIsNamedOnceAndAChosenOneKept)
{
    struct Case {
        const char* name;
        const char* before; // nullptr: unset
        const char* after;
    };
    const Case cases[] = {
        {"unset: the system's own zone file", nullptr, ":/etc/localtime"},
        {"empty (UTC) stays", "", ""},
        {"a named zone stays", "Europe/Istanbul", "Europe/Istanbul"},
    };
    // qgetenv gives an empty array for an unset and for an empty variable alike; the flag is what
    // lets the end restore the right one.
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray was = qgetenv("TZ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) qputenv("TZ", c.before);
        else qunsetenv("TZ");
        // A fixed date keeps the offset independent of the day the test runs on.
        const int offset = QDateTime(QDate(2024, 7, 1), QTime(10, 0)).offsetFromUtc();
        pinLocalTimeZone();
        // Without this check the empty case would also pass with TZ unset.
        ASSERT_TRUE(qEnvironmentVariableIsSet("TZ"));
        EXPECT_EQ(qgetenv("TZ"), QByteArray(c.after));
        // The wall-clock time means the same moment as before.
        EXPECT_EQ(QDateTime(QDate(2024, 7, 1), QTime(10, 0)).offsetFromUtc(), offset);
    }
    if (wasSet) qputenv("TZ", was);
    else qunsetenv("TZ");
}

} // namespace

namespace {

// Qt's own dialogs (the file dialog of "Kaydet", the print dialog) speak Turkish: the
// program loads Qt's Turkish translations at its start.
TEST(QtTranslations, QtsOwnDialogTextsAreTurkish)
{
    const struct {
        const char* context;
        const char* source;
    } texts[] = {
        {"QFileDialog", "File &name:"}, {"QFileDialog", "Look in:"}, {"QFileDialog", "Create New Folder"},
        {"QFileDialog", "&Save"}, {"QFileDialog", "Files of type:"}, {"QFileDialog", "Back"}, {"QFileDialog", "Forward"},
        {"QFileDialog", "Parent Directory"}, {"QFileDialog", "List View"}, {"QFileDialog", "Detail View"},
        {"QFileDialog", "New Folder"}, {"QFileDialog", "&Delete"}, {"QFileDialog", "&Rename"},
        {"QFileDialog", "Show &hidden files"}, {"QFileDialog", "All Files (*)"}, {"QFileDialog", "Directory:"},
        {"QPlatformTheme", "Cancel"}, {"QPlatformTheme", "Save"}, {"QPlatformTheme", "Open"}, {"QPlatformTheme", "OK"},
        {"QAbstractFileIconProvider", "Folder"}, {"QAbstractFileIconProvider", "File"}, {"QAbstractFileIconProvider", "Drive"},
        {"QAbstractFileIconProvider", "Shortcut"}, {"QAbstractFileIconProvider", "%1 File"},
        {"QFileSystemModel", "Name"}, {"QFileSystemModel", "Size"}, {"QFileSystemModel", "Kind"},
        {"QFileSystemModel", "Type"}, {"QFileSystemModel", "Date Modified"}, {"QFileSystemModel", "My Computer"},
    };
    for (const auto& t : texts) {
        // translate() hands back the source text when it finds no translation, so a text equal to
        // its source means a missing one. Context and source, with the "&", must match Qt's own
        // spelling.
        const QString shown = QCoreApplication::translate(t.context, t.source);
        EXPECT_NE(shown, QString::fromLatin1(t.source)) << t.context << " " << t.source;
    }
}

} // namespace
