/*
 * Raises failures inside handlers of buttons, menu actions, a timer signal and a key event, and
 * checks that none gets past guarded or runGuarded. The tests other than the last loop over
 * handlerFailures(), where each entry brings a function that throws and the messages the user
 * should then see. The dialog host is cleared at the start of each round, so its texts belong to
 * one failure.
 */
#include "fixture.h"

#include "core/db/dberror.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/menu.h"
#include "framework/seams.h"
#include "framework/u4menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <stdexcept>

using namespace vx;

namespace {

using GuardedTest = vxtest::FrameworkTest;

using vxtest::handlerFailures;

// A form whose key handler refuses, as an override enters through the boundary.
class RefusingForm : public QWidget {
public:
    // Must be set before a key is sent, since calling an empty std::function throws by itself.
    std::function<void()> onKey;
    // The result of runGuarded for the last key: true if onKey ran to its end, false if it threw.
    bool handled = false;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        handled = runGuarded([&] { onKey(); });
        // Reached after a failure too, because runGuarded returns instead of throwing; the
        // accepted key does not go on to a parent.
        e->accept();
    }
};

// The signal is not unwound: the slot connected after the failing one still runs, and
// the caller of the signal goes on.
TEST_F(GuardedTest, AButtonHandlersFailureEndsAtTheBoundary)
{
    for (const vxtest::HandlerFailure& f : handlerFailures()) {
        SCOPED_TRACE(f.name);
        host->clear();
        QPushButton button(QStringLiteral("Kaydet"));
        QList<bool> checked;
        QObject::connect(&button, &QPushButton::clicked, &button, guarded([&](bool c) {
            checked << c;
            f.raise();
        }));
        int later = 0;
        QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++later; });
        button.click();
        button.click();
        // A button that is not checkable sends false with each click, so two entries show that the
        // wrapper passes the argument on and that the first failure did not disconnect the slot.
        EXPECT_EQ(checked, (QList<bool>{false, false}));
        EXPECT_EQ(later, 2);
        EXPECT_EQ(host->texts(), f.shown + f.shown);
        if (!f.shown.isEmpty()) {
            EXPECT_EQ(host->lastCaption(), "Uyarı");
        }
    }
}

TEST_F(GuardedTest, AMenuActionsFailureEndsAtTheBoundary)
{
    Tfmenu w;
    MenuEntry top, leaf;
    top.row.ID = 1;
    top.row.MENU_SIRA = QStringLiteral("30");
    top.row.MENU_ADI = QStringLiteral("İletişim");
    top.level = 1;
    leaf.row.ID = 2;
    leaf.row.MENU_SIRA = QStringLiteral("3006");
    leaf.row.MENU_ADI = QStringLiteral("Mesajlar");
    leaf.level = 2;
    // The parent is given as a position in the list passed below, not as an ID: 0 is the entry
    // whose ID is 1.
    leaf.parent = 0;
    fillMainMenu(*w.MainMenu1, {top, leaf});
    const QList<QMenu*> menus = w.MainMenu1->findChildren<QMenu*>();
    ASSERT_EQ(menus.size(), 1);
    ASSERT_EQ(menus.first()->actions().size(), 1);
    QAction* action = menus.first()->actions().first();

    for (const vxtest::HandlerFailure& f : handlerFailures()) {
        SCOPED_TRACE(f.name);
        host->clear();
        QStringList codes;
        // The lambda refers to locals of this round, so it has to be replaced, by the next round
        // or the reset after the loop, before the action is triggered again.
        seams().u4fprg = [&](const QString& code) {
            codes << code;
            f.raise();
        };
        action->trigger();
        action->trigger();
        EXPECT_EQ(codes, (QStringList{"3006", "3006"}));
        EXPECT_EQ(host->texts(), f.shown + f.shown);
    }

    // An unknown code ends silently in the default dispatcher.
    host->clear();
    seams().u4fprg.reset();
    action->trigger();
    EXPECT_TRUE(host->texts().isEmpty());
}

TEST_F(GuardedTest, ToolButtonsAndTimersOfTheMainWindowEndAtTheBoundary)
{
    Tfmenu w;
    for (const vxtest::HandlerFailure& f : handlerFailures()) {
        SCOPED_TRACE(f.name);
        host->clear();
        int smsCalls = 0, ticks = 0;
        ScopedFormOpener sms(QStringLiteral("Tfsendsms"), [&](const FormOptions&) -> QWidget* {
            ++smsCalls;
            f.raise();
            return nullptr;
        });
        seams().TimerSaatTimer = [&] {
            ++ticks;
            f.raise();
        };
        w.tbSMS->click();
        // Emits the signal at once in this thread, so the test needs neither the interval nor an
        // event loop.
        QMetaObject::invokeMethod(w.TimerSaat, "timeout", Qt::DirectConnection);
        EXPECT_EQ(smsCalls, 1);
        EXPECT_EQ(ticks, 1);
        // One set of messages comes from the click and one from the tick.
        EXPECT_EQ(host->texts(), f.shown + f.shown);
    }
}

TEST_F(GuardedTest, AnEventOverrideReportsWhetherItsHandlerFinished)
{
    RefusingForm form;
    for (const vxtest::HandlerFailure& f : handlerFailures()) {
        SCOPED_TRACE(f.name);
        host->clear();
        form.onKey = f.raise;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &key);
        EXPECT_FALSE(form.handled);
        EXPECT_EQ(host->texts(), f.shown);
    }
    host->clear();
    // The loop left handled at false, so true can only come from this key.
    form.onKey = [] {};
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &key);
    EXPECT_TRUE(form.handled);
    EXPECT_TRUE(host->texts().isEmpty());
}

// A host that cannot show the error leaves nobody to tell; the program still goes on.
class BrokenHost : public vx::testing::ScriptedDialogHost {
public:
    int message(const QString&, const QString&, int) override { throw std::runtime_error("no display"); }
};

TEST_F(GuardedTest, AnErrorThatCannotBeShownIsDropped)
{
    BrokenHost broken;
    // Two exceptions are met here, this one and the one message() throws while it is being
    // reported; the result is still a plain false.
    EXPECT_FALSE(runGuarded([] { throw std::runtime_error("Stok kartı okunamadı"); }));
}

} // namespace
