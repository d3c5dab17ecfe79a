#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

namespace vx {

// "Cihaz Ölçüm Birim Kodları": the units of device measurements (ARZ_OK); a unit that
// measurements (ARZ_OH) use cannot be deleted.
class Tfarz_oh3 : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfarz_oh3(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    void MasterShow() override;
};

Tfarz_oh3* arz_oh3Ac(bool YeniKayit = false, const QString& SabitFiltre = QString(), const QString& ListeGizle = QString());

} // namespace vx
