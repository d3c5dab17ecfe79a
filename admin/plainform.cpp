/*
 * Helpers for small windows: closing a form whether or not it sits in an MDI area, running Enter
 * and Esc handlers through the guard, and laying out captions, bars and panels. The free functions
 * keep no state. The tool bar takes its colours from the session's theme at each paint, and the
 * code edit carries lookup settings and filters its own keys.
 */
#include "admin/plainform.h"

#include "core/session.h"
#include "framework/guarded.h"
#include "framework/u4pencere.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace vx {

namespace {

// The earliest date an edit holds stands for "no date".

} // namespace

void closeForm(QWidget& form)
{
    // The search climbs from the parent, so a form nested at any depth finds its nearest
    // subwindow. The return keeps the form from being closed a second time.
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
    // The conditional yields a temporary function, which the const reference keeps alive until the
    // call below. Keys other than Enter and Esc give an empty one.
    const std::function<void()>& f = enter ? onEnter : e->key() == Qt::Key_Escape ? onEscape : std::function<void()>();
    // An Enter or Esc with an empty handler also gives false, so the caller can pass the event on.
    if (!f) return false;
    runGuarded(f);
    return true;
}

void addCaptionRow(QGridLayout* grid, int& row, const QString& caption, QWidget* control)
{
    QWidget* parent = grid->parentWidget();
    grid->addWidget(new QLabel(caption, parent), row, 0);
    // The counter moves on only after the control is placed, so caption and control share a row
    // and the caller is left with the next free one.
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

GradientToolBar::GradientToolBar(QWidget* parent, QSize buttonSize) : QToolBar(parent), m_buttonSize(buttonSize)
{
    setObjectName(QStringLiteral("ToolBar1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QToolButton* GradientToolBar::addButton(const QString& caption, const char* name)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    // Text and style are set before sizeHint() is read, since the hint depends on them. With a
    // button width of 60 and a hint of 70 the button becomes 78 wide; the height stays fixed.
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    // A caption wider than the button widens it rather than being cut.
    b->setFixedSize(qMax(m_buttonSize.width(), b->sizeHint().width() + 8), m_buttonSize.height());
    addWidget(b);
    return b;
}

void GradientToolBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TemaRenk& t = session().TemaRenkleri;
    u4GradyanBoya(p, this, t.BILGIGIRIS1, t.BILGIGIRIS2, 0, 1);
}

// An empty order falls back to the key, so sorting follows the key unless the caller names another
// order.
LookupLineEdit::LookupLineEdit(QWidget* parent, const char* name, const QString& table, const QString& key,
                               const QString& filter, const QString& order)
    : QLineEdit(parent), lookupTable(table), lookupKey(key), lookupFilter(filter), lookupOrder(order.isEmpty() ? key : order)
{
    setObjectName(QLatin1String(name));
}

void LookupLineEdit::keyPressEvent(QKeyEvent* e)
{
    // F6 opens the lookup once the lookup edits exist; until then it is swallowed.
    if (e->key() == Qt::Key_F6) {
        // Accepting the event keeps F6 from travelling on to the parent form.
        e->accept();
        return;
    }
    runGuarded([this, e] { QLineEdit::keyPressEvent(e); });
}

void stackBarOverPanel(QWidget& form, QWidget* bar, QWidget* panel)
{
    // Qt allows one layout per widget, so the form must not have one yet.
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(panel, 1);
}

} // namespace vx
