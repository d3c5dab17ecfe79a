/*
 * A code table window for SEHIR that adds only its declaration to the base class.
 */
#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// SEHIR codes.
class TfSehir : public TfKodTablosu {
    Q_OBJECT
public:
    explicit TfSehir(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

TfSehir* sehirAc(const FormOptions& options = {});

} // namespace vx
