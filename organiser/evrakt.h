#pragma once
#include "organiser/seyahat.h"

namespace vx {

// "Evrak Takibi": the log of documents received or sent (EVRAKT).
class Tfevrakt : public OfficeRegisterForm {
    Q_OBJECT
public:
    explicit Tfevrakt(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
};

Tfevrakt* evraktAc();
void declareEvrakt();

} // namespace vx
