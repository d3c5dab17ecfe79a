#pragma once
#include "admin/kodtablosu.h"

namespace vx {

// SEMT codes.
class Tfsemt : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfsemt(QWidget* parent = nullptr);
    void MasterShow() override;

protected:
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
};

Tfsemt* semtAc(bool sorgu, bool yeni, const QString& filtre, const QString& kod);

} // namespace vx
