/*
 * Runs a form that edits a dataset in one grid, with the toolbar and the grid both acting on the
 * set linked to dsource. MasterShow must run after that link and ModulKodu are set: it shows
 * buttons by the user's rights, then attaches and opens the set. From then on dsourceStateChange
 * keeps the buttons in step with the set's state and cancels an edit or insert the user has no
 * right to. Grid keys pass through gridKey, whether they come from the event filter or from an
 * open cell editor.
 */
#include "framework/mastgrid.h"

#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"

#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/listcolour.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

TFmastgrid::TFmastgrid(QWidget* parent) : QWidget(parent)
{
    // Closing the form frees it, so a caller must not keep a plain pointer past close().
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    ToolBar1 = new BilgiGirisBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    btnyeni = ToolBar1->addBarButton("btnyeni", QStringLiteral("Ye&ni Kayıt"), QStyle::SP_FileIcon);
    btniptal = ToolBar1->addBarButton("btniptal", QStringLiteral("İp&tal"), QStyle::SP_TrashIcon);
    btnedit = ToolBar1->addBarButton("btnedit", QStringLiteral("Dü&zelt"), QStyle::SP_FileDialogDetailedView);
    btnpost = ToolBar1->addBarButton("btnpost", QStringLiteral("&Kaydet"), QStyle::SP_DialogSaveButton);
    btncancel = ToolBar1->addBarButton("btncancel", QStringLiteral("&Vazgeç"), QStyle::SP_DialogCancelButton);
    btnRapor = ToolBar1->addBarButton("btnRapor", QStringLiteral("&Rapor"), QStyle::SP_FileDialogContentsView);
    btnRapor->setVisible(false);
    btnCikis = ToolBar1->addBarButton("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    root->addWidget(ToolBar1);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setVisible(false);
    root->addWidget(PageControl1);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(true);
    DBGrid1->groupPanel()->hide();
    DBGrid1->setLookupOpener(listColumnLookup);
    DBGrid1->view()->installEventFilter(this);
    DBGrid1->OnEditKeyDown = [this](QKeyEvent* e) { return gridKey(e); };
    root->addWidget(DBGrid1, 1);

    // Typing in a cell can start an edit without btnedit, which is why dsourceStateChange checks
    // the rights again.
    dsource.AutoEdit = true;
    dsource.OnStateChange = [this](DataSource&) { runGuarded([this] { dsourceStateChange(); }); };
    // The member pointers name virtual methods, so a click runs the descendant's override where
    // there is one.
    const std::pair<QToolButton*, void (TFmastgrid::*)()> clicks[] = {
        {btnyeni, &TFmastgrid::btnyeniClick},   {btniptal, &TFmastgrid::btniptalClick},
        {btnedit, &TFmastgrid::btneditClick},   {btnpost, &TFmastgrid::btnpostClick},
        {btncancel, &TFmastgrid::btncancelClick}, {btnCikis, &TFmastgrid::btnCikisClick}};
    for (const auto& [b, f] : clicks)
        connect(b, &QToolButton::clicked, this, guarded([this, f = f] { (this->*f)(); }));
}

TFmastgrid::~TFmastgrid() = default;

void TFmastgrid::MasterShow()
{
    setListColour(*this);
    btnedit->setVisible(u4AltYetkiKontrol(ModulKodu, QStringLiteral("UPD"), false));
    btniptal->setVisible(u4AltYetkiKontrol(ModulKodu, QStringLiteral("DEL"), false));
    btnyeni->setVisible(u4AltYetkiKontrol(ModulKodu, QStringLiteral("INS"), false));
    // isHidden reads the button's own flag; isVisible would be false for both until the form
    // itself is on screen.
    if (!btnedit->isHidden() || !btnyeni->isHidden()) {
        btncancel->setVisible(true);
        btnpost->setVisible(true);
    }
    DBGrid1->setDataSet(set());
    if (set() && !set()->Active()) set()->Open();
    // A set that was already open is not opened above, so the button states are set by hand here.
    dsourceStateChange();
}

void TFmastgrid::btnyeniClick()
{
    if (set()) set()->Insert();
}

void TFmastgrid::btneditClick()
{
    if (set()) set()->Edit();
}

void TFmastgrid::btnpostClick()
{
    if (set()) set()->Post();
}

void TFmastgrid::btncancelClick()
{
    if (set()) set()->Cancel();
}

void TFmastgrid::btniptalClick()
{
    if (!set() || !set()->Active() || set()->IsEmpty()) return;
    // The right is asked again, so a call that does not come through the button is held to it too.
    if (!u4AltYetkiKontrol(ModulKodu, QStringLiteral("DEL"), false)) return;
    if (u4Mesaj(QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes)
        return;
    set()->Delete();
}

void TFmastgrid::btnCikisClick()
{
    close();
}

// Enforces rights however the state was reached: without UPD, a keystroke that puts the set in
// Edit is cancelled at once. Otherwise Post and Cancel are enabled only during an edit or insert,
// and btnedit only outside one.
void TFmastgrid::dsourceStateChange()
{
    const DataSetState st = dsource.State();
    if ((st == DataSetState::Edit && !u4AltYetkiKontrol(ModulKodu, QStringLiteral("UPD"), false))
        || (st == DataSetState::Insert && !u4AltYetkiKontrol(ModulKodu, QStringLiteral("INS"), false))) {
        set()->Cancel();
        return;
    }
    const bool edit = st == DataSetState::Edit || st == DataSetState::Insert;
    btnpost->setEnabled(edit);
    btncancel->setEnabled(edit);
    btnedit->setEnabled(!edit);
}

bool TFmastgrid::DBGrid1KeyDown(QKeyEvent* e)
{
    // F6 runs the column's "..." button (a lookup); no deletion from the grid itself.
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier) {
        const QModelIndex cur = DBGrid1->view()->currentIndex();
        // On a column without a button F6 is reported as unused, so it goes on to the default
        // handling.
        return cur.isValid() && DBGrid1->hasColumnButton(cur.column()) && DBGrid1->cellButtonKey();
    }
    // Ctrl+Del is reported as used with nothing done, which keeps it from the view.
    return e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier);
}

bool TFmastgrid::gridKey(QKeyEvent* k)
{
    if (DBGrid1KeyDown(k)) return true;
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    // Enter: the typed value into the row, then the next column, after the last the first.
    DBGrid1->commitEditor();
    // The move wraps within the same row: with 5 columns, column 4 gives (4 + 1) % 5 = 0. The
    // column count test also prevents a division by zero.
    QAbstractItemView* v = DBGrid1->view();
    const QModelIndex cur = v->currentIndex();
    if (cur.isValid() && v->model()->columnCount() > 0)
        v->setCurrentIndex(v->model()->index(cur.row(), (cur.column() + 1) % v->model()->columnCount()));
    return true;
}

bool TFmastgrid::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid1->view() && e->type() == QEvent::KeyPress) {
        bool used = false;
        // A handler that failed has shown its error: the key is used.
        if (!runGuarded([&] { used = gridKey(static_cast<QKeyEvent*>(e)); })) used = true;
        if (used) return true;
    }
    return QWidget::eventFilter(o, e);
}

// Handles keys the focused control left unused: Enter steps to the next control and Ctrl+B to the
// previous one. Enter in the grid's view is used up earlier by eventFilter.
void TFmastgrid::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_B && (e->modifiers() & Qt::ControlModifier)) {
        focusPreviousChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFmastgrid::closeEvent(QCloseEvent* e)
{
    // Unsaved changes are dropped without a question.
    runGuarded([this] {
        // A closed set or one in Browse has nothing pending, so only an edit or insert under way
        // is cancelled.
        if (set() && set()->Active() && set()->State() != DataSetState::Browse) set()->Cancel();
    });
    // Reached even when the cancel failed, because runGuarded has dealt with the error; the form
    // closes regardless.
    e->accept();
}

} // namespace vx
