/*
 * Builds and runs the list half of the form: a grid over a data set, with a bar for sorting,
 * searching, counting and list actions. openList turns the filters, the select list and the sort
 * field into a data set that m_list owns and qry points to. indexkey_al then fills two combos in
 * step with the grid's columns, and the sort and the search both take their field from the hidden
 * one. sbSorguClick puts a temporary list in place, and the next sort choice goes back to the
 * regular one.
 */
#include "framework/listpage.h"

#include "core/selectlist.h"

#include "framework/baseformdbm.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formseams.h"
#include "framework/guarded.h"

#include "core/dataset/dbdataset.h"
#include "core/dict/tabledef.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4inputbox.h"

#include <utility>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The list page of the single-table form: its query, search, sort and buttons.

namespace vx {

namespace listpage {

// The items of the list's select list, blank ones left out.
QStringList selectItems(const QString& list)
{
    QStringList out = splitSelectList(list);
    out.removeAll(QString());
    return out;
}

// The name a select item is read under: its alias, else itself.
QString itemName(const QString& item)
{
    // "sum(TUTAR) as Toplam" gives "TOPLAM", while " kodu " without an alias gives "KODU". The
    // pattern is static, so it is compiled once.
    static const QRegularExpression alias(QStringLiteral("\\s+as\\s+(\\w+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = alias.match(item);
    return m.hasMatch() ? m.captured(1).toUpper() : item.trimmed().toUpper();
}

} // namespace listpage

namespace {

// "Kayıt Sayısı" with the count, without a number while it is still to come.
void showCount(QLabel* label, int n)
{
    // A negative count means not known yet. Turkish grouping shows 12345 as "12.345".
    label->setText(n < 0 ? QStringLiteral("Kayıt Sayısı :")
                         : QStringLiteral("Kayıt Sayısı : ") + QLocale(QLocale::Turkish).toString(n));
}

QToolButton* speedButton(QWidget* parent, const QString& name, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setMinimumHeight(22);
    return b;
}

} // namespace

bool searchKeyToList(QWidget* list, QLineEdit* edit, const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: break;
    default: return false;
    }
    // The incoming event is const, so a fresh one with the same key and modifiers is sent.
    // sendEvent delivers it before returning, so a local object is enough.
    QKeyEvent copy(QEvent::KeyPress, key.key(), key.modifiers());
    QCoreApplication::sendEvent(list, &copy);
    // The list may have taken the focus while handling the key; typing must go on in the edit.
    edit->setFocus();
    edit->end(false);
    return true;
}

void TfBaseFormDBM::buildListPage()
{
    auto* listLayout = new QVBoxLayout(TabSheet2);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    // The list's cells keep the application's font (they do not follow the form's): the grid is
    // made on the page under that font, and the page then takes the form's again.
    TabSheet2->setFont(QApplication::font());
    DBGrid1 = new DataGrid(TabSheet2);
    TabSheet2->setFont(QFont());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    listLayout->addWidget(DBGrid1, 1);
    pn_ara = new QWidget(TabSheet2);
    pn_ara->setObjectName(QStringLiteral("pn_ara"));
    m_listBar = new QGridLayout(pn_ara);
    m_listBar->setContentsMargins(4, 2, 4, 2);
    m_listBar->setVerticalSpacing(2);
    auto* bar = new QHBoxLayout;
    auto* lblIndex = new QLabel(QStringLiteral("İndex"), pn_ara);
    indfields = new QComboBox(pn_ara);
    // As wide as its longest caption: the items come after the first show, and the bar never squeezes it.
    indfields->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    indfields->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    indfields->setObjectName(QStringLiteral("indfields"));
    edt_ara = new QLineEdit(pn_ara);
    edt_ara->setObjectName(QStringLiteral("edt_ara"));
    indfields2 = new QComboBox(pn_ara);
    indfields2->setObjectName(QStringLiteral("indfields2"));
    // Stays hidden: it carries the field names behind the captions of indfields, row for row.
    indfields2->hide();
    pn_lst = new QWidget(pn_ara);
    pn_lst->setObjectName(QStringLiteral("pn_lst"));
    auto* lst = new QHBoxLayout(pn_lst);
    lst->setContentsMargins(0, 0, 0, 0);
    SpeedButton1 = speedButton(pn_lst, QStringLiteral("SpeedButton1"), QStringLiteral("Rapor"));
    sbExcelExport = speedButton(pn_lst, QStringLiteral("sbExcelExport"), QStringLiteral("Excel'e Gönder"));
    sbSorgu = speedButton(pn_lst, QStringLiteral("sbSorgu"), QStringLiteral("Yeniden Sorgula"));
    sbListDiz = speedButton(pn_lst, QStringLiteral("sbListDiz"), QStringLiteral("Liste Dizaynı"));
    lblKayitSay = new QLabel(QStringLiteral("Kayıt Sayısı :"), pn_lst);
    lblKayitSay->setObjectName(QStringLiteral("lblKayitSay"));
    QFont bold = lblKayitSay->font();
    bold.setBold(true);
    lblKayitSay->setFont(bold);
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(sbExcelExport),
                       static_cast<QWidget*>(sbSorgu), static_cast<QWidget*>(sbListDiz)})
        lst->addWidget(w);
    lst->addSpacing(12);
    lst->addWidget(lblKayitSay);
    lst->addStretch(1);
    bar->addWidget(lblIndex);
    bar->addWidget(indfields);
    edt_ara->setMinimumWidth(120);
    edt_ara->setMaximumWidth(220);
    bar->addWidget(edt_ara, 1);
    bar->addWidget(indfields2);
    // arrangeListBar reads the search part back from cell (0, 0), so it has to stay there.
    m_listBar->addLayout(bar, 0, 0);
    m_listBar->setColumnStretch(0, 1);
    m_listBar->setColumnStretch(1, 2);
    m_listBar->addWidget(pn_lst, 0, 1);
    listLayout->addWidget(pn_ara);

    connect(DBGrid1, &DataGrid::activated, this, guarded([this] { DBGrid1DblClick(); }));
    // The count arrives later than the page itself. By then the grid may show another data set or
    // the list page may be hidden, and the number would not belong to what is on screen.
    connect(DBGrid1->model(), &DataSetModel::countArrived, this, guarded([this](int n) {
        if (qry && DBGrid1->dataSet() == qry && listTabVisible()) showCount(lblKayitSay, n);
    }));
    // activated fires only on a user's choice, so filling the combo in indexkey_al does not start
    // a sort.
    connect(indfields, &QComboBox::activated, this, guarded([this] { indfieldsSelect(); }));
    connect(edt_ara, &QLineEdit::textChanged, this, guarded([this] { edt_araChange(); }));
    connect(edt_ara, &QLineEdit::returnPressed, this, guarded([this] { SayfaDegistir(TabSheet1, false); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(sbExcelExport, &QToolButton::clicked, this, guarded([this] { sbExcelExportClick(); }));
    connect(sbSorgu, &QToolButton::clicked, this, guarded([this] { sbSorguClick(); }));
    connect(sbListDiz, &QToolButton::clicked, this, guarded([this] { sbListDizClick(); }));
}

void TfBaseFormDBM::arrangeListBar()
{
    // The list buttons beside the search while they fit there, else on a row of their own.
    auto* search = m_listBar->itemAtPosition(0, 0);
    const QMargins m = m_listBar->contentsMargins();
    // The width both parts need side by side. With a search part of 300, buttons of 350, a spacing
    // of 6 and margins of 4 on either side, that is 664: a bar 663 wide wraps, one 664 wide does
    // not.
    const int need = m.left() + search->minimumSize().width() + m_listBar->horizontalSpacing()
                     + pn_lst->minimumSizeHint().width() + m.right();
    const bool wrap = pn_ara->width() < need;
    const int row = wrap ? 1 : 0;
    int r = 0, c = 0, rs = 0, cs = 0;
    m_listBar->getItemPosition(m_listBar->indexOf(pn_lst), &r, &c, &rs, &cs);
    // Already in the right row: taking the panel out and putting it back would only cause another
    // layout pass.
    if (r == row) return;
    m_listBar->removeWidget(pn_lst);
    // On its own row the panel spans both columns and so gets the full width.
    if (wrap) m_listBar->addWidget(pn_lst, 1, 0, 1, 2);
    else m_listBar->addWidget(pn_lst, 0, 1);
}

void TfBaseFormDBM::ListeSQLHazirla()
{
    // The row limit is the list's own (no TOP): it is kept apart from the text.
    QString sql = QStringLiteral("SELECT ") + ListeAlanlari + QStringLiteral(" from ") + DosyaAdi;
    // With fields "KODU,ADI", table KART, query filter "A=1" and fixed filter "B=2 or C=3" the
    // text becomes "SELECT KODU,ADI from KART where A=1 and (B=2 or C=3)". Filters made only of
    // spaces count as absent.
    const bool filter = !SorguFiltre.trimmed().isEmpty(), fixed = !SabitFiltre.trimmed().isEmpty();
    if (filter || fixed) sql += QStringLiteral(" where ");
    if (filter) sql += SorguFiltre;
    if (filter && fixed) sql += QStringLiteral(" and ");
    if (fixed) sql += u'(' + SabitFiltre + u')';
    TemelSQL = sql;
}

// Replaces the list's data set. A text in ListeSQL wins and is read as a query; otherwise the
// table is read with filters, columns and order set one by one. TemelSQL is not used here.
void TfBaseFormDBM::openList()
{
    if (DBGrid1->dataSet()) DBGrid1->setDataSet(nullptr); // off the list it is about to lose
    if (!ListeSQL.isEmpty()) {
        // An opener's own statement is read as it is, in chunks.
        QString sql = ListeSQL;
        if (!m_sortField.isEmpty()) sql += QStringLiteral(" order by ") + m_sortField;
        auto q = std::make_unique<QueryDataSet>(Baglanti, sql);
        m_list = std::move(q);
    } else {
        auto t = std::make_unique<TableDataSet>(Baglanti, DosyaAdi);
        t->Windowed = true;
        // The query filter counts only in SorguModu, the fixed filter in either mode.
        const bool filter = SorguModu && !SorguFiltre.trimmed().isEmpty(), fixed = !SabitFiltre.trimmed().isEmpty();
        // Both parts get parentheses, so an "or" in one cannot reach into the other: "(A=1 or A=2)
        // and (B=3)".
        if (filter && fixed) t->Filter = u'(' + SorguFiltre + QStringLiteral(") and (") + SabitFiltre + u')';
        else if (filter) t->Filter = SorguFiltre;
        else if (fixed) t->Filter = SabitFiltre;
        // These parameters belong to the fixed filter's text, so they go along only when that text
        // does.
        if (fixed) t->FilterParams = SabitParametreler;
        // "50" gives 50; text that is no whole number gives 0, the same value as outside
        // SorguModu.
        t->MaxRows = SorguModu ? SorguTop.trimmed().toInt() : 0;
        if (ListeAlanlari != QLatin1String("*")) {
            const TableDef def = readTableDef(*Baglanti, DosyaAdi);
            for (const QString& item : listpage::selectItems(ListeAlanlari)) {
                const QString name = listpage::itemName(item);
                // A name that already has a field is not added a second time.
                if (t->FindField(name)) continue;
                // A plain dictionary column becomes a field with its own type, width and label,
                // type V standing in when none is given. Anything else, such as an aliased or
                // computed item, is passed on as an expression under its upper-case name.
                if (const FieldDef* f = def.field(item.trimmed())) {
                    Field& fld = t->addField(f->name, f->type().isNull() ? QChar(u'V') : f->type(), f->width);
                    fld.DisplayLabel = f->label();
                } else {
                    t->ColumnExpressions.insert(name, detail::listeSahaIfadesi(item, DosyaAdi, false));
                }
            }
        }
        // A computed column is not handed over as the table's order. The expression keys are upper
        // case, hence the conversion before the lookup.
        if (!m_sortField.isEmpty() && !t->ColumnExpressions.contains(m_sortField.toUpper())) t->OrderBy = m_sortField;
        t->KeyFields = AnahtarAlanlar;
        m_list = std::move(t);
    }
    // qry does not own the data set; it is valid until m_list is replaced by the next call.
    qry = m_list.get();
    // Set before Open, so that this first opening already runs it.
    qry->AfterOpen = [this](DataSet&) { qryAfterOpen(); };
    qry->Open();
    DBGrid1->setGridDef(m_shape);
    DBGrid1->setDataSet(qry);
    if (!m_sortField.isEmpty()) DBGrid1->model()->setSortColumn(DBGrid1->columnOf(m_sortField));
}

void TfBaseFormDBM::qryAfterOpen()
{
    u4AlanFormatla(*qry);
    // A windowed list's count comes after its first page (the grid's model says when).
    if (listTabVisible()) showCount(lblKayitSay, qry->knownRecordCount());
    arrangeListBar();
}

// Row n of both combos stands for grid column n. A column without a field still adds an empty
// entry, because skipping it would shift the names against the captions.
void TfBaseFormDBM::indexkey_al()
{
    indfields->clear();
    indfields2->clear();
    if (!qry) return;
    DataSetModel* m = DBGrid1->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        const Field* f = m->fieldOf(c);
        indfields->addItem(m->headerData(c, Qt::Horizontal).toString());
        indfields2->addItem(f ? f->FieldName : QString());
    }
    indfields->setCurrentIndex(indfields->count() ? 0 : -1);
    indfields2->setCurrentIndex(indfields2->count() ? 0 : -1);
}

void TfBaseFormDBM::indfieldsSelect()
{
    indfields2->setCurrentIndex(indfields->currentIndex());
    // Only the first name counts when several are joined: "KODU;ADI" sorts by KODU.
    const QString field = indfields2->currentText().section(u';', 0, 0);
    if (field.isEmpty() || !qry) return;
    m_sortField = field;
    // After "Yeniden Sorgula": TemelSQL's list again, opened in the chosen order.
    const bool yeniden = std::exchange(m_sorguListesi, false);
    if (yeniden) openList();
    const int col = DBGrid1->columnOf(field);
    QHeaderView* h = DBGrid1->view()->horizontalHeader();
    // moveSection takes visual positions, so the column is translated first. The sorted column
    // moves to the far left while its logical index stays the same.
    if (col >= 0) h->moveSection(h->visualIndex(col), 0);
    // The reopened list already has its order and its sort mark from openList.
    if (yeniden) return;
    // The order changes; the filter and the columns stay those of MasterShow.
    if (!DBGrid1->sortBy(field)) return;
    DBGrid1->model()->setSortColumn(col);
    // The grid was sorted without going through openList, so formatting and count are refreshed
    // here.
    qryAfterOpen();
}

void TfBaseFormDBM::edt_araChange()
{
    kayara(edt_ara->text());
}

void TfBaseFormDBM::kayara(const QString& Text)
{
    const QString field = indfields2->currentText().section(u';', 0, 0);
    if (field.isEmpty() || Text.trimmed().isEmpty() || !qry || !qry->Active()) return;
    try {
        // When the grid is sorted by the searched field its own search does the work; otherwise
        // the data set looks for the first value with that prefix.
        if (DBGrid1->sortField().compare(field, Qt::CaseInsensitive) == 0) {
            DBGrid1->kayara(Text.trimmed());
        } else {
            const int row = qry->findPrefix(field, Text.trimmed());
            // The row found is zero-based and record numbers start at one: row 0 is record 1. A
            // negative row means no match, and the cursor stays.
            if (row >= 0) qry->setRecNo(row + 1);
        }
    } catch (const SilentAbort&) {
        // A silent abort is a deliberate stop, so it is not swallowed with the other errors.
        throw;
    } catch (...) {
        // A search that fails leaves the list where it was.
    }
}

void TfBaseFormDBM::DBGrid1DblClick()
{
    SayfaDegistir(TabSheet1, false);
}

void TfBaseFormDBM::SpeedButton1Click()
{
    if (!u4AltYetkiKontrol(ModulKodu, QStringLiteral("R_RAPOR"), true)) return;
    QString title = windowTitle(), result;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), title, false, false, result);
    if (result.isEmpty()) return;
    formSeams().DBGridYazdir(DBGrid1, title, QString());
}

void TfBaseFormDBM::sbExcelExportClick()
{
    // Both rights are needed: the general one under M_YTK and the one under this form's own module
    // code.
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    if (!u4AltYetkiKontrol(ModulKodu, QStringLiteral("R_EXCEL"), true)) return;
    formSeams().ExcelAktar(qry, DBGrid1);
}

void TfBaseFormDBM::sbSorguClick()
{
    QString where, top;
    if (!u4SorguEkrani(DosyaAdi, windowTitle(), where, top)) return;
    // These two keep the dialog's values afterwards, unlike the members saved below.
    SorguFiltre = where;
    SorguTop = top;
    // The dialog's list has no order of its own, and TemelSQL stays that of MasterShow.
    const QString keptSql = TemelSQL, keptListe = ListeSQL, keptSort = m_sortField;
    const bool keptMode = SorguModu;
    ListeSQLHazirla();
    TemelSQL = keptSql;
    SorguModu = true;
    ListeSQL.clear();
    m_sortField.clear();
    // Puts ListeSQL and SorguModu back on leaving the method, also when openList throws.
    struct Restore {
        TfBaseFormDBM* f;
        QString liste;
        bool mode;
        ~Restore() { f->ListeSQL = liste; f->SorguModu = mode; }
    } restore{this, keptListe, keptMode};
    // With ListeSQL empty and SorguModu on, this takes the table branch with the dialog's filter
    // and row limit.
    openList();
    // Set only after a successful opening; tells indfieldsSelect to bring the regular list back.
    m_sorguListesi = true;
    indexkey_al();
    m_sortField = keptSort;
}

void TfBaseFormDBM::sbListDizClick()
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), true)) return;
    formSeams().Tfrapharm_lst(this, windowTitle() + QStringLiteral(" Liste Dizaynı"), listeDizaynKodu(),
                              QStringLiteral("01"), QStringLiteral("L"));
}

void TfBaseFormDBM::requeryList(bool stepBack)
{
    if (!qry || !listTabVisible()) return;
    try {
        // Stepping back first makes the bookmark below name the previous record instead of the
        // current one.
        if (stepBack) qry->Prior();
        DataSet::Bookmark b;
        // Without a bookmark, as with fewer than two records, the cursor stays where Open leaves
        // it.
        if (!qry->Bof() && !qry->Eof() && qry->RecordCount() >= 2) b = qry->GetBookmark();
        if (qry->Active()) qry->Close();
        qry->Open();
        if (b.isValid()) qry->GotoBookmark(b);
    } catch (const SilentAbort&) {
        throw;
    } catch (...) {
        // After a step back a failed requery is passed over; a plain requery reports its error.
        if (!stepBack) throw;
    }
}

} // namespace vx
