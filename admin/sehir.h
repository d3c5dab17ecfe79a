#pragma once
#include "admin/kodtablosu.h"

namespace vx {

// SEHIR codes.
class TfSehir : public TfKodTablosu {
    Q_OBJECT
public:
    explicit TfSehir(QWidget* parent = nullptr);
    void MasterShow() override;

protected:
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
};

TfSehir* sehirAc(bool sorgu, bool yeni, const QString& filtre, const QString& kod);

} // namespace vx
