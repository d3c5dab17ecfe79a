/*
 * Runs the real Qt dialogs through the calls the program makes, u4Mesaj and dialogHost(), and
 * checks what they show and which result code or text comes back. The fixture swaps its own
 * QtDialogHost in for the current host and puts the old one back afterwards. Those calls block
 * until the dialog ends, so a test first queues its user action with whenShown, then opens the
 * dialog; the action runs inside the dialog's event loop and copies what it saw into the test's
 * locals. The expectations are checked once the call has returned.
 */
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/qtdialoghost.h"
#include "framework/u4fmsgform.h"
#include "framework/u4inputbox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace vx;

namespace {

// Installs the real dialogs for one test.
class QtHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current host is remembered by address before it is replaced. TearDown must put it
        // back, because m_host dies with the fixture and the global host would otherwise point at
        // a destroyed object.
        m_previous = &dialogHostSeam()();
        setDialogHost(&m_host);
    }
    void TearDown() override { setDialogHost(m_previous); }

    // Runs `act` on the modal dialog as soon as it shows; a dialog the action leaves
    // open is ended with -1 so that a fault cannot hang the test.
    template <class Dialog>
    void whenShown(std::function<void(Dialog&)> act)
    {
        // A zero timer fires only when an event loop runs, here the one the dialog starts, so this
        // must be called before the call that opens the dialog. It serves one dialog only; a
        // second dialog needs a second call.
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!d) return;
            // The action may close or even destroy the dialog, so it is touched afterwards only if
            // it still exists and is visible.
            QPointer<Dialog> guard(d);
            act(*d);
            if (guard && guard->isVisible()) guard->done(-1);
        });
    }

    QtDialogHost m_host;
    DialogHost* m_previous = nullptr;
};

// EscapeThenClose is for a box that Escape must not end: it records whether the box is still open,
// then closes it.
enum class Action { Click, Escape, TitleBarClose, EscapeThenClose };

struct MessageCase {
    int kind;
    QStringList buttons; // captions shown, left to right
    Action action;
    QString button;      // the button clicked
    int expected;
};

void pressEscape(QWidget& d)
{
    // The key goes to the focused child, as a real key press would, and to the dialog itself only
    // when nothing in it has focus.
    QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
    QTest::keyClick(target, Qt::Key_Escape);
}

TEST_F(QtHostTest, MessageKindsShowTheirButtonsAndAnswerTheirCodes)
{
    const QStringList yesNo{"&Evet", "&Hayır"};
    const QStringList yesNoCancel{"&Evet", "&Hayır", "&Vazgeç"};
    const QStringList okCancel{"&Tamam", "&Vazgeç"};
    // Escape and the title bar can differ: for kind 1 Escape answers mrNo but closing answers
    // mrCancel. With the single button of kind 2, Escape answers mrOk. Kind 5 has no buttons and
    // stays open on Escape.
    const QList<MessageCase> cases = {
        {1, yesNo, Action::Click, "&Evet", mrYes},
        {1, yesNo, Action::Click, "&Hayır", mrNo},
        {1, yesNo, Action::Escape, {}, mrNo},
        {1, yesNo, Action::TitleBarClose, {}, mrCancel},
        {2, {"&Tamam"}, Action::Click, "&Tamam", mrOk},
        {2, {"&Tamam"}, Action::Escape, {}, mrOk},
        {3, yesNoCancel, Action::Click, "&Hayır", mrNo},
        {3, yesNoCancel, Action::Escape, {}, mrCancel},
        {4, okCancel, Action::Click, "&Tamam", mrOk},
        {4, okCancel, Action::Escape, {}, mrCancel},
        {5, {}, Action::EscapeThenClose, {}, mrCancel},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, button %2").arg(c.kind).arg(c.button).toStdString());
        QStringList shown;
        QString memo, caption;
        bool openAfterEscape = false;
        whenShown<Tfu4fmsg>([&](Tfu4fmsg& d) {
            QList<QPushButton*> visible;
            // Hidden buttons are left out, and findChildren does not promise screen order, so the
            // visible ones are sorted by x to match the captions listed left to right.
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->isVisible()) visible << b;
            std::sort(visible.begin(), visible.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
            for (QPushButton* b : visible) shown << b->text();
            memo = d.memo()->toPlainText();
            caption = d.windowTitle();
            switch (c.action) {
            case Action::Click:
                for (QPushButton* b : visible)
                    if (b->text() == c.button) QTest::mouseClick(b, Qt::LeftButton);
                break;
            case Action::Escape: pressEscape(d); break;
            case Action::TitleBarClose: d.close(); break;
            case Action::EscapeThenClose:
                pressEscape(d);
                openAfterEscape = d.isVisible();
                d.close();
                break;
            }
        });
        const int result = u4Mesaj(QStringLiteral("Programdan çıkmak istediğinize emin misiniz?"),
                                   QStringLiteral("Uyarı"), c.kind);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(shown, c.buttons);
        EXPECT_EQ(memo, QStringLiteral("\n\nProgramdan çıkmak istediğinize emin misiniz?"));
        EXPECT_EQ(caption, QStringLiteral("Uyarı"));
        if (c.action == Action::EscapeThenClose) {
            EXPECT_TRUE(openAfterEscape);
        }
    }
}

TEST_F(QtHostTest, MessageBoxIsPaintedInTheListBackground)
{
    // A COLORREF keeps red in its lowest byte, so 0x0000FF becomes QColor(255, 0, 0). The session
    // is shared by the whole process, so the colours are reset at the end of the test.
    session().TemaRenkleri.LISTEZEMIN = 0x0000FF; // COLORREF red
    Tfu4fmsg d(QStringLiteral("Kayıt bulunamadı"), QStringLiteral("Uyarı"), 2);
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(d.size(), QSize(411, 163));
    session().TemaRenkleri = TemaRenk{};
}

struct InputCase {
    const char* name;
    std::function<void(Tfu4inputboxfrm&)> act;
    bool accepted;
    QString value;
};

TEST_F(QtHostTest, InputBoxReturnsTheTypedTextOnlyWhenConfirmed)
{
    // The box opens with "Merkez" in it; selecting everything first makes the typed text replace
    // that instead of joining it.
    const auto type = [](Tfu4inputboxfrm& d) {
        d.editor()->selectAll();
        QTest::keyClicks(d.editor(), QStringLiteral("Depo 2"));
    };
    // Each case types "Depo 2" before it ends the box, so the cancelled ones show that typed text
    // is dropped and "Merkez" survives.
    const QList<InputCase> cases = {
        {"Tamam", [&](Tfu4inputboxfrm& d) { type(d); QTest::mouseClick(d.btnTamam, Qt::LeftButton); }, true, "Depo 2"},
        {"Enter", [&](Tfu4inputboxfrm& d) { type(d); QTest::keyClick(d.editor(), Qt::Key_Return); }, true, "Depo 2"},
        {"Vazgeç", [&](Tfu4inputboxfrm& d) { type(d); QTest::mouseClick(d.btnVazgec, Qt::LeftButton); }, false, "Merkez"},
        {"Escape", [&](Tfu4inputboxfrm& d) { type(d); QTest::keyClick(d.editor(), Qt::Key_Escape); }, false, "Merkez"},
        {"close", [&](Tfu4inputboxfrm& d) { type(d); d.close(); }, false, "Merkez"},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString prompt, caption, shownValue;
        whenShown<Tfu4inputboxfrm>([&](Tfu4inputboxfrm& d) {
            prompt = d.label()->text();
            caption = d.windowTitle();
            shownValue = d.editor()->text();
            c.act(d);
        });
        // The value goes in as the text to show and comes out changed only when input() returns
        // true.
        QString value = QStringLiteral("Merkez");
        const bool ok = dialogHost().input(QStringLiteral("Şube"), QStringLiteral("Şube adı"), value, false);
        EXPECT_EQ(ok, c.accepted);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(prompt, QStringLiteral("Şube adı"));
        EXPECT_EQ(caption, QStringLiteral("Şube"));
        EXPECT_EQ(shownValue, QStringLiteral("Merkez"));
    }
}

TEST_F(QtHostTest, PasswordInputIsMasked)
{
    // Both start at the opposite of what is expected, so the test fails if an action never reaches
    // its dialog.
    QLineEdit::EchoMode plain = QLineEdit::Password, masked = QLineEdit::Normal;
    whenShown<Tfu4inputboxfrm>([&](Tfu4inputboxfrm& d) { plain = d.editor()->echoMode(); d.reject(); });
    QString v;
    dialogHost().input(QStringLiteral("Kullanıcı"), QStringLiteral("Kod"), v, false);
    whenShown<Tfu4inputboxfrm>([&](Tfu4inputboxfrm& d) { masked = d.editor()->echoMode(); d.reject(); });
    dialogHost().input(QStringLiteral("Kullanıcı"), QStringLiteral("Şifre"), v, true);
    EXPECT_EQ(plain, QLineEdit::Normal);
    EXPECT_EQ(masked, QLineEdit::Password);
}

TEST_F(QtHostTest, ModalRunsTheDialogItIsGiven)
{
    int runs = 0;
    EXPECT_EQ(dialogHost().modal(QStringLiteral("Tffirmaac"), [&] { ++runs; return int(mrOk); }), mrOk);
    EXPECT_EQ(runs, 1);
}

} // namespace
