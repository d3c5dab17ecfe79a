/*
 * Declares the code form for the KOY table, which adds only its declaration.
 */
#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// KOY codes.
class Tfkoy : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfkoy(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

Tfkoy* koyAc(const FormOptions& options = {});

} // namespace vx
