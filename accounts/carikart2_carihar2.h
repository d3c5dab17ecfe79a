#pragma once
#include "framework/reportform.h"
#include "core/dataset/dbdataset.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class QueryPanel;
class TaComboEdit;
class TaDateEdit;

// "Cari Hareketler": the movements of one account for a date range, optionally of one
// source kind and one currency, each opening the document it came from.
class Tfcarikart2_carihar2 : public ReportForm {
    Q_OBJECT
public:
    explicit Tfcarikart2_carihar2(QWidget* parent = nullptr);
    ~Tfcarikart2_carihar2() override;

    QString Kodu; // the account, set by the open routine

    QToolButton *tbListe, *tbListeDizayni, *tbCikis;
    QTabWidget* PageControl1;
    QWidget *tsSorgu, *tsListe;
    QueryPanel* panel;
    TaDateEdit *aDateEdit1, *aDateEdit2;
    QComboBox* ComboBox1;
    TaComboEdit* Edit4;
    DataGrid* cxGrid1DBTableView1;
    std::unique_ptr<TableDataSet> carihar;

    void FormShow();
    void tbListeClick();
    void tbCikisClick();
    void ListeDizayniClick();
    void SorguAc();
    void cxGrid1DBTableView1DblClick();
    // The KA letter of the chosen source, "" for none.
    QString kaynak() const;


private:
    void showQuery(bool query);
};

// Opens the movement list of an account (not modal).
Tfcarikart2_carihar2* carikart2_carihar2Ac(const QString& Kodu);

// The kind of a stock document as the document form takes it ("Satış" -> "04"); "" when
// the list opens nothing for it.
QString stokFisTuru(const QString& FisTuru);

} // namespace vx
