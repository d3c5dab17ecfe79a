#include "admin/ortala.h"

#include <QGuiApplication>
#include <QObject>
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

void mdiPenceresiyleKapat(QWidget& form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget());
    if (!sub) return;
    // Queued: when the MDI window itself is closing, the call dies with it unrun.
    QObject::connect(&form, &QObject::destroyed, sub,
                     [sub] { QMetaObject::invokeMethod(sub, [sub] { sub->close(); }, Qt::QueuedConnection); });
}

} // namespace vx
