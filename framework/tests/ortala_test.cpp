#include "framework/ortala.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// A form in an MDI window is centred in the work area.
TEST(MdiForm, CentredInTheWorkArea)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    auto* form = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(form);
    sub->resize(400, 300);
    sub->show();
    ortala(*form);
    const QPoint centre = area.viewport()->rect().center();
    EXPECT_LE(std::abs(sub->geometry().center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(sub->geometry().center().y() - centre.y()), 1);
}

} // namespace
