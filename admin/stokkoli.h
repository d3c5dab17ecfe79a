/*
 * Declares a code form whose behaviour comes wholly from the base and its own declaration.
 */
#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// KOLI codes.
class TfStokKoli : public TfKodTablosu {
    Q_OBJECT
public:
    explicit TfStokKoli(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

TfStokKoli* StokKoliAc(const FormOptions& options = {});

} // namespace vx
