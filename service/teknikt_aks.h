#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/form1.h"
#include "framework/formregistry.h"

namespace vx {

// The accessories and options of one system (TEKNIKT_AKS), as a card over its rows.
class Tfteknikt_aks : public TForm1 {
    Q_OBJECT
public:
    explicit Tfteknikt_aks(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet teknikt_aks;
    QString Kodu, SisNo;
    void MasterShow() override;
    void qryAfterOpen() override;

protected:
    void dSetNewRecord() override;
};

Tfteknikt_aks* teknikt_aksAc(const QString& Kodu, const QString& SisNo);

} // namespace vx
