#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/reportform.h"

#include <QString>
#include <QWidget>

#include <memory>

class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataGrid;

// "Entegrasyon Fişleri": the source rows an integrated voucher holds, by its origin letter;
// a double click opens a row in its own form.
class TfmhEntegreFisler : public ReportForm {
    Q_OBJECT
public:
    explicit TfmhEntegreFisler(QWidget* parent = nullptr);
    ~TfmhEntegreFisler() override;

    QString Kaynak; // the voucher's origin letter
    double FisNo = 0;

    BilgiGirisBar* ToolBar1;
    QToolButton* tbRapor2;
    QToolButton* tbCikis;
    DataGrid* cxGrid_Ent;
    QueryDataSet qry;

    void mastershow();
    void SorguAc();
    void cxGrid_EntDBTableView1DblClick();
    void tbRapor2Click();
    void tbCikisClick();
};

// Opens the rows of the voucher `FisNo` of origin `Kaynak`.
TfmhEntegreFisler* mhEntegreFislerAc(const QString& Kaynak, double FisNo);

} // namespace vx
