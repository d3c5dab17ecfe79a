#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/form1.h"
#include "framework/formregistry.h"

#include <QString>

namespace vx {

// The life-limited parts of one system (OTAKIP), as a card over its rows.
class Tfarz_omurlu : public TForm1 {
    Q_OBJECT
public:
    explicit Tfarz_omurlu(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet OTAKIP;
    QString Kodu, SisNo, Model;
    void MasterShow() override;

protected:
    void dSetNewRecord() override;  // OTAKIPNewRecord
    void dSetBeforePost() override; // OTAKIPBeforePost
};

// Offers the system's parts from its model's rules when it has none yet.
void arz_omurluOlustur(const QString& Kodu, const QString& SisNo, const QString& Model);
// The parts of one system; nothing without a customer and a system.
Tfarz_omurlu* arz_omurluAc(const QString& Kodu, const QString& SisNo, const QString& Model);

} // namespace vx
