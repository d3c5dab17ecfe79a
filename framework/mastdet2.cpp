/*
 * Builds two variants of a header/lines form, each placing a line grid in GroupBox3 and handling
 * that grid's keys. The header's state decides whether the lines can be edited: each state change
 * of dSource re-links the grid to the dataset behind dSourceh and switches editing on or off. Keys
 * arrive by two paths, the event filter on the grid's view and the grid's OnEditKeyDown hook, and
 * both end in the same key method. The variants differ mainly in what they do with keys while the
 * grid is read-only and in how they treat a bare Del.
 */
#include "framework/mastdet2.h"

#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QTabWidget>

namespace vx {

namespace {

// The grid starts read-only with whatever set the source has now, possibly none;
// dSourceStateChange corrects both later. GroupBox3 must already have a layout, since the grid is
// added to it.
DataGrid* lineGrid(TfBaseFormDBMD* form, DataSource& source, const QString& name)
{
    auto* g = new DataGrid(form->GroupBox3);
    g->setObjectName(name);
    g->setDataSet(source.dataSet());
    g->setEditable(false);
    g->groupPanel()->hide(); // lines are not grouped
    g->setLookupOpener(listColumnLookup);
    g->setLineEntry([form] { form->appendLine(); });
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
    // Acts only while the entry page is in front; on other pages Page Down keeps its usual
    // meaning.
    if (e->key() != Qt::Key_PageDown || form->PageControl1->currentWidget() != form->TabSheet1) return false;
    if (!form->GroupBox3->isEnabled()) return false;
    grid->view()->setFocus();
    return true;
}

// The keypad flag is masked out, so the keypad's Enter counts, while Shift+Enter or Ctrl+Enter
// leaves a modifier standing and does not.
bool isEnter(const QKeyEvent* e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier);
}

bool isCtrlDel(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier);
}

bool isF6(const QKeyEvent* e)
{
    return e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier;
}

// Called on each header state change, so the set is assigned only when the source points to
// another one.
void refreshDetailGrid(DataGrid* grid, DataSource& source)
{
    if (grid->dataSet() != source.dataSet()) grid->setDataSet(source.dataSet());
}

} // namespace

// --- Tfmastdet2 ---------------------------------------------------------------------------

Tfmastdet2::Tfmastdet2(QWidget* parent) : TfBelgeFormu(parent)
{
    DBGrid2 = lineGrid(this, dSourceh, QStringLiteral("DBGrid2"));
    DBGrid2->view()->installEventFilter(this);
    DBGrid2->OnEditKeyDown = [this](QKeyEvent* e) { return DBGrid2KeyDown(e); };
}

void Tfmastdet2::dSourceStateChange()
{
    TfBelgeFormu::dSourceStateChange();
    refreshDetailGrid(DBGrid2, dSourceh);
    // Tests the header's dSource, not dSourceh: with the header in Browse, the lines cannot be
    // edited.
    DBGrid2->setEditable(masterWritable(dSource.State()));
}

// On a read-only grid no key is claimed, so each goes on to the default handling.
bool Tfmastdet2::DBGrid2KeyDown(QKeyEvent* e)
{
    if (!DBGrid2->model()->Editable) return false;
    if (isCtrlDel(e)) {
        // The open editor is closed into its row first, so no half-typed value is pending when the
        // line is deleted.
        DBGrid2->commitEditor();
        SpeedButton1Click();
        return true;
    }
    if (isF6(e)) return DBGrid2->cellButtonKey();
    if (isEnter(e)) {
        DBGrid2->nextEditableCell();
        return true;
    }
    return false;
}

void Tfmastdet2::keyPressEvent(QKeyEvent* e)
{
    bool used = false;
    runGuarded([&] { used = pageDownToLines(this, e, DBGrid2); });
    if (!used) TfBelgeFormu::keyPressEvent(e);
}

bool Tfmastdet2::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid2->view() && e->type() == QEvent::KeyPress) {
        bool used = false;
        // A handler that failed has shown its error: the key is used.
        if (!runGuarded([&] { used = DBGrid2KeyDown(static_cast<QKeyEvent*>(e)); })) used = true;
        if (used) return true;
    }
    return TfBelgeFormu::eventFilter(o, e);
}

// --- Tfmastdet2i --------------------------------------------------------------------------

Tfmastdet2i::Tfmastdet2i(QWidget* parent) : TfBelgeFormu(parent)
{
    cxGrid1 = lineGrid(this, dSourceh, QStringLiteral("cxGrid1"));
    cxGrid1->view()->installEventFilter(this);
    cxGrid1->OnEditKeyDown = [this](QKeyEvent* e) { return cxGrid1DBTableView1EditKeyDown(e); };
}

void Tfmastdet2i::dSourceStateChange()
{
    TfBelgeFormu::dSourceStateChange();
    refreshDetailGrid(cxGrid1, dSourceh);
    cxGrid1->setEditable(masterWritable(dSource.State()));
}

// Claims the bare Del so that it never reaches the view. Only eventFilter asks this method; the
// OnEditKeyDown hook does not, so there Del is left unclaimed.
bool Tfmastdet2i::cxGrid1DBTableView1KeyDown(QKeyEvent* e)
{
    // Lines go only with Ctrl+Del.
    return e->key() == Qt::Key_Delete && !(e->modifiers() & Qt::ControlModifier);
}

bool Tfmastdet2i::cxGrid1DBTableView1EditKeyDown(QKeyEvent* e)
{
    const bool ctrlDel = isCtrlDel(e), enter = isEnter(e), f6 = isF6(e);
    // Other keys leave before the read-only test below, so navigation still works in a grid that
    // cannot be edited.
    if (!ctrlDel && !enter && !f6) return false;
    if (!cxGrid1->model()->Editable) return true; // a view that cannot be edited drops the key
    if (ctrlDel) {
        cxGrid1->commitEditor();
        SpeedButton1Click();
        return true;
    }
    if (f6) return cxGrid1->cellButtonKey();
    cxGrid1->nextEditableCell();
    return true;
}

void Tfmastdet2i::keyPressEvent(QKeyEvent* e)
{
    bool used = false;
    runGuarded([&] { used = pageDownToLines(this, e, cxGrid1); });
    if (!used) TfBelgeFormu::keyPressEvent(e);
}

bool Tfmastdet2i::eventFilter(QObject* o, QEvent* e)
{
    if (o == cxGrid1->view() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        bool used = false;
        // A handler that failed has shown its error: the key is used.
        if (!runGuarded([&] { used = cxGrid1DBTableView1EditKeyDown(k) || cxGrid1DBTableView1KeyDown(k); })) used = true;
        if (used) return true;
    }
    return TfBelgeFormu::eventFilter(o, e);
}

} // namespace vx
