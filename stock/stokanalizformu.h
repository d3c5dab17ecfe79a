#pragma once
#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "framework/querypanel.h"
#include "framework/reportform.h"

#include <QDialog>

#include <memory>

class QToolButton;
class QVBoxLayout;

namespace vx {

class DataSet;

// A report's one statement and its bound values.
struct StockReportSql {
    QString sql;
    Params params;
};

// The statement's rows read in one pass into a dataset in memory (a report reads every row,
// which a paged query would run again for each page); `numbers` are number fields on every
// engine, the other fields come from the result.
void loadRows(DataSet& d, Database& db, const StockReportSql& q, const QStringList& numbers = {});

// A printed stock report's query window: "     &Liste     " runs the report, "Çı&kış"
// closes (cancel when shown modally); Enter and Esc do the same. Shown modally or as an
// MDI child.
class StockQueryForm : public ReportDialog {
    Q_OBJECT
public:
    StockQueryForm(const char* name, const QString& caption, QWidget* parent = nullptr);

    QToolButton* ToolButton3; // "     &Liste     "
    QToolButton* ToolButton4; // "Çı&kış"
    QueryPanel* panel;

    virtual void ToolButton3Click() = 0;
    void ToolButton4Click();

protected:
    // A widget under the query panel.
    void addBelowPanel(QWidget* w);
    // The delivered design printed with one dataset "frxDBDataset1" and typed parameters.
    void printDesign(const QString& design, DataSet& data, const QList<RaporParametre>& params = {});
};

// Shows the form as an MDI child of the main window (alone without one), centred.
void showStockQueryForm(QWidget& f);

} // namespace vx
