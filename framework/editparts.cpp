/*
 * Holds the focus, button and key handling that date and number edits share. A key that numberKey
 * answers with true is finished, either acted on or dropped; false leaves it to the edit's normal
 * handling. The calendar button is a child of its edit and has no layout, so placeButton must run
 * again whenever the edit changes size.
 */
#include "framework/editparts.h"

#include "framework/guarded.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace vx::detail {

bool leftForGood(const QFocusEvent* e)
{
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

QToolButton* calendarButton(QLineEdit* edit)
{
    auto* b = new QToolButton(edit);
    b->setObjectName(QStringLiteral("btnTakvim"));
    b->setText(QStringLiteral("…"));
    b->setCursor(Qt::ArrowCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QStringLiteral("Takvim (F6)"));
    // Keeps typed text clear of the button: placeButton puts it 18 wide in these 20 pixels.
    edit->setTextMargins(0, 0, 20, 0);
    edit->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    return b;
}

void placeButton(QLineEdit* edit, QToolButton* b)
{
    b->setGeometry(edit->width() - 20, 2, 18, edit->height() - 4);
}

bool numberKey(QLineEdit* edit, QKeyEvent* e, const std::function<void()>& calculator,
               const std::function<void(QKeyEvent*)>& pass)
{
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier) {
        runGuarded(calculator);
        return true;
    }
    if ((e->modifiers() & Qt::KeypadModifier) && (e->key() == Qt::Key_Period || e->key() == Qt::Key_Comma)) {
        QKeyEvent comma(e->type(), Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
        pass(&comma);
        return true;
    }
    const QString t = e->text();
    // Backspace, arrows and Ctrl shortcuts carry no printable text or are let through here; a
    // letter is swallowed.
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
        static const QString allowed = QStringLiteral("0123456789,.-+*/()");
        if (!allowed.contains(t.at(0))) return true;
    }
    Q_UNUSED(edit);
    return false;
}

} // namespace vx::detail
