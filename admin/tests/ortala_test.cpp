#include "admin/ortala.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// A form in an MDI window is centred in the work area and, closing itself, takes its
// window along; closed from the window's own button, nothing is left either.
TEST(MdiForm, CentredAndClosedWithItsWindow)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    for (bool fromWindow : {false, true}) {
        auto* form = new QWidget;
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (!fromWindow) mdiPenceresiyleKapat(*form); // before it has its window
        QPointer<QMdiSubWindow> sub = area.addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(400, 300);
        sub->show();
        if (fromWindow) mdiPenceresiyleKapat(*form);
        ortala(*form);
        const QPoint centre = area.viewport()->rect().center();
        EXPECT_LE(std::abs(sub->geometry().center().x() - centre.x()), 1);
        EXPECT_LE(std::abs(sub->geometry().center().y() - centre.y()), 1);
        if (fromWindow) sub->close();
        else form->close();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_FALSE(sub) << (fromWindow ? "closed from its window" : "closed by the form");
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
}

} // namespace
