#include "stock/stokanalizformu.h"

#include "admin/plainform.h"
#include "admin/raporyazdir.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "stock/stoksorguliste.h"

#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

StockQueryForm::StockQueryForm(const char* name, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    setListColour(*this);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton3 = bar->addBarButton("ToolButton3", QStringLiteral("     &Liste     "), QStyle::SP_FileDialogDetailedView);
    bar->addSeparator();
    ToolButton4 = bar->addBarButton("ToolButton4", QStringLiteral("Çı&kış"), QStyle::SP_DialogCloseButton);
    panel = new QueryPanel(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(bar);
    m_layout->addWidget(panel);
    m_layout->addStretch();
    connect(ToolButton3, &QToolButton::clicked, this, guarded([this] { ToolButton3Click(); }));
    connect(ToolButton4, &QToolButton::clicked, this, guarded([this] { ToolButton4Click(); }));
}

void StockQueryForm::ToolButton4Click()
{
    setResult(QDialog::Rejected);
    closeForm(*this);
}

void StockQueryForm::addBelowPanel(QWidget* w)
{
    m_layout->insertWidget(m_layout->count() - 1, w);
}

void StockQueryForm::printDesign(const QString& design, DataSet& data, const QList<RaporParametre>& params)
{
    RaporYazdirIstegi r;
    r.RaporAdi = r.DizaynKodu = design;
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &data}};
    r.Parametreler = params;
    r.Owner = this;
    raporYazdirSeam()(r);
}

void StockQueryForm::keyPressEvent(QKeyEvent* e)
{
    if (!formKey(e, [this] { ToolButton3Click(); }, [this] { ToolButton4Click(); })) QDialog::keyPressEvent(e);
}

void showStockQueryForm(QWidget& f)
{
    f.setAttribute(Qt::WA_DeleteOnClose);
    stokRaporuGoster(f);
}

} // namespace vx
