/*
 * Turns a stored screen design into live Qt controls inside a container widget. u4EkranYap deletes
 * what an earlier build left, reads the design, makes a control for each item whose kind it knows,
 * then applies bounds, rights, colours and tag bits in one shared block. Tag bits and object names
 * carry the state from one call to the next: a rebuild finds its old controls by the etYapilan
 * bit, and u4EkranKontrolBul finds a field's control by cutting the container and item code off
 * its name. The colours and the user code come from the session.
 */
#include "framework/u4ekranyap.h"

#include "framework/datasetmodel.h"
#include "core/dataset/dataset.h"
#include "core/dataset/datasource.h"
#include "core/dict/screendesign.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

#include <QLineEdit>

#include <algorithm>
#include <optional>

namespace vx {

namespace {

const char* const kTag = "Tag";

// Replaces the whole tag, so marks set before are lost. The builder calls it once per control with
// etYapilan and puts later marks on with addTag.
void setTag(QWidget* w, int bits)
{
    w->setProperty(kTag, bits);
}

void addTag(QWidget* w, int bit)
{
    setTag(w, u4KontrolTag(w) | bit);
}

void paint(QWidget* w, unsigned colorRef)
{
    u4KontrolBoya(w, colorOfRef(colorRef));
}

QFont bold(const QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    return f;
}

// Height of the kinds that set none of their own (DBEDIT, DBLEDIT, DBCEDIT, DBTIME); for these the
// design's height is not used.
constexpr int kEditHeight = 21;

// Binds a data-aware control when there is a data source; without one it only names its field.
void bind(DataAware* c, DataSource* source, const QString& field)
{
    if (source) c->setDataSource(source);
    c->setDataField(field);
}

// The lookup settings of a DBLEDIT item: the design's, each blank one from the dictionary
// entry of the field (PDOSYA, PSAHA, DSART).
struct LookupSettings {
    QString table, filter, order, key;
};

// The dictionary is consulted only when the design names no table: a key or filter from it would
// not fit a table chosen by the design. The order falls back to the key in either case. With
// table, key and order blank and a dictionary entry of table T and field KOD, the result is table
// T, key KOD, order KOD.
LookupSettings lookupSettings(const ScreenItem& item, const FieldDef* def)
{
    LookupSettings s{item.lookupTable, item.lookupFilter, item.lookupOrder, item.lookupKey};
    if (def && def->hasLookup() && s.table.trimmed().isEmpty()) {
        s.table = def->lookupTable.trimmed();
        if (s.key.trimmed().isEmpty()) s.key = def->lookupField.trimmed();
        if (s.filter.trimmed().isEmpty()) s.filter = def->lookupFilter;
    }
    if (s.order.trimmed().isEmpty()) s.order = s.key;
    return s;
}

// The one place the lookup edit of a DBLEDIT item is made.
QWidget* makeLookupEdit(QWidget* parent, const LookupSettings& s, DataSource* source, const QString& field)
{
    auto* e = new TQDXDBComEdit5(parent);
    e->XlTable = s.table;
    e->XlFilter = s.filter;
    e->XlOrder = s.order;
    e->XlKey = s.key;
    e->setDataField(field); // without a source too: the screen designer reads it back
    if (source) {
        e->setDataSource(source);
        e->setDataField(field);
        e->wireLookup(); // button: the lookup; exit: the code check unless XCOLOR; F6: the button
    }
    return e;
}

// The order of the casts matters: a DBDateEdit is also a DBEdit (the builder keeps one in a DBEdit
// pointer), so it has to be tested first or the DBEdit branch would take it. Number and hyperlink
// edits do go through the DBEdit branch. A lookup edit also loses its button, which could
// otherwise still open the lookup. A kind without a branch is left as it is.
void setReadOnly(QWidget* w)
{
    if (auto* l = qobject_cast<TQDXDBComEdit5*>(w)) {
        l->setReadOnly(true);
        l->button()->setEnabled(false);
    } else if (auto* d = qobject_cast<DBDateEdit*>(w)) {
        d->setReadOnly(true);
    } else if (auto* e = qobject_cast<DBEdit*>(w)) {
        e->setReadOnly(true);
    } else if (auto* c = qobject_cast<DBComboBox*>(w)) {
        c->setReadOnly(true);
    } else if (auto* b = qobject_cast<DBCheckBox*>(w)) {
        b->setReadOnly(true);
    } else if (auto* m = qobject_cast<DBMemo*>(w)) {
        m->setReadOnly(true);
        m->link().ReadOnly = true;
    } else if (auto* i = qobject_cast<DBImage*>(w)) {
        i->setReadOnly(true);
    }
}

} // namespace

// Three palette roles are set because widgets differ in the one they draw their background with:
// entries use Base, plain widgets Window, buttons Button.
void u4KontrolBoya(QWidget* Control, const QColor& Color)
{
    QPalette p = Control->palette();
    p.setColor(QPalette::Base, Color);
    p.setColor(QPalette::Window, Color);
    p.setColor(QPalette::Button, Color);
    Control->setPalette(p);
    Control->setAutoFillBackground(true);
}

void u4ZorunluIsaretle(QWidget* Control)
{
    // The named child is itself the record that the control is marked. Without this test a second
    // call would also widen the text margin again.
    if (!Control || Control->findChild<QWidget*>(QLatin1String(kZorunluIsaret), Qt::FindDirectChildrenOnly)) return;
    // The theme's required colour is a pale grey that reads as read-only: a red strip at the
    // left edge says "required" whatever the theme.
    auto* strip = new QWidget(Control);
    strip->setObjectName(QLatin1String(kZorunluIsaret));
    // Clicks on the strip go through to the control beneath, which takes the focus as usual.
    strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    strip->setFocusPolicy(Qt::NoFocus);
    QPalette p = strip->palette();
    p.setColor(QPalette::Window, QColor(0xC6, 0x28, 0x28));
    strip->setPalette(p);
    // Its own role: a child takes its parent's (an edit's is Base, painted in the edit's colour).
    strip->setBackgroundRole(QPalette::Window);
    strip->setAutoFillBackground(true);
    // The height is read once, so the control needs its final size before it is marked; the
    // builder sets the geometry first. A control 21 pixels high gets a strip of 17 with 2 free
    // above and below; very low controls still get 6.
    strip->setGeometry(1, 2, 3, std::max(Control->height() - 4, 6));
    strip->setToolTip(QStringLiteral("Zorunlu alan"));
    if (auto* e = qobject_cast<QLineEdit*>(Control)) {
        const QMargins m = e->textMargins();
        // The strip covers the pixels 1 to 3 from the left edge; four more pixels of margin keep
        // the text clear of it.
        e->setTextMargins(m.left() + 4, m.top(), m.right(), m.bottom());
    }
    // A child added to a parent that is already on screen stays hidden until it is shown
    // explicitly.
    strip->show();
}

int u4KontrolTag(const QWidget* Control)
{
    return Control ? Control->property(kTag).toInt() : 0;
}

void u4EkranTablosu(const QString& EkranKodu, QString& Tablo)
{
    Tablo = screenDesignTable(dbDeri().connection(), EkranKodu);
}

void u4EkranYap(QWidget* Form, const QString& EkranKodu, DataSource* Kaynak, QWidget* Konteyner,
                QString& EklemeAlanlari, QString& ZorunluAlanlar, bool FormBoyutu, bool SadeceStandart)
{
    if (!Konteyner) return;
    // 1. The controls of the last build go, last first.
    const QList<QWidget*> children = Konteyner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Only direct children with the etYapilan bit are deleted, so widgets the form itself placed
    // in the container survive a rebuild. The list was copied beforehand, so deleting does not
    // disturb the walk.
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (u4KontrolTag(*it) & etYapilan) delete *it;
    Konteyner->setProperty("Hint", EkranKodu);

    const ScreenDesign design = readScreenDesign(dbDeri().connection(), EkranKodu, SadeceStandart);
    const Session& s = session();
    DataSet* data = Kaynak ? Kaynak->dataSet() : nullptr;
    const QString container = Konteyner->objectName();
    const ScreenItem* formRow = design.formRow();
    std::optional<TableDef> dictionary; // read once, for the first lookup item that needs it
    // Last control that can take the focus; each new one is chained behind it, which makes the tab
    // order follow the order of the design's items.
    QWidget* previous = nullptr;

    // Taken by reference on purpose: the form row is recognised further down by comparing
    // addresses, and a copy would never match.
    for (const ScreenItem& item : design.items) {
        // For container Panel, code 0010 and field ADI this gives Panel_N_0010_ADI.
        // u4EkranKontrolBul depends on this layout, so the two must change together.
        const QString name = container + QStringLiteral("_N_") + item.code + u'_' + item.field;
        const QString shortName = container + QStringLiteral("_N_") + item.code;
        const bool visible = !Kaynak || item.visibleTo(s.KullaniciKodu);
        const bool mayChange = !Kaynak || item.changeableBy(s.KullaniciKodu);
        const QString& k = item.kind;
        const bool bound = k != QLatin1String("LABEL") && k != QLatin1String("BUTTON");
        // A field the record dataset lacks is an error of the design.
        if (bound && data && data->fieldCount() > 0 && !item.field.isEmpty()) data->FieldByName(item.field);

        QWidget* w = nullptr;
        int height = kEditHeight;
        int top = item.top;
        if (k == QLatin1String("LABEL")) {
            auto* l = new QLabel(item.caption, Konteyner);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFont(bold(l));
            top += 6;
            height = item.height > 0 ? item.height : 17;
            w = l;
        } else if (k == QLatin1String("DBTIME")) {
            auto* t = new DBTimeEdit(Konteyner);
            bind(t, Kaynak, item.field);
            w = t;
        } else if (k == QLatin1String("DBTKBAR")) {
            auto* t = new DBTrackBar(Konteyner);
            bind(t, Kaynak, item.field);
            t->setAutoFillBackground(true);
            height = 44;
            w = t;
        } else if (k == QLatin1String("DBEDIT")) {
            DBEdit* e = nullptr;
            if (item.subKind == QLatin1String("D")) {
                e = new DBDateEdit(Konteyner);
            } else if (item.subKind == QLatin1String("F")) {
                auto* n = new DBNumberEdit(Konteyner);
                n->setDecimals(fieldDecimals(item.field));
                e = n;
            } else if (item.subKind == QLatin1String("EEE") || item.subKind == QLatin1String("WWW")) {
                e = new DBHyperLinkEdit(item.subKind, Konteyner);
            } else {
                e = new DBEdit(Konteyner);
                if (item.subKind == QLatin1String("P")) e->setEchoMode(QLineEdit::Password);
            }
            bind(e, Kaynak, item.field);
            w = e;
        } else if (k == QLatin1String("DBLEDIT")) {
            const FieldDef* def = nullptr;
            // The dictionary is needed only when the item names no table and the form row tells
            // which table's fields to look in; otherwise def stays null and the design's settings
            // are used alone.
            if (item.lookupTable.trimmed().isEmpty() && formRow && !formRow->formTable.isEmpty()) {
                // The optional is filled before its fields are read, so a table without any
                // entries is not queried again for the next lookup item.
                if (!dictionary) {
                    dictionary.emplace();
                    dictionary->fields = readFieldDefs(dbDeri().connection(), formRow->formTable);
                }
                def = dictionary->field(item.field);
            }
            w = makeLookupEdit(Konteyner, lookupSettings(item, def), Kaynak, item.field);
        } else if (k == QLatin1String("DBCEDIT")) {
            auto* c = new DBComboBox(Konteyner);
            bind(c, Kaynak, item.field);
            c->setItems(item.listItems, item.listValues);
            w = c;
        } else if (k == QLatin1String("DBLABEL")) {
            auto* t = new DBText(Konteyner);
            bind(t, Kaynak, item.field);
            t->setFont(bold(t));
            paint(t, s.SaltOkunurRenk);
            t->setFocusPolicy(Qt::NoFocus);
            top += 4;
            height = item.height > 0 ? item.height : 16;
            w = t;
        } else if (k == QLatin1String("DBCHKBX")) {
            auto* c = new DBCheckBox(Konteyner);
            // The stored letters are set before binding, so a value that arrives with the bind is
            // already compared with E and H.
            c->ValueChecked = QStringLiteral("E");
            c->ValueUnchecked = QStringLiteral("H");
            bind(c, Kaynak, item.field);
            height = 17;
            w = c;
        } else if (k == QLatin1String("DBIMAGE")) {
            auto* i = new DBImage(Konteyner);
            bind(i, Kaynak, item.field);
            height = item.height;
            w = i;
        } else if (k == QLatin1String("DBMEMO")) {
            auto* m = new DBMemo(Konteyner);
            bind(m, Kaynak, item.field);
            height = item.height;
            w = m;
        } else if (k == QLatin1String("BUTTON")) {
            auto* b = new QPushButton(item.caption, Konteyner);
            height = item.height > 0 ? item.height : 25;
            w = b;
        }

        // A kind none of the branches knows leaves w null, and no control is made. The form row
        // arrives here the same way and is handled in the else branch.
        if (w) {
            w->setObjectName(k == QLatin1String("LABEL") || k == QLatin1String("BUTTON") ? shortName : name);
            w->setGeometry(item.left, top, item.width, height);
            w->setProperty("HelpKeyword", item.visibleUsers + u'~' + item.changingUsers);
            w->setProperty("TabOrder", item.tabOrder);
            // Must come before the addTag calls below, since setTag overwrites the bits.
            setTag(w, etYapilan);
            w->setVisible(visible);
            if (w->focusPolicy() != Qt::NoFocus) {
                if (previous) QWidget::setTabOrder(previous, w);
                previous = w;
            }
            // Captions, buttons and DBLABEL hold nothing to edit, so a missing change right
            // disables them instead of making them read-only. They get none of the colours or
            // marks below.
            if (!bound || k == QLatin1String("DBLABEL")) {
                w->setEnabled(mayChange);
            } else {
                const bool image = k == QLatin1String("DBIMAGE");
                if (item.readOnly || !mayChange) {
                    addTag(w, etSaltOkunur);
                    // setReadOnly has no branch for these two kinds, so disabling takes its place.
                    // Without a data source they stay enabled and keep only the tag bit.
                    if (k == QLatin1String("DBTIME") || k == QLatin1String("DBTKBAR")) {
                        if (Kaynak) w->setEnabled(false);
                    } else {
                        setReadOnly(w);
                    }
                    if (k == QLatin1String("DBEDIT") || k == QLatin1String("DBLEDIT") || k == QLatin1String("DBCEDIT")
                        || k == QLatin1String("DBCHKBX") || k == QLatin1String("DBMEMO"))
                        paint(w, s.SaltOkunurRenk);
                }
                // Runs after the read-only step, so an item that is both read-only and required
                // ends in the required colour, with both bits set.
                if (item.required && !image) {
                    paint(w, s.TemaRenkleri.NOTNULLFIELD);
                    addTag(w, etZorunlu);
                    if (Kaynak) u4ZorunluIsaretle(w);
                }
                // A key control is disabled even when the user may change it. Its name goes into
                // EklemeAlanlari below, by which the caller can find it again.
                if (item.key && !image) {
                    addTag(w, etAnahtar);
                    if (Kaynak) w->setEnabled(false);
                }
            }
        } else if (&item == formRow && FormBoyutu && Form) {
            // The form row: bounds when all four are given, the caption when not blank.
            QWidget* window = Form;
            // Inside an MDI area the frame around the form holds the position and size, so the
            // bounds go to the sub-window while the caption still goes to the form.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(Form->parentWidget())) window = sub;
            if (item.left != 0 && item.top != 0 && item.width != 0 && item.height != 0)
                window->setGeometry(item.left, item.top, item.width, item.height);
            if (!item.formCaption.trimmed().isEmpty()) Form->setWindowTitle(item.formCaption);
        }

        // The two lists hold different things: control names here, field names in the next line. A
        // key and required field KOD with code 0010 in Panel adds "Panel_N_0010_KOD;" and "KOD;".
        // Both are appended to and not cleared, so a caller who rebuilds must pass empty strings
        // to get fresh lists.
        if (item.key) EklemeAlanlari += name + u';';
        if (item.required) ZorunluAlanlar += item.field + u';';
    }
}

QWidget* u4EkranKontrolBul(const QWidget* Konteyner, const QString& Alan)
{
    if (!Konteyner || Alan.trimmed().isEmpty()) return nullptr;
    // The 8 is "_N_" plus a four-character code plus "_". For Panel the skip is 5 + 8 = 13, which
    // leaves ADI of Panel_N_0010_ADI. A label's or button's name ends before that point and leaves
    // an empty text, which cannot match because a blank Alan was turned away above.
    const int skip = int(Konteyner->objectName().size()) + 8;
    QWidget* found = nullptr;
    for (QWidget* w : Konteyner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->objectName().mid(skip) == Alan) found = w;
    return found;
}

} // namespace vx
