#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

class QAction;

namespace vx {

// Warehouse cards.
class TfDepo : public TfKodKarti {
    Q_OBJECT
public:
    explicit TfDepo(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet depo;
    QString Yer; // location kind of a prefilled new warehouse
    QAction* mDepoDurum = nullptr; // "İşlemler": the stock report of this warehouse (F4)
    void MasterShow() override;
    void mDepoDurumClick();
    void KodOnDegeri(const QString& kod);

protected:
    void dSetNewRecord() override;

private:
    void DEPOKODChange(Field& f);
};

// `ek` "Yer": the location kind of a new warehouse.
TfDepo* depoAc(const FormOptions& options = {});
// The warehouse card in the form registry.
void declareDepo();

} // namespace vx
