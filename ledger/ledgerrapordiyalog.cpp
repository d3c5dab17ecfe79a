#include "ledger/ledgerrapordiyalog.h"

#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "ledger/kodtoplam.h"

#include <QCheckBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

LedgerRaporDiyalogu::LedgerRaporDiyalogu(const char* name, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton1 = bar->addBarButton("ToolButton1", QStringLiteral("       Tamam       "), QStyle::SP_DialogOkButton);
    ToolButton2 = bar->addBarButton("ToolButton2", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    m_panel = new QueryPanel(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 8);
    l->addWidget(bar);
    l->addWidget(m_panel);
    connect(ToolButton1, &QToolButton::clicked, this, guarded([this] { ToolButton1Click(); }));
    connect(ToolButton2, &QToolButton::clicked, this, guarded([this] { ToolButton2Click(); }));
}

void LedgerRaporDiyalogu::kutular(std::initializer_list<QCheckBox*> boxes)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 12, 0);
    for (QCheckBox* b : boxes) row->addWidget(b);
    row->addStretch();
    auto* l = static_cast<QVBoxLayout*>(layout());
    l->addLayout(row);
    l->addStretch();
}

void LedgerRaporDiyalogu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runGuarded([this] { FormShow(); });
}

void LedgerRaporDiyalogu::FormShow()
{
    setListColour(*this);
    if (aDateEdit1 && !aDateEdit1->date().isValid()) aDateEdit1->setDate(calismaYiliBasi());
    if (aDateEdit2 && !aDateEdit2->date().isValid()) aDateEdit2->setDate(calismaYiliSonu());
}

void LedgerRaporDiyalogu::ToolButton2Click()
{
    reject();
}

} // namespace vx
