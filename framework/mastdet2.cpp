#include "framework/mastdet2.h"

#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/guarded.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QTabWidget>

namespace vx {

namespace {

DataGrid* lineGrid(TfBaseFormDBMD* form, DataSource& source, const QString& name)
{
    auto* g = new DataGrid(form->GroupBox3);
    g->setObjectName(name);
    g->setDataSet(source.dataSet());
    g->setEditable(false);
    form->GroupBox3->layout()->addWidget(g);
    return g;
}

bool masterWritable(DataSetState st)
{
    return st == DataSetState::Edit || st == DataSetState::Insert;
}

// Page Down on the entry page takes the focus into the lines.
bool pageDownToLines(TfBaseFormDBMD* form, QKeyEvent* e, DataGrid* grid)
{
    if (e->key() != Qt::Key_PageDown || form->PageControl1->currentWidget() != form->TabSheet1) return false;
    if (!form->GroupBox3->isEnabled()) return false;
    grid->view()->setFocus();
    return true;
}

// Enter in a line: the next visible, editable column after the current one, else the first.
void nextEditableColumn(DataGrid* grid)
{
    QAbstractItemView* v = grid->view();
    const QModelIndex cur = v->currentIndex();
    auto* m = v->model();
    if (!m || m->columnCount() == 0) return;
    const int row = cur.isValid() ? cur.row() : 0;
    int target = -1;
    for (int c = (cur.isValid() ? cur.column() : -1) + 1; c < m->columnCount(); ++c) {
        if (grid->view()->isColumnHidden(c)) continue;
        if (m->flags(m->index(row, c)) & Qt::ItemIsEditable) {
            target = c;
            break;
        }
    }
    if (target < 0) target = 0;
    v->setCurrentIndex(m->index(row, target));
}

void refreshDetailGrid(DataGrid* grid, DataSource& source)
{
    if (grid->dataSet() != source.dataSet()) grid->setDataSet(source.dataSet());
}

} // namespace

// --- Tfmastdet2 ---------------------------------------------------------------------------

Tfmastdet2::Tfmastdet2(QWidget* parent) : TfBaseFormDBMD(parent)
{
    DBGrid2 = lineGrid(this, dSourceh, QStringLiteral("DBGrid2"));
    DBGrid2->view()->installEventFilter(this);
}

void Tfmastdet2::dSourceStateChange()
{
    TfBaseFormDBMD::dSourceStateChange();
    refreshDetailGrid(DBGrid2, dSourceh);
    DBGrid2->setEditable(masterWritable(dSource.State()));
}

bool Tfmastdet2::DBGrid2KeyDown(QKeyEvent* e)
{
    if (!DBGrid2->model()->Editable) return false;
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) {
        SpeedButton1Click();
        return true;
    }
    return false;
}

void Tfmastdet2::keyPressEvent(QKeyEvent* e)
{
    bool used = false;
    runGuarded([&] { used = pageDownToLines(this, e, DBGrid2); });
    if (!used) TfBaseFormDBMD::keyPressEvent(e);
}

bool Tfmastdet2::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid2->view() && e->type() == QEvent::KeyPress) {
        bool used = false;
        runGuarded([&] { used = DBGrid2KeyDown(static_cast<QKeyEvent*>(e)); });
        if (used) return true;
    }
    return TfBaseFormDBMD::eventFilter(o, e);
}

// --- Tfmastdet2i --------------------------------------------------------------------------

Tfmastdet2i::Tfmastdet2i(QWidget* parent) : TfBaseFormDBMD(parent)
{
    cxGrid1 = lineGrid(this, dSourceh, QStringLiteral("cxGrid1"));
    cxGrid1->view()->installEventFilter(this);
}

void Tfmastdet2i::dSourceStateChange()
{
    TfBaseFormDBMD::dSourceStateChange();
    refreshDetailGrid(cxGrid1, dSourceh);
    cxGrid1->setEditable(masterWritable(dSource.State()));
}

bool Tfmastdet2i::cxGrid1DBTableView1KeyDown(QKeyEvent* e)
{
    // Lines go only with Ctrl+Del.
    return e->key() == Qt::Key_Delete && !(e->modifiers() & Qt::ControlModifier);
}

bool Tfmastdet2i::cxGrid1DBTableView1EditKeyDown(QKeyEvent* e)
{
    const bool ctrlDel = e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier);
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!ctrlDel && !enter) return false;
    if (!cxGrid1->model()->Editable) return true; // a view that cannot be edited drops the key
    if (ctrlDel) SpeedButton1Click();
    else nextEditableColumn(cxGrid1);
    return true;
}

void Tfmastdet2i::keyPressEvent(QKeyEvent* e)
{
    bool used = false;
    runGuarded([&] { used = pageDownToLines(this, e, cxGrid1); });
    if (!used) TfBaseFormDBMD::keyPressEvent(e);
}

bool Tfmastdet2i::eventFilter(QObject* o, QEvent* e)
{
    if (o == cxGrid1->view() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        bool used = false;
        runGuarded([&] { used = cxGrid1DBTableView1EditKeyDown(k) || cxGrid1DBTableView1KeyDown(k); });
        if (used) return true;
    }
    return TfBaseFormDBMD::eventFilter(o, e);
}

} // namespace vx
