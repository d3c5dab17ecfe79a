/*
 * Declares a code-table form for ODEMESEKLI that adds only its declaration and a hook before
 * deletion.
 */
#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// ODEMESEKLI codes.
class Tfodemesekli : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfodemesekli(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

protected:
    void dSetBeforeDelete() override;
};

Tfodemesekli* odemesekliAc(const FormOptions& options = {});

} // namespace vx
