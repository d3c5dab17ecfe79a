/*
 * Shows the link-code sets as a list with one visible column and opens the editor for the set that
 * is picked. The first time the window is shown, FormShow fills the grid from linkCodeSets(), with
 * the caption in column 0 and the set's code in hidden column 1. Double click, the Tamam button
 * and Enter all end in openCurrent, which reads that hidden code back from the current row. The
 * form is also declared in the form registry under its class name, so it can be created without
 * its constructor being called directly.
 */
#include "ledger/mhentegrebaglantikodlari.h"

#include "framework/reportform.h"
#include "framework/formregistry.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4menu.h"
#include "ledger/mhbaglantikodlari.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

TfmhEntegreBaglantiKodlari::TfmhEntegreBaglantiKodlari(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmhEntegreBaglantiKodlari"));
    setWindowTitle(QStringLiteral("Muhasebe Entegre Bağlanti Kodları"));
    resize(365, 428);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The entry bar paints the theme's gradient under its buttons (ToolBar1CustomDraw).
    ToolBar1 = new BilgiGirisBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(ToolBar1, this,
                  {ReportButton::own("ToolButton1", QStringLiteral("     Tamam      "), QStyle::SP_DialogOkButton,
                                     [this] { ToolButton1Click(); })
                       .into(&ToolButton1),
                   ReportButton::own("ToolButton3", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { ToolButton3Click(); })
                       .into(&ToolButton3)});
    lay->addWidget(ToolBar1);
    sg1 = new QTableWidget(this);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->setColumnCount(2);
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1->verticalHeader()->setVisible(false);
    sg1->verticalHeader()->setDefaultSectionSize(17);
    sg1->verticalHeader()->setMinimumSectionSize(17);
    sg1->horizontalHeader()->setFixedHeight(17);
    sg1->horizontalHeader()->setSectionsClickable(false);
    sg1->setHorizontalHeaderLabels({QString(), QString()});
    sg1->setShowGrid(true);
    sg1->installEventFilter(this);
    lay->addWidget(sg1, 1);
    connect(sg1, &QTableWidget::cellDoubleClicked, this, guarded([this] { sg1DblClick(); }));
}

void TfmhEntegreBaglantiKodlari::FormShow()
{
    setListColour(*this);
    sg1->clearContents();
    sg1->setRowCount(0);
    // The caption column takes the grid's width less 25 pixels, so a grid 365 wide gives 340. The
    // lower bound of 0 keeps a very narrow grid from asking for a negative width.
    sg1->setColumnWidth(0, std::max(0, sg1->width() - 25));
    sg1->setColumnHidden(1, true);
    for (const LinkCodeSet& s : linkCodeSets()) {
        const int r = sg1->rowCount();
        sg1->insertRow(r);
        auto* caption = new QTableWidgetItem(s.caption);
        auto* code = new QTableWidgetItem(s.code);
        // A separator row stays enabled but cannot be selected. openCurrent does not look at this
        // flag; it goes by the text in the code column alone.
        if (s.separator()) caption->setFlags(Qt::ItemIsEnabled);
        sg1->setItem(r, 0, caption);
        sg1->setItem(r, 1, code);
    }
    // The empty first row of the grid is its fixed header row.
    sg1->horizontalHeader()->setVisible(sg1->rowCount() > 0);
    // Making the first row current lets Enter or Tamam work at once, because openCurrent depends
    // on the current row.
    if (sg1->rowCount() > 0) sg1->setCurrentCell(0, 0);
}

void TfmhEntegreBaglantiKodlari::openCurrent()
{
    // currentRow() is -1 when the grid has no current cell. That case, a missing item and an empty
    // code all end here without opening anything.
    const int r = sg1->currentRow();
    const QTableWidgetItem* code = r >= 0 ? sg1->item(r, 1) : nullptr;
    if (!code || code->text().isEmpty()) return;
    mhBaglantiKodlariAc(false, QString(), QString(), code->text());
}

void TfmhEntegreBaglantiKodlari::sg1DblClick()
{
    openCurrent();
}

void TfmhEntegreBaglantiKodlari::ToolButton1Click()
{
    openCurrent();
}

void TfmhEntegreBaglantiKodlari::ToolButton3Click()
{
    close();
}

void TfmhEntegreBaglantiKodlari::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends a show event again each time a hidden window reappears. The flag keeps the list and
    // the chosen row from being rebuilt then.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

void TfmhEntegreBaglantiKodlari::keyPressEvent(QKeyEvent* e)
{
    // The handled keys return without reaching the base class, which would ignore the event and
    // let it pass on to a parent widget.
    switch (e->key()) {
    case Qt::Key_Escape: runGuarded([this] { ToolButton3Click(); }); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: runGuarded([this] { ToolButton1Click(); }); return;
    default: QWidget::keyPressEvent(e);
    }
}

bool TfmhEntegreBaglantiKodlari::eventFilter(QObject* o, QEvent* e)
{
    // Keys reach the form before the grid: Enter opens, Esc closes.
    if (o == sg1 && e->type() == QEvent::KeyPress) {
        // Returning true stops the grid from handling the same key a second time. Other keys, such
        // as the arrows, fall through so that the grid can still move its current row.
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void registerEntegreBaglantiKodlari()
{
    declareForm({.formClass = QStringLiteral("TfmhEntegreBaglantiKodlari")}, [] {
        auto* f = new TfmhEntegreBaglantiKodlari;
        showKeptOnTop(f);
        return f;
    });
}

} // namespace vx
