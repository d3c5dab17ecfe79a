/*
 * Shows one customer's systems in two grids, the top-level rows of TEKNIKT above and the
 * sub-systems of the focused row below, with a search over both. A load reads the two levels into
 * qry and qAlt and groups the qAlt rows by link key; a scroll in qry then copies the matching
 * group into qAltListe, the set behind the lower grid. The search walks qry and qAlt through two
 * small adapter classes, so it also reaches sub-systems not on display. m_altFocused records which
 * level the search and the commands work on.
 */
#include "service/altsistemler.h"

#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/prefill.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/listpage.h"
#include "framework/u4listac.h"
#include "service/servicewindow.h"
#include "service/teknikt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kTable = QStringLiteral("TEKNIKT");
const QString kLayout = QStringLiteral("L_TEKNIKT");
// A customer's systems come in one read as a rule; the link reads every sub-system anyway.
constexpr int kChunk = 5000;

// A value of a link field as the server compares it: Turkish case, trailing blanks ignored.
QString linkValue(const QVariant& v)
{
    QString s = v.toString();
    // Blanks inside the value stay: "AB 1  " becomes "AB 1".
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    s.truncate(n);
    return turkishUpper(s);
}

// One comparable key from several fields. The U+001F between the parts keeps "A1" + "2" apart from
// "A" + "12". Parts pair up by position, so master and detail fields must be listed in the same
// order; a field the set lacks gives an empty part.
QString linkKey(const DataSet& d, int row, const QStringList& fields)
{
    QStringList parts;
    for (const QString& name : fields) {
        const Field* f = d.FindField(name);
        parts << (f ? linkValue(d.rowValue(row, *f)) : QString());
    }
    return parts.join(QChar(0x1f));
}

// A cell as the grid shows it; "" for a column the set does not have.
QString cellText(const DataSet& d, int row, const GridColumnDef& c)
{
    const Field* f = d.FindField(c.fieldName);
    if (!f) return QString();
    return DataSetModel::displayText(d.rowValue(row, *f), f->DataType, f->DisplayFormat);
}

// For a column name that goes into the SQL text itself, as an identifier cannot be bound as a
// parameter. "SISNO" passes; "1A", "A.B" and "A desc" do not.
bool plainName(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

DataGrid* makeGrid(QWidget* parent, const char* name)
{
    auto* g = new DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->groupPanel()->hide();
    g->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    g->view()->setAlternatingRowColors(true);
    return g;
}

} // namespace

// --- The two levels as the search walks them -------------------------------------------

class Tfaltsistemler::SubLevel : public GridAraVeri {
public:
    explicit SubLevel(Tfaltsistemler& f) : m_f(f) {}
    // Row of qry, counted from 0, whose sub-systems are held; Level::expand sets it together with
    // rows.
    int master = -1;
    // Row numbers in qAlt, not in qAltListe: the lower list holds the focused master's rows alone,
    // while the search looks under others too.
    QVector<int> rows;

    int recordCount() const override { return int(rows.size()); }
    int columnOf(const QString& fieldName) const override { return u4cxKolonNo(m_f.altKolonlar, fieldName); }
    int columnCount() const override { return int(m_f.altKolonlar.columns.size()); }
    QString value(int record, int column) const override
    {
        // Read from qAlt, so the search can compare a sub-system without moving the cursor of the
        // upper grid.
        return cellText(m_f.qAlt, rows[record], m_f.altKolonlar.columns[column]);
    }
    bool isFocused(int record) const override
    {
        // RecNo counts from 1 and rows from 0, hence the + 1 on both comparisons. The master has
        // to match too, since qAltListe shows the sub-systems of that one row.
        return m_f.m_altFocused && m_f.qry.RecNo() == master + 1 && !m_f.qAltListe.IsEmpty()
               && m_f.qAltListe.RecNo() == m_f.altListeSatiri(rows[record]) + 1;
    }
    // The master row is focused first, which fills the lower grid with these rows.
    void focus(int record) override
    {
        const int at = m_f.altListeSatiri(rows[record]);
        // Not in the lower list: cursor and focus flag both stay as they were.
        if (at < 0) return;
        m_f.qAltListe.setRecNo(at + 1);
        m_f.setAltOdakta(true);
    }

private:
    Tfaltsistemler& m_f;
};

// The upper level for u4GridAra: record numbers are rows of qry from 0, and expand() gives the
// level below a record.
class Tfaltsistemler::Level : public GridAraVeri {
public:
    explicit Level(Tfaltsistemler& f) : m_f(f), m_sub(f) {}
    int recordCount() const override { return m_f.qry.Active() ? m_f.qry.RecordCount() : 0; }
    int columnOf(const QString& fieldName) const override { return u4cxKolonNo(m_f.ustKolonlar, fieldName); }
    int columnCount() const override { return int(m_f.ustKolonlar.columns.size()); }
    QString value(int record, int column) const override
    {
        return cellText(m_f.qry, record, m_f.ustKolonlar.columns[column]);
    }
    bool isFocused(int record) const override { return !m_f.m_altFocused && m_f.qry.RecNo() == record + 1; }
    void focus(int record) override
    {
        m_f.setAltOdakta(false);
        // The scroll runs AfterScroll, which refills qAltListe for this row; SubLevel::focus looks
        // for its row there.
        m_f.qry.setRecNo(record + 1);
    }
    GridAraVeri* expand(int record) override
    {
        // One SubLevel serves all masters, so what the returned pointer shows holds until the next
        // expand(). A master without sub-systems gives null instead of an empty level.
        m_sub.master = record;
        m_sub.rows = m_f.altSatirlari(record);
        return m_sub.rows.isEmpty() ? nullptr : &m_sub;
    }

private:
    Tfaltsistemler& m_f;
    SubLevel m_sub;
};

// --- Window ----------------------------------------------------------------------------

Tfaltsistemler::Tfaltsistemler(QWidget* parent) : QWidget(parent), qry(nullptr), qAlt(nullptr)
{
    QVBoxLayout* main = nullptr;
    BilgiGirisBar* bar = serviceWindowBar(this, "Tfaltsistemler", QSize(820, 560), main);
    setWindowTitle(QStringLiteral("Sistemler"));
    btnSistemEkle = bar->addBarButton("btnSistemEkle", QStringLiteral("Sistem Ekle"), QStyle::SP_FileDialogNewFolder);
    bar->addSeparator();
    btnCikis = bar->addBarButton("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("pnlSistemler"));
    split->setChildrenCollapsible(false);
    TmpGridDBBandedTableView1 = makeGrid(split, "TmpGridDBBandedTableView1");
    QWidget* altSayfa = titledPage(split, "pnlAltSistemler", QStringLiteral("Alt Sistemler"));
    TmpGridDBBandedTableViewAlt = makeGrid(altSayfa, "TmpGridDBBandedTableViewAlt");
    altSayfa->layout()->addWidget(TmpGridDBBandedTableViewAlt);
    // Added in this order so that the upper grid is index 0 and the lower page index 1, which the
    // stretch factors 3 and 2 refer to.
    split->addWidget(TmpGridDBBandedTableView1);
    split->addWidget(altSayfa);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    main->addWidget(split, 1);

    auto* pnlAra = new QWidget(this);
    pnlAra->setObjectName(QStringLiteral("pnlAra"));
    auto* pl = new QHBoxLayout(pnlAra);
    pl->setContentsMargins(8, 4, 8, 6);
    pl->setSpacing(6);
    chkFindAll = new QCheckBox(QStringLiteral("&Tüm Alanlarda Ara"), pnlAra);
    chkFindAll->setObjectName(QStringLiteral("chkFindAll"));
    indfields = new QComboBox(pnlAra);
    indfields->setObjectName(QStringLiteral("indfields"));
    indfields->setMinimumWidth(140);
    // Hidden twin of indfields: the same positions, but field names in place of captions. Code
    // that needs the chosen column reads it here.
    indfields2 = new QComboBox(pnlAra);
    indfields2->setObjectName(QStringLiteral("indfields2"));
    indfields2->hide();
    aramatext = new QLineEdit(pnlAra);
    aramatext->setObjectName(QStringLiteral("aramatext"));
    aramatext->setMinimumWidth(160);
    btnSonrakiniBul = new QPushButton(QStringLiteral("Sonrakini Bul"), pnlAra);
    btnSonrakiniBul->setObjectName(QStringLiteral("btnSonrakiniBul"));
    btnSonrakiniBul->setToolTip(QStringLiteral("Sonrakini Bul (F3)"));
    btnSonrakiniBul->setAutoDefault(false);
    pl->addWidget(chkFindAll);
    pl->addWidget(indfields);
    pl->addWidget(aramatext, 1);
    pl->addWidget(btnSonrakiniBul);
    main->addWidget(pnlAra);

    ppUst = new QMenu(this);
    ppUst->setObjectName(QStringLiteral("ppUst"));
    AltSistemEkle1 = ppUst->addAction(QStringLiteral("Alt Sistem Ekle"));
    AltSistemEkle1->setObjectName(QStringLiteral("AltSistemEkle1"));

    // Keeps the lower list in step with the upper cursor. During a load m_filling turns the call
    // into a no-op.
    qry.AfterScroll = [this](DataSet&) { runGuarded([this] { altListeDoldur(); }); };

    // The filter catches F3 in the views and follows their FocusIn events to keep m_altFocused
    // right.
    for (DataGrid* g : {TmpGridDBBandedTableView1, TmpGridDBBandedTableViewAlt}) {
        g->view()->installEventFilter(this);
        g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    aramatext->installEventFilter(this);

    connect(btnSistemEkle, &QToolButton::clicked, this, guarded([this] { SistemEkle(false); }));
    connect(AltSistemEkle1, &QAction::triggered, this, guarded([this] { SistemEkle(true); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded(this, &Tfaltsistemler::btnCikisClick));
    connect(btnSonrakiniBul, &QPushButton::clicked, this, guarded(this, &Tfaltsistemler::btnSonrakiniBulClick));
    connect(chkFindAll, &QCheckBox::clicked, this, guarded(this, &Tfaltsistemler::chkFindAllClick));
    connect(indfields, &QComboBox::activated, this, guarded([this](int) { indfieldsSelect(); }));
    connect(aramatext, &QLineEdit::textChanged, this, guarded([this](const QString&) { aramatextChange(); }));
    // The flag is set first because SistemKartiAc picks its data set by it; the same holds for the
    // lower grid.
    connect(TmpGridDBBandedTableView1, &DataGrid::activated, this, guarded([this] {
        setAltOdakta(false);
        SistemKartiAc();
    }));
    connect(TmpGridDBBandedTableViewAlt, &DataGrid::activated, this, guarded([this] {
        setAltOdakta(true);
        SistemKartiAc();
    }));
    connect(TmpGridDBBandedTableView1->view(), &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { ppUstPopup(false, p); }));
    connect(TmpGridDBBandedTableViewAlt->view(), &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { ppUstPopup(true, p); }));
}

Tfaltsistemler::~Tfaltsistemler()
{
    // The grids let go of the sets before the sets go.
    TmpGridDBBandedTableView1->setDataSet(nullptr);
    TmpGridDBBandedTableViewAlt->setDataSet(nullptr);
    // The handler captures this window; without it, a scroll during teardown can no longer reach
    // altListeDoldur.
    qry.AfterScroll = nullptr;
}

void Tfaltsistemler::kolonlariYap()
{
    QString baslik, liste;
    ustKolonlar = GridDef();
    altKolonlar = GridDef();
    u4cxListeSahaYapBag(nullptr, &ustKolonlar, kLayout, baslik, liste, db());
    // Both grids start from the same layout but keep separate definitions, as each is reordered on
    // its own object.
    u4cxListeSahaYapBag(nullptr, &altKolonlar, kLayout, baslik, liste, db());
    const QSignalBlocker b1(indfields), b2(indfields2);
    indfields->clear();
    indfields2->clear();
    // Filled in one loop so that item i of both combos is the same column. The combos keep this
    // order even after kolonuOneAl has moved columns in the definitions, so later lookups go by
    // field name, not by index.
    for (const GridColumnDef& c : ustKolonlar.columns) {
        indfields->addItem(c.caption);
        indfields2->addItem(c.fieldName);
    }
    indfields->setCurrentIndex(indfields->count() ? 0 : -1);
    indfields2->setCurrentIndex(indfields2->count() ? 0 : -1);
}

void Tfaltsistemler::MasterShow()
{
    setListColour(*this);
    // The bar's pictures come with its buttons.
    aramatext->setFocus();
}

// Moves one column to the front, the others keeping their order: from A, B, C choosing C gives C,
// A, B, and then B gives B, C, A. An index of 0 or below changes nothing.
void Tfaltsistemler::kolonuOneAl(GridDef& def, const QString& field)
{
    const int i = u4cxKolonNo(def, field);
    if (i > 0) def.columns.move(i, 0);
}

// The full load, run when the window opens and again for each column chosen. It reads Kodu,
// Baglanti, the two column definitions and the combos, so these must be set beforehand.
void Tfaltsistemler::indfieldsSelect()
{
    // The chosen column first in both trees.
    indfields2->setCurrentIndex(indfields->currentIndex());
    const QString alan = indfields2->currentIndex() >= 0 ? indfields2->currentText().trimmed() : QString();
    if (!alan.isEmpty()) {
        kolonuOneAl(ustKolonlar, alan);
        kolonuOneAl(altKolonlar, alan);
    }
    // The columns of the layout.
    QString baslik, secim;
    u4ListeSahaYapBag(nullptr, kLayout, baslik, secim, db());
    // Adds the table's key fields where the layout leaves them out; the link and the commands read
    // SISNO from the rows.
    const QString liste = altSistemSahaListesi(db(), secim);
    // A column name only: the layout's field, never other text.
    const QString sira = !alan.isEmpty() && plainName(alan) ? QStringLiteral("\norder by ") + alan : QString();

    // The grids are detached before the sets are closed and their fields cleared, and get them
    // back once all is filled.
    TmpGridDBBandedTableView1->setDataSet(nullptr);
    TmpGridDBBandedTableViewAlt->setDataSet(nullptr);
    // Opening qry can raise a scroll while qAlt and m_altlar still belong to the previous load;
    // the flag makes altListeDoldur return until they match again.
    m_filling = true;
    // Resets the flag when a query throws. On the normal way it is cleared by hand further down,
    // before the lower list is filled.
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{m_filling};
    const Params kodu{{QStringLiteral("KODU"), Kodu}};
    qry.Close();
    qry.clearFields();
    // The dictionary's types and formats: dates shown as dates on both engines.
    u4AlanlariYapBag(kTable, qry, db());
    qry.Connection = Baglanti;
    qry.ChunkSize = kChunk;
    // A top-level system has a null or empty USTSISNO; COALESCE treats the two alike. The query
    // for qAlt uses the opposite condition.
    qry.SQL = QStringLiteral("select ") + liste + QStringLiteral(" from TEKNIKT\nwhere KODU=:KODU\nand COALESCE(USTSISNO,'')=''")
              + sira;
    qry.Parameters = kodu;
    qry.Open();
    u4AlanFormatla(qry);
    // Paired by position: KODU with KODU, and the sub-system's USTSISNO with the master's SISNO.
    DetailKeyFieldNames = QStringLiteral("KODU;USTSISNO");
    MasterKeyFieldNames = QStringLiteral("KODU;SISNO");
    // Every sub-system of the customer, in the chosen column's order as the level above
    bool ustVar = liste.trimmed() == QLatin1String("*");
    // The link needs USTSISNO even when the layout does not show it. "KODU,SISNO" is read as
    // "KODU,SISNO,USTSISNO"; with "*" or the field already listed nothing is added, so it does not
    // come twice.
    for (const QString& item : listpage::selectItems(liste))
        ustVar = ustVar || listpage::itemName(item) == QLatin1String("USTSISNO");
    qAlt.Close();
    qAlt.clearFields();
    u4AlanlariYapBag(kTable, qAlt, db());
    qAlt.Connection = Baglanti;
    qAlt.ChunkSize = kChunk;
    qAlt.SQL = QStringLiteral("select ") + liste + (ustVar ? QString() : QStringLiteral(",USTSISNO"))
               + QStringLiteral(" from TEKNIKT\nwhere COALESCE(USTSISNO,'')<>''\nand KODU=:KODU") + sira;
    qAlt.Parameters = kodu;
    qAlt.Open();
    u4AlanFormatla(qAlt);
    // Needs the freshly opened qAlt, and must come before the first altListeDoldur, which looks up
    // its rows in the result.
    baglantiKur();

    // The same fields in the same order as qAlt, so that altListeDoldur can copy values by
    // position.
    copyFieldDefs(qAlt, qAltListe);
    qAltListe.Open();
    // Cleared before the explicit altListeDoldur below, which would otherwise return at once and
    // leave the lower grid empty.
    m_filling = false;
    qry.First();
    altListeDoldur();
    setAltOdakta(false);

    TmpGridDBBandedTableView1->setGridDef(ustKolonlar);
    TmpGridDBBandedTableView1->setDataSet(&qry);
    // The chosen column was moved to the front, so the sort mark belongs on column 0; -1 shows
    // none when the rows are read without an order.
    TmpGridDBBandedTableView1->model()->setSortColumn(sira.isEmpty() ? -1 : 0);
    TmpGridDBBandedTableViewAlt->setGridDef(altKolonlar);
    TmpGridDBBandedTableViewAlt->setDataSet(&qAltListe);
    // Clearing the box would otherwise emit textChanged and start a search with an empty text.
    const QSignalBlocker b(aramatext);
    aramatext->clear();
}

// Groups the rows of qAlt by the key of their parent, in qAlt's order. It stores row numbers, so
// it has to run again whenever qAlt is reopened.
void Tfaltsistemler::baglantiKur()
{
    m_altlar.clear();
    const QStringList detay = DetailKeyFieldNames.split(u';');
    const int n = qAlt.RecordCount();
    for (int r = 0; r < n; ++r) m_altlar[linkKey(qAlt, r, detay)].append(r);
}

QString Tfaltsistemler::masterKey(int row) const
{
    return linkKey(qry, row, MasterKeyFieldNames.split(u';'));
}

// Rows of qAlt below the given row of qry, counted from 0. A closed set, a row out of range and a
// master without sub-systems all give an empty list.
QVector<int> Tfaltsistemler::altSatirlari(int row) const
{
    if (!qry.Active() || row < 0 || row >= qry.RecordCount()) return {};
    return m_altlar.value(masterKey(row));
}

void Tfaltsistemler::altListeDoldur()
{
    // Also covers a scroll before the first load, when the lower set is not yet open.
    if (m_filling || !qAltListe.Active()) return;
    qAltListe.DisableControls();
    // Switches the controls back on at every exit, the early return for an empty upper set and an
    // exception included.
    struct Enable {
        DataSet& d;
        ~Enable() { d.EnableControls(); }
    } enable{qAltListe};
    // Cleared before the test for an empty upper set, so that no rows of an earlier master stay on
    // display.
    qAltListe.clearRows();
    if (qry.IsEmpty()) return;
    const int n = qAlt.fieldCount();
    // RecNo counts from 1, altSatirlari from 0.
    for (int r : altSatirlari(qry.RecNo() - 1)) {
        DataRow row(n);
        for (int i = 0; i < n; ++i) row[i] = qAlt.rowValue(r, i);
        qAltListe.appendRow(row);
    }
    qAltListe.First();
}

// Turns a row of qAlt into its row in qAltListe, or -1 when it is not there: row 7 of qAlt may be
// row 0 of the lower list.
int Tfaltsistemler::altListeSatiri(int altRow) const
{
    // By number: the lower grid may have been sorted by a header since it was filled.
    const Field* kaynak = qAlt.FindField(QStringLiteral("SISNO"));
    const Field* hedef = qAltListe.FindField(QStringLiteral("SISNO"));
    if (!kaynak || !hedef || !qAltListe.Active()) return -1;
    const QString sisno = linkValue(qAlt.rowValue(altRow, *kaynak));
    for (int i = 0; i < qAltListe.RecordCount(); ++i)
        if (linkValue(qAltListe.rowValue(i, *hedef)) == sisno) return i;
    return -1;
}

// Kept apart from Qt's own focus: it still names the last used grid while the cursor is in the
// search box or on a button.
void Tfaltsistemler::setAltOdakta(bool on)
{
    m_altFocused = on;
}

// --- Search -----------------------------------------------------------------------------

bool Tfaltsistemler::KayitAra(bool Next)
{
    if (!qry.Active()) return false;
    // Built afresh for each search, so no row numbers from before a reload can remain in it.
    // Typing searches with Next false, the button and F3 with true.
    Level ust(*this);
    return u4GridAra(ust, aramatext->text(), indfields2->currentText(), chkFindAll->isChecked(), Next);
}

void Tfaltsistemler::aramatextChange()
{
    KayitAra(false);
}

void Tfaltsistemler::btnSonrakiniBulClick()
{
    KayitAra(true);
}

void Tfaltsistemler::chkFindAllClick()
{
    // The column choice has no use while all fields are searched. The click itself starts no
    // search; the next change of the text or F3 does.
    indfields->setEnabled(!chkFindAll->isChecked());
    aramatext->setFocus();
}

// --- Commands -----------------------------------------------------------------------------

bool Tfaltsistemler::ppUstAcilir() const
{
    // The menu's one action adds a sub-system under the focused upper row, so it needs such a row
    // and the focus on the upper level.
    return !m_altFocused && qry.Active() && !qry.IsEmpty();
}

void Tfaltsistemler::ppUstPopup(bool altGrid, const QPoint& pos)
{
    DataGrid* g = altGrid ? TmpGridDBBandedTableViewAlt : TmpGridDBBandedTableView1;
    // The row under the pointer is focused first, as a right click does.
    const QModelIndex at = g->view()->indexAt(pos);
    if (at.isValid()) g->view()->setCurrentIndex(at);
    // Set before the test, which reads the flag: a right click in the lower grid moves the focus
    // there and opens no menu.
    setAltOdakta(altGrid);
    if (!ppUstAcilir()) return;
    // For a scroll area the signal's position is relative to the viewport, not to the view with
    // its headers.
    ppUst->popup(g->view()->viewport()->mapToGlobal(pos));
}

void Tfaltsistemler::SistemEkle(bool AltSistem)
{
    // Stays empty for a new top-level system.
    QString ust;
    if (AltSistem) {
        // The parent is the focused top-level system: a sub-system never hangs under another.
        if (!qry.Active() || qry.IsEmpty()) return;
        ust = qry.FieldByName(QStringLiteral("SISNO")).asString();
    }
    YeniKodKaydiAc(kTable, QString(), sistemEkleOnDegeri(db(), Kodu, ust, AltSistem), QString(), this);
}

void Tfaltsistemler::SistemKartiAc()
{
    // The lower level is read from qAltListe, whose cursor is the one the user sees, not from
    // qAlt. The casts give both branches one type.
    DataSet& d = m_altFocused ? static_cast<DataSet&>(qAltListe) : static_cast<DataSet&>(qry);
    if (!d.Active() || d.IsEmpty()) return;
    const QString sisno = d.FieldByName(QStringLiteral("SISNO")).asString();
    tekniktKaydiAc(Kodu, sisno, this);
}

void Tfaltsistemler::btnCikisClick()
{
    close();
}

// --- Keys -----------------------------------------------------------------------------------

namespace {

bool f3(const QKeyEvent& e)
{
    // Shift, Ctrl and Alt combinations are left to others; further modifiers, such as the
    // keypad's, do not matter.
    return e.key() == Qt::Key_F3 && !(e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

void Tfaltsistemler::keyPressEvent(QKeyEvent* e)
{
    // Reached when the focus is outside the search box and the two views, for instance on a
    // button; eventFilter takes F3 in those three first.
    if (f3(*e)) {
        runGuarded([this] { btnSonrakiniBulClick(); });
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool Tfaltsistemler::eventFilter(QObject* o, QEvent* e)
{
    bool consumed = false;
    runGuarded([&] {
        QWidget* ust = TmpGridDBBandedTableView1->view();
        QWidget* alt = TmpGridDBBandedTableViewAlt->view();
        if (e->type() == QEvent::KeyPress) {
            const auto& k = *static_cast<QKeyEvent*>(e);
            if (f3(k) && (o == aramatext || o == ust || o == alt)) {
                btnSonrakiniBulClick();
                // A consumed key stops here, so F3 does not travel on to keyPressEvent and search
                // a second time.
                consumed = true;
            } else if (o == aramatext) {
                // Any other key in the search box is offered to the list used last; the result
                // decides whether the box still gets it.
                consumed = searchKeyToList(m_altFocused ? alt : ust, aramatext, k);
            }
        } else if (e->type() == QEvent::FocusIn) {
            // Only noted, not consumed: the view still handles its own FocusIn.
            if (o == ust) setAltOdakta(false);
            else if (o == alt) setAltOdakta(true);
        }
    });
    return consumed || QWidget::eventFilter(o, e);
}

void Tfaltsistemler::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) update();
}

// --- Routines -------------------------------------------------------------------------------

int altSistemHataliBaglanti(Database& db, const QString& kodu)
{
    // Unique (KODU, SISNO): the join finds at most the one parent of each row. (A single
    // anti-join is faster at first, but its plan kept for any code hashes the whole table.)
    Query q(db, QStringLiteral("select count(*) as CNT from TEKNIKT T\n"
                               "left join TEKNIKT X on X.KODU=T.KODU and X.SISNO=T.USTSISNO\n"
                               "where T.KODU=:KODU\n"
                               "  and COALESCE(T.USTSISNO,'')<>''\n"
                               "  and (COALESCE(X.USTSISNO,'')<>'' or\n"
                               "       not exists (select 1 from TEKNIKT Y where Y.KODU=T.KODU and Y.SISNO=T.USTSISNO))"));
    // Counts sub-systems whose parent is itself a sub-system or does not exist. With 10 at the
    // top, 11 under 10 is not counted, 12 under 11 is, and 13 under a missing 99 is too. The
    // missing parent needs its own test, because the left join's null looks like a top-level
    // parent after COALESCE.
    q.bind(QStringLiteral("KODU"), kodu);
    q.exec();
    return q.next() ? q.value(0).toInt() : 0;
}

QString altSistemSahaListesi(Database& db, const QString& liste)
{
    // An empty layout list means all columns, and "*" already takes in the keys.
    QString list = liste.trimmed().isEmpty() ? QStringLiteral("*") : liste;
    if (list.trimmed() == QLatin1String("*")) return list;
    // By whole item: "USTSISNO" in the list does not stand for SISNO.
    QStringList names;
    for (const QString& item : listpage::selectItems(list)) names << listpage::itemName(item);
    // Each missing key goes in front: keys KODU and SISNO with the list "ADRES" give
    // "SISNO,KODU,ADRES". Recording the added name keeps a key from going in twice.
    for (const QString& key : listac::anahtarAlanlar(db, kTable)) {
        if (key.isEmpty() || names.contains(key.toUpper())) continue;
        list = key + u',' + list;
        names << key.toUpper();
    }
    return list;
}

QString sistemEkleOnDegeri(Database& db, const QString& kodu, const QString& ustSisno, bool altSistem)
{
    Query q(db, QStringLiteral("select * from KART where KODU=:KODU"));
    q.bind(QStringLiteral("KODU"), kodu);
    q.exec();
    const bool found = q.next();
    // Without a card for the code the address fields stay empty, and the code itself is still
    // passed on.
    auto alan = [&](const char* name) { return found ? q.value(QLatin1String(name)).toString() : QString(); };
    // The values are told apart by their place, so an unused one is passed as an empty string
    // rather than left out. The parent's number comes last.
    return joinPrefill({kodu, QString(), alan("ADRES"), alan("SEMT"), alan("SEHIR"), alan("TELEFON"), alan("BOLGEKOD"),
                        altSistem ? ustSisno : QString()});
}

// Opens the window for one customer, or returns null without opening one when the code is blank or
// the check answers "0".
Tfaltsistemler* altsistemlerAc(const QString& Kodu)
{
    // The customer must exist.
    if (Kodu.trimmed().isEmpty()) return nullptr;
    QString sonuc;
    u4KodKontrol(QStringLiteral("KART"), QStringLiteral("KODU"), QString(), QString(), QString(), QStringLiteral("0"),
                 Kodu, sonuc);
    if (sonuc == QLatin1String("0")) return nullptr;
    auto* f = openMdiForm<Tfaltsistemler>(nullptr);
    centreMdiChild(f);
    // The order matters: the load binds Kodu and runs on Baglanti, and kolonlariYap fills the
    // combos and definitions that indfieldsSelect reads.
    f->Kodu = Kodu;
    f->Baglanti = &dbDeri().connection();
    f->kolonlariYap();
    f->indfieldsSelect();
    // A warning alone: the window stays open with its rows loaded. A sub-system whose parent is
    // not in the upper grid appears under no row there.
    if (altSistemHataliBaglanti(*f->Baglanti, Kodu) > 0) u4Uyari(QString::fromUtf16(kHataliBaglantiMesaji));
    f->MasterShow();
    return f;
}

} // namespace vx
