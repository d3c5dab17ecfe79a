#include "admin/kullanh.h"

#include "admin/kullan.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/session.h"

namespace vx {

TfKullaniciYan::TfKullaniciYan(QWidget* parent, const QString& name, const QString& caption, const QString& table,
                               const QString& screen)
    : TfBaseFormDBM(parent), m_tablo(table), m_ekran(screen)
{
    setObjectName(name);
    setWindowTitle(caption);
}

void TfKullaniciYan::MasterShow()
{
    DosyaAdi = m_tablo;
    EkranKodu = m_ekran;
    const QString user = session().KullaniciKodu;
    if (!kullanYonetici(user)) {
        // Whatever the opener asked for: his own rows, his own code on a new one.
        KullaniciKodu = user;
        const QString own = kullanSabitFiltre(dbDeri().connection(), user);
        SabitFiltre = SabitFiltre.trimmed().isEmpty() ? own : u'(' + SabitFiltre + QStringLiteral(") AND ") + own;
    }
    TfBaseFormDBM::MasterShow();
}

void TfKullaniciYan::btnpostClick()
{
    TfBaseFormDBM::btnpostClick();
    if (lastSave() == RecordCycle::Result::Done) sahibiYenile();
}

void TfKullaniciYan::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    dSet.FieldByName(QStringLiteral("KNO")).setValue(KullaniciKodu);
}

bool TfKullaniciYan::FormClose()
{
    if (!TfBaseFormDBM::FormClose()) return false;
    // The form closes even when the owner cannot re-read its grids.
    try {
        sahibiYenile();
    } catch (...) {
    }
    return true;
}

void TfKullaniciYan::sahibiYenile()
{
    if (auto* k = qobject_cast<Tfkullan*>(Sahip.data())) k->Detay_Refresh();
}

void kullanYanGoster(TfKullaniciYan* f, bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Sahip,
                     const QString& KullaniciKodu, const QString& ListeGizle)
{
    f->YeniKayitModu = YeniKayitModu;
    f->SorguModu = SorguModu;
    f->SabitFiltre = SabitFiltre;
    f->Sahip = Sahip;
    f->KullaniciKodu = KullaniciKodu;
    f->ListeGizle = ListeGizle;
    f->MasterShow();
}

bool kullanYanYonetici()
{
    return kullanYonetici(session().KullaniciKodu);
}

Tfkullanh::Tfkullanh(QWidget* parent)
    : TfKullaniciYan(parent, QStringLiteral("Tfkullanh"), QStringLiteral("Kullanıcı Yetki Kodları"),
                     QStringLiteral("KULLANH"), QStringLiteral("0982"))
{
}

Tfkullanh* kullanhAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Sahip,
                     const QString& KullaniciKodu, const QString& ListeGizle)
{
    return kullanYoneticiYanAc<Tfkullanh>(YeniKayitModu, SorguModu, SabitFiltre, Sahip, KullaniciKodu, ListeGizle);
}

} // namespace vx
