#include "admin/kullanhk.h"

namespace vx {

const FormDeclaration& Tfkullanhk::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkullanhk"),
                                   .table = QStringLiteral("KULLANHK"),
                                   .screen = QStringLiteral("0983")};
    return d;
}

Tfkullanhk::Tfkullanhk(QWidget* parent)
    : TfKullaniciYan(parent, declaration(), QStringLiteral("Kullanıcı Yetki Kodları"))
{
}

Tfkullanhk* kullanhkAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Sahip,
                       const QString& KullaniciKodu, const QString& ListeGizle, const Params& Parametreler)
{
    return kullanYoneticiYanAc<Tfkullanhk>(YeniKayitModu, SorguModu, SabitFiltre, Sahip, KullaniciKodu, ListeGizle,
                                           Parametreler);
}

} // namespace vx
