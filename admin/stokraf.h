#pragma once
#include "admin/kodtablosu.h"

namespace vx {

// STOKRAF codes.
class TfStokRaf : public TfKodTablosu {
    Q_OBJECT
public:
    explicit TfStokRaf(QWidget* parent = nullptr);
    void MasterShow() override;

protected:
    void dSetBeforeDelete() override;
};

TfStokRaf* StokRafAc(bool sorgu, bool yeni, const QString& filtre, const QString& liste, const QString& kod);

} // namespace vx
