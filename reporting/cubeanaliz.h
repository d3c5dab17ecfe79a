#pragma once
#include "framework/reportform.h"
#include "reporting/pivotcube.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QChart;
class QChartView;
class QFileDialog;
class QMenu;
class QPainter;
class QTabWidget;
class QTableView;
class QToolButton;

namespace vx {

class DataSet;
class PivotAreaEditor;
class PivotTableModel;

// How the chart draws the cube: by the grid's rows or columns, which end of the values
// gets the hot colours, the order of the categories and the kind of series.
struct PivotChartOptions {
    enum Dimension { ByColumns, ByRows };
    enum Colour { HighHot, LowHot };
    enum Sort { AsGrid, ByName, ByValue };
    enum Series { Bar, Line, HorizontalBar, Point, Pie, Area };
    Dimension dimension = ByRows;
    Colour colour = HighHot;
    Sort sort = AsGrid;
    Series series = Bar;
};

// The categories and the series of values the chart shows (the first measure of the cube).
struct PivotChartData {
    QStringList categories;
    QStringList series;
    QList<QList<double>> values; // per series, per category
};
PivotChartData pivotChartData(const PivotCube& cube, const PivotChartOptions& o);
// Fills the chart anew.
void fillPivotChart(QChart& chart, const PivotCube& cube, const PivotChartOptions& o, const QString& title);

// "Tablo" and "Grafik" of any dataset.
class TfcubeAnaliz : public ReportForm {
    Q_OBJECT
public:
    explicit TfcubeAnaliz(QWidget* parent = nullptr);
    ~TfcubeAnaliz() override;

    PivotCube hcAnaliz;
    QTabWidget* PageControl1;
    QWidget* TabTablo;
    QWidget* TabGrafik;
    QTableView* hcGrid;
    PivotAreaEditor* AlanDuzenleyici;
    QChartView* hcChart;
    QFileDialog* LoadDialog;
    QFileDialog* SaveDialog;
    QFileDialog* ExportDialog;
    QToolButton *btnTabloXls, *btnTabloHtml, *btnTabloPdf, *btnTabloBmp, *btnTabloYazdir, *btnGrafikYazdir,
        *btnGrafikBmp, *btnRaporYukle, *btnRaporKaydet, *btnCikis;
    QToolButton *btnBoyut, *btnRenk, *btnSirala, *btnSeri; // the chart's drop-down buttons
    QMenu *mnBoyut, *mnRenk, *mnSirala, *mnSeri;
    PivotChartOptions ChartOptions;
    QString ChartTitle; // the chart title's first line

    PivotTableModel* tableModel() const { return m_model; }
    // The cube rebuilt: table, lists and chart follow.
    void cubeChanged();
    // Chooses a chart menu item as a click on it does.
    void chooseChartItem(QMenu* menu, int item);

    void TabloXlsClick();
    void TabloHtmlClick();
    void TabloPdfClick();
    void TabloBmpClick();
    void TabloYazdirClick();
    void GrafikYazdirClick();
    void GrafikBmpClick();
    void RaporYukleClick();
    void RaporKaydetClick();
    void CikisClick();
    // Loads and saves an arrangement without a dialog.
    bool raporYukle(const QString& path);
    void raporKaydet(const QString& path) const;

private:
    QToolButton* chartButton(const char* name, QMenu*& menu, const QStringList& items);
    // The title question; empty when the user cancelled or left it empty.
    QString askTitle(const QString& start) const;
    // The export dialog for one kind of file; empty when cancelled.
    QString exportFile(const QString& suffix, const QString& filter);
    void refreshChart();
    // The chart drawn into target, laid out at `logical` screen pixels.
    void renderChart(QPainter& p, const QRectF& target, const QSizeF& logical);
    PivotTableModel* m_model;
};

// Opens the cube of the dataset: field names, captions, roles, start areas and functions
// are parallel lists; a field the dataset lacks is skipped.
TfcubeAnaliz* cubeAnalizAc(DataSet* Data, const QString& Caption, const QStringList& Fields, const QStringList& Captions,
                           const QList<TDimSumType>& Roles, const QList<TDimGroup>& Groups,
                           const QList<TFunctionTipleri>& Functions, QWidget* Owner = nullptr);

} // namespace vx
