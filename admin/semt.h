#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// SEMT codes.
class Tfsemt : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfsemt(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    // "<district>;<city>"; without ";" the text is the city.
    void KodOnDegeri(const QString& kod);
};

Tfsemt* semtAc(const FormOptions& options = {});

} // namespace vx
