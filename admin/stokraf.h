/*
 * Declares a code form that adds only a declaration and constructor, with an opener taking
 * optional settings.
 */
#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// STOKRAF codes.
class TfStokRaf : public TfKodTablosu {
    Q_OBJECT
public:
    explicit TfStokRaf(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

TfStokRaf* StokRafAc(const FormOptions& options = {});

} // namespace vx
