#include "admin/kullanhk.h"

namespace vx {

Tfkullanhk::Tfkullanhk(QWidget* parent) : TfKullaniciYan(parent)
{
    setObjectName(QStringLiteral("Tfkullanhk"));
    setWindowTitle(QStringLiteral("Kullanıcı Yetki Kodları"));
}

void Tfkullanhk::MasterShow()
{
    DosyaAdi = QStringLiteral("KULLANHK");
    EkranKodu = QStringLiteral("0983");
    TfKullaniciYan::MasterShow();
}

Tfkullanhk* kullanhkAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Sahip,
                       const QString& KullaniciKodu, const QString& ListeGizle)
{
    return kullanYoneticiYanAc<Tfkullanhk>(YeniKayitModu, SorguModu, SabitFiltre, Sahip, KullaniciKodu, ListeGizle);
}

} // namespace vx
