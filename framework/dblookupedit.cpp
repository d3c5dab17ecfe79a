/*
 * These are two line edits with a button inside the right edge that look up a code in a table or
 * pick a colour: one stands alone, the other is bound to a dataset field. A click or F6 ends in
 * the edit's handler, which gets its value from listeAc or RenkSec. In the bound edit, dataset
 * events come in through dataEvent to showField, and the user's text goes out through updateField
 * and storeValue; m_writing keeps the two directions from crossing. Leaving the bound edit writes
 * the text first and then runs OnExit, where a wired edit checks the code and may open a form for
 * a new record.
 */
#include "framework/dblookupedit.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>

#include "framework/datasetmodel.h"
#include "core/dataset/dataset.h"
#include "core/dataset/datasource.h"
#include "core/db/dberror.h"
#include "core/prefill.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace vx {

namespace {

// A missing dataset, an unknown field and an empty value all give an empty string, so a caller can
// treat each of them as "not entered".
QString fieldText(DataSet* d, const char* name)
{
    const Field* f = d ? d->FindField(QString::fromLatin1(name)) : nullptr;
    return f ? f->asString() : QString();
}

} // namespace

// --- LookupEditBase ---------------------------------------------------------------

LookupEditBase::LookupEditBase(QWidget* parent) : QLineEdit(parent), m_button(new QToolButton(this))
{
    m_button->setText(QStringLiteral("..."));
    m_button->setCursor(Qt::ArrowCursor);
    // Without this, Tab would stop at the button, and the bound edit would take that as being left
    // and check its code.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setAutoRaise(false);
    // buttonClicked is pure virtual in this class; reached only through a click, it runs once the
    // derived edit is fully built.
    connect(m_button, &QToolButton::clicked, this, guarded([this] { buttonClicked(); }));
    placeButton();
}

void LookupEditBase::setButtonWidth(int w)
{
    m_buttonWidth = w;
    placeButton();
}

QString LookupEditBase::ButtonCaption() const
{
    return m_button->text();
}

void LookupEditBase::setButtonCaption(const QString& c)
{
    m_button->setText(c);
}

void LookupEditBase::setButtonHint(const QString& h)
{
    m_button->setToolTip(h);
}

void LookupEditBase::setButtonFlat(bool flat)
{
    m_button->setAutoRaise(flat);
}

void LookupEditBase::setButtonGlyph(const QPixmap& glyph)
{
    m_button->setIcon(QIcon(glyph));
    // A null pixmap brings the button back to its caption alone.
    m_button->setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    m_glyphKind = gkCustom;
}

void LookupEditBase::setButtonLayout(Layout l)
{
    if (l == m_layout) return;
    m_layout = l;
    // The icon stands at the start of the caption, so turning the button's direction round moves
    // it to the right side.
    m_button->setLayoutDirection(l == boGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void LookupEditBase::setButtonCursor(CursorKind c)
{
    if (c == m_cursor) return;
    m_cursor = c;
    m_button->setCursor(c == cuHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Must run after a change of size, button width or button visibility. A framed edit of 100 x 24
// with a button width of 20 puts the button at x = 100 - 20 - 2 = 78, y = 2, with height 20, and
// keeps a right text margin of 24. Without a frame the button starts at 80 and takes the full
// height. isHidden is used because isVisible would also be false while the window is not shown
// yet.
void LookupEditBase::placeButton()
{
    const bool framed = hasFrame();
    const int h = framed ? height() - 4 : height();
    const int left = width() - m_buttonWidth - (framed ? 2 : 0);
    m_button->setGeometry(left, framed ? 2 : 0, m_buttonWidth, qMax(h, 1));
    // Text never runs under the button; the left margin (a required mark's) stays.
    setTextMargins(textMargins().left(), 0, m_button->isHidden() ? 0 : m_buttonWidth + 4, 0);
}

void LookupEditBase::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    runGuarded([this] { placeButton(); });
}

void LookupEditBase::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) m_button->setEnabled(isEnabled());
}

QString LookupEditBase::listeAc(DataSet* caller)
{
    // The result stays empty unless the list fills it in, and both callers take empty as "keep
    // what is there".
    QString result;
    u4listAc({.Table = XlTable,
              .Filter = XlFilter,
              .Order = XlOrder,
              .KeyField = XlKey,
              .CallerDataSet = caller,
              .StartText = text(),
              .FilterValues = XlDegerler},
             result);
    return result;
}

bool LookupEditBase::isColourEdit() const
{
    return XlTable.toUpper() == QLatin1String("XCOLOR");
}

// Hands back a usable number in every case: on cancel or an invalid colour it is the one that came
// in, so callers can store the result without a check.
int LookupEditBase::RenkSec(int Colour)
{
    QColorDialog dlg(colorOfRef(unsigned(Colour)), this);
    dlg.setObjectName(QStringLiteral("RenkSec"));
    dlg.setWindowTitle(QStringLiteral("Renk Seçimi"));
    const int r = dialogHost().modal(QStringLiteral("RenkSec"), [&dlg] { return dlg.exec() == QDialog::Accepted ? mrOk : mrCancel; });
    if (r != mrOk || !dlg.currentColor().isValid()) return Colour;
    return int(refOfColor(dlg.currentColor()));
}

// The number is unreadable on its own colour, but text() still holds it, and the next colour pick
// starts from there. By the 0x00BBGGRR order 255 shows as red and 16711680 as blue.
void LookupEditBase::renkGoster(int Colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colorOfRef(unsigned(Colour)));
    p.setColor(QPalette::Text, colorOfRef(unsigned(Colour)));
    setPalette(p);
}

// --- TaComboEdit ---------------------------------------------------------------------

TaComboEdit::TaComboEdit(QWidget* parent) : LookupEditBase(parent) {}

void TaComboEdit::buttonClicked()
{
    if (OnButtonClick) OnButtonClick();
    else ListeButtonClick();
}

void TaComboEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier) {
        // The handler can throw, for one DbError from ListeButtonClick, and Qt does not support
        // exceptions leaving an event handler, hence runGuarded.
        runGuarded([this] { buttonClicked(); });
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TaComboEdit::ListeButtonClick()
{
    setFocus();
    if (!isColourEdit()) {
        const QString result = listeAc(nullptr);
        if (!result.isEmpty()) setText(result);
        return;
    }
    bool ok = false;
    const int current = text().trimmed().toInt(&ok);
    // Text that is no whole number, empty text included, stops here before the dialog opens; the
    // bound edit starts from 0 instead.
    if (!ok) throw DbError(QStringLiteral("'%1' geçerli bir renk numarası değil.").arg(text()));
    const int c = RenkSec(current);
    setText(QString::number(c));
    renkGoster(c);
}

// --- TQDXDBComEdit5 --------------------------------------------------------------------

TQDXDBComEdit5::TQDXDBComEdit5(QWidget* parent) : LookupEditBase(parent)
{
    // textEdited comes from the user's typing and not from setText, so showing the field again
    // does not forget the refused code, while typing it anew lets the question come again.
    connect(this, &QLineEdit::textEdited, this, [this] { m_sorulan.clear(); });
}

TQDXDBComEdit5::~TQDXDBComEdit5() = default;

void TQDXDBComEdit5::setDataSource(DataSource* source)
{
    if (m_source == source) return;
    // The old source is unlinked before the new one is linked, so events come from one source at a
    // time; the early return above keeps the same source from being linked twice.
    if (m_source) m_source->removeLink(this);
    m_source = source;
    if (m_source) m_source->addLink(this);
    showField();
}

void TQDXDBComEdit5::setDataField(const QString& name)
{
    m_fieldName = name;
    showField();
}

DataSet* TQDXDBComEdit5::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

// Null without a source, with a closed dataset, or with an empty or unknown field name; the
// callers here all test for it.
Field* TQDXDBComEdit5::field() const
{
    DataSet* d = dataSet();
    return d && d->Active() && !m_fieldName.isEmpty() ? d->FindField(m_fieldName) : nullptr;
}

void TQDXDBComEdit5::showField()
{
    // The field's change comes back as an event while storeValue is still writing. It is skipped
    // here, and storeValue calls this method itself once the write is over.
    if (m_writing) return;
    const Field* f = field();
    const QString t = f ? f->asString() : QString();
    // setText moves the cursor and drops the undo history, so equal text is left alone.
    if (t != text()) setText(t);
    // Disabled only when a source and a field name are set but the field can't be reached, as with
    // a closed dataset. An edit not bound yet stays usable.
    setEnabled(m_source == nullptr || f != nullptr || m_fieldName.isEmpty());
    // A colour field shows its colour as soon as it shows its value, not a bare number.
    bool number = false;
    const int colour = t.trimmed().toInt(&number);
    if (isColourEdit() && number) renkGoster(colour);
}

void TQDXDBComEdit5::dataEvent(DataSet&, const DataChange& c)
{
    switch (c.kind) {
    case DataEvent::FieldChanged:
        // An event without a field may concern this one too, so it counts as a change of it.
        if (c.field && c.field->FieldName.compare(m_fieldName, Qt::CaseInsensitive) != 0) break;
        [[fallthrough]];
    case DataEvent::Opened:
    case DataEvent::Closed:
    case DataEvent::Reset:
    case DataEvent::Scrolled:
    case DataEvent::RecordChanged:
    case DataEvent::FieldsChanged:
        // A field change leaves the same record in place, so the refused code is still the one the
        // user knows about; after the other events it may belong to another record.
        if (c.kind != DataEvent::FieldChanged) m_sorulan.clear();
        showField();
        break;
    case DataEvent::UpdateRecord: updateField(); break;
    default: break;
    }
}

void TQDXDBComEdit5::storeValue(const QString& value)
{
    Field* f = field();
    if (!f || !m_source) return;
    // Asked before m_writing is set, so a refusal leaves no state to undo.
    if (!m_source->Edit()) throw DbError(QStringLiteral("Kayıt değiştirilemez durumda."));
    m_writing = true;
    try {
        f->setValue(value);
    } catch (...) {
        // The flag must fall before showField, which would otherwise return at once and leave the
        // rejected text standing instead of the field's value.
        m_writing = false;
        showField();
        throw;
    }
    m_writing = false;
    showField();
}

void TQDXDBComEdit5::updateField()
{
    const Field* f = field();
    // Equal text returns before storeValue, so passing through an unchanged edit does not put the
    // dataset into Edit.
    if (!f || f->asString() == text()) return;
    storeValue(text());
}

// XlTable must be set before this call, because it decides here whether leaving the edit checks a
// code. A colour has no code table to be checked against.
void TQDXDBComEdit5::wireLookup()
{
    OnClickButton = [this] { ListeButtonClick(); };
    if (!isColourEdit()) OnExit = [this] { KodKontrolExit(); };
    else OnExit = nullptr;
    m_button->setVisible(true);
    // The text margin depends on whether the button is hidden, so it is worked out again after the
    // change.
    placeButton();
    showField();
}

void TQDXDBComEdit5::unwireLookup()
{
    OnClickButton = nullptr;
    OnExit = nullptr;
    m_button->setVisible(false);
    placeButton();
}

void TQDXDBComEdit5::buttonClicked()
{
    if (OnClickButton) OnClickButton();
}

bool TQDXDBComEdit5::ListeKeyDown(int key)
{
    if (key != Qt::Key_F6) return false;
    if (OnClickButton) OnClickButton();
    return true;
}

void TQDXDBComEdit5::keyPressEvent(QKeyEvent* e)
{
    bool taken = false;
    // F6 counts as taken even when no handler is wired, so it does not reach QLineEdit.
    if (e->modifiers() == Qt::NoModifier) runGuarded([&] { taken = ListeKeyDown(e->key()); });
    if (!taken) QLineEdit::keyPressEvent(e);
}

void TQDXDBComEdit5::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Another window (a dialog of this edit, a menu) takes the focus only for a while:
    // the edit has not been left.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    runGuarded([this] {
        // The order matters: KodKontrolExit reads the field, not the text. With "A12" typed, the
        // field must hold A12 before it is looked up, and if the write throws, the check does not
        // run.
        updateField();
        if (OnExit) OnExit();
    });
}

void TQDXDBComEdit5::ListeButtonClick()
{
    setFocus();
    DataSet* d = dataSet();
    if (!isColourEdit()) {
        const QString result = listeAc(d);
        if (!result.isEmpty()) storeValue(result);
        return;
    }
    bool ok = false;
    int current = text().trimmed().toInt(&ok);
    if (!ok) current = 0;
    const int c = RenkSec(current);
    storeValue(QString::number(c));
    renkGoster(c);
}

// Counts the rows of the lookup table whose key equals the field's value. With none found it asks
// whether to add the code, collects the values the new form starts with, opens it, and arranges
// for the saved code and the focus to come back here.
void TQDXDBComEdit5::KodKontrolExit()
{
    if (XlTable.trimmed().isEmpty() || !m_source) return;
    QString table = XlTable, key = XlKey, filter = XlFilter;
    // This table's codes are checked in STOK by STOKKOD, and its own filter is dropped for the
    // check.
    if (XlTable == QLatin1String("XSTOKAGAC")) {
        table = QStringLiteral("STOK");
        key = QStringLiteral("STOKKOD");
        filter.clear();
    }
    const Field* f = field();
    const QString value = f ? f->asString() : QString();
    if (value.isEmpty()) return;
    DataSet* d = dataSet();

    Database& db = dbDeri().connection();
    QString sql = QStringLiteral("SELECT count(*) cnt from ") + table + QStringLiteral(" where ") + key
                  + QStringLiteral("=:XPARAM");
    // The brackets keep an OR inside the filter: without them "key=:XPARAM AND A=1 OR B=2" would
    // count every row with B=2, whatever its key.
    if (!filter.trimmed().isEmpty()) sql += QStringLiteral("\nAND (") + filter + u')';
    Params params{{QStringLiteral("XPARAM"), value}};
    if (!filter.isEmpty()) params.insert(params.end(), XlDegerler.begin(), XlDegerler.end());
    listac::parametreDoldur(db, sql, d, params, QStringLiteral("XPARAM"));
    if (db.scalar(sql, params).toInt() > 0) return;

    // Once per edit: not again for a code refused, nor while its new record's form opens
    // and takes the focus.
    if (value == m_sorulan || m_soruluyor) return;
    // Falls back by itself on each return below and on an exception, so an abandoned question does
    // not block later ones.
    QScopedValueRollback<bool> soruluyor(m_soruluyor, true);
    if (u4Mesaj(value + QStringLiteral("\r\n\r\n Kod bulunamadı. Yeni Kayıt?"), QStringLiteral("Uyarı"), 1) != mrYes) {
        m_sorulan = value;
        return;
    }

    QString codes = value;
    // A missing value gives a message, puts the focus back here and ends the method before
    // m_sorulan is set, so the next exit asks again.
    auto required = [&](const char* field, const char* message) {
        if (!fieldText(d, field).trimmed().isEmpty()) return true;
        u4Mesaj(QString::fromUtf8(message), QStringLiteral("Uyarı"), 2);
        setFocus();
        return false;
    };
    if (table == QLatin1String("TEKNIKT")) {
        if (!required("KODU", "Cari Kodu Girilmemiş")) return;
        const QString kodu = fieldText(d, "KODU");
        Query k(db, QStringLiteral("select * from KART where KODU=:KODU"));
        k.bind(QStringLiteral("KODU"), kodu);
        k.exec();
        const bool found = k.next();
        QStringList parts{kodu, value};
        for (const char* c : {"ADRES", "SEMT", "SEHIR", "TELEFON", "BOLGEKOD"}) {
            // A missing row or column adds an empty string, so later parts keep their positions.
            // For KODU "C1", code "T9" and no KART row, the parts are C1, T9 and six empty ones.
            // Here KODU comes first; in the branches below the new code does, as in "T9;C1".
            const int i = found ? k.columnIndex(QString::fromLatin1(c)) : -1;
            parts << (i >= 0 ? k.value(i).toString() : QString());
        }
        parts << QString();
        codes = joinPrefill(parts);
    } else if (table == QLatin1String("KARTYETKILI") || table == QLatin1String("KARTADRES")) {
        if (!required("KODU", "Cari kodu girilmemiş")) return;
        codes = value + u';' + fieldText(d, "KODU");
    } else if (table == QLatin1String("SEMT")) {
        if (!required("SEHIR", "Şehir girilmemiş")) return;
        codes = value + u';' + fieldText(d, "SEHIR");
    }
    // The code saved in the form that opens comes back into this edit.
    m_sorulan = value;
    // The edit may be destroyed before the code comes back; the pointer is then null and the code
    // is dropped.
    QPointer<TQDXDBComEdit5> self(this);
    newCodeReturn() = [self](const QString& code) {
        if (self) runGuarded([&] { self->storeValue(code); });
    };
    // The form the edit sits on (an MDI child; window() is the main window).
    QMdiSubWindow* caller = nullptr;
    // Stays null when the edit sits on no MDI child; the list is then empty and nothing is
    // connected below.
    for (QWidget* w = parentWidget(); w && !caller; w = w->parentWidget()) caller = qobject_cast<QMdiSubWindow*>(w);
    QMdiArea* area = caller ? caller->mdiArea() : nullptr;
    // Remembered so the new form can be told by comparison: with A before and A, B after, only B
    // is watched.
    const QList<QMdiSubWindow*> before = area ? area->subWindowList() : QList<QMdiSubWindow*>();
    YeniKodKaydiAc(table, filter, codes, QString(), window());
    newCodeReturn() = nullptr;
    // However the new record's form closes, the work goes on here.
    if (area)
        for (QMdiSubWindow* opened : area->subWindowList())
            if (!before.contains(opened))
                connect(opened, &QObject::destroyed, this, [this, area = QPointer<QMdiArea>(area), caller = QPointer<QMdiSubWindow>(caller)] {
                    // After the area has chosen its own next window.
                    QTimer::singleShot(0, this, [this, area, caller] {
                        // Either may have gone while the new record's form was open. If the edit
                        // itself is gone, Qt drops the call, since the edit is its context.
                        if (!caller || !area) return;
                        area->setActiveSubWindow(caller);
                        setFocus(Qt::OtherFocusReason);
                    });
                });
}

} // namespace vx
