#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/reportform.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace vx {

class DataGrid;
class TaComboEdit;
class TaDateEdit;
class TfSoruformM;

// "Sorgu": finds the customer of a survey sheet among the service slips and writes it, with
// the slip's authorised service, into the sheet.
class Tfserankcarsor : public ReportDialog {
    Q_OBJECT
public:
    explicit Tfserankcarsor(TfSoruformM& sheet, QWidget* parent = nullptr);
    ~Tfserankcarsor() override;

    TaDateEdit *edTarih1, *edTarih2;
    TaComboEdit *edYsKodu, *edTakip;
    QComboBox *cbKart1, *cbIsaret1, *cbKart2, *cbIsaret2, *cbSistem, *cbIsaret3;
    QLineEdit *edKart1, *edKart2, *edSistem;
    QToolButton *tbListe, *tbCikis;
    DataGrid* DBGrid1;
    std::unique_ptr<QueryDataSet> liste;

    void FormShow();
    void tbListeClick();
    void DBGrid1DblClick();
    bool DBGrid1KeyDown(QKeyEvent* e);
    void tbCikisClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TfSoruformM& m_sheet;
};

// Opened by the sheet's "Sorgu" (F7): modal, freed on return.
void serankcarsorAc(TfSoruformM& sheet);

} // namespace vx
