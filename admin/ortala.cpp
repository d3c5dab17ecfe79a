/*
 * Places a form within its work area and ties the life of an MDI window to the form inside it. The
 * tie is made at once if the form already sits in an MDI window, else by an event filter that
 * waits for it.
 */
#include "admin/ortala.h"

#include <QGuiApplication>
#include <QEvent>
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
            // For a viewport 1000 by 600 and a window 400 by 300 this gives (299, 149). A window
            // larger than the room goes to 0, keeping its title bar reachable.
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

namespace {

void bagla(QWidget& form, QMdiSubWindow* sub)
{
    // Queued: when the MDI window itself is closing, the call dies with it unrun.
    QObject::connect(&form, &QObject::destroyed, sub,
                     [sub] { QMetaObject::invokeMethod(sub, [sub] { sub->close(); }, Qt::QueuedConnection); });
}

// Waits for the form to be put into an MDI window.
class MdiBekleyici : public QObject {
public:
    explicit MdiBekleyici(QWidget& form) : QObject(&form), m_form(form) { form.installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The waiter is a child of the form, so it dies with a form that never enters an MDI
        // window. A change to another kind of parent leaves it waiting.
        if (o == &m_form && e->type() == QEvent::ParentChange)
            if (auto* sub = qobject_cast<QMdiSubWindow*>(m_form.parentWidget())) {
                bagla(m_form, sub);
                m_form.removeEventFilter(this);
                deleteLater();
            }
        return false;
    }

private:
    QWidget& m_form;
};

} // namespace

void mdiPenceresiyleKapat(QWidget& form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget())) bagla(form, sub);
    else new MdiBekleyici(form);
}

} // namespace vx
