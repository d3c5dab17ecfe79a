/*
 * Small helpers for building and closing plain windows; they keep no state and work on the widgets
 * handed to them.
 */
#include "framework/plainform.h"

#include "core/session.h"
#include "framework/guarded.h"
#include "framework/u4pencere.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace vx {

void closeForm(QWidget& form)
{
    // Climbs through all the parents, so the MDI window is found even when the form sits several
    // widgets deep in it.
    for (QWidget* p = form.parentWidget(); p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            sub->close();
            return;
        }
    form.close();
}

bool formKey(QKeyEvent* e, const std::function<void()>& onEnter, const std::function<void()>& onEscape)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const std::function<void()>& f = enter ? onEnter : e->key() == Qt::Key_Escape ? onEscape : std::function<void()>();
    // An empty handler counts as a key not handled: with only onEnter given, Esc returns false.
    if (!f) return false;
    runGuarded(f);
    return true;
}

void addCaptionRow(QGridLayout* grid, int& row, const QString& caption, QWidget* control)
{
    QWidget* parent = grid->parentWidget();
    grid->addWidget(new QLabel(caption, parent), row, 0);
    // The row is stepped after use: a caller starting at 0 gets label and control in row 0 and
    // holds 1 for the next call.
    grid->addWidget(control, row++, 1);
}

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

void stackBarOverPanel(QWidget& form, QWidget* bar, QWidget* panel)
{
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(panel, 1);
}

} // namespace vx
