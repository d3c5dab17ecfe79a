/*
 * Provides two line edits, for a number and for a date, that work on typed text without a dataset
 * field. In both the text itself is the value: value() and date() parse it on each call, and the
 * setters write it back in one fixed format. Typed input is tidied when the focus leaves for good,
 * and the date edit also does so on Return.
 */
#include "framework/unboundedits.h"

#include "core/dataset/field.h"
#include "core/typedvalue.h"
#include "core/ui/u4fmsg.h"
#include "framework/editdialogs.h"
#include "framework/editparts.h"
#include "framework/guarded.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>

namespace vx {

using detail::calendarButton;
using detail::leftForGood;
using detail::numberKey;
using detail::placeButton;

// --- TaCalcEdit -------------------------------------------------------------------

TaCalcEdit::TaCalcEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TaCalcEdit::value() const
{
    // A plain number is tried first, then a sum; text that neither reader accepts counts as 0.
    if (const auto v = readTypedNumber(text())) return *v;
    double v = 0;
    return evaluateSum(text(), v) ? v : 0;
}

void TaCalcEdit::setValue(double v)
{
    setText(formatNumber(v, QStringLiteral(",0.##########")));
}

void TaCalcEdit::openCalculator()
{
    double v = value();
    if (calculate(this, v)) setValue(v);
}

void TaCalcEdit::keyPressEvent(QKeyEvent* e)
{
    if (!numberKey(this, e, [this] { openCalculator(); }, [this](QKeyEvent* k) { QLineEdit::keyPressEvent(k); }))
        QLineEdit::keyPressEvent(e);
}

void TaCalcEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Replaces a typed sum by its result. Empty text is skipped, or leaving a blank field would
    // turn it into 0.
    if (leftForGood(e) && !text().trimmed().isEmpty()) setValue(value());
}

// --- TaDateEdit -------------------------------------------------------------------

TaDateEdit::TaDateEdit(QWidget* parent, const char* name) : QLineEdit(parent), m_button(calendarButton(this))
{
    if (name) setObjectName(QLatin1String(name));
    connect(m_button, &QToolButton::clicked, this, guarded([this] { openCalendar(); }));
    connect(this, &QLineEdit::returnPressed, this, guarded([this] { takeTyped(); }));
}

QDate TaDateEdit::date() const
{
    return readTypedDate(text());
}

void TaDateEdit::setDate(const QDate& d)
{
    setText(d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    // Follows setText because announce reads the date back from the text.
    announce();
}

void TaDateEdit::setReadOnly(bool on)
{
    QLineEdit::setReadOnly(on);
    m_button->setVisible(!on);
    setTextMargins(0, 0, on ? 0 : 20, 0);
}

void TaDateEdit::announce()
{
    const QDate d = date();
    if (d == m_announced) return;
    // Stored before the signal, so a slot that sets the same date again causes no second
    // dateChanged.
    m_announced = d;
    emit dateChanged(d);
}

void TaDateEdit::openCalendar()
{
    // F6 gets here even when the button is hidden, so the read-only test is needed as well.
    if (isReadOnly()) return;
    const QDate d = chooseDate(this, date());
    if (d.isValid()) setDate(d);
}

void TaDateEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier) {
        runGuarded([this] { openCalendar(); });
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// Empty text clears the date without a warning, and a valid one is rewritten as dd.MM.yyyy.
// Anything else stays as typed, with a warning and no dateChanged.
void TaDateEdit::takeTyped()
{
    if (text().trimmed().isEmpty()) {
        setDate(QDate());
        return;
    }
    const QDate d = date();
    if (d.isValid()) {
        setDate(d);
        return;
    }
    u4Uyari(QStringLiteral("\"%1\" geçerli bir tarih değil").arg(text().trimmed()));
    setFocus();
}

void TaDateEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (!leftForGood(e) || isReadOnly()) return;
    runGuarded([this] { takeTyped(); });
}

void TaDateEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    // The button lies inside the edit without a layout, so it must be placed again at each new
    // size.
    placeButton(this, m_button);
}

} // namespace vx
