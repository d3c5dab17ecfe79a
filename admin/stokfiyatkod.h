#pragma once
#include "admin/kodtablosu.h"

namespace vx {

// STOKFIYATKOD codes.
class Tfstokfiyatkod : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfstokfiyatkod(QWidget* parent = nullptr);
    void MasterShow() override;

protected:
};

Tfstokfiyatkod* stokfiyatkodAc(bool sorgu, bool yeni, const QString& filtre, const QString& kod);

} // namespace vx
