#include "admin/kullanhk.h"

namespace vx {

Tfkullanhk::Tfkullanhk(QWidget* parent)
    : TfKullaniciYan(parent, QStringLiteral("Tfkullanhk"), QStringLiteral("Kullanıcı Yetki Kodları"),
                     QStringLiteral("KULLANHK"), QStringLiteral("0983"))
{
}

Tfkullanhk* kullanhkAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Sahip,
                       const QString& KullaniciKodu, const QString& ListeGizle)
{
    return kullanYoneticiYanAc<Tfkullanhk>(YeniKayitModu, SorguModu, SabitFiltre, Sahip, KullaniciKodu, ListeGizle);
}

} // namespace vx
