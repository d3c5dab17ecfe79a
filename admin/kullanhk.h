#pragma once
#include "admin/kullanh.h"

namespace vx {

// The cash boxes a user may work with; its caption is that of the authority codes.
class Tfkullanhk : public TfKullaniciYan {
    Q_OBJECT
public:
    explicit Tfkullanhk(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

// Only "99" maintains cash boxes; for anyone else nothing opens. `Parametreler` the values
// the fixed condition names, bound.
Tfkullanhk* kullanhkAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Sahip,
                       const QString& KullaniciKodu, const QString& ListeGizle, const Params& Parametreler = {});

} // namespace vx
