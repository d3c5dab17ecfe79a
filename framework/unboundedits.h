#pragma once
// The unbound edits of query screens and plain forms.
#include <QDate>
#include <QLineEdit>

class QToolButton;

namespace vx {

// TaCalcEdit: a right-aligned number, as many decimals as typed, thousands points; F6
// opens the calculator; zero is shown as "0".
class TaCalcEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TaCalcEdit(QWidget* parent = nullptr);
    double value() const; // 0 for an empty or unreadable text
    void setValue(double v);
    void openCalculator();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// TaDateEdit: the one date edit of plain (unbound) forms. A date may be typed in any form the
// program reads ("01.11.2026", "1.11.26", "01112026" ...); on leaving or Enter it is shown as
// dd.MM.yyyy, a text that is no date is refused with a message. F6 and the button open the
// calendar (at today when the edit is empty); read-only hides the button.
class TaDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TaDateEdit(QWidget* parent = nullptr, const char* name = nullptr);
    QDate date() const; // invalid while no date is set
    void setDate(const QDate& d); // an invalid date empties the edit
    void setReadOnly(bool on);
    QToolButton* button() const { return m_button; }
    void openCalendar();

signals:
    // The date changed: set, picked, or typed and taken on leaving or Enter.
    void dateChanged(const QDate& d);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void takeTyped(); // the typed text as the date, or its refusal
    void announce();
    QToolButton* m_button;
    QDate m_announced;
};

} // namespace vx
