/*
 * Common ground for stock query windows: a dialog with a toolbar and a query panel, a print call,
 * and a loader that copies a query's rows into a dataset. A window hands loadRows its SQL with
 * parameters, and the dataset takes its fields from the query's columns.
 */
#include "stock/stokanalizformu.h"

#include "framework/plainform.h"
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/raporyazdir.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "stock/stoksorguliste.h"

#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

StockQueryForm::StockQueryForm(const char* name, const QString& caption, QWidget* parent)
    : ReportDialog(name, caption, Shape::Flush, parent)
{
    setListColour(*this);
    setToolBar({ReportButton::liste("ToolButton3", QStringLiteral("     &Liste     ")).runs([this] { ToolButton3Click(); })
                    .into(&ToolButton3),
                ReportButton::cikis("ToolButton4", QStringLiteral("Çı&kış")).afterSeparator().runs([this] { ToolButton4Click(); })
                    .into(&ToolButton4)});
    panel = queryPanel();
    // This stretch must stay the last entry, since addBelowPanel inserts just before it: with 3
    // entries the widget goes in at index 2.
    body()->addStretch();
}

void StockQueryForm::ToolButton4Click()
{
    setResult(QDialog::Rejected);
    closeForm(*this);
}

void StockQueryForm::addBelowPanel(QWidget* w)
{
    body()->insertWidget(body()->count() - 1, w);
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

void loadRows(DataSet& d, Database& db, const StockReportSql& q, const QStringList& numbers)
{
    Query r(db, q.sql);
    r.bind(q.params);
    r.setStreaming(true);
    r.exec();
    d.Close();
    d.clearFields();
    // These fields get a fixed type before the query's columns are looked at.
    for (const QString& n : numbers) d.addField(n, u'F');
    defineFieldsFromQuery(d, r);
    d.Open();
    QList<int> columns;
    // Columns are looked up once, not per row. A field the query does not return has a negative
    // index and gets a null value below.
    for (int i = 0; i < d.fieldCount(); ++i) columns << r.columnIndex(d.field(i).FieldName);
    // Attached controls would otherwise follow every appended row.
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
