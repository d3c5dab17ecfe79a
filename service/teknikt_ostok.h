#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/reportform.h"

#include <QWidget>

class QToolButton;

namespace vx {

class DataGrid;

// The stock movements of one system for the items of one life code.
class Tfteknikt_ostok : public ReportForm {
    Q_OBJECT
public:
    explicit Tfteknikt_ostok(QWidget* parent = nullptr);
    ~Tfteknikt_ostok() override;
    QString Kodu, SisNo, OmurKod;
    QueryDataSet dstok;
    DataGrid* DBGrid1;
    QToolButton *btnRapor, *btnCikis;
    void MasterShow();
    void btnRaporClick();

protected:
    void closeEvent(QCloseEvent* e) override;
};

Tfteknikt_ostok* teknikt_ostokAc(const QString& Kodu, const QString& SisNo, const QString& OmurKod);

} // namespace vx
