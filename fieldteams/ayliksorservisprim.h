#pragma once
// "Aylık Servis Prim Analizi": the bonus money per code of two months, printed with a chart each.
#include "core/dataset/dataset.h"
#include "framework/reportform.h"

#include <QWidget>

class QCheckBox;
class QKeyEvent;
class QToolButton;

namespace vx {

struct RaporYazdirIstegi;
class TaComboEdit;
class TaDateEdit;

class Tfayliksorservisprim : public ReportForm {
    Q_OBJECT
public:
    explicit Tfayliksorservisprim(QWidget* parent = nullptr);

    QToolButton *btnTamam, *btnCikis;
    TaDateEdit *edtAy1, *edtAy2;
    QCheckBox* chkGenel;
    TaComboEdit* edtPersonel;
    DataSet grafik1, grafik2, resimler; // the chart tables and the two chart pictures

    void btnTamamClick();
    void btnCikisClick();
    void chkGenelClick();
};

} // namespace vx
