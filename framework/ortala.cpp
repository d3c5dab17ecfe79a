/*
 * Moves a form to the middle of its MDI area or screen, and leaves a child embedded in another
 * widget where it is.
 */
#include "framework/ortala.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace vx {

void ortala(QWidget& form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) {
            const QRect room = area->viewport()->rect();
            // Clamped at 0 so an oversized window keeps its top left corner in reach: 1000 wide in
            // an 800 area gives 0, not -101.
            sub->move(qMax(0, room.center().x() - sub->width() / 2), qMax(0, room.center().y() - sub->height() / 2));
        }
        return;
    }
    if (form.parentWidget() && !form.isWindow()) return;
    const QScreen* s = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect room = s->availableGeometry();
    form.move(room.center() - QPoint(form.frameGeometry().width() / 2, form.frameGeometry().height() / 2));
}

} // namespace vx
