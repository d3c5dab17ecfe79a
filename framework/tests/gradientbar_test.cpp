/*
 * Grabs three kinds of bar into an image and compares pixels near both ends with the theme colours
 * set in the session. Each case builds its bar, which is then put in a window and given a white
 * label, so one grab shows both the gradient and what lies on it.
 */
#include "fixture.h"

#include "core/session.h"
#include "framework/gradientbar.h"

#include <QImage>
#include <QLabel>
#include <QToolBar>

#include <functional>

using namespace vx;

namespace {

using GradientBarTest = vxtest::FrameworkTest;

// The theme's colours left to right under each kind of bar, and what the bar holds on top.
TEST_F(GradientBarTest, BarsPaintTheThemesGradientUnderWhatTheyHold)
{
    TemaRenk& t = session().TemaRenkleri;
    // A COLORREF has red in its low byte, so 0x0000FF is red here although Qt's own RRGGBB order
    // would read it as blue.
    t.BILGIGIRIS1 = 0x0000FF; // COLORREF red
    t.BILGIGIRIS2 = 0xFF0000; // blue
    t.MENUTBAR1 = 0x00FF00;   // green
    t.MENUTBAR2 = 0x0000FF;   // red
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        QColor left, right;
    } cases[] = {
        {"entry bar", [] { return new BilgiGirisBar; }, Qt::red, Qt::blue},
        {"plain panel",
         [] {
             auto* w = new QWidget;
             paintGradientUnder(*w);
             return w;
         },
         Qt::red, Qt::blue},
        {"main window bar",
         [] {
             auto* w = new QToolBar;
             paintGradientUnder(*w, BarGradient::MenuBar);
             return w;
         },
         Qt::green, Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window; // a bar of a window, as in the forms
        QWidget* w = c.make();
        // The window owns the bar from here and deletes it together with its label.
        w->setParent(&window);
        w->setGeometry(0, 0, 200, 40);
        auto* content = new QLabel(w);
        content->setStyleSheet(QStringLiteral("background: white"));
        content->setGeometry(90, 10, 20, 20);
        const QImage img = w->grab().toImage();
        // Row 35 lies below the label, which covers rows 10 to 29, so both samples see only the
        // bar.
        const QColor a = img.pixelColor(1, 35), b = img.pixelColor(198, 35);
        EXPECT_LT(std::abs(a.red() - c.left.red()) + std::abs(a.green() - c.left.green()) + std::abs(a.blue() - c.left.blue()), 30)
            << a.name().toStdString();
        EXPECT_LT(std::abs(b.red() - c.right.red()) + std::abs(b.green() - c.right.green()) + std::abs(b.blue() - c.right.blue()), 30)
            << b.name().toStdString();
        EXPECT_EQ(img.pixelColor(100, 20), QColor(Qt::white)); // the content stays on top
    }
}

} // namespace
