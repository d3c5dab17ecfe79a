#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

class QAction;

namespace vx {

// "Krediler": the bank loans the firm has taken; the popup opens a loan's repayment plan.
class Tfkredi : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfkredi(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    QAction* GeridemePlan1 = nullptr;

    void MasterShow() override;
    void GeridemePlan1Click();

protected:
    void dSetNewRecord() override;
    void dSetBeforeDelete() override; // the plan goes with the card
};

// The query dialog first when asked, new-record mode, a fixed condition.
Tfkredi* krediAc(const FormOptions& options = {});
void declareKredi();

} // namespace vx
