#pragma once
// The calendar and the calculator the date and number edits open.
#include <QDate>
#include <QDialog>
#include <QLineEdit>

class QCalendarWidget;

namespace vx {

// The calendar dialog of the date edits, "Gün seçiniz".
class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalendarDialog(QWidget* parent = nullptr);
    QDate date() const;
    void setDate(const QDate& d);
    QCalendarWidget* calendar() const { return m_calendar; }

private:
    QCalendarWidget* m_calendar;
};

// Shows the calendar dialog (modal "GunSec"); an invalid date when cancelled.
QDate chooseDate(QWidget* parent, const QDate& start);

// The calculator dialog of the number edits: a sum typed or clicked ("12,5*3").
class CalculatorDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalculatorDialog(QWidget* parent = nullptr);
    void setValue(double v);
    // The expression's result; false when it is none.
    bool value(double& out) const;
    QLineEdit* display() const { return m_display; }

private:
    QLineEdit* m_display;
};

// Evaluates + - * / and parentheses over Turkish numbers; false on an error (or division by 0).
bool evaluateSum(const QString& text, double& out);
// Shows the calculator (modal "HesapMakinesi"); false when cancelled.
bool calculate(QWidget* parent, double& value);

} // namespace vx
