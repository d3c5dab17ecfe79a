/*
 * Runs a modal lookup on one table and hands back values of the row the user picks. listele drives
 * it: hazirla turns the request into columns, caption and filter, exec lets the user choose, and
 * sonucOku reads the current record before the dialog goes away. The query is opened in
 * indfieldsSelect alone, first from hazirla and again on each choice of a search column, so the Xl
 * fields, the grid definition and both combo boxes must be filled before it runs. Typing in the
 * edit filters nothing, it only moves the current record.
 */
#include "framework/u4listold.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/baseformdbm.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

Tfu4listold* fu4listold = nullptr;

namespace {

// COLORREF keeps blue in the high byte, so this is blue 128 without red or green; read as RGB it
// would be a dark red.
constexpr unsigned kLacivert = 0x800000; // navy as COLORREF

// A plain column name is quoted by the dialect; anything else is the program's own text.
QString alanAdi(Database& db, const QString& name)
{
    // AD matches and is quoted, while A.AD or an expression passes through as written, since
    // quoting it whole would turn it into one unknown name.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch() ? db.dialect().quoteIdent(name) : name;
}

} // namespace

namespace listac {

QString klasikListeSorgusu(Database& db, const QString& Table, const QString& Filter, const QString& Select,
    const QString& SahaListesi, const QString& AramaAlani, DataSet* Caller, Params& params,
    const Params& Degerler)
{
    // The ready values go in first; a select text then returns with these alone and gets no where
    // or order by.
    params = Degerler;
    if (!Select.trimmed().isEmpty()) return Select;
    QString sql = QStringLiteral("select ") + sahaListesi(db, Table, SahaListesi) + QStringLiteral(" from ") + Table;
    if (!Filter.trimmed().isEmpty()) sql += QStringLiteral("\nwhere ") + Filter;
    if (!AramaAlani.trimmed().isEmpty()) sql += QStringLiteral("\norder by ") + alanAdi(db, AramaAlani.trimmed());
    parametreDoldur(db, sql, Caller, params);
    return sql;
}

} // namespace listac

Tfu4listold::Tfu4listold(Database& Connection, QWidget* parent) : QDialog(parent), m_db(Connection)
{
    setObjectName(QStringLiteral("fu4listold"));
    resize(700, 465);
    setModal(true);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    ToolBar1 = new BilgiGirisBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    tbTamam = ToolBar1->addBarButton("tbTamam", QStringLiteral("    Tamam    "), QStyle::SP_DialogApplyButton);
    tbCikis = ToolBar1->addBarButton("tbCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    lay->addWidget(ToolBar1);

    tmpgrid = new DataGrid(this);
    tmpgrid->setObjectName(QStringLiteral("tmpgrid"));
    tmpgrid->groupPanel()->hide();
    tmpgrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    lay->addWidget(tmpgrid, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* pl = new QHBoxLayout(Panel2);
    pl->setContentsMargins(8, 6, 8, 6);
    pl->setSpacing(6);
    indfields = new QComboBox(Panel2);
    // As wide as its longest caption: the items come after the first show, and the bar never squeezes it.
    indfields->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    indfields->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    indfields->setObjectName(QStringLiteral("indfields"));
    indfields->setMinimumWidth(150);
    indfields2 = new QComboBox(Panel2);
    indfields2->setObjectName(QStringLiteral("indfields2"));
    indfields2->hide();
    aramatext = new QLineEdit(Panel2);
    aramatext->setObjectName(QStringLiteral("aramatext"));
    QPalette pal = aramatext->palette();
    pal.setColor(QPalette::Text, colorOfRef(kLacivert));
    aramatext->setPalette(pal);
    aramatext->installEventFilter(this);
    pl->addWidget(indfields);
    pl->addWidget(aramatext, 1);
    lay->addWidget(Panel2);

    connect(tbTamam, &QToolButton::clicked, this, guarded(this, &Tfu4listold::tbTamamClick));
    connect(tbCikis, &QToolButton::clicked, this, guarded(this, &Tfu4listold::tbCikisClick));
    // activated reports only a choice made by the user, not setCurrentIndex, so hazirla has to
    // call indfieldsSelect itself.
    connect(indfields, &QComboBox::activated, this, guarded(this, &Tfu4listold::indfieldsSelect));
    connect(aramatext, &QLineEdit::textChanged, this, guarded(this, &Tfu4listold::aramatextChange));
    connect(tmpgrid, &DataGrid::activated, this, guarded(this, &Tfu4listold::tmpgridDblClick));
}

Tfu4listold::~Tfu4listold() = default;

void Tfu4listold::hazirla(const ListeAcIstegi& Istek)
{
    QString baslik = Istek.Caption;
    u4ListeSahaYapBag(&m_view, QStringLiteral("L_") + Istek.Table, baslik, m_sahaListesi, m_db);
    if (m_view.columns.isEmpty() && Istek.SelectText.trimmed().isEmpty()) {
        // No layout: the dictionary's fields are the columns to search by.
        GridDef fields;
        QString unused, none;
        // Only the columns are taken over from this call; its caption and select list land in
        // throwaway strings, so baslik and m_sahaListesi stay as they were.
        u4cxListeSahaYapBag(&fields, nullptr, QStringLiteral("L_") + Istek.Table, unused, none, m_db);
        m_view.columns = fields.columns;
    }
    for (GridColumnDef& c : m_view.columns) {
        c.titleBold = true;
        c.titleColor = kLacivert;
    }
    if (Istek.Table.toUpper() == QLatin1String("OKOD")) {
        const QString aile = listac::okodBaslik(m_db, Istek.Filter, Istek.FilterValues);
        if (!aile.isEmpty()) baslik = aile;
    }
    setWindowTitle(baslik);

    XlTable = Istek.Table;
    XlFilter = Istek.SelectText.trimmed().isEmpty() ? listac::yetkiliFiltre(m_db, Istek.Table, Istek.Filter) : Istek.Filter;
    XlOrder = Istek.Order;
    XlKey = Istek.KeyField;
    XlSelect = Istek.SelectText;
    XlDegerler = Istek.FilterValues;
    CallerDataSet = Istek.CallerDataSet;

    {
        // Row n of one box belongs to row n of the other. The boxes keep this order, although
        // indfieldsSelect rearranges m_view.columns later.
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
    indfieldsSelect();
    aramatext->clear();
    // Has to follow indfieldsSelect, which empties the edit and opens the query that
    // aramatextChange searches.
    if (!Istek.StartText.trimmed().isEmpty()) aramatext->setText(Istek.StartText);
}

void Tfu4listold::indfieldsSelect()
{
    indfields2->setCurrentIndex(indfields->currentIndex());
    const QString alan = indfields2->currentText().trimmed();
    // The chosen column comes first, in the theme's index colour.
    for (int i = 0; i < m_view.columns.size(); ++i)
        if (!alan.isEmpty() && m_view.columns[i].fieldName == alan) {
            // The column is found by field name because the boxes do not follow this move. With
            // columns A, B, C, choosing C gives C, A, B, and choosing B after that gives B, C, A.
            m_view.columns.move(i, 0);
            break;
        }
    Params params;
    const QString sql =
        listac::klasikListeSorgusu(m_db, XlTable, XlFilter, XlSelect, m_sahaListesi, alan, CallerDataSet, params,
                                   XlDegerler);

    // The grid lets go of the old dataset first, because assigning m_qry below destroys it.
    tmpgrid->setDataSet(nullptr);
    auto q = std::make_unique<QueryDataSet>(&m_db, sql);
    q->Parameters = params;
    q->Open();
    q->First();
    m_qry = std::move(q);
    // Stored only once Open has succeeded, so statement and parameters belong to the dataset in
    // m_qry.
    m_sql = sql;
    m_params = params;
    tmpgrid->setGridDef(m_view);
    tmpgrid->setDataSet(m_qry.get());
    tmpgrid->model()->setSortColumn(alan.isEmpty() ? -1 : 0);
    const QSignalBlocker b(aramatext);
    aramatext->clear();
}

void Tfu4listold::aramatextChange()
{
    const QString text = aramatext->text();
    const QString alan = indfields2->currentText().trimmed();
    // An emptied edit leaves the current record where it is; the field check covers a select text
    // that does not return the layout's column.
    if (text.isEmpty() || alan.isEmpty() || !m_qry || !m_qry->Active() || !m_qry->FindField(alan)) return;
    try {
        const int at = m_qry->findPrefix(alan, text);
        // findPrefix counts from 0 and record numbers from 1: a match at 4 becomes record 5. A
        // negative answer moves nothing.
        if (at >= 0) m_qry->setRecNo(at + 1);
    } catch (const std::exception&) {
        // A failed locate leaves the list where it is.
    }
}

bool Tfu4listold::aramatextKeyDown(int key)
{
    // The event is rebuilt from the key code alone, so Shift or Ctrl do not reach searchKeyToList;
    // true makes eventFilter swallow the key.
    return searchKeyToList(tmpgrid->view(), aramatext, QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

void Tfu4listold::tbTamamClick()
{
    accept();
}

void Tfu4listold::tbCikisClick()
{
    reject();
}

void Tfu4listold::tmpgridDblClick()
{
    tbTamamClick();
}

QString Tfu4listold::sonucOku(const QString& DonusAlanlari) const
{
    return listac::kayitSonucu(m_qry.get(), DonusAlanlari);
}

bool Tfu4listold::listele(const ListeAcIstegi& Istek, Database& Connection, QString& Result)
{
    if (Istek.Table.trimmed().isEmpty()) return false;
    Tfu4listold f(Connection, QApplication::activeWindow());
    fu4listold = &f;
    // Resets the global on every way out, exceptions included. Declared after f, it is destroyed
    // first, so the pointer does not outlive the dialog.
    struct Clear {
        ~Clear() { fu4listold = nullptr; }
    } clear;
    f.hazirla(Istek);
    // On a free area of 1920 by 1040 starting at (0, 0) the centre is (959, 519); that of a 700 by
    // 465 dialog is (349, 232), which puts its corner at (610, 287).
    if (QScreen* s = f.screen()) f.move(s->availableGeometry().center() - f.rect().center());
    const int r =
        dialogHost().modal(QStringLiteral("Tfu4listold"), [&f] { return f.exec() == QDialog::Accepted ? mrOk : mrCancel; });
    if (r != mrOk) return false;
    Result = f.sonucOku(Istek.ReturnFields.trimmed().isEmpty() ? Istek.KeyField : Istek.ReturnFields);
    return true;
}

void Tfu4listold::keyPressEvent(QKeyEvent* e)
{
    bool handled = false;
    runGuarded([&] {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Set before the click, so that QDialog does not act on the same key even if the
            // handler fails.
            handled = true;
            tbTamamClick();
        } else if (e->key() == Qt::Key_Escape) {
            handled = true;
            tbCikisClick();
        }
    });
    if (!handled) QDialog::keyPressEvent(e);
}

bool Tfu4listold::eventFilter(QObject* o, QEvent* e)
{
    bool consumed = false;
    if (o == aramatext && e->type() == QEvent::KeyPress)
        runGuarded([&] { consumed = aramatextKeyDown(static_cast<QKeyEvent*>(e)->key()); });
    return consumed || QDialog::eventFilter(o, e);
}

void Tfu4listold::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runGuarded([this] {
        setListColour(*this);
        aramatext->setFocus();
    });
}

} // namespace vx
