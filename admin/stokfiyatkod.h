/*
 * Declares a code form that adds only its declaration and constructor to the base, plus an opener.
 */
#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// STOKFIYATKOD codes.
class Tfstokfiyatkod : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfstokfiyatkod(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

Tfstokfiyatkod* stokfiyatkodAc(const FormOptions& options = {});

} // namespace vx
