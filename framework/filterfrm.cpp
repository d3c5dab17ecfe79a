/*
 * Builds an SQL condition from rows of field, operator and values chosen on a modal dialog, and
 * keeps those rows as a user's default in a text file. filtreEkrani creates the dialog, lets
 * FormShow read the fields and the saved file, then runs it; ToolButton3Click turns the rows into
 * terms through filtreTerimi and accepts. m_fields, CheckListBox1 and CheckListBox2 share one
 * index, so they must be filled together. m_filling silences the tick handler while FormShow or
 * the nine-field check sets ticks. A typed value that cannot be read warns and throws SilentAbort
 * before accept() is reached.
 */
#include "framework/filterfrm.h"

#include "core/db/database.h"
#include "core/db/sqltext.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/typedvalue.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/unboundedits.h"
#include "framework/dblookupedit.h"
#include "framework/folders.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSpinBox>
#include <QStyle>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

namespace {

const QString kArasinda = QStringLiteral("ARASINDA");
const QString kIcinde = QStringLiteral("İÇİNDE");
// The warning in CheckListBox2ClickCheck spells this number out, so the two must change together.
constexpr int kMaxFields = 9;
// Also the amount by which togglePanel shrinks the dialog: 464 - 153 = 311 with the field list
// closed.
constexpr int kPanel1Height = 153;

// Folds the dictionary's types into the three kinds the rows know: "F" and "I" become 'N', "D"
// stays, and anything else is treated as text.
QChar kindOf(const FieldDef& f)
{
    const QChar t = f.type();
    if (t == u'F' || t == u'I') return u'N';
    if (t == u'D') return u'D';
    return u'V';
}

// A blank value counts as 0, so a range with just one end filled still makes a full term. The
// result has a decimal point whatever the locale, as SQL needs: 12,5 becomes 12.5.
QString numberLiteral(const QString& text)
{
    const std::optional<double> v = text.trimmed().isEmpty() ? 0.0 : readTypedNumber(text);
    if (!v) {
        u4Uyari(QStringLiteral("\"%1\" geçerli bir sayı değil").arg(text.trimmed()));
        throw SilentAbort();
    }
    return QString::number(*v, 'g', 15);
}

// Blank gives an invalid QDate, which callers take as day 0; text that is no date never returns,
// it warns and throws.
QDate dateOf(const QString& text)
{
    if (text.trimmed().isEmpty()) return {}; // day 0
    const QDate d = readTypedDate(text);
    if (!d.isValid()) {
        u4Uyari(QStringLiteral("\"%1\" geçerli bir tarih değil").arg(text.trimmed()));
        throw SilentAbort();
    }
    return d;
}

} // namespace

const QStringList& filtreOperatorleri()
{
    static const QStringList ops = {kArasinda,          kIcinde,           QStringLiteral(">"),  QStringLiteral("<"),
                                    QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
    return ops;
}

// The list test comes first, so an operator from a saved file that is not offered is refused for
// every type. Numbers are recognised both as 'N' from kindOf and as the dictionary's 'F' and 'I'.
bool filtreOperatorGecerli(const QString& op, QChar type)
{
    if (!filtreOperatorleri().contains(op)) return false;
    return op != kIcinde || (type != u'N' && type != u'F' && type != u'I' && type != u'D');
}

QString filtreTerimi(const Dialect& d, const QString& field, QChar type, const QString& op, const QString& v1,
                     const QString& v2)
{
    // The field name and the operator go into the SQL without quoting, so both are checked before
    // any text is built. A failure here is a caller's mistake and throws invalid_argument, unlike
    // a mistyped value, which warns the user.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!name.match(field).hasMatch()) throw std::invalid_argument("filter field is no column name");
    if (!filtreOperatorGecerli(op, type)) throw std::invalid_argument("filter operator is not offered");
    if (v1.trimmed().isEmpty() && v2.trimmed().isEmpty()) return QString();
    const bool number = type == u'N' || type == u'F' || type == u'I';
    const bool date = type == u'D';

    // % and _ typed into the value match themselves.
    if (op == kIcinde)
        return u' ' + field + QStringLiteral(" like ") + d.quoteLiteral(u'%' + detail::likeLiteral(v1) + u'%')
               + QString::fromUtf16(detail::kLikeEscape);
    if (op == kArasinda) {
        if (number) return u' ' + field + QStringLiteral(" between ") + numberLiteral(v1) + QStringLiteral(" and ") + numberLiteral(v2);
        if (date) {
            // The last day counts whole: up to the start of the next one.
            const QDate to = dateOf(v2);
            // With 31.01.2024 as the second value the bound is < 01.02.2024, so times during the
            // 31st are found too. A blank second date stands for day 0, hence the fixed bound one
            // day after 30.12.1899.
            return QStringLiteral(" (") + field + QStringLiteral(">=") + u4SqlTarih(dateOf(v1)) + QStringLiteral(" and ") + field
                   + u'<' + u4SqlTarih(to.isValid() ? to.addDays(1) : QDate(1899, 12, 31)) + u')';
        }
        return u' ' + field + QStringLiteral(" between ") + d.quoteLiteral(v1) + QStringLiteral(" and ") + d.quoteLiteral(v2);
    }
    // coalesce makes a NULL field count as 0, so "< 5" finds rows where nothing was entered. The
    // date and text forms below do the same with day 0 and the empty string; the range and like
    // terms above leave NULL out.
    if (number) return QStringLiteral(" coalesce(") + field + QStringLiteral(",0)") + op + numberLiteral(v1);
    if (date)
        return QStringLiteral(" coalesce(") + field + u',' + u4SqlTarih(QDate()) + u')' + op + u4SqlTarih(dateOf(v1));
    return QStringLiteral(" coalesce(") + field + QStringLiteral(",'')") + op + d.quoteLiteral(v1);
}

namespace {

// ";", a line break and the backslash itself are escaped.
QString lineEscape(const QString& part)
{
    QString out;
    out.reserve(part.size());
    for (const QChar c : part) {
        if (c == u'\\' || c == u';') out += u'\\';
        if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else out += c;
    }
    return out;
}

} // namespace

// Field and operator are written as they are because neither contains a semicolon or a backslash;
// the values are escaped. A value a;b gives ADI;=;a\;b; with an empty fourth part at the end.
QString savedFilterLine(const QStringList& row)
{
    QStringList parts;
    for (qsizetype i = 0; i < row.size(); ++i) parts << (i < 2 ? row[i] : lineEscape(row[i]));
    return parts.join(u';');
}

// Undoes savedFilterLine in one pass from left to right, so an escaped backslash is consumed as a
// pair and cannot start another escape. An empty line still gives one empty part.
QStringList savedFilterParts(const QString& line)
{
    QStringList parts{QString()};
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u';') {
            parts << QString();
        } else if (c == u'\\' && i + 1 < line.size() && QStringView(u"\\;nr").contains(line[i + 1])) {
            const QChar n = line[++i];
            parts.last() += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else { // a backslash of an older file stays as it was
            parts.last() += c;
        }
    }
    // More than four parts means unescaped semicolons, and the extra ones are taken as part of the
    // first value. F;=;a;b;c has five parts: parts 2 and 3 join to a;b and the last, c, is the
    // second value.
    if (parts.size() > 4) {
        const QString v1 = parts.mid(2, parts.size() - 3).join(u';');
        parts = QStringList{parts[0], parts[1], v1, parts.last()};
    }
    return parts;
}

std::optional<SavedFilter> readSavedFilter(const QByteArray& content)
{
    QStringList lines = QString::fromUtf8(content).split(u'\n');
    // Drops the carriage returns of Windows line ends. One typed into a value is not lost, since
    // it is stored as a backslash and the letter r.
    for (QString& l : lines) l.remove(u'\r');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return std::nullopt;
    QString limit = lines.first();
    // The limit may follow a semicolon on its line: x;1500 reads as 1500.
    if (const qsizetype semi = limit.indexOf(u';'); semi >= 0) limit = limit.mid(semi + 1);
    bool ok = false;
    SavedFilter out;
    out.limit = limit.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    // Short or unknown rows are kept here; FormShow sorts them out, as it has the dictionary to
    // check against.
    for (qsizetype i = 1; i < lines.size(); ++i) out.rows << savedFilterParts(lines[i]);
    return out;
}

// --- The dialog -------------------------------------------------------------------

struct TfmFilterFrm::Row {
    // The row owns none of its controls: they are children of Panel2. Field and type are copies,
    // so a row does not point into m_fields.
    QString field;
    QChar type;
    QLabel* label;
    QComboBox* op;
    QWidget* v1;
    QWidget* v2;
};

TfmFilterFrm::TfmFilterFrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmFilterFrm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setListColour(*this);

    ToolBar1 = new QWidget(this);
    paintGradientUnder(*ToolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(48);
    const auto toolButton = [this](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The blanks of "     &Vazgeç     " widen the button where the font needs it.
        b->setFixedSize(std::max(79, b->sizeHint().width()), 44);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    ToolButton3 = toolButton("ToolButton3", QStringLiteral("Ta&mam"), QStyle::SP_DialogApplyButton);
    ToolButton4 = toolButton("ToolButton4", QStringLiteral("     &Vazgeç     "), QStyle::SP_DialogCancelButton);
    auto* bar1 = new QHBoxLayout(ToolBar1);
    bar1->setContentsMargins(2, 2, 2, 2);
    bar1->setSpacing(0);
    bar1->addWidget(ToolButton3);
    bar1->addWidget(ToolButton4);
    bar1->addStretch();
    connect(ToolButton3, &QToolButton::clicked, this, guarded(this, &TfmFilterFrm::ToolButton3Click));
    connect(ToolButton4, &QToolButton::clicked, this, guarded(this, &TfmFilterFrm::ToolButton4Click));

    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlResim = new QWidget(pnlMain);
    pnlResim->setObjectName(QStringLiteral("pnlResim"));
    pnlResim->setFixedWidth(111);
    Image3 = new QLabel(pnlResim);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(64, 64));
    Image3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Image3->setGeometry(0, 12, 111, 80);
    Panel2 = new QWidget(pnlMain);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* main = new QHBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(pnlResim);
    main->addWidget(Panel2, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kPanel1Height);
    CheckListBox2 = new QListWidget(Panel1);
    CheckListBox2->setObjectName(QStringLiteral("CheckListBox2"));
    setListRowsColour(*CheckListBox2);
    CheckListBox1 = new QListWidget(Panel1);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->hide();
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();
    auto* p1 = new QHBoxLayout(Panel1);
    p1->setContentsMargins(4, 2, 4, 2);
    p1->addWidget(CheckListBox2);
    // itemChanged also fires when code sets a tick, so m_filling decides whether the rows are
    // rebuilt.
    connect(CheckListBox2, &QListWidget::itemChanged, this, guarded([this](QListWidgetItem* i) {
                if (!m_filling) CheckListBox2ClickCheck(i);
            }));

    ToolBar2 = new QWidget(this);
    paintGradientUnder(*ToolBar2);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setFixedHeight(40);
    Panel3 = new QWidget(ToolBar2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* limitLabel = new QLabel(QStringLiteral("Listelenecek Max.Kayıt Sayısı"), Panel3);
    SpinEdit1 = new QSpinBox(Panel3);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // setValue clamps to this range, so a saved limit of 100 is shown as 500.
    SpinEdit1->setRange(500, 1000000);
    SpinEdit1->setSingleStep(500);
    SpinEdit1->setValue(1000);
    SpinEdit1->setMinimumWidth(90);
    BitBtn3 = new QPushButton(QStringLiteral("&Saha Seç"), Panel3);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    BitBtn4 = new QPushButton(QStringLiteral("&Kaydet"), Panel3);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // An auto-default button with the focus would take Enter as a click; without it the key
    // reaches keyPressEvent and confirms the dialog.
    for (QPushButton* b : {BitBtn3, BitBtn4}) b->setAutoDefault(false);
    auto* p3 = new QHBoxLayout(Panel3);
    p3->setContentsMargins(6, 4, 6, 4);
    p3->addWidget(limitLabel);
    p3->addWidget(SpinEdit1);
    p3->addStretch();
    p3->addWidget(BitBtn3);
    p3->addWidget(BitBtn4);
    auto* bar2 = new QHBoxLayout(ToolBar2);
    bar2->setContentsMargins(0, 0, 0, 0);
    bar2->addWidget(Panel3);
    connect(BitBtn3, &QPushButton::clicked, this, guarded(this, &TfmFilterFrm::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, guarded(this, &TfmFilterFrm::BitBtn4Click));

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(ToolBar1);
    box->addWidget(pnlMain, 1);
    box->addWidget(Panel1);
    box->addWidget(ToolBar2);
    setFixedSize(627, 464);
}

TfmFilterFrm::~TfmFilterFrm()
{
    // Frees just the Row structs. Their controls go with Panel2 when Qt deletes the dialog's
    // children.
    qDeleteAll(m_rows);
}

// Letter case is ignored here, but the other lookups compare exactly. Callers should go on with
// the name found, not the one they searched for. The pointer is good until m_fields changes.
const TfmFilterFrm::FieldInfo* TfmFilterFrm::fieldInfo(const QString& name) const
{
    for (const FieldInfo& f : m_fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// Joins user code and table name: U1 and STOK give U1STOK.flt. An empty result means there is
// nothing to load or save, and both callers then return without a message.
QString TfmFilterFrm::filtreDosyasi() const
{
    const QString name = session().KullaniciKodu + DosyaAdi + QStringLiteral(".flt");
    // The names come from the login and the program; one that is no plain file name gets no file.
    if (DosyaAdi.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.')) return QString();
    const QString folder = session().SistemKlasoru.isEmpty() ? systemFolder() : session().SistemKlasoru;
    return QDir(folder).filePath(name);
}

// DosyaAdi must be set first, as it selects both the field definitions and the saved file.
void TfmFilterFrm::FormShow()
{
    m_fields.clear();
    // Each new item is already in the list when its check state is set, so without the flag every
    // field would trigger a rebuild of the rows.
    m_filling = true;
    CheckListBox1->clear();
    CheckListBox2->clear();
    for (const FieldDef& f : readFieldDefs(dbDeri().connection(), DosyaAdi)) {
        FieldInfo i{f.name, f.label(), kindOf(f), QString(), QString(), QString()};
        if (f.hasLookup()) {
            i.lookupTable = f.lookupTable.trimmed();
            i.lookupKey = f.lookupField.trimmed();
            i.lookupFilter = f.lookupFilter;
        }
        m_fields << i;
        CheckListBox1->addItem(f.name);
        auto* item = new QListWidgetItem(i.caption, CheckListBox2);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_filling = false;
    togglePanel(false);

    // The saved default; a file that cannot be read, or whose limit is no number, is left
    // aside and the defaults are shown.
    const QString path = filtreDosyasi();
    QFile file(path);
    // Leaves the dialog usable with no rows and the limit the spin box already has.
    if (path.isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    const std::optional<SavedFilter> saved = readSavedFilter(file.readAll());
    if (!saved) return;
    SpinEdit1->setValue(saved->limit);
    // The rows are made directly below, in file order. With the handler active, each tick would
    // tear them down and build them again.
    m_filling = true;
    for (const QStringList& parts : saved->rows) {
        if (m_rows.size() >= kMaxFields) break;
        if (parts.size() < 4) continue;
        // Field and operator are checked against the dictionary and the list before use.
        const FieldInfo* f = fieldInfo(parts[0].trimmed());
        const QString op = parts[1].trimmed();
        // A field that already has a row is skipped, because rows are looked up by field name and
        // a second one could not be reached.
        if (!f || !filtreOperatorGecerli(op, f->type) || satirAlanlari().contains(f->name)) continue;
        addRow(*f, op, parts[2], parts[3]);
        alanSec(f->name, true);
    }
    m_filling = false;
    if (!m_rows.isEmpty()) m_rows.first()->v1->setFocus();
}

// Appends one row below the existing ones. An operator that is blank or does not suit the type is
// replaced by a default, so a freshly ticked field can pass empty strings.
void TfmFilterFrm::addRow(const FieldInfo& f, const QString& op, const QString& v1, const QString& v2)
{
    auto* r = new Row{f.name, f.type, nullptr, nullptr, nullptr, nullptr};
    // Panel2 has no layout, so positions are computed: the ninth row has top 13 + 23 * 8 = 197 and
    // its boxes end at 192 + 21 = 213. The two tool bars leave 223 pixels for the rows, with the
    // field list open or closed.
    const int top = 13 + 23 * int(m_rows.size());
    r->label = new QLabel(f.caption, Panel2);
    r->label->setObjectName(f.name);
    r->label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r->label->setGeometry(10, top, 80, 15);
    r->op = new QComboBox(Panel2);
    r->op->setObjectName(f.name + QStringLiteral("_cmb"));
    for (const QString& o : filtreOperatorleri())
        if (filtreOperatorGecerli(o, f.type)) r->op->addItem(o);
    r->op->setGeometry(100, top - 5, 95, 21); // room for "ARASINDA" beside the drop-down arrow
    // Text fields start with "İÇİNDE" and all others with "ARASINDA", since "İÇİNDE" is not
    // offered for numbers and dates.
    const QString chosen = filtreOperatorGecerli(op, f.type) ? op : (f.type == u'V' ? kIcinde : kArasinda);
    r->op->setCurrentIndex(r->op->findText(chosen));
    QComboBox* box = r->op;
    // activated fires on a user's choice, not on setCurrentIndex, so the second box's visibility
    // is also set by hand further down.
    connect(r->op, &QComboBox::activated, this, guarded([this, box] { OprCBoxSelect(box); }));
    const auto make = [&](int which) -> QWidget* {
        QWidget* w = nullptr;
        // The edit follows the field's type; a text field gets the lookup edit when the dictionary
        // names a lookup table, otherwise a plain line edit.
        if (f.type == u'N') w = new TaCalcEdit(Panel2);
        else if (f.type == u'D') w = new TaDateEdit(Panel2);
        else if (!f.lookupTable.isEmpty()) {
            auto* c = new TaComboEdit(Panel2);
            c->XlTable = f.lookupTable;
            c->XlKey = f.lookupKey;
            c->XlOrder = f.lookupKey;
            c->XlFilter = f.lookupFilter;
            w = c;
        } else w = new QLineEdit(Panel2);
        w->setObjectName(f.name + QStringLiteral("_edt") + QString::number(which));
        w->setGeometry(which == 1 ? 200 : 356, top - 5, 150, 21);
        return w;
    };
    r->v1 = make(1);
    r->v2 = make(2);
    setShownText(r->v1, v1);
    setShownText(r->v2, v2);
    r->v2->setVisible(chosen == kArasinda);
    // A widget added to a parent that is already on screen stays hidden until shown, which matters
    // when a field is ticked while the dialog is open.
    for (QWidget* w : {static_cast<QWidget*>(r->label), static_cast<QWidget*>(r->op), r->v1})
        w->show();
    m_rows << r;
}

// Deletes the controls as well as the structs, unlike the destructor, because Panel2 lives on and
// would keep showing them. Pointers from operatorKutusu and degerKutusu are dead afterwards.
void TfmFilterFrm::clearRows()
{
    for (auto it = m_rows.crbegin(); it != m_rows.crend(); ++it) {
        delete (*it)->v2;
        delete (*it)->v1;
        delete (*it)->op;
        delete (*it)->label;
        delete *it;
    }
    m_rows.clear();
}

QString TfmFilterFrm::shownText(QWidget* w) const
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return QString();
}

void TfmFilterFrm::setShownText(QWidget* w, const QString& text) const
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
}

// Stores the text as shown, including a second value that is currently hidden, so it returns when
// "ARASINDA" is chosen again.
QStringList TfmFilterFrm::rowLines() const
{
    QStringList lines;
    for (const Row* r : m_rows)
        lines << savedFilterLine({r->field, r->op->currentText(), shownText(r->v1), shownText(r->v2)});
    return lines;
}

QStringList TfmFilterFrm::satirAlanlari() const
{
    QStringList out;
    for (const Row* r : m_rows) out << r->field;
    return out;
}

QComboBox* TfmFilterFrm::operatorKutusu(const QString& field) const
{
    for (const Row* r : m_rows)
        if (r->field == field) return r->op;
    return nullptr;
}

QWidget* TfmFilterFrm::degerKutusu(const QString& field, int which) const
{
    for (const Row* r : m_rows)
        if (r->field == field) return which == 1 ? r->v1 : r->v2;
    return nullptr;
}

// Outside FormShow the changed tick runs CheckListBox2ClickCheck, which adds or removes the row
// and applies the nine-field limit. A name not in the list does nothing.
void TfmFilterFrm::alanSec(const QString& field, bool on)
{
    for (int k = 0; k < CheckListBox1->count(); ++k)
        if (CheckListBox1->item(k)->text() == field) CheckListBox2->item(k)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Rebuilds all rows from the ticks instead of inserting one, which keeps them in list order. The
// old contents travel as text: rowLines writes them, savedFilterParts reads them back, and the
// field name links them to the new rows.
void TfmFilterFrm::CheckListBox2ClickCheck(QListWidgetItem* item)
{
    int ticked = 0;
    for (int k = 0; k < CheckListBox2->count(); ++k)
        if (CheckListBox2->item(k)->checkState() == Qt::Checked) ++ticked;
    // The count includes the new tick, so the tenth is taken back. This happens before any row is
    // touched, and under m_filling so that the untick does not call this method again.
    if (item && item->checkState() == Qt::Checked && ticked > kMaxFields) {
        m_filling = true;
        item->setCheckState(Qt::Unchecked);
        m_filling = false;
        u4Uyari(QStringLiteral("9 adetten fazla alan seçemezsiniz."));
        return;
    }
    // The rows again, in the order of the list, keeping what each had.
    Memo1->setPlainText(rowLines().join(u'\n'));
    QHash<QString, QStringList> kept;
    for (const QString& l : Memo1->toPlainText().split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = savedFilterParts(l);
        if (parts.size() >= 4) kept.insert(parts[0], parts);
    }
    // Must come after the contents were copied to kept, since the edits holding them are deleted
    // here.
    clearRows();
    for (int k = 0; k < CheckListBox2->count(); ++k) {
        if (CheckListBox2->item(k)->checkState() != Qt::Checked) continue;
        // Index k is valid in m_fields because FormShow adds one entry to each list per field.
        const FieldInfo& f = m_fields[k];
        const QStringList parts = kept.value(f.name);
        if (parts.isEmpty()) addRow(f, QString(), QString(), QString());
        else addRow(f, parts[1], parts[2], parts[3]);
    }
}

void TfmFilterFrm::togglePanel(bool show)
{
    // isVisibleTo answers as if the dialog were on screen, so it works when FormShow calls this
    // before the dialog is shown; isVisible would be false then.
    if (Panel1->isVisibleTo(this) == show) {
        if (!show) {
            Panel1->hide();
            setFixedSize(627, 464 - kPanel1Height);
        }
        return;
    }
    Panel1->setVisible(show);
    setFixedSize(627, show ? 464 : 464 - kPanel1Height);
    BitBtn3->setIcon(style()->standardIcon(show ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
}

void TfmFilterFrm::BitBtn3Click()
{
    togglePanel(!Panel1->isVisibleTo(this));
}

// Writes the limit line first and then the rows, the order readSavedFilter expects, for example
// 1000 followed by ADI;=;x; on the next line. The values are saved without being checked.
void TfmFilterFrm::BitBtn4Click()
{
    const QString path = filtreDosyasi();
    if (path.isEmpty()) return;
    Memo1->setPlainText((QStringList{QString::number(SpinEdit1->value())} + rowLines()).join(u'\n'));
    forceDirectories(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the old default on commit, so a failed
    // write leaves the earlier one in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        u4Uyari(QStringLiteral("Dosya yazılamadı: ") + path);
        return;
    }
    f.write(Memo1->toPlainText().toUtf8() + '\n');
    if (!f.commit()) {
        u4Uyari(QStringLiteral("Dosya yazılamadı: ") + path);
        return;
    }
    u4Uyari(QStringLiteral("Kayıt Tamam"));
}

void TfmFilterFrm::OprCBoxSelect(QComboBox* box)
{
    for (Row* r : m_rows)
        if (r->op == box) r->v2->setVisible(box->currentText().trimmed() == kArasinda);
}

// Gives the value in the form filtreTerimi reads, while shownText gives it as displayed. A number
// of 0 comes back blank, so a row with just that value adds no term.
QString TfmFilterFrm::valueText(const Row& r, int which) const
{
    QWidget* w = which == 1 ? r.v1 : r.v2;
    if (auto* d = qobject_cast<TaDateEdit*>(w)) {
        if (d->text().trimmed().isEmpty()) return QString();
        const QDate day = d->date();
        // Text that is no date is passed on unchanged, so that dateOf can quote it in its warning.
        return day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : d->text(); // refused when the term is made
    }
    if (auto* c = qobject_cast<TaCalcEdit*>(w)) {
        const double v = c->value();
        return v == 0 ? QString() : QString::number(v, 'g', 15).replace(u'.', u',');
    }
    return shownText(w);
}

// The condition is gathered in a local string and stored at the end, so a warning or a throw
// midway leaves FiltreSonuc and TopSonuc as they were.
void TfmFilterFrm::ToolButton3Click()
{
    const Dialect& dialect = dbDeri().connection().dialect();
    QString c;
    for (const Row* r : m_rows) {
        const QString op = r->op->currentText().trimmed();
        const bool second = r->v2->isVisibleTo(this);
        const QString v1 = valueText(*r, 1);
        // A hidden second box keeps its old text; it is left out here so that it cannot turn a row
        // with a blank first value into a term.
        const QString v2 = second ? valueText(*r, 2) : QString();
        if (!v1.trimmed().isEmpty() && v2.trimmed().isEmpty() && second) {
            u4Uyari(u'"' + r->label->text() + QStringLiteral("\" alanını için \"ARASINDA\" seçilmiş fakat 2.değer girilmemiş"));
            return;
        }
        const QString term = filtreTerimi(dialect, r->field, r->type, op, v1, v2);
        // Rows with no values are skipped. Each term starts with a blank, so two join as "
        // coalesce(A,0)>5 and coalesce(B,'')='x'".
        if (term.isEmpty()) continue;
        if (!c.trimmed().isEmpty()) c += QStringLiteral(" and");
        c += term;
    }
    FiltreSonuc = c;
    TopSonuc = QString::number(SpinEdit1->value());
    accept();
}

void TfmFilterFrm::ToolButton4Click()
{
    reject();
}

void TfmFilterFrm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Qt calls this handler directly, without the guarded wrapper of the buttons, and an
        // exception must not pass through Qt's event loop. Returning also keeps QDialog's own
        // Enter and Escape handling out.
        runGuarded([this] { ToolButton3Click(); });
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        runGuarded([this] { ToolButton4Click(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

// Where and Top change just when the result is true. An empty Where is then possible and means
// that no row gave a term.
bool filtreEkrani(const QString& Table, const QString& Caption, QString& Where, QString& Top)
{
    TfmFilterFrm f;
    f.DosyaAdi = Table;
    f.setWindowTitle(Caption);
    f.FormShow();
    const int r = dialogHost().modal(QStringLiteral("TfmFilterFrm"),
                                     [&f] { return f.exec() == QDialog::Accepted ? mrOk : mrCancel; });
    // The host's answer alone is not enough: FiltreSonuc and TopSonuc are filled just before
    // accept(), so the dialog's own result must confirm that this was reached.
    if (r != mrOk || f.result() != QDialog::Accepted) return false;
    Where = f.FiltreSonuc;
    Top = f.TopSonuc;
    return true;
}

} // namespace vx
