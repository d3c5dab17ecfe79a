/*
 * Tries two window helpers on real Qt objects. u4GradyanBoya paints into an in-memory image whose
 * pixels are read back, and u4FormKonumKaydet writes a form's geometry to an ini file from which
 * u4FormKonumOku places another form. The session's folder and user code must be set before the
 * save, since the file is looked for under both. The widget's object name, used as the ini
 * section, is what ties a save to a later restore.
 */
#include "fixture.h"

#include "core/session.h"
#include "framework/u4pencere.h"

#include <QImage>
#include <QPainter>
#include <QSettings>

using namespace vx;

namespace {

struct GradientCase {
    int direction;
    int offset;
    QPoint first, last, untouched; // pixel of Colour1, of Colour2, left as it was
};

TEST(GradientTest, PaintsFromTheFirstColourToTheSecond)
{
    const QList<GradientCase> cases = {
        {1, 0, {0, 5}, {99, 5}, {-1, -1}},
        {2, 0, {50, 0}, {50, 99}, {-1, -1}},
        {1, 20, {20, 5}, {99, 5}, {10, 5}},
    };
    for (const GradientCase& c : cases) {
        SCOPED_TRACE(c.direction * 100 + c.offset);
        QWidget control;
        control.resize(100, 100);
        QImage img(100, 100, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&img);
            // COLORREF: 0x0000FF is red, 0xFF0000 blue.
            EXPECT_TRUE(u4GradyanBoya(p, &control, 0x0000FF, 0xFF0000, c.offset, c.direction));
        }
        const QColor a = img.pixelColor(c.first), b = img.pixelColor(c.last);
        // The limits leave room for an end pixel already a step into the blend: over 100 pixels a
        // step is about 2.55 levels.
        EXPECT_GT(a.red(), 240);
        EXPECT_LT(a.blue(), 15);
        EXPECT_GT(b.blue(), 240);
        EXPECT_LT(b.red(), 15);
        if (c.untouched.x() >= 0) {
            EXPECT_EQ(img.pixelColor(c.untouched), QColor(Qt::black));
        }
    }
    QWidget control;
    // A painter never begun on a device: the call must answer false.
    QPainter inactive;
    EXPECT_FALSE(u4GradyanBoya(inactive, &control, 0, 0));
}

using PositionTest = vxtest::FrameworkTest;

TEST_F(PositionTest, PositionIsSavedUnderTheFormNameAndRestored)
{
    session().SistemKlasoru = home();
    session().KullaniciKodu = QStringLiteral("42");
    QWidget form;
    form.setObjectName(QStringLiteral("fkisayolmenu"));
    form.setGeometry(40, 30, 320, 240);
    u4FormKonumKaydet(&form);

    const QSettings ini(home() + "/42VortaView.ini", QSettings::IniFormat);
    // Compared with y() and x(), not with 30 and 40: on a top-level widget these count the window
    // frame, which setGeometry leaves out.
    EXPECT_EQ(ini.value("fkisayolmenu/Top").toInt(), form.y());
    EXPECT_EQ(ini.value("fkisayolmenu/Left").toInt(), form.x());
    EXPECT_EQ(ini.value("fkisayolmenu/Width").toInt(), 320);
    EXPECT_EQ(ini.value("fkisayolmenu/Height").toInt(), 240);

    QWidget again;
    again.setObjectName(QStringLiteral("fkisayolmenu"));
    again.setGeometry(0, 0, 100, 100);
    u4FormKonumOku(&again);
    EXPECT_EQ(again.pos(), form.pos());
    EXPECT_EQ(again.size(), QSize(320, 240));

    // A window with no section keeps where it was designed.
    QWidget fresh;
    fresh.setObjectName(QStringLiteral("famyworkday"));
    fresh.setGeometry(7, 8, 90, 80);
    const QRect before = fresh.geometry();
    u4FormKonumOku(&fresh);
    EXPECT_EQ(fresh.geometry(), before);
    // One never placed stays unplaced, so its MDI frame still places it.
    QWidget unplaced;
    unplaced.setObjectName(QStringLiteral("famyworkday"));
    u4FormKonumOku(&unplaced);
    EXPECT_FALSE(unplaced.testAttribute(Qt::WA_Moved));
}

} // namespace
