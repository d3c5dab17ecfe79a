#include "framework/dbcontrols.h"

#include "core/dataset/dataset.h"
#include "core/dataset/datasource.h"
#include "core/dataset/field.h"
#include "core/session.h"
#include "core/typedvalue.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextCharFormat>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace vx {

// --- Formats ----------------------------------------------------------------------

QString numberPattern(int decimals)
{
    return decimals > 0 ? QStringLiteral(",0.") + QString(decimals, u'0') : QStringLiteral(",0");
}

int fieldDecimals(const QString& fieldName)
{
    static const QStringList rates = {QStringLiteral("DOVKUR"),        QStringLiteral("USDDOVKUR"),
                                      QStringLiteral("EURODOVKUR"),    QStringLiteral("STERLINDOVKUR"),
                                      QStringLiteral("YENDOVKUR"),     QStringLiteral("FATDOVKUR")};
    const QString f = fieldName.trimmed().toUpper();
    if (f == QLatin1String("MIKTAR")) return session().MiktarOndalik;
    if (rates.contains(f)) return session().DovizTutarOndalik;
    return session().TutarOndalik;
}

namespace {

bool isEditKey(const QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::DeleteEndOfWord)
        || e->matches(QKeySequence::DeleteStartOfWord))
        return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

// Another window (a dialog of this control, a menu) takes the focus for a while only.
bool leftForGood(const QFocusEvent* e)
{
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

// The calendar button inside a date edit's right edge.
QToolButton* calendarButton(QLineEdit* edit)
{
    auto* b = new QToolButton(edit);
    b->setObjectName(QStringLiteral("btnTakvim"));
    b->setText(QStringLiteral("…"));
    b->setCursor(Qt::ArrowCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QStringLiteral("Takvim (F6)"));
    edit->setTextMargins(0, 0, 20, 0);
    edit->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    return b;
}

void placeButton(QLineEdit* edit, QToolButton* b)
{
    b->setGeometry(edit->width() - 20, 2, 18, edit->height() - 4);
}

// Keys of a number edit: F6 the calculator, the keypad's point the decimal comma, only
// the characters of a number or a sum. True when the key was dealt with here.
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
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
        static const QString allowed = QStringLiteral("0123456789,.-+*/()");
        if (!allowed.contains(t.at(0))) return true;
    }
    Q_UNUSED(edit);
    return false;
}

} // namespace

// --- FieldLink --------------------------------------------------------------------

FieldLink::FieldLink(QWidget* control) : m_control(control) {}

// A data source that went first has let go of the link already.
FieldLink::~FieldLink() = default;

void FieldLink::setDataSource(DataSource* source)
{
    if (source == m_source && linkedTo(source)) return;
    if (linkedTo(m_source)) m_source->removeLink(this);
    m_source = source;
    if (m_source) m_source->addLink(this);
    reset();
}

void FieldLink::setFieldName(const QString& name)
{
    m_fieldName = name.trimmed();
    reset();
}

DataSource* FieldLink::dataSource() const
{
    return linkedTo(m_source) ? m_source : nullptr;
}

DataSet* FieldLink::dataSet() const
{
    return linkedTo(m_source) ? m_source->dataSet() : nullptr;
}

Field* FieldLink::field() const
{
    DataSet* d = dataSet();
    return d && d->Active() && !m_fieldName.isEmpty() ? d->FindField(m_fieldName) : nullptr;
}

bool FieldLink::canModify() const
{
    const Field* f = field();
    return !ReadOnly && f && f->isData() && !f->ReadOnly;
}

bool FieldLink::edit()
{
    if (!canModify()) return false;
    return m_source->Edit();
}

void FieldLink::reset()
{
    m_modified = false;
    m_showing = true;
    if (OnDataChange) OnDataChange();
    m_showing = false;
}

void FieldLink::updateRecord()
{
    if (!m_modified || m_showing) return;
    Field* f = field();
    if (!f || !OnUpdateData) {
        m_modified = false;
        return;
    }
    try {
        if (!edit()) {
            reset();
            return;
        }
        const QVariant v = OnUpdateData();
        m_showing = true; // the field's own notice must not overwrite the control
        f->setValue(v);
        m_showing = false;
    } catch (...) {
        m_showing = false;
        reset();
        if (m_control && m_control->isVisible()) m_control->setFocus();
        throw;
    }
    reset(); // shown in the field's format
}

void FieldLink::dataEvent(DataSet& d, const DataChange& c)
{
    switch (c.kind) {
    case DataEvent::UpdateRecord: updateRecord(); break;
    case DataEvent::FieldChanged:
        if (m_showing || (c.field && c.field->FieldName.compare(m_fieldName, Qt::CaseInsensitive) != 0)) break;
        reset();
        break;
    case DataEvent::RowChanged:
        if (c.row >= 0 && c.row != d.RecNo() - 1) break;
        reset();
        break;
    case DataEvent::Opened:
    case DataEvent::Closed:
    case DataEvent::Reset:
    case DataEvent::Scrolled:
    case DataEvent::RecordChanged:
    case DataEvent::FieldsChanged: reset(); break;
    case DataEvent::StateChanged:
        if (d.State() == DataSetState::Browse) reset();
        break;
    default: break;
    }
}

void DataAware::leave()
{
    runGuarded([this] { m_link.updateRecord(); });
}

bool DataAware::tryEdit()
{
    bool ok = false;
    runGuarded([&] { ok = m_link.edit(); });
    return ok;
}

// --- DBEdit -----------------------------------------------------------------------

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), DataAware(this)
{
    m_link.OnDataChange = [this] { showField(); };
    m_link.OnUpdateData = [this] { return editValue(); };
    connect(this, &QLineEdit::textEdited, this, guarded([this] { m_link.modified(); }));
}

void DBEdit::setReadOnly(bool on)
{
    m_link.ReadOnly = on;
    QLineEdit::setReadOnly(on);
}

QString DBEdit::fieldText() const
{
    const Field* f = field();
    if (!f) return QString();
    return f->isText() ? f->asString() : f->displayText();
}

QVariant DBEdit::editValue() const
{
    return text();
}

void DBEdit::showField()
{
    const Field* f = field();
    setMaxLength(f && f->isText() && f->DataType != u'T' && f->Size > 0 ? f->Size : 32767);
    const QString t = fieldText();
    if (t != text()) setText(t);
}

bool DBEdit::beginChange()
{
    return tryEdit();
}

void DBEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && m_link.isModified()) {
        m_link.reset();
        selectAll();
        return;
    }
    if (isEditKey(e) && !isReadOnly() && !beginChange()) return;
    QLineEdit::keyPressEvent(e);
}

void DBEdit::inputMethodEvent(QInputMethodEvent* e)
{
    if (!isReadOnly() && !beginChange()) return;
    QLineEdit::inputMethodEvent(e);
}

void DBEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (leftForGood(e)) leave();
}

// --- DBHyperLinkEdit --------------------------------------------------------------

DBHyperLinkEdit::DBHyperLinkEdit(const QString& linkKind, QWidget* parent) : DBEdit(parent), m_kind(linkKind)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, QColor(0, 0, 238));
    setPalette(p);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setToolTip(m_kind == QLatin1String("EEE") ? QStringLiteral("Ctrl+tık: e-posta gönder") : QStringLiteral("Ctrl+tık: sayfayı aç"));
}

QUrl DBHyperLinkEdit::url() const
{
    const QString t = text().trimmed();
    if (t.isEmpty()) return {};
    if (m_kind == QLatin1String("EEE")) return QUrl(t.startsWith(QLatin1String("mailto:")) ? t : QStringLiteral("mailto:") + t);
    return QUrl::fromUserInput(t);
}

void DBHyperLinkEdit::openLink()
{
    const QUrl u = url();
    if (u.isValid() && !u.isEmpty()) QDesktopServices::openUrl(u);
}

void DBHyperLinkEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    runGuarded([this] { openLink(); });
    DBEdit::mouseDoubleClickEvent(e);
}

void DBHyperLinkEdit::mousePressEvent(QMouseEvent* e)
{
    if (e->modifiers() & Qt::ControlModifier) {
        runGuarded([this] { openLink(); });
        return;
    }
    DBEdit::mousePressEvent(e);
}

// --- Calendar ---------------------------------------------------------------------

CalendarDialog::CalendarDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GunSec"));
    setWindowTitle(QStringLiteral("Gün seçiniz"));
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Takvim"));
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
        connect(b, &QToolButton::clicked, this, guarded([this, step] { step(m_calendar); }));
        return b;
    };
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
    connect(m_calendar, &QCalendarWidget::activated, this, guarded([this] { accept(); }));

    auto* box = new QVBoxLayout(this);
    box->addLayout(nav);
    box->addWidget(m_calendar);
    box->addWidget(buttons);
    showTitle();
}

QDate CalendarDialog::date() const
{
    return m_calendar->selectedDate();
}

void CalendarDialog::setDate(const QDate& d)
{
    m_calendar->setSelectedDate(d);
    m_calendar->setCurrentPage(d.year(), d.month());
}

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
    int i = 0;
    bool ok = true;
    int depth = 0;

    void blanks()
    {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    }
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
            if (op == u'/' && r == 0) ok = false;
            else v = op == u'*' ? v * r : v / r;
        }
        return v;
    }
    double factor()
    {
        blanks();
        if (i < s.size() && (s[i] == u'-' || s[i] == u'(')) {
            if (++depth > kMaxDepth) {
                ok = false;
                i = int(s.size());
                return 0;
            }
            double v = 0;
            if (s[i++] == u'-') {
                v = -factor();
            } else {
                v = sum();
                blanks();
                if (i < s.size() && s[i] == u')') ++i;
                else ok = false;
            }
            --depth;
            return v;
        }
        const int start = i;
        while (i < s.size() && (s[i].isDigit() || s[i] == u',' || s[i] == u'.')) ++i;
        const std::optional<double> v = readTypedNumber(s.mid(start, i - start));
        if (!v) ok = false;
        return v.value_or(0);
    }
};

} // namespace

bool evaluateSum(const QString& text, double& out)
{
    SumParser p{text.trimmed()};
    if (p.s.isEmpty()) return false;
    const double v = p.sum();
    p.blanks();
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
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(40, 32);
        const QString key = keys[k];
        connect(b, &QPushButton::clicked, this, guarded([this, key] {
                    if (key == QLatin1String("C")) m_display->clear();
                    else m_display->insert(key);
                }));
        grid->addWidget(b, k / 4, k % 4);
    }
    auto* equals = new QPushButton(QStringLiteral("="), this);
    equals->setFocusPolicy(Qt::NoFocus);
    connect(equals, &QPushButton::clicked, this, guarded([this] {
                double v = 0;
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

void CalculatorDialog::setValue(double v)
{
    QString t = QLocale(QLocale::Turkish).toString(v, 'f', 10);
    t.remove(QLocale(QLocale::Turkish).groupSeparator());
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

bool calculate(QWidget* parent, double& value)
{
    CalculatorDialog dlg(parent);
    dlg.setValue(value);
    const int r = dialogHost().modal(QStringLiteral("HesapMakinesi"), [&dlg] { return dlg.exec() == QDialog::Accepted ? mrOk : mrCancel; });
    return r == mrOk && dlg.value(value);
}

// --- DBDateEdit -------------------------------------------------------------------

DBDateEdit::DBDateEdit(QWidget* parent) : DBEdit(parent), m_button(calendarButton(this))
{
    connect(m_button, &QToolButton::clicked, this, guarded([this] { openCalendar(); }));
}

void DBDateEdit::setReadOnly(bool on)
{
    DBEdit::setReadOnly(on);
    m_button->setVisible(!on);
    setTextMargins(0, 0, on ? 0 : 20, 0);
}

QString DBDateEdit::fieldText() const
{
    const Field* f = field();
    if (!f || f->isNull()) return QString();
    const QDateTime dt = f->asDateTime();
    return dt.isValid() ? dt.date().toString(QStringLiteral("dd.MM.yyyy")) : f->asString();
}

QVariant DBDateEdit::editValue() const
{
    if (text().trimmed().isEmpty()) return QVariant();
    const QDate d = readTypedDate(text());
    if (!d.isValid()) return text(); // the field refuses it with its message
    const Field* f = field();
    if (f && !f->isText()) return QDateTime(d, QTime(0, 0));
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

void DBDateEdit::openCalendar()
{
    if (isReadOnly() || !beginChange()) return;
    const QDate d = chooseDate(this, readTypedDate(text()));
    if (!d.isValid()) return;
    setText(d.toString(QStringLiteral("dd.MM.yyyy")));
    m_link.modified();
    m_link.updateRecord();
}

void DBDateEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier) {
        runGuarded([this] { openCalendar(); });
        return;
    }
    DBEdit::keyPressEvent(e);
}

void DBDateEdit::resizeEvent(QResizeEvent* e)
{
    DBEdit::resizeEvent(e);
    placeButton(this, m_button);
}

// --- DBNumberEdit -----------------------------------------------------------------

DBNumberEdit::DBNumberEdit(QWidget* parent) : DBEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void DBNumberEdit::setDecimals(int n)
{
    m_decimals = std::max(0, n);
    m_link.reset();
}

QString DBNumberEdit::fieldText() const
{
    const Field* f = field();
    if (!f || f->isNull()) return QString();
    return formatNumber(f->asFloat(), numberPattern(m_decimals));
}

QVariant DBNumberEdit::editValue() const
{
    if (text().trimmed().isEmpty()) return QVariant();
    if (const auto v = readTypedNumber(text())) return *v;
    double v = 0;
    if (!evaluateSum(text(), v)) return text(); // refused by the field
    return v;
}

void DBNumberEdit::openCalculator()
{
    if (isReadOnly() || !beginChange()) return;
    double v = 0;
    if (const auto n = readTypedNumber(text())) v = *n;
    else if (!text().trimmed().isEmpty()) evaluateSum(text(), v);
    if (!calculate(this, v)) return;
    setText(formatNumber(v, numberPattern(m_decimals)));
    m_link.modified();
    m_link.updateRecord();
}

void DBNumberEdit::keyPressEvent(QKeyEvent* e)
{
    if (!numberKey(this, e, [this] { openCalculator(); }, [this](QKeyEvent* k) { DBEdit::keyPressEvent(k); }))
        DBEdit::keyPressEvent(e);
}

void DBNumberEdit::focusOutEvent(QFocusEvent* e)
{
    DBEdit::focusOutEvent(e);
    if (!m_link.isModified() && leftForGood(e)) m_link.reset(); // formatted again
}

// --- TaCalcEdit -------------------------------------------------------------------

TaCalcEdit::TaCalcEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TaCalcEdit::value() const
{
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
    m_announced = d;
    emit dateChanged(d);
}

void TaDateEdit::openCalendar()
{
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
    placeButton(this, m_button);
}

// --- DBTimeEdit -------------------------------------------------------------------

DBTimeEdit::DBTimeEdit(QWidget* parent) : QTimeEdit(parent), DataAware(this)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    m_link.OnDataChange = [this] {
        const Field* f = field();
        QTime t(0, 0);
        if (f && !f->isNull()) {
            if (f->isText()) {
                const QString s = f->asString().trimmed();
                t = QTime::fromString(s, QStringLiteral("HH:mm"));
                if (!t.isValid()) t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
            } else {
                t = f->asDateTime().time();
            }
        }
        setTime(t.isValid() ? QTime(t.hour(), t.minute()) : QTime(0, 0));
    };
    m_link.OnUpdateData = [this]() -> QVariant {
        const Field* f = field();
        if (f && f->isText()) return time().toString(QStringLiteral("HH:mm"));
        QDate day(1899, 12, 30);
        if (f && !f->isNull() && f->asDateTime().isValid()) day = f->asDateTime().date();
        return QDateTime(day, QTime(time().hour(), time().minute()));
    };
    connect(this, &QTimeEdit::timeChanged, this, guarded([this] {
                if (hasFocus()) m_link.modified();
            }));
}

void DBTimeEdit::focusOutEvent(QFocusEvent* e)
{
    QTimeEdit::focusOutEvent(e);
    if (leftForGood(e)) leave();
}

void DBTimeEdit::keyPressEvent(QKeyEvent* e)
{
    const bool changes = isEditKey(e) || e->key() == Qt::Key_Up || e->key() == Qt::Key_Down
                         || e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown;
    if (changes) {
        if (!tryEdit()) return;
    }
    QTimeEdit::keyPressEvent(e);
}

void DBTimeEdit::wheelEvent(QWheelEvent* e)
{
    if (tryEdit()) QTimeEdit::wheelEvent(e);
}

// --- DBCheckBox -------------------------------------------------------------------

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent), DataAware(this)
{
    m_link.OnDataChange = [this] {
        const Field* f = field();
        bool on = false;
        if (f && !f->isNull()) on = f->isText() ? f->asString() == ValueChecked : f->asBoolean();
        setChecked(on);
    };
    m_link.OnUpdateData = [this]() -> QVariant {
        const Field* f = field();
        if (f && f->isNumeric()) return isChecked() ? 1 : 0;
        return isChecked() ? ValueChecked : ValueUnchecked;
    };
}

void DBCheckBox::nextCheckState()
{
    if (!tryEdit()) return;
    QCheckBox::nextCheckState();
    m_link.modified();
}

void DBCheckBox::focusOutEvent(QFocusEvent* e)
{
    QCheckBox::focusOutEvent(e);
    if (leftForGood(e)) leave();
}

// --- DBComboBox -------------------------------------------------------------------

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), DataAware(this)
{
    setEditable(false);
    m_link.OnDataChange = [this] { showField(); };
    m_link.OnUpdateData = [this]() -> QVariant { return currentIndex() < 0 ? QVariant() : QVariant(valueAt(currentIndex())); };
    connect(this, &QComboBox::activated, this, guarded([this] { m_link.modified(); }));
}

void DBComboBox::setItems(const QStringList& items, const QStringList& values)
{
    clear();
    addItems(items);
    m_values = values;
    showField();
}

QString DBComboBox::valueAt(int i) const
{
    return m_values.isEmpty() ? itemText(i) : m_values.value(i);
}

void DBComboBox::showField()
{
    const Field* f = field();
    int index = -1;
    if (f && !f->isNull()) {
        const QString v = f->asString();
        for (int i = 0; i < count() && index < 0; ++i)
            if (valueAt(i) == v) index = i;
    }
    setCurrentIndex(index);
}

void DBComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    if (leftForGood(e)) leave();
}

void DBComboBox::keyPressEvent(QKeyEvent* e)
{
    const bool nav = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp
                     || e->key() == Qt::Key_PageDown || e->key() == Qt::Key_Home || e->key() == Qt::Key_End
                     || e->key() == Qt::Key_F4 || isEditKey(e);
    if (nav) {
        if (!tryEdit()) return;
    }
    QComboBox::keyPressEvent(e);
}

void DBComboBox::mousePressEvent(QMouseEvent* e)
{
    if (tryEdit()) QComboBox::mousePressEvent(e);
}

void DBComboBox::wheelEvent(QWheelEvent* e)
{
    if (tryEdit()) QComboBox::wheelEvent(e);
}

// --- DBMemo -----------------------------------------------------------------------

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), DataAware(this)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    m_link.OnDataChange = [this] { showField(); };
    m_link.OnUpdateData = [this]() -> QVariant { return toPlainText(); };
    connect(this, &QPlainTextEdit::textChanged, this, guarded([this] {
                if (m_showing) return;
                if (m_maxLength > 0 && toPlainText().size() > m_maxLength) {
                    QTextCursor c = textCursor();
                    m_showing = true;
                    setPlainText(toPlainText().left(m_maxLength));
                    m_showing = false;
                    c.setPosition(std::min<int>(c.position(), m_maxLength));
                    setTextCursor(c);
                }
                m_link.modified();
            }));
}

void DBMemo::showField()
{
    const Field* f = field();
    m_maxLength = f && f->isText() && f->DataType != u'T' && f->Size > 0 ? f->Size : 0;
    const QString t = f ? f->asString() : QString();
    if (t == toPlainText()) return;
    m_showing = true;
    setPlainText(t);
    m_showing = false;
}

void DBMemo::keyPressEvent(QKeyEvent* e)
{
    if (isEditKey(e) || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!tryEdit()) return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void DBMemo::insertFromMimeData(const QMimeData* source)
{
    if (tryEdit()) QPlainTextEdit::insertFromMimeData(source);
}

void DBMemo::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    if (leftForGood(e)) leave();
}

// --- DBText -----------------------------------------------------------------------

DBText::DBText(QWidget* parent) : QLabel(parent), DataAware(this)
{
    m_link.OnDataChange = [this] {
        const Field* f = field();
        setText(f ? f->displayText() : QString());
    };
}

// --- DBImage ----------------------------------------------------------------------

DBImage::DBImage(QWidget* parent) : QLabel(parent), DataAware(this)
{
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    m_link.OnDataChange = [this] { showField(); };
    m_link.OnUpdateData = [this]() -> QVariant {
        if (m_image.isNull()) return QVariant();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        m_image.save(&buffer, "PNG");
        return bytes;
    };
}

void DBImage::showField()
{
    const Field* f = field();
    m_image = f && !f->isNull() ? QImage::fromData(f->value().toByteArray()) : QImage();
    if (m_image.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    setPixmap(QPixmap::fromImage(m_image.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void DBImage::setPicture(const QImage& image)
{
    if (!m_link.edit()) return;
    m_image = image;
    m_link.modified();
    m_link.updateRecord();
}

QImage DBImage::picture() const
{
    return m_image;
}

void DBImage::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        runGuarded([this] {
            const QImage img = QApplication::clipboard()->image();
            if (!img.isNull()) setPicture(img);
        });
        return;
    }
    if (e->key() == Qt::Key_Delete) {
        runGuarded([this] { setPicture(QImage()); });
        return;
    }
    QLabel::keyPressEvent(e);
}

void DBImage::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    if (!m_image.isNull())
        setPixmap(QPixmap::fromImage(m_image.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// --- DBTrackBar -------------------------------------------------------------------

DBTrackBar::DBTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent), DataAware(this)
{
    setRange(0, 8);
    setTickInterval(1);
    setSingleStep(1);
    setPageStep(1);
    setTickPosition(QSlider::TicksAbove);
    m_link.OnDataChange = [this] {
        const Field* f = field();
        setValue(f && !f->isNull() ? int(f->asInteger()) : 0);
    };
    m_link.OnUpdateData = [this]() -> QVariant { return value(); };
    connect(this, &QSlider::valueChanged, this, guarded([this] {
                if (hasFocus() || isSliderDown()) m_link.modified();
            }));
}

void DBTrackBar::paintEvent(QPaintEvent* e)
{
    QSlider::paintEvent(e);
    // The numbers under the ticks.
    QPainter p(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const int handle = style()->pixelMetric(QStyle::PM_SliderLength, &opt, this);
    const int span = width() - handle;
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    p.setFont(f);
    for (int v = minimum(); v <= maximum(); ++v) {
        const int x = handle / 2 + QStyle::sliderPositionFromValue(minimum(), maximum(), v, span);
        p.drawText(QRect(x - 10, height() - 14, 20, 14), Qt::AlignCenter, QString::number(v));
    }
}

void DBTrackBar::focusOutEvent(QFocusEvent* e)
{
    QSlider::focusOutEvent(e);
    if (leftForGood(e)) leave();
}

void DBTrackBar::keyPressEvent(QKeyEvent* e)
{
    bool ok = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    if (!ok) runGuarded([&] { ok = m_link.edit(); });
    if (ok) QSlider::keyPressEvent(e);
    else e->ignore();
}

void DBTrackBar::mousePressEvent(QMouseEvent* e)
{
    if (tryEdit()) QSlider::mousePressEvent(e);
}

void DBTrackBar::wheelEvent(QWheelEvent* e)
{
    if (tryEdit()) QSlider::wheelEvent(e);
}

} // namespace vx
