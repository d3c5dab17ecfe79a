#pragma once
// What the field-bound edits (dbcontrols) and the unbound ones (unboundedits) share.
#include <functional>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace vx::detail {

// Another window (a dialog of this control, a menu) takes the focus for a while only.
bool leftForGood(const QFocusEvent* e);

// The calendar button inside a date edit's right edge.
QToolButton* calendarButton(QLineEdit* edit);
void placeButton(QLineEdit* edit, QToolButton* b);

// Keys of a number edit: F6 the calculator, the keypad's point the decimal comma, only
// the characters of a number or a sum. True when the key was dealt with here.
bool numberKey(QLineEdit* edit, QKeyEvent* e, const std::function<void()>& calculator,
               const std::function<void(QKeyEvent*)>& pass);

} // namespace vx::detail
