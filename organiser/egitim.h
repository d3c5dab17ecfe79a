#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

namespace vx {

// "Eğitim Planlama": the training plan (EGITIM), one row a planned training.
class TfEgitim : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit TfEgitim(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    void MasterShow() override;

protected:
    void dSetNewRecord() override;
};

TfEgitim* egitimAc();
void declareEgitim();

} // namespace vx
