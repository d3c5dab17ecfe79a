/*
 * Runs two small modal pickers, one for a date and one for a number, and holds the arithmetic
 * reader behind the second. chooseDate and calculate each build a dialog on the stack, fill it
 * with the caller's start value, run it through dialogHost().modal and read the result back on
 * mrOk only. The calculator's whole state is the text of one line edit: its keys edit that text,
 * and evaluateSum turns it into a number with a recursive-descent parser that moves one shared
 * cursor.
 */
#include "framework/editdialogs.h"

#include "core/typedvalue.h"
#include "core/ui/dialoghost.h"
#include "framework/guarded.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vx {

// --- Calendar ---------------------------------------------------------------------

CalendarDialog::CalendarDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GunSec"));
    setWindowTitle(QStringLiteral("Gün seçiniz"));
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Takvim"));
    // The built-in bar is hidden because the row of buttons below takes over the paging and the
    // month title.
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setLocale(QLocale(QLocale::Turkish));
    m_calendar->setGridVisible(true);
    QTextCharFormat weekend;
    weekend.setForeground(Qt::red);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);

    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("lblAy"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    const auto showTitle = [this, title] {
        // Day 1 exists in every month, so the date is valid whatever page is shown.
        const QDate d(m_calendar->yearShown(), m_calendar->monthShown(), 1);
        title->setText(QLocale(QLocale::Turkish).toString(d, QStringLiteral("MMMM yyyy")));
    };
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, guarded(showTitle));

    auto* nav = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& text, const QString& hint, auto step) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        // step is captured by value, since the click comes long after this constructor's locals
        // are gone.
        connect(b, &QToolButton::clicked, this, guarded([this, step] { step(m_calendar); }));
        return b;
    };
    // These buttons turn the page without moving the selection, so OK after browsing still returns
    // the day that was selected.
    nav->addWidget(button("btnOncekiYil", QStringLiteral("«"), QStringLiteral("Önceki Yıl"),
                          [](QCalendarWidget* c) { c->showPreviousYear(); }));
    nav->addWidget(button("btnOncekiAy", QStringLiteral("‹"), QStringLiteral("Önceki Ay"),
                          [](QCalendarWidget* c) { c->showPreviousMonth(); }));
    nav->addWidget(title, 1);
    nav->addWidget(button("btnSonrakiAy", QStringLiteral("›"), QStringLiteral("Sonraki Ay"),
                          [](QCalendarWidget* c) { c->showNextMonth(); }));
    nav->addWidget(button("btnSonrakiYil", QStringLiteral("»"), QStringLiteral("Sonraki Yıl"),
                          [](QCalendarWidget* c) { c->showNextYear(); }));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, this, guarded([this] { accept(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, guarded([this] { reject(); }));
    // Double-clicking a day or pressing Enter on it accepts at once, without the OK button.
    connect(m_calendar, &QCalendarWidget::activated, this, guarded([this] { accept(); }));

    auto* box = new QVBoxLayout(this);
    box->addLayout(nav);
    box->addWidget(m_calendar);
    box->addWidget(buttons);
    // currentPageChanged fires only on a change, so the first title has to be set by hand.
    showTitle();
}

QDate CalendarDialog::date() const
{
    return m_calendar->selectedDate();
}

// Selects the day and brings its month into view; d should be valid, which chooseDate ensures.
void CalendarDialog::setDate(const QDate& d)
{
    m_calendar->setSelectedDate(d);
    m_calendar->setCurrentPage(d.year(), d.month());
}

// An invalid start opens on today. Cancelling returns a null QDate, so callers test isValid() on
// the result.
QDate chooseDate(QWidget* parent, const QDate& start)
{
    CalendarDialog dlg(parent);
    dlg.setDate(start.isValid() ? start : QDate::currentDate());
    const int r = dialogHost().modal(QStringLiteral("GunSec"), [&dlg] { return dlg.exec() == QDialog::Accepted ? mrOk : mrCancel; });
    return r == mrOk ? dlg.date() : QDate();
}

// --- Calculator -------------------------------------------------------------------

namespace {

// sum := term { (+|-) term }; term := factor { (*|/) factor }; factor := [-] (number | "(" sum ")")
struct SumParser {
    static constexpr int kMaxDepth = 100; // far beyond a typed sum, far below the stack's end
    QString s;
    // Position of the next unread character, shared by all the rules; each leaves it just past
    // what it consumed.
    int i = 0;
    // Once false it stays false: the operator loops stop, and evaluateSum discards whatever number
    // comes back.
    bool ok = true;
    int depth = 0;

    void blanks()
    {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    }
    // Folds from left to right, so "8-3-2" is (8-3)-2 = 3. Products are finished inside term()
    // first: "2+3*4" reads 2, then 12, and gives 14.
    double sum()
    {
        double v = term();
        for (blanks(); ok && i < s.size() && (s[i] == u'+' || s[i] == u'-'); blanks()) {
            const QChar op = s[i++];
            const double r = term();
            v = op == u'+' ? v + r : v - r;
        }
        return v;
    }
    double term()
    {
        double v = factor();
        for (blanks(); ok && i < s.size() && (s[i] == u'*' || s[i] == u'/'); blanks()) {
            const QChar op = s[i++];
            const double r = factor();
            // A zero divisor fails the whole sum, so "6/0" has no result instead of an infinite
            // one.
            if (op == u'/' && r == 0) ok = false;
            else v = op == u'*' ? v * r : v / r;
        }
        return v;
    }
    double factor()
    {
        blanks();
        if (i < s.size() && (s[i] == u'-' || s[i] == u'(')) {
            // Both "(" and a leading "-" recurse, so both count as a level. The 101st open level
            // fails, which bounds the stack used by a long run of either.
            if (++depth > kMaxDepth) {
                ok = false;
                // Jumping to the end leaves nothing for the callers to read while the recursion
                // unwinds.
                i = int(s.size());
                return 0;
            }
            double v = 0;
            if (s[i++] == u'-') {
                // The sign takes just the next factor, so "-2*3" is (-2)*3, and "2*-3" and "--5"
                // are accepted too.
                v = -factor();
            } else {
                v = sum();
                blanks();
                // An unclosed bracket such as "(2+3" is refused, not closed silently.
                if (i < s.size() && s[i] == u')') ++i;
                else ok = false;
            }
            --depth;
            return v;
        }
        // Takes the whole run of digits, commas and points; whether it forms a number is left to
        // readTypedNumber.
        const int start = i;
        while (i < s.size() && (s[i].isDigit() || s[i] == u',' || s[i] == u'.')) ++i;
        const std::optional<double> v = readTypedNumber(s.mid(start, i - start));
        if (!v) ok = false;
        return v.value_or(0);
    }
};

} // namespace

// Returns false and leaves out untouched for blank text, a failed parse or a result that is not
// finite.
bool evaluateSum(const QString& text, double& out)
{
    SumParser p{text.trimmed()};
    if (p.s.isEmpty()) return false;
    const double v = p.sum();
    p.blanks();
    // The cursor must have reached the end: "2 3" parses 2 and stops at the 3, so it is refused.
    if (!p.ok || p.i != p.s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

CalculatorDialog::CalculatorDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HesapMakinesi"));
    setWindowTitle(QStringLiteral("Hesap Makinesi"));
    m_display = new QLineEdit(this);
    m_display->setObjectName(QStringLiteral("edtSonuc"));
    m_display->setAlignment(Qt::AlignRight);
    auto* grid = new QGridLayout;
    const QStringList keys = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("/"),
                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("*"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("-"),
                              QStringLiteral("0"), QStringLiteral(","), QStringLiteral("C"), QStringLiteral("+")};
    for (int k = 0; k < keys.size(); ++k) {
        auto* b = new QPushButton(keys[k], this);
        // Without focus on the keys, the display keeps its cursor, and typing and clicking can be
        // mixed.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(40, 32);
        const QString key = keys[k];
        connect(b, &QPushButton::clicked, this, guarded([this, key] {
                    if (key == QLatin1String("C")) m_display->clear();
                    else m_display->insert(key);
                }));
        // Four keys to a row: "5" has index 5 and lands in row 1, column 1.
        grid->addWidget(b, k / 4, k % 4);
    }
    auto* equals = new QPushButton(QStringLiteral("="), this);
    equals->setFocusPolicy(Qt::NoFocus);
    connect(equals, &QPushButton::clicked, this, guarded([this] {
                double v = 0;
                // Text that doesn't evaluate stays as it is, so the user can correct it.
                if (value(v)) setValue(v);
            }));
    grid->addWidget(equals, 4, 0, 1, 4);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, this, guarded([this] { accept(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, guarded([this] { reject(); }));
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_display);
    box->addLayout(grid);
    box->addWidget(buttons);
}

// Writes v in a form evaluateSum can read again, rounded to ten decimals. For 1234.5 the locale
// gives "1.234,5000000000"; dropping the group points and then the trailing zeros leaves "1234,5".
void CalculatorDialog::setValue(double v)
{
    QString t = QLocale(QLocale::Turkish).toString(v, 'f', 10);
    t.remove(QLocale(QLocale::Turkish).groupSeparator());
    // Zeros are cut only behind a comma, and a bare comma goes last: "100,0000000000" becomes
    // "100," and then "100", keeping the zeros of the whole part.
    if (t.contains(u',')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u',')) t.chop(1);
    }
    m_display->setText(t);
}

bool CalculatorDialog::value(double& out) const
{
    return evaluateSum(m_display->text(), out);
}

// value is both the start and the result. It changes only when the dialog is accepted and its text
// evaluates; a cancel and an unreadable sum both return false and keep the old number.
bool calculate(QWidget* parent, double& value)
{
    CalculatorDialog dlg(parent);
    dlg.setValue(value);
    const int r = dialogHost().modal(QStringLiteral("HesapMakinesi"), [&dlg] { return dlg.exec() == QDialog::Accepted ? mrOk : mrCancel; });
    // The sum is evaluated here again, so OK works without pressing "=" first.
    return r == mrOk && dlg.value(value);
}

} // namespace vx
