/*
 * Shows a table's rows in a modal lookup dialog and hands back field values of the chosen row as
 * text. listele builds the dialog, hazirla fills it from the request, and sonucOku reads the
 * focused row after OK. The main list is loaded through listeAc, which replaces m_qry and moves
 * the search column to the front of m_view, so indfields, indfields2 and m_view.columns must stay
 * in the same order. Typed text moves the focused row at once or, with a leading '*', starts a
 * timer whose search reloads the list. m_altFocused decides which of the two grids supplies the
 * result.
 */
#include "framework/fu4list.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/db/turkish.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

// Points at a dialog on listele's stack; it owns nothing.
Tfu4list* fu4list = nullptr;

namespace {

DataGrid* makeGrid(QWidget* parent, const QString& name)
{
    auto* g = new DataGrid(parent);
    g->setObjectName(name);
    g->view()->setAlternatingRowColors(true);
    // A lookup lists; it does not group.
    g->groupPanel()->hide();
    return g;
}

// The style's icon, kept once made: the style reads its picture files on every call. Under a
// style sheet, which may name icons of its own, the style is asked each time.
QIcon standardIcon(const QWidget* w, QStyle::StandardPixmap which)
{
    bool sheets = !qApp->styleSheet().isEmpty();
    // A sheet on the widget or on one of its ancestors is enough to bypass the cache, because
    // style sheets cascade to child widgets.
    for (const QWidget* p = w; p && !sheets; p = p->parentWidget()) sheets = !p->styleSheet().isEmpty();
    if (sheets) return w->style()->standardIcon(which);
    static QHash<QString, QIcon> kept;
    // The address of a deleted style can be used again by another one, so the class name is part
    // of the key as well.
    const QString key = QString::number(quintptr(w->style())) + u':' + w->style()->metaObject()->className() + u':'
                        + QString::number(int(which));
    auto it = kept.constFind(key);
    if (it == kept.constEnd()) it = kept.insert(key, w->style()->standardIcon(which));
    return *it;
}

// The sub-system list under the list, made when a list first needs it (TEKNIKT), in the
// place and Tab order it has among the dialog's widgets.
DataGrid* altGrid(Tfu4list& f)
{
    if (f.TmpGridAlt) return f.TmpGridAlt;
    DataGrid* g = makeGrid(&f, QStringLiteral("TmpGridAlt"));
    f.TmpGridAlt = g;
    g->view()->installEventFilter(&f);
    g->hide();
    // The cast relies on the constructor having given the dialog a QVBoxLayout.
    auto* lay = static_cast<QVBoxLayout*>(f.layout());
    // TmpGrid has stretch 2 and this grid 1, so they share the spare height two to one while both
    // are visible.
    lay->insertWidget(lay->indexOf(f.TmpGrid) + 1, g, 1);
    QWidget* last = f.TmpGrid;
    // Finds the last focusable widget inside TmpGrid; the walk ends at the first widget of the
    // focus chain that lies outside it.
    for (QWidget* w = f.TmpGrid->nextInFocusChain(); w != f.TmpGrid && f.TmpGrid->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus) last = w;
    // Collected before any reordering, since setTabOrder changes the very chain this loop walks.
    QList<QWidget*> own;
    for (QWidget* w = g->nextInFocusChain(); w != g && g->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus) own << w;
    for (QWidget* w : own) {
        // Each widget is placed after the one before: with own = a, b the order becomes last, a,
        // b.
        QWidget::setTabOrder(last, w);
        last = w;
    }
    QObject::connect(g, &DataGrid::activated, &f, guarded([&f] {
        // Set before the dialog closes, so that sonucOku reads the sub-system row and not the main
        // one.
        f.setAltOdakta(true);
        f.ToolButton3Click();
    }));
    return g;
}

} // namespace

// Builds the widgets and connections but opens no list; hazirla does that. Connection is kept as a
// reference and must outlive the dialog.
Tfu4list::Tfu4list(Database& Connection, QWidget* parent) : QDialog(parent), m_db(Connection)
{
    setObjectName(QStringLiteral("fu4list"));
    resize(700, 465);
    setModal(true);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    ToolBar1 = new BilgiGirisBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setMovable(false);
    ToolBar1->addSeparator();
    ToolButton3 = ToolBar1->addAction(standardIcon(this, QStyle::SP_DialogApplyButton), QStringLiteral("      Tamam      "));
    ToolButton3->setObjectName(QStringLiteral("ToolButton3"));
    ToolBar1->addSeparator();
    ToolButton4 = ToolBar1->addAction(standardIcon(this, QStyle::SP_DialogCloseButton), QStringLiteral("Çıkış"));
    ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
    for (QAction* a : {ToolButton3, ToolButton4})
        if (QWidget* w = ToolBar1->widgetForAction(a)) w->setMinimumSize(78, 44);
    lay->addWidget(ToolBar1);

    TmpGrid = makeGrid(this, QStringLiteral("TmpGrid"));
    // The filter watches FocusIn here to keep m_altFocused up to date.
    TmpGrid->view()->installEventFilter(this);
    lay->addWidget(TmpGrid, 2);
    // TmpGridAlt comes with the first list that has sub-systems.

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* pl = new QHBoxLayout(Panel2);
    pl->setContentsMargins(8, 6, 8, 6);
    chkFindAll = new QCheckBox(QStringLiteral("&Tüm Alanlarda Ara"), Panel2);
    chkFindAll->setObjectName(QStringLiteral("chkFindAll"));
    QFont bold = chkFindAll->font();
    bold.setBold(true);
    chkFindAll->setFont(bold);
    indfields = new QComboBox(Panel2);
    // As wide as its longest caption: the items come after the first show, and the bar never squeezes it.
    indfields->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    indfields->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    indfields->setObjectName(QStringLiteral("indfields"));
    aramatext = new QLineEdit(Panel2);
    aramatext->setObjectName(QStringLiteral("aramatext"));
    QPalette pal = aramatext->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    aramatext->setPalette(pal);
    // Lets eventFilter take the arrow and page keys before the line edit sees them.
    aramatext->installEventFilter(this);
    btnSonrakiniBul = new QPushButton(QStringLiteral("Sonrakini Bul"), Panel2);
    btnSonrakiniBul->setObjectName(QStringLiteral("btnSonrakiniBul"));
    btnSonrakiniBul->setToolTip(QStringLiteral("Sonrakini Bul (F3)"));
    // With auto-default on, Enter would press this button while it has the focus; with it off, the
    // key reaches keyPressEvent and means OK.
    btnSonrakiniBul->setAutoDefault(false);
    indfields2 = new QComboBox(Panel2);
    indfields2->setObjectName(QStringLiteral("indfields2"));
    indfields2->hide();
    indfields->setMinimumWidth(130);
    aramatext->setMinimumWidth(120);
    btnSonrakiniBul->setMinimumWidth(btnSonrakiniBul->sizeHint().width() + 24);
    pl->setSpacing(6);
    pl->addWidget(chkFindAll);
    pl->addWidget(indfields);
    pl->addWidget(aramatext, 1);
    pl->addWidget(btnSonrakiniBul);
    lay->addWidget(Panel2);

    aramaBekleme = new QTimer(this);
    // Calling start() on a running timer begins the 400 ms again, so a burst of typing ends in one
    // search.
    aramaBekleme->setSingleShot(true);
    aramaBekleme->setInterval(400);


    connect(ToolButton3, &QAction::triggered, this, guarded(this, &Tfu4list::ToolButton3Click));
    connect(ToolButton4, &QAction::triggered, this, guarded(this, &Tfu4list::ToolButton4Click));
    connect(chkFindAll, &QCheckBox::clicked, this, guarded(this, &Tfu4list::chkFindAllClick));
    connect(btnSonrakiniBul, &QPushButton::clicked, this, guarded(this, &Tfu4list::btnSonrakiniBulClick));
    // activated comes only from a choice by the user, so refilling the combo box in kolonlariYaz
    // does not reload the list.
    connect(indfields, &QComboBox::activated, this, guarded(this, &Tfu4list::indfieldsSelect));
    // textChanged also fires when code sets the text; hazirla uses that for the start text, and
    // the reloading methods block it while they clear the field.
    connect(aramatext, &QLineEdit::textChanged, this, guarded(this, &Tfu4list::aramatextChange));
    connect(aramaBekleme, &QTimer::timeout, this, guarded(this, &Tfu4list::sunucudaAra));
    connect(TmpGrid, &DataGrid::activated, this, guarded([this] {
        // A row activated here belongs to the main list, whichever grid was marked as focused
        // before.
        m_altFocused = false;
        ToolButton3Click();
    }));
}

Tfu4list::~Tfu4list() = default;

void Tfu4list::hazirla(const ListeAcIstegi& Istek)
{
    // A request for table OKOD without a layout code uses the layout "L_OKOD".
    RKodu = Istek.LayoutCode.trimmed().isEmpty() ? QStringLiteral("L_") + Istek.Table : Istek.LayoutCode;
    QString baslik = Istek.Caption;
    u4cxListeSahaYapBag(nullptr, &m_view, RKodu, baslik, m_sahaListesi, m_db);
    setWindowTitle(baslik);
    if (Istek.Table.toUpper() == QLatin1String("OKOD")) {
        const QString aile = listac::okodBaslik(m_db, Istek.Filter, Istek.FilterValues);
        if (!aile.isEmpty()) setWindowTitle(aile);
    }
    XlTable = Istek.Table;
    // Only a list over the table itself passes its filter through yetkiliFiltre; a request with
    // its own select text keeps the filter as given.
    XlFilter = Istek.SelectText.trimmed().isEmpty() ? listac::yetkiliFiltre(m_db, Istek.Table, Istek.Filter) : Istek.Filter;
    XlOrder = Istek.Order;
    XlKey = Istek.KeyField;
    XlSelect = Istek.SelectText;
    XlDegerler = Istek.FilterValues;
    CallerDataSet = Istek.CallerDataSet;

    // The Xl fields and m_view have to be set by now: kolonlariYaz selects column 0, and
    // indfieldsSelect opens the list from them.
    kolonlariYaz();
    indfieldsSelect();

    aramatext->clear();
    // Comes after the list is open, because setText runs aramatextChange at once and that searches
    // the open list. It also comes after indfieldsSelect, which would clear the text again.
    if (!Istek.StartText.trimmed().isEmpty()) aramatext->setText(Istek.StartText);

    if (XlTable == QLatin1String("TEKNIKT")) {
        QVariant kodu;
        // m_params was filled by listeAc above. If no parameter is called KODU in any letter case,
        // kodu stays null.
        for (const auto& [name, value] : m_params)
            if (name.compare(QLatin1String("KODU"), Qt::CaseInsensitive) == 0) kodu = value;
        if (listac::tekniktHataliBaglanti(m_db, kodu) > 0) u4Uyari(QString::fromUtf16(listac::kHataliSistemMesaji));
    }
}

// Fills both combo boxes in column order, so that one index gives the caption, the field name and
// the column in m_view. Without columns the current index stays -1 and the field name is empty,
// which listeAc takes as no search column.
void Tfu4list::kolonlariYaz()
{
    const QSignalBlocker b1(indfields), b2(indfields2);
    indfields->clear();
    indfields2->clear();
    for (const GridColumnDef& c : m_view.columns) {
        indfields->addItem(c.caption);
        indfields2->addItem(c.fieldName);
    }
    indfields->setCurrentIndex(0);
    indfields2->setCurrentIndex(0);
}

namespace {

// The list over the table itself, read a window at a time: the layout's columns (computed
// ones through their select items) and the key fields. Null when the table cannot be read
// so (no key, or an order the server cannot keep by keyset).
std::unique_ptr<TableDataSet> windowedList(Database& db, const QString& table, const GridDef& view,
    const QString& order, const QString& sahaListesi)
{
    auto t = std::make_unique<TableDataSet>(&db, table);
    const QStringList keys = t->keyFields();
    QHash<QString, Database::ColumnInfo> info;
    // Names are stored in upper case, so the lookups below ignore the letter case of keys, layout
    // and order.
    for (const Database::ColumnInfo& c : db.columnInfo(t->TableName)) info.insert(c.name.toUpper(), c);
    if (keys.isEmpty() || info.isEmpty()) return nullptr;
    for (const QString& k : keys)
        if (!info.contains(k.toUpper())) return nullptr;
    // A computed search column is not among the table's columns, so ordering by one sends the
    // caller back to the plain query.
    if (!order.isEmpty() && !info.contains(order.toUpper())) return nullptr;
    if (sahaListesi.trimmed().isEmpty()) return t; // every column
    auto add = [&](const QString& name) {
        if (t->FindField(name)) return;
        // add is called only with names already found in info; operator[] would insert an empty
        // entry for an unknown one.
        const Database::ColumnInfo& c = info[name.toUpper()];
        t->addField(c.name.toUpper(), c.type, c.width);
    };
    // Keys go in first, so they are read even when the layout leaves them out; the loop below then
    // skips those it does list.
    for (const QString& k : keys) add(k);
    for (const GridColumnDef& c : view.columns) {
        if (c.fieldName.isEmpty() || t->FindField(c.fieldName)) continue;
        const QString item = detail::listeSahaIfadesi(c.source.isEmpty() ? c.fieldName : c.source, t->TableName, true);
        // An item that is just the field's own name is read as a plain column if the table has it,
        // with the table's type and width. Anything else becomes a computed column under the
        // layout's field name.
        if (item.compare(c.fieldName, Qt::CaseInsensitive) == 0 && info.contains(c.fieldName.toUpper())) {
            add(c.fieldName);
        } else {
            t->ColumnExpressions.insert(c.fieldName, item);
            // Only the first character counts: " D2 " gives D, and a blank code gives V.
            const QChar type = c.typeCode.trimmed().isEmpty() ? u'V' : c.typeCode.trimmed().at(0);
            t->addField(c.fieldName, type);
        }
    }
    return t;
}

} // namespace

// Reopens the main list ordered by the chosen column, with aramaMetni as the server-side search
// text, empty for none. It picks the column, builds the query, detaches the grid, opens the new
// data set and then binds it.
void Tfu4list::listeAc(const QString& aramaMetni)
{
    const int i = indfields->currentIndex();
    indfields2->setCurrentIndex(i);
    const QString alan = indfields2->currentText().trimmed();
    // With columns A, B, C, D and i = 2 the order becomes C, A, B, D. kolonlariYaz then selects
    // index 0, so the next reload leaves the order alone. alan was read before the move and still
    // names C.
    if (!alan.isEmpty() && i > 0 && i < m_view.columns.size()) {
        // The search column comes first; the choice lists follow the new order.
        m_view.columns.move(i, 0);
        kolonlariYaz();
    }
    // The query comes in two forms with the same parameters: s.kosul is the condition for the
    // windowed list, s.sql the whole statement for the other one.
    const listac::ListeSorgusu s = listac::listeSorgusu(
        m_db, {XlTable, XlFilter, XlSelect, m_sahaListesi, CallerDataSet, XlDegerler}, alan, aramaMetni);
    m_params = s.params;

    // The grid must let go of the old data set first, because assigning m_qry below destroys it.
    TmpGrid->setDataSet(nullptr);
    std::unique_ptr<TableDataSet> windowed;
    if (XlSelect.trimmed().isEmpty()) windowed = windowedList(m_db, XlTable, m_view, alan, m_sahaListesi);
    if (windowed) {
        windowed->Windowed = true;
        windowed->Filter = s.kosul;
        windowed->FilterParams = s.params;
        windowed->OrderBy = alan;
        m_qry = std::move(windowed);
    } else {
        auto q = std::make_unique<QueryDataSet>(&m_db, s.sql);
        q->Parameters = s.params;
        m_qry = std::move(q);
    }
    m_qry->Open();
    m_qry->First();
    TmpGrid->setGridDef(m_view);
    TmpGrid->setDataSet(m_qry.get());
    // The search column is at index 0 by now, whether it was moved or already there; -1 stands for
    // no sort column.
    TmpGrid->model()->setSortColumn(alan.isEmpty() ? -1 : 0);
    m_altFocused = false;

    if (XlTable == QLatin1String("TEKNIKT")) {
        // Attached only after First(), so opening the list does not run it; the direct call below
        // loads the first sub-list. The handler belongs to this data set and goes with it at the
        // next reload.
        m_qry->AfterScroll = [this](DataSet&) { runGuarded([this] { altListeAc(); }); };
        altListeAc();
        // TmpGridAlt exists here because altListeAc creates it through altGrid.
        TmpGridAlt->show();
    } else if (TmpGridAlt) {
        TmpGridAlt->hide();
    }
}

// Reloads the lower grid. A focused row with KODU A1 and SISNO 3 lists the rows of A1 whose
// USTSISNO is 3. Without a focused row the two USTSISNO conditions cannot both hold, so the grid
// is empty.
void Tfu4list::altListeAc()
{
    // The sub-systems of the focused system.
    QString sql = QStringLiteral("select ") + listac::sahaListesi(m_db, XlTable, m_sahaListesi)
                  + QStringLiteral(",USTSISNO from ") + XlTable
                  + QStringLiteral("\nwhere COALESCE(USTSISNO,'')<>''\nand KODU=:KODU\nand USTSISNO=:USTSISNO");
    if (!XlOrder.trimmed().isEmpty()) sql += QStringLiteral("\norder by USTSISNO,") + XlOrder;
    auto q = std::make_unique<QueryDataSet>(&m_db, sql);
    const bool any = m_qry && m_qry->Active() && !m_qry->IsEmpty();
    q->Parameters = {{QStringLiteral("KODU"), any ? m_qry->FieldByName(QStringLiteral("KODU")).asString() : QString()},
        {QStringLiteral("USTSISNO"), any ? m_qry->FieldByName(QStringLiteral("SISNO")).asString() : QString()}};
    // Opened before the old set is given up: if Open throws, the grid keeps the rows it had.
    q->Open();
    // Creates the grid on the first call and detaches it on later ones, since the next line
    // destroys the set it was showing.
    altGrid(*this)->setDataSet(nullptr);
    m_qAlt = std::move(q);
    TmpGridAlt->setGridDef(m_view);
    TmpGridAlt->setDataSet(m_qAlt.get());
}

// Drops a server-side search as well: the list is reopened without search text under the new
// column, and the field is cleared with its signals blocked so that this does not count as typing.
void Tfu4list::indfieldsSelect()
{
    listeAc(QString());
    const QSignalBlocker b(aramatext);
    aramatext->clear();
}

void Tfu4list::sunucudaAra()
{
    aramaBekleme->stop();
    const QString metin = listac::sunucuAramasi(aramatext->text());
    // Without a usable search text both the list and the typed text stay as they are.
    if (metin.isEmpty()) return;
    listeAc(metin);
    const QSignalBlocker b(aramatext);
    aramatext->clear();
}

// Moves the focused row to a match. next is false while typing and true for the button and F3,
// which ask for the following match.
void Tfu4list::araSonraki(bool next)
{
    const QString text = aramatext->text();
    if (text.startsWith(u'*') || text.trimmed().isEmpty() || !m_qry || !m_qry->Active()) return;
    const bool all = chkFindAll->isChecked();
    const QString alan = indfields2->currentText();
    // The list is ordered by its search column: the store finds the first row that starts
    // with the text (on the server for a windowed list), unless the focused one does.
    if (!all && !next && !alan.isEmpty() && m_qry->FindField(alan)) {
        const QString wanted = turkishUpper(text.trimmed());
        // Typing "ab" while the focused row reads "ABC" leaves the focus there instead of jumping
        // to the first match.
        if (!m_qry->IsEmpty() && turkishUpper(m_qry->FieldByName(alan).asString().trimmed()).startsWith(wanted)) return;
        // The index found counts from 0 and record numbers from 1, so index 4 becomes record 5. A
        // negative index leaves the focus alone, and the grid search below is not tried.
        const int at = m_qry->findPrefixFirst(alan, text.trimmed());
        if (at >= 0) m_qry->setRecNo(at + 1);
        return;
    }
    // Reached for a search over all columns, for the next match, or when the list lacks the search
    // column.
    u4GridAra(*TmpGrid, text, alan, all, next);
}

void Tfu4list::aramatextChange()
{
    const QString text = aramatext->text();
    if (text.startsWith(u'*')) {
        // Each further character restarts the pause; a text that gives no search, such as one cut
        // back too far, cancels a search still waiting.
        if (!listac::sunucuAramasi(text).isEmpty()) aramaBekleme->start();
        else aramaBekleme->stop();
        return;
    }
    // Removing the '*' during the pause must also cancel the waiting server-side search.
    aramaBekleme->stop();
    try {
        araSonraki(false);
    } catch (const std::exception&) {
        // A failed search leaves the list where it is.
    }
}

void Tfu4list::btnSonrakiniBulClick()
{
    try {
        // next = true skips the prefix lookup, so the search goes through u4GridAra.
        araSonraki(true);
    } catch (const std::exception&) {
    }
}

void Tfu4list::chkFindAllClick()
{
    // The column choice has no part in a search over all columns. Ticking the box does not search
    // by itself; the next typed character or the button does.
    indfields->setEnabled(!chkFindAll->isChecked());
    aramatext->setFocus();
}

void Tfu4list::ToolButton3Click()
{
    // Only ends the modal loop; listele reads the result afterwards, while the dialog still
    // exists.
    accept();
}

void Tfu4list::ToolButton4Click()
{
    reject();
}

QString Tfu4list::sonucOku(const QString& DonusAlanlari) const
{
    // A marked but empty sub-list does not count, and the main list's row is read instead.
    const bool alt = m_altFocused && m_qAlt && m_qAlt->Active() && !m_qAlt->IsEmpty();
    const DataSet* set = alt ? m_qAlt.get() : m_qry.get();
    if (!set || !set->Active() || set->IsEmpty()) return QString();
    return listac::sonucMetni(DonusAlanlari, [&](const QString& field) {
        const Field* f = set->FindField(field);
        // A field missing from the list raises an error, so it is not mistaken for an empty value;
        // a null field does give an empty text.
        if (!f) throw DbError(QStringLiteral("Listede %1 alanı yok; seçilen kaydın değeri okunamadı.").arg(field));
        return f->isNull() ? QVariant(QString()) : f->value();
    });
}

bool Tfu4list::listele(const ListeAcIstegi& Istek, Database& Connection, QString& Result)
{
    Tfu4list f(Connection, QApplication::activeWindow());
    fu4list = &f;
    // Declared after f, so it is destroyed before f: the global is cleared on every way out,
    // exceptions included, before the dialog goes.
    struct Clear {
        ~Clear() { fu4list = nullptr; }
    } clear;
    f.hazirla(Istek);
    // On a screen area of 1920×1080 at 0,0 a dialog of 700×465 lands at 959-349, 539-232, that is
    // 610,307.
    if (QScreen* s = f.screen()) f.move(s->availableGeometry().center() - f.rect().center());
    const int r = dialogHost().modal(QStringLiteral("Tfu4list"), [&f] { return f.exec() == QDialog::Accepted ? mrOk : mrCancel; });
    // On cancel Result keeps what the caller had in it.
    if (r != mrOk) return false;
    Result = f.sonucOku(Istek.ReturnFields.trimmed().isEmpty() ? Istek.KeyField : Istek.ReturnFields);
    return true;
}

// Lets the user move through the list without leaving the search field: the key is replayed to the
// grid and the focus comes back. Returns true for the four keys it takes, which keeps them from
// the line edit.
bool Tfu4list::aramatextKeyDown(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown) return false;
    QWidget* grid = (m_altFocused && TmpGridAlt && TmpGridAlt->isVisible() ? TmpGridAlt : TmpGrid)->view();
    // Where the focus moves into the grid, its FocusIn passes through eventFilter and sets
    // m_altFocused to match.
    grid->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(grid, &press);
    QApplication::sendEvent(grid, &release);
    QCoreApplication::processEvents();
    aramatext->setFocus();
    // The cursor goes to the end with nothing selected, so further typing adds to the text.
    aramatext->end(false);
    return true;
}

void Tfu4list::keyPressEvent(QKeyEvent* e)
{
    bool handled = false;
    runGuarded([&] {
        const int key = e->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Set before the handler runs, so a handler that fails still counts as having used the
            // key and QDialog does not act on it as well.
            handled = true;
            ToolButton3Click();
        } else if (key == Qt::Key_Escape) {
            handled = true;
            ToolButton4Click();
        } else if (key == Qt::Key_F3 && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            handled = true;
            btnSonrakiniBulClick();
        }
    });
    if (!handled) QDialog::keyPressEvent(e);
}

// Focus events are only noted and go on to their grid; only keys taken by aramatextKeyDown are
// consumed.
bool Tfu4list::eventFilter(QObject* o, QEvent* e)
{
    bool consumed = false;
    runGuarded([&] {
        if (o == aramatext && e->type() == QEvent::KeyPress)
            consumed = aramatextKeyDown(static_cast<QKeyEvent*>(e)->key());
        else if (o == TmpGrid->view() && e->type() == QEvent::FocusIn)
            m_altFocused = false;
        else if (TmpGridAlt && o == TmpGridAlt->view() && e->type() == QEvent::FocusIn)
            m_altFocused = true;
    });
    return consumed || QDialog::eventFilter(o, e);
}

void Tfu4list::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runGuarded([this] {
        setListColour(*this);
        // Typing can start at once; the arrow keys still reach the list through eventFilter.
        aramatext->setFocus();
    });
}

} // namespace vx
