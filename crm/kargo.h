#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

namespace vx {

// "Kargo Takibi": shipments sent and received (KARGO, key REFNO) with their payment and
// closing flags; every change leaves a revision copy in KARGO_LOG.
class TfKargo : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit TfKargo(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QString Deger;          // the opener's further value, kept on the form
    bool YeniKayit = false; // the record on the entry page has not been written yet
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforeEdit() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
};

// The query screen first when asked (cancelled: no form), new-record mode, a fixed
// condition, a value kept on the form.
// `ek` "Deger": the further value kept on the form.
TfKargo* kargoAc(const FormOptions& options = {});
void declareKargo();

} // namespace vx
