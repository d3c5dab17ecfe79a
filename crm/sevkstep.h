#pragma once
#include "framework/boardsteps.h"

namespace vx {

// "Aktivite Aşama Giriş": the steps of the shipment board.
class TfSevkStep : public BoardStepForm {
    Q_OBJECT
public:
    explicit TfSevkStep(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet& sevkstep;
};

TfSevkStep* SevkStepAc();

// "Ekip Takip Detay Bilgi": the fields of the shipment board's detail card.
class TfSevkSteph : public BoardCardFieldsForm {
    Q_OBJECT
public:
    explicit TfSevkSteph(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

TfSevkSteph* SevkStephAc();

} // namespace vx
