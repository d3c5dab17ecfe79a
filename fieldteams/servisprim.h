#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

namespace vx {

// "Servis Prim Girişleri": manual bonus entries (SERPRIM) of a person and a bonus code.
class Tfservisprim : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfservisprim(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
};

// New-record flag, fixed condition, list option ("1" hides the list).
Tfservisprim* servisprimAc(const FormOptions& options = {});

} // namespace vx
