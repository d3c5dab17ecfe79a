#pragma once
#include "admin/kodtablosu.h"

namespace vx {

// Warehouse cards.
class TfDepo : public TfKodTablosu {
    Q_OBJECT
public:
    explicit TfDepo(QWidget* parent = nullptr);
    QString Yer; // location kind of a prefilled new warehouse
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
};

TfDepo* depoAc(bool yeni, const QString& kod, const QString& yer);

} // namespace vx
