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

TfSehir* sehirAc(bool sorgu, bool yeni, const QString& filtre, const QString& kod);

} // namespace vx
