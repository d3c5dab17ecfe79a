#pragma once
// "Servis Prim Raporu": the bonus counts of a year per code and month, with their points and money.
#include "core/dataset/dataset.h"
#include "framework/reportform.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class TaComboEdit;
class TaDateEdit;

class Tfrapservisprim : public ReportForm {
    Q_OBJECT
public:
    explicit Tfrapservisprim(QWidget* parent = nullptr);
    ~Tfrapservisprim() override;

    QToolButton *btnListe, *btnRapor, *btnExcel, *btnCikis;
    QTabWidget* PageControl1;
    QWidget *Sorgu, *Liste;
    TaDateEdit* edtTarih;
    QCheckBox* chkGenel;
    TaComboEdit* edtPersonel;
    DataGrid* cxGrid1;
    std::unique_ptr<DataSet> qrySorgu;
    DataSet aylar, kodlar, resimler; // the chart tables and their pictures

    void MasterShow();
    void btnListeClick();
    void btnRaporClick();
    void btnExcelClick();
    void btnCikisClick();
    void chkGenelClick();

private:
    void sayfa(bool liste);
    // What the last "Liste" ran with, for the printout.
    QString m_pkodu;
    QDate m_tarih;
    bool m_genel = true;
    double m_primTutar = 0;
};

Tfrapservisprim* rapservisprimAc();

} // namespace vx
