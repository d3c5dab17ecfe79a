#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/reportform.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QTableWidget;
class QToolButton;

namespace vx {

class TaDateEdit;
class DataGrid;
class TaComboEdit;

// "Kayıt Geçmişleri Listesi": the history rows of the business tables within a day range,
// narrowed by kind, operation and user; a double click opens the record's history.
class TfLogList : public ReportForm {
    Q_OBJECT
public:
    explicit TfLogList(QWidget* parent = nullptr);
    ~TfLogList() override;

    QToolButton *btnListe, *btnRapor, *btnExcel, *btnDizayn, *btnCikis;
    TaDateEdit *Tarih1, *Tarih2;
    QComboBox *cb, *cb2;
    TaComboEdit* edKullanici;
    DataGrid* cxGrid1;
    std::unique_ptr<QueryDataSet> qry;

    void mastershow();
    void sorguac();
    void btnListeClick();
    void btnCikisClick();
    void btnExcelClick();
    void btnDizaynClick();
    void cxGrid1DblClick();
};

TfLogList* LogListAc();

// "Kayıt Geçmişleri": the kinds of history; a row opens the viewer on its history table.
class TfLogViewList : public QWidget {
    Q_OBJECT
public:
    explicit TfLogViewList(QWidget* parent = nullptr);
    QToolButton* btnCikis;
    QTableWidget* StringGrid1;
    void StringGrid1DblClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

} // namespace vx
