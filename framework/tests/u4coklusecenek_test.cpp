/*
 * Checks a dialog of choice buttons through the one function that opens it, u4CokluSecenekAc. A
 * test first registers a handler with host->onModal; the handler runs while the call is still in
 * progress, finds the live dialog, measures or clicks it and returns the modal result. Afterwards
 * the test compares the key handed back and what the host recorded. The handler must be registered
 * before the call, and the dialog may be touched only inside it.
 */
#include "framework/u4coklusecenek.h"

#include "fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

using namespace vx;

namespace {

class CokluSecenekTest : public vxtest::FrameworkTest {
protected:
    // The opening function does not hand out its window, so this searches all widgets of the
    // application. It gives null when no such dialog exists, which is the case outside a handler.
    static Tfu4CokluSecenek* dialog()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<Tfu4CokluSecenek*>(w)) return d;
        return nullptr;
    }
};

// The three lists run in parallel: position 1 is caption Mail, key M and image 2. They must stay
// equally long, since unequal lists open no window.
const QStringList kCaptions = {"Ekran", "Mail", "Fax"};
const QStringList kKeys = {"E", "M", "F"};
const QList<int> kImages = {1, 2, 3};

// Geometry: buttons centred, 40 high, 2 apart; the height follows the last one.
TEST_F(CokluSecenekTest, LayoutByTheNumbers)
{
    // With a form of 178 and buttons of 150 the left edge is (178 - 150) / 2 = 14. Tops grow by 40
    // + 2, and the height is the last top plus 80: 94 + 80 = 174. For 205 and 100 the margin 52.5
    // becomes 52.
    struct Case {
        const char* name;
        QStringList captions;
        int buttonWidth, formWidth;
        int left;
        QList<int> tops;
        int height;
    } cases[] = {
        {"three", kCaptions, 150, 178, 14, {10, 52, 94}, 174},
        {"blank caption skipped", {"Ekran", " ", "Fax"}, 150, 178, 14, {10, 52}, 132},
        {"odd margin rounds down", kCaptions, 100, 205, 52, {10, 52, 94}, 174},
    };
    QWidget owner;
    owner.setGeometry(100, 200, 600, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> tops;
        // No layout gives -1, so the comparisons fail if the handler never ran.
        int left = -1, height = -1, width = -1;
        QPoint pos;
        host->onModal(QStringLiteral("Tfu4CokluSecenek"), [&] {
            Tfu4CokluSecenek* d = dialog();
            if (!d) return int(mrCancel);
            for (QPushButton* b : d->Dugmeler) {
                tops << b->y();
                left = b->x();
                EXPECT_EQ(b->width(), c.buttonWidth);
                EXPECT_EQ(b->height(), 40);
                EXPECT_FALSE(b->font().bold());
            }
            height = d->height();
            width = d->width();
            pos = d->pos();
            return int(mrCancel);
        });
        // Starts filled, so that an empty string afterwards proves the call cleared it on cancel.
        QString result = QStringLiteral("x");
        u4CokluSecenekAc(&owner, QStringLiteral("Çıktı"), c.captions, kKeys, kImages, c.buttonWidth, c.formWidth, result);
        EXPECT_TRUE(result.isEmpty());
        EXPECT_EQ(tops, c.tops);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(width, c.formWidth);
        // The dialog is centred on its owner, whose centre is (400, 400): a form of 178 by 174
        // lands at (311, 313).
        EXPECT_EQ(pos, QPoint(100 + 300 - c.formWidth / 2, 200 + 200 - c.height / 2));
    }
}

// What the caller gets back, and whether a window was shown.
TEST_F(CokluSecenekTest, Results)
{
    struct Case {
        const char* name;
        QStringList captions, keys;
        QList<int> images;
        int click; // the button clicked; -1 Escape; -2 no window expected
        QString result;
    } cases[] = {
        {"second clicked", kCaptions, kKeys, kImages, 1, "M"},
        {"first clicked", kCaptions, kKeys, kImages, 0, "E"},
        {"escape", kCaptions, kKeys, kImages, -1, ""},
        {"one choice at once", {"Ekran"}, {"E"}, {1}, -2, "E"},
        {"none", {}, {}, {}, -2, ""},
        {"lengths differ", kCaptions, kKeys, {1, 2}, -2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the windows of the previous case, because the count at the end of the loop is
        // for one call.
        host->clear();
        if (c.click != -2)
            host->onModal(QStringLiteral("Tfu4CokluSecenek"), [&] {
                Tfu4CokluSecenek* d = dialog();
                if (!d) return int(mrCancel);
                // The handler stands in for the modal loop, so it has to show the dialog itself.
                d->show();
                if (c.click >= 0) {
                    d->Dugmeler.at(c.click)->click();
                } else {
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    // sendEvent delivers at once, so the dialog has its result by the time the
                    // handler returns it.
                    QApplication::sendEvent(d, &esc);
                }
                return d->result();
            });
        QString result = QStringLiteral("x");
        u4CokluSecenekAc(nullptr, QStringLiteral("Çıktı"), c.captions, c.keys, c.images, 150, 178, result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(host->shown().size(), c.click == -2 ? 0 : 1);
    }
}

TEST_F(CokluSecenekTest, HoverFocusesAndBolds)
{
    host->onModal(QStringLiteral("Tfu4CokluSecenek"), [&] {
        Tfu4CokluSecenek* d = dialog();
        d->show();
        // A widget gets keyboard focus only in an active window, and the activation has to be
        // processed before the mouse move is sent.
        d->activateWindow();
        QApplication::processEvents();
        QPushButton* mail = d->Dugmeler.at(1);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), mail->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(mail, &move);
        QApplication::processEvents();
        EXPECT_TRUE(mail->hasFocus());
        EXPECT_TRUE(mail->font().bold());
        EXPECT_EQ(mail->palette().color(QPalette::ButtonText), QColor(Qt::black));
        QPushButton* fax = d->Dugmeler.at(2);
        QApplication::sendEvent(fax, &move);
        QApplication::processEvents();
        // Moving on to the next button must also undo the look of the one before, so that one
        // button at a time stands out.
        EXPECT_FALSE(mail->font().bold());
        EXPECT_EQ(mail->palette().color(QPalette::ButtonText), QColor(Qt::gray));
        EXPECT_TRUE(fax->font().bold());
        return int(mrCancel);
    });
    QString result;
    u4CokluSecenekAc(nullptr, QStringLiteral("Çıktı"), kCaptions, kKeys, kImages, 150, 178, result);
}

// The warning of mismatched arrays is for administrators and debugging sessions only.
TEST(CokluSecenekUyari, AdminArgumentOrTracer)
{
    // Only the first argument after the program name counts, with blanks and case ignored; /ADMIN
    // in third place does nothing. In the status text a TracerPid other than 0 means a debugger is
    // attached.
    struct Case {
        QStringList args;
        const char* status;
        bool on;
    } cases[] = {
        {{"vx5"}, "Name:\tvx5\nTracerPid:\t0\n", false},
        {{"vx5", " /admin "}, "TracerPid:\t0\n", true},
        {{"vx5", "/ADMIN"}, "", true},
        {{"vx5", "x", "/ADMIN"}, "TracerPid:\t0\n", false},
        {{"vx5"}, "Name:\tvx5\nTracerPid:\t4711\n", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parametreUyarisiAcik(c.args, QString::fromLatin1(c.status)), c.on) << c.args.join(u' ').toStdString();
}

TEST_F(CokluSecenekTest, MismatchedArraysWarnOnlyWhenAsked)
{
    QString result;
    u4CokluSecenekAc(nullptr, QStringLiteral("Çıktı"), kCaptions, kKeys, {1, 2}, 150, 178, result);
    // The expected text is worked out from this very process, so the test also holds under a
    // debugger, where the message does appear.
    EXPECT_EQ(host->texts(), parametreUyarisiAcik() ? QStringList{"Hatalı parametre girişi"} : QStringList{});
}

} // namespace
