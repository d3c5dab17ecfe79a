#pragma once
#include "framework/reportform.h"
#include "core/queryfilter.h"

#include <QWidget>

class QToolButton;

namespace vx {

class TaComboEdit;

// The criteria of the contract devices; a blank one is left out.
struct SozBakCihazKriter {
    QString Kodu, Sistem, Marka, Model;
};

// The devices covered by open contracts (KAPALI "H") with their contract, grouped by
// contract: the statement and its bound values.
QueryFilter sozbakcihazSorgusu(const SozBakCihazKriter& k);

// "Sözleşme Kapsamındaki Cihazlar": previews the devices of open contracts through the
// design "sozbakcihaz".
class Tfsozbakcihaz : public ReportForm {
    Q_OBJECT
public:
    explicit Tfsozbakcihaz(QWidget* parent = nullptr);

    QToolButton *ToolButton3, *ToolButton4;
    TaComboEdit *edKodu, *edSistem, *edMarka, *edModel;

    void MasterShow();
    SozBakCihazKriter kriter() const;
    void ToolButton3Click(); // "    Tamam    "
    void ToolButton4Click(); // "Çıkış"

};

Tfsozbakcihaz* sozbakcihazAc();

} // namespace vx
