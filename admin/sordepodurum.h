#pragma once
#include "admin/warehousestock.h"
#include "core/seam.h"

#include <QWidget>

class QLabel;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace vx {

class BlankDateEdit;
class LookupLineEdit;

// "Depo Bakiye Listesi": quantities in and out and the balance per warehouse and item.
class Tfsordepodurum : public QWidget {
    Q_OBJECT
public:
    explicit Tfsordepodurum(QWidget* parent = nullptr);

    QToolButton* ToolButton4; // "&Liste"
    QToolButton* ToolButton5; // "Excel Dökümü"
    QToolButton* ToolButton6; // "Çı&kış"
    LookupLineEdit* edit5;    // warehouse from
    LookupLineEdit* edit6;    // warehouse to
    LookupLineEdit* Edit1;    // stock code
    LookupLineEdit* Edit7;    // stock group
    LookupLineEdit* edSevkYer1;
    LookupLineEdit* edSevkYer2;
    LookupLineEdit* edCari1;
    LookupLineEdit* edCari2;
    BlankDateEdit* aDateEdit3; // from-date
    BlankDateEdit* aDateEdit4; // to-date
    QTableView* cxGrid1;
    QStandardItemModel* dsdeporapor;
    QLabel* lblToplam; // the balance total under the list
    QString DepoKod;   // handed over by the opener

    void MasterShow();
    WarehouseStockFilter filter() const;
    // Builds the query anew and shows its rows (the report preview waits for the report engine).
    void ToolButton4Click();
    // The same rows, handed to the grid export.
    void ToolButton5Click();
    void ToolButton6Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void listele();
};

// The grid export to Excel; the grid library installs it, until then it does nothing.
Seam<void(QTableView& grid)>& cxGridExcelAc();

// Opens the list for a warehouse (both range ends hold it) or, with a blank code, for all.
Tfsordepodurum* sordepodurumAc(const QString& DepoKod, QWidget* Owner = nullptr);

} // namespace vx
