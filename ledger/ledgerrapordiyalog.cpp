/*
 * Gives the ledger's report dialogs their common frame: two buttons, a query panel and a row of
 * check boxes. A derived dialog fills the panel, sets the date edits and supplies
 * ToolButton1Click; each showing then passes through showEvent to FormShow.
 */
#include "ledger/ledgerrapordiyalog.h"

#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "ledger/kodtoplam.h"

#include <QCheckBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

// Enter is the dialog's own (no default button); Esc cancels.
LedgerRaporDiyalogu::LedgerRaporDiyalogu(const char* name, const QString& caption, QWidget* parent)
    : ReportDialog(name, caption, Shape::Flush, parent)
{
    setToolBar({ReportButton::liste("ToolButton1", QStringLiteral("       Tamam       "))
                    .withIcon(QStyle::SP_DialogOkButton)
                    .runs([this] { ToolButton1Click(); }).into(&ToolButton1),
                ReportButton::cikis("ToolButton2").runs([this] { ToolButton2Click(); }).into(&ToolButton2)});
    enterListe = false;
    body()->setContentsMargins(0, 0, 0, 8);
    body()->setSpacing(-1); // the style's gaps
    m_panel = queryPanel();
}

void LedgerRaporDiyalogu::kutular(std::initializer_list<QCheckBox*> boxes)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 12, 0);
    for (QCheckBox* b : boxes) row->addWidget(b);
    row->addStretch();
    // The cast relies on the dialog's layout being a QVBoxLayout. The stretch added last takes the
    // spare height, keeping the boxes close to the panel.
    auto* l = static_cast<QVBoxLayout*>(layout());
    l->addLayout(row);
    l->addStretch();
}

void LedgerRaporDiyalogu::showEvent(QShowEvent* e)
{
    ReportDialog::showEvent(e);
    runGuarded([this] { FormShow(); });
}

void LedgerRaporDiyalogu::FormShow()
{
    setListColour(*this);
    // The date edits may be null in a dialog without dates. Only an invalid date is filled, so
    // dates already chosen survive a second showing; in working year 2024 blanks become 1 January
    // and 31 December 2024.
    if (aDateEdit1 && !aDateEdit1->date().isValid()) aDateEdit1->setDate(calismaYiliBasi());
    if (aDateEdit2 && !aDateEdit2->date().isValid()) aDateEdit2->setDate(calismaYiliSonu());
}

void LedgerRaporDiyalogu::ToolButton2Click()
{
    reject();
}

} // namespace vx
