#pragma once
#include "framework/baseformdbm.h"

namespace vx {

// "Dönem Tanımları": the working periods; one may be active, none may overlap.
class Tfdonem : public TfBaseFormDBM {
    Q_OBJECT
public:
    using TfBaseFormDBM::TfBaseFormDBM;
    void MasterShow() override;

protected:
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetAfterDelete() override;
};

// Opens the periods form.
Tfdonem* donem1Ac();

} // namespace vx
