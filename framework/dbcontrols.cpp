/*
 * Widgets that show and edit one field of a dataset's current record, tied to it by a FieldLink.
 * Notices from the dataset reach the link, which has the control show the field through
 * OnDataChange. In the other direction a user's change first asks edit(), then marks the link
 * modified, and updateRecord() later writes OnUpdateData's value and shows the field again. The
 * link's showing flag keeps the two directions apart, so a value put in by the program does not
 * count as typed. An input handler must therefore ask for edit before its Qt base class changes
 * anything.
 */
#include "framework/dbcontrols.h"

#include "core/dataset/dataset.h"
#include "core/dataset/datasource.h"
#include "core/dataset/field.h"
#include "core/session.h"
#include "core/typedvalue.h"
#include "framework/editdialogs.h"
#include "framework/editparts.h"
#include "framework/guarded.h"

#include <QApplication>
#include <QBuffer>
#include <QHash>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QUrl>


namespace vx {

using detail::calendarButton;
using detail::leftForGood;
using detail::numberKey;
using detail::placeButton;

// --- Formats ----------------------------------------------------------------------

QString numberPattern(int decimals)
{
    // A negative count takes the same path as zero and gives ",0".
    return decimals > 0 ? QStringLiteral(",0.") + QString(decimals, u'0') : QStringLiteral(",0");
}

int fieldDecimals(const QString& fieldName)
{
    static const QStringList rates = {QStringLiteral("DOVKUR"),        QStringLiteral("USDDOVKUR"),
                                      QStringLiteral("EURODOVKUR"),    QStringLiteral("STERLINDOVKUR"),
                                      QStringLiteral("YENDOVKUR"),     QStringLiteral("FATDOVKUR")};
    // QString::toUpper ignores the system locale, so "miktar" becomes "MIKTAR" on a Turkish system
    // too and matches the constants here. A name that is neither the quantity nor in the list gets
    // the amount's decimals.
    const QString f = fieldName.trimmed().toUpper();
    if (f == QLatin1String("MIKTAR")) return session().MiktarOndalik;
    if (rates.contains(f)) return session().DovizTutarOndalik;
    return session().TutarOndalik;
}

namespace {

// Tells whether a key would change the text, so that the dataset goes into Edit for typing but not
// for moving or copying. The order matters: paste, cut, undo and Ctrl+Backspace carry a modifier
// and have to be recognised before the Ctrl/Alt test turns such keys away.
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

} // namespace

// --- FieldLink --------------------------------------------------------------------

FieldLink::FieldLink(QWidget* control) : m_control(control) {}

// A data source that went first has let go of the link already.
FieldLink::~FieldLink() = default;

void FieldLink::setDataSource(DataSource* source)
{
    // An equal pointer is not enough to skip the work: a source that was destroyed has dropped
    // this link, and a new one may have been created at the same address.
    if (source == m_source && linkedTo(source)) return;
    // m_source may point to a destroyed source, so it is only followed while linkedTo confirms the
    // tie. The other accessors keep the same rule.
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
    // Looked up by name at each call and not cached, so no Field pointer is held here across a
    // close or a change of the fields.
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
    // canModify found a field, which is only possible through a linked source, so m_source can be
    // followed here without another test.
    return m_source->Edit();
}

void FieldLink::reset()
{
    // The change is forgotten first, then m_showing covers the callback: signals the control sends
    // while it is being filled call modified(), which does nothing as long as the flag is set.
    m_modified = false;
    m_showing = true;
    if (OnDataChange) OnDataChange();
    m_showing = false;
}

void FieldLink::updateRecord()
{
    // The m_showing test also stops re-entry: should setValue below lead to another UpdateRecord
    // notice, the value is not written a second time.
    if (!m_modified || m_showing) return;
    Field* f = field();
    // With the set closed, the field absent or a control that only shows, there is nowhere to
    // write to, so the change is dropped without an error.
    if (!f || !OnUpdateData) {
        m_modified = false;
        return;
    }
    try {
        // The set can have left Edit since the user typed, so it is asked again; a refusal puts
        // the field's value back into the control.
        if (!edit()) {
            reset();
            return;
        }
        const QVariant v = OnUpdateData();
        m_showing = true; // the field's own notice must not overwrite the control
        f->setValue(v);
        m_showing = false;
    } catch (...) {
        // m_showing is lowered before the refused value is replaced. reset() also clears the
        // modified mark, so leaving the control again does not retry the same value. The rethrow
        // lets whoever asked for the write, such as a save, learn that it failed.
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
        // A notice without a field concerns them all and passes this test. While m_showing is set
        // the notice stems from this link's own write, and updateRecord shows the result itself.
        if (m_showing || (c.field && c.field->FieldName.compare(m_fieldName, Qt::CaseInsensitive) != 0)) break;
        reset();
        break;
    case DataEvent::RowChanged:
        // Rows count from 0 and RecNo from 1: a change of row 4 matters only while RecNo is 5. A
        // negative row names no particular one and always refreshes.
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
        // Only the return to Browse refreshes. updateRecord may itself bring the set into Edit
        // while the control holds the new value, and a reset at that moment would wipe it out.
        if (d.State() == DataSetState::Browse) reset();
        break;
    default: break;
    }
}

void DataAware::leave()
{
    // updateRecord throws when the field refuses the value; the exception is caught here because
    // it must not pass through Qt's event handling.
    runGuarded([this] { m_link.updateRecord(); });
}

bool DataAware::tryEdit()
{
    // Starts as false, so an exception out of edit() counts as a refusal as well.
    bool ok = false;
    runGuarded([&] { ok = m_link.edit(); });
    return ok;
}

// --- DBEdit -----------------------------------------------------------------------

namespace {

// The text of an edit under that input mask with nothing typed.
QString bosMaskeMetni(const QString& mask)
{
    // Kept per mask, since finding the text takes a whole QLineEdit. It is filled without a lock
    // and creates a widget, so it belongs to the GUI thread.
    static QHash<QString, QString> metinler;
    auto it = metinler.constFind(mask);
    if (it == metinler.constEnd()) {
        QLineEdit bos;
        // Qt leaves the blanks out of text() but keeps the separators: the mask "00.00;_" with
        // nothing typed gives ".".
        bos.setInputMask(mask);
        it = metinler.insert(mask, bos.text());
    }
    return *it;
}

} // namespace

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), DataAware(this)
{
    // The lambdas run after construction, so the virtual fieldText and editValue behind them reach
    // the subclass's version.
    m_link.OnDataChange = [this] { showField(); };
    m_link.OnUpdateData = [this] { return editValue(); };
    // textEdited is sent for the user's typing and not for setText. Code that sets the text on the
    // user's behalf has to call modified() itself, as the calendar and the calculator do.
    connect(this, &QLineEdit::textEdited, this, guarded([this] { m_link.modified(); }));
}

void DBEdit::setReadOnly(bool on)
{
    // Both flags are needed: the link's makes edit() refuse, the widget's stops Qt from accepting
    // input.
    m_link.ReadOnly = on;
    QLineEdit::setReadOnly(on);
}

QString DBEdit::fieldText() const
{
    const Field* f = field();
    if (!f) return QString();
    // A text field is shown raw because the same string is written back; a display format would
    // otherwise end up in the data.
    return f->isText() ? f->asString() : f->displayText();
}

QVariant DBEdit::editValue() const
{
    // A masked edit left blank holds only the mask's literals: no value.
    if (!inputMask().isEmpty() && text() == bosMaskeMetni(inputMask())) return QString();
    return text();
}

void DBEdit::showField()
{
    const Field* f = field();
    // Set before the text, because QLineEdit cuts a longer text to the limit in force. 32767 is
    // Qt's default and applies to fields that are not text, have no size or are of type 'T'.
    setMaxLength(f && f->isText() && f->DataType != u'T' && f->Size > 0 ? f->Size : 32767);
    const QString t = fieldText();
    // An unchanged text is left alone, since setText moves the cursor to the end and clears the
    // selection and the undo history.
    if (t != text()) setText(t);
}

bool DBEdit::beginChange()
{
    return tryEdit();
}

void DBEdit::keyPressEvent(QKeyEvent* e)
{
    // The first Escape takes back an unwritten change and is used up by that. With nothing to take
    // back it goes on to QLineEdit like other keys.
    if (e->key() == Qt::Key_Escape && m_link.isModified()) {
        m_link.reset();
        selectAll();
        return;
    }
    // The set must be in Edit before the character appears, so a refused key never reaches
    // QLineEdit. A read-only edit skips the question and leaves the key to Qt.
    if (isEditKey(e) && !isReadOnly() && !beginChange()) return;
    QLineEdit::keyPressEvent(e);
}

void DBEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // Composed text arrives without passing keyPressEvent and so needs the same gate of its own.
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
    // Any kind other than "EEE" is treated as a web address, here and in url().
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
    // Ctrl+click is used up here, so the cursor and the selection stay where they were.
    if (e->modifiers() & Qt::ControlModifier) {
        runGuarded([this] { openLink(); });
        return;
    }
    DBEdit::mousePressEvent(e);
}

// --- DBDateEdit -------------------------------------------------------------------

DBDateEdit::DBDateEdit(QWidget* parent) : DBEdit(parent), m_button(calendarButton(this))
{
    connect(m_button, &QToolButton::clicked, this, guarded([this] { openCalendar(); }));
}

void DBDateEdit::setReadOnly(bool on)
{
    // Hides DBEdit's setReadOnly, which is not virtual: called through a DBEdit pointer, the
    // button and the margin would not follow.
    DBEdit::setReadOnly(on);
    m_button->setVisible(!on);
    setTextMargins(0, 0, on ? 0 : 20, 0);
}

QString DBDateEdit::fieldText() const
{
    const Field* f = field();
    if (!f || f->isNull()) return QString();
    const QDateTime dt = f->asDateTime();
    // A text that cannot be read as a date is shown as it is stored, so the user can see and
    // correct it.
    return dt.isValid() ? dt.date().toString(QStringLiteral("dd.MM.yyyy")) : f->asString();
}

QVariant DBDateEdit::editValue() const
{
    if (text().trimmed().isEmpty()) return QVariant();
    const QDate d = readTypedDate(text());
    if (!d.isValid()) return text(); // the field refuses it with its message
    const Field* f = field();
    // A date field receives the day at midnight, a text field the string: 5 March 2024 is stored
    // there as "05.03.2024", however it was typed.
    if (f && !f->isText()) return QDateTime(d, QTime(0, 0));
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

void DBDateEdit::openCalendar()
{
    // Asked before the calendar opens, so the user does not choose a date that is then refused.
    // Cancelling leaves the text as it was, but the set stays in Edit.
    if (isReadOnly() || !beginChange()) return;
    const QDate d = chooseDate(this, readTypedDate(text()));
    if (!d.isValid()) return;
    setText(d.toString(QStringLiteral("dd.MM.yyyy")));
    // setText does not mark a change, so it is marked by hand and written at once instead of on
    // leaving. A refusal is thrown from here; the button and F6 both call this under a guard.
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
    // Showing the field again applies the new pattern; a change not yet written is lost by it.
    m_decimals = std::max(0, n);
    m_link.reset();
}

QString DBNumberEdit::fieldText() const
{
    const Field* f = field();
    if (!f || f->isNull()) return QString();
    // With two decimals the pattern is ",0.00", and 1234.5 is shown as "1.234,50".
    return formatNumber(f->asFloat(), numberPattern(m_decimals));
}

QVariant DBNumberEdit::editValue() const
{
    if (text().trimmed().isEmpty()) return QVariant();
    // A plain number is tried first, then a sum. If neither can be read the raw text is passed on,
    // so that the field raises its refusal and updateRecord restores the old value.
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
    // updateRecord reads the value back from this text, so the field gets what is shown and not
    // the calculator's full precision: 10 / 3 with two decimals is stored as 3,33.
    setText(formatNumber(v, numberPattern(m_decimals)));
    m_link.modified();
    m_link.updateRecord();
}

void DBNumberEdit::keyPressEvent(QKeyEvent* e)
{
    // Keys that numberKey hands back go through DBEdit's handler and so still pass beginChange.
    // When it returns false it has not dealt with the key.
    if (!numberKey(this, e, [this] { openCalculator(); }, [this](QKeyEvent* k) { DBEdit::keyPressEvent(k); }))
        DBEdit::keyPressEvent(e);
}

void DBNumberEdit::focusOutEvent(QFocusEvent* e)
{
    DBEdit::focusOutEvent(e);
    if (!m_link.isModified() && leftForGood(e)) m_link.reset(); // formatted again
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
                // Seconds are accepted but not shown: "08:30:15" appears as 08:30. A text in
                // neither form, like an empty field, shows 00:00.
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
        // The day is kept and only the time replaced: 05.03.2024 08:30 changed to 09:15 gives
        // 05.03.2024 09:15. Without a valid date in the field, day zero is used.
        QDate day(1899, 12, 30);
        if (f && !f->isNull() && f->asDateTime().isValid()) day = f->asDateTime().date();
        return QDateTime(day, QTime(time().hour(), time().minute()));
    };
    connect(this, &QTimeEdit::timeChanged, this, guarded([this] {
                // timeChanged is sent for setTime too, so only a change made while the edit has
                // the focus counts as the user's.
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
    // The arrow and page keys step the hour or minute without typing anything, so isEditKey alone
    // would miss them.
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
        // A text field is compared exactly, including case; null or any value other than
        // ValueChecked shows as unticked.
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
    // Qt calls this for a user's click or key but not for setChecked, so showing a field neither
    // asks for Edit nor marks a change.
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
    // activated is sent for a choice by the user and not for setCurrentIndex, so showField does
    // not mark a change.
    connect(this, &QComboBox::activated, this, guarded([this] { m_link.modified(); }));
}

void DBComboBox::setItems(const QStringList& items, const QStringList& values)
{
    clear();
    addItems(items);
    m_values = values;
    // Qt selects the first item when a list is filled from empty; this puts the selection back on
    // the field's value. m_values must be replaced before it, as the search compares against them.
    showField();
}

QString DBComboBox::valueAt(int i) const
{
    // Values pair with items by position; an item beyond the end of a shorter value list has an
    // empty value.
    return m_values.isEmpty() ? itemText(i) : m_values.value(i);
}

void DBComboBox::showField()
{
    const Field* f = field();
    // A null field, or a value that is not in the list, leaves nothing selected. Of several equal
    // values the first one is taken.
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
    // Keys that move the selection or open the list; isEditKey adds the letters, with which Qt
    // jumps to an item.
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
    // A refused press does not reach QComboBox, so the list does not open at all.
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
                // This flag is the memo's own, apart from the link's. setPlainText sends
                // textChanged again from inside this handler, and without the test the cut below
                // would call itself.
                if (m_showing) return;
                // The limit is applied to the whole text and cuts at its end: with a limit of 10,
                // a text of 14 characters keeps the first 10, wherever the insertion was made.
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
    // 0 means no limit.
    m_maxLength = f && f->isText() && f->DataType != u'T' && f->Size > 0 ? f->Size : 0;
    const QString t = f ? f->asString() : QString();
    if (t == toPlainText()) return;
    // A stored text is loaded under the flag, so that it is neither cut nor marked as changed.
    m_showing = true;
    setPlainText(t);
    m_showing = false;
}

void DBMemo::keyPressEvent(QKeyEvent* e)
{
    // Return and Enter carry no printable text, so isEditKey does not report them, yet they insert
    // a line.
    if (isEditKey(e) || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!tryEdit()) return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void DBMemo::insertFromMimeData(const QMimeData* source)
{
    // Drops and the context menu's paste arrive here without a key press, so the gate is needed
    // here as well.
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
    // There is no OnUpdateData: the link only shows, and updateRecord would have nothing to write.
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
        // A null image is written as a null value, which is how setPicture clears the field. Any
        // other is stored as PNG, whatever format it came from.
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
    // Bytes that Qt cannot decode give a null image and are shown as an empty label, just like a
    // null field.
    m_image = f && !f->isNull() ? QImage::fromData(f->value().toByteArray()) : QImage();
    if (m_image.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    setPixmap(QPixmap::fromImage(m_image.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void DBImage::setPicture(const QImage& image)
{
    // Asked before m_image is replaced, so a refusal keeps the shown picture and picture() in step
    // with the field. If the write itself is refused, the link's reset loads the old one again.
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
            // Pasting without an image on the clipboard does nothing; passing the null image on
            // would clear the field.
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
    // Scaled from the full picture and not from the label's pixmap, so repeated resizing does not
    // wear down the quality.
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
        // QSlider limits the value to its range: a field holding 12 shows 8. The field keeps its
        // 12 until the user moves the slider.
        setValue(f && !f->isNull() ? int(f->asInteger()) : 0);
    };
    m_link.OnUpdateData = [this]() -> QVariant { return value(); };
    connect(this, &QSlider::valueChanged, this, guarded([this] {
                // Only a change with the focus or with the handle held down is taken as the
                // user's.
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
    // The handle's centre travels over the width less one handle, starting half a handle in. With
    // a width of 210 and a handle of 10 the span is 200, and value 4 of 0 to 8 lands at 5 + 100 =
    // 105, the middle.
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
    // Tab and Backtab change no value, so they do not bring the set into Edit. Another key that is
    // refused is ignored, which lets Qt offer it to the parent.
    bool ok = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    if (!ok) runGuarded([&] { ok = m_link.edit(); });
    if (ok) QSlider::keyPressEvent(e);
    else e->ignore();
}

void DBTrackBar::mousePressEvent(QMouseEvent* e)
{
    // Asked before QSlider sees the press, so on a refusal the handle does not move.
    if (tryEdit()) QSlider::mousePressEvent(e);
}

void DBTrackBar::wheelEvent(QWheelEvent* e)
{
    if (tryEdit()) QSlider::wheelEvent(e);
}

} // namespace vx
