#include "stock/stokanalizformu.h"

#include "framework/plainform.h"
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/raporyazdir.h"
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

void loadRows(DataSet& d, Database& db, const StockReportSql& q, const QStringList& numbers)
{
    Query r(db, q.sql);
    r.bind(q.params);
    r.setStreaming(true);
    r.exec();
    d.Close();
    d.clearFields();
    for (const QString& n : numbers) d.addField(n, u'F');
    defineFieldsFromQuery(d, r);
    d.Open();
    QList<int> columns;
    for (int i = 0; i < d.fieldCount(); ++i) columns << r.columnIndex(d.field(i).FieldName);
    d.DisableControls();
    while (r.next()) {
        DataSet::Row row;
        row.reserve(columns.size());
        for (int c : columns) row.push_back(c < 0 ? QVariant() : r.value(c));
        d.appendRow(row);
    }
    d.EnableControls();
    d.First();
}

void showStockQueryForm(QWidget& f)
{
    f.setAttribute(Qt::WA_DeleteOnClose);
    stokRaporuGoster(f);
}

} // namespace vx
