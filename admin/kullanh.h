#pragma once
#include "framework/baseformdbm.h"
#include "framework/formopen.h"

#include <QPointer>

namespace vx {

// The side rows of one user (authority codes, cash boxes, mail accounts), opened from the
// users form. A new row takes the user code; a user other than "99" reaches only his own
// rows, whatever code or condition the opener gives.
class TfKullaniciYan : public TfBaseFormDBM {
    Q_OBJECT
public:
    // The form's name, caption, table and screen.
    TfKullaniciYan(QWidget* parent, const QString& name, const QString& caption, const QString& table,
                   const QString& screen);
    QString KullaniciKodu;
    QPointer<QWidget> Sahip;
    void MasterShow() override;
    void btnpostClick() override;

protected:
    void dSetNewRecord() override;
    bool FormClose() override;
    // After a save and on close: the owner's grids.
    virtual void sahibiYenile();

private:
    QString m_tablo, m_ekran;
};

// "Kullanıcı Yetki Kodları": the record authority codes a user holds.
class Tfkullanh : public TfKullaniciYan {
    Q_OBJECT
public:
    explicit Tfkullanh(QWidget* parent = nullptr);
};

// Only "99" maintains authority codes; for anyone else nothing opens.
Tfkullanh* kullanhAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Sahip,
                     const QString& KullaniciKodu, const QString& ListeGizle);

// Copies an opener's arguments into a side form and shows it.
void kullanYanGoster(TfKullaniciYan* f, bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Sahip,
                     const QString& KullaniciKodu, const QString& ListeGizle);
bool kullanYanYonetici();

// The opener of a side form whose rows only "99" maintains: for anyone else nothing opens.
template <class F>
F* kullanYoneticiYanAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Sahip,
                       const QString& KullaniciKodu, const QString& ListeGizle)
{
    if (!kullanYanYonetici()) return nullptr;
    auto* f = openMdiForm<F>(Sahip);
    kullanYanGoster(f, YeniKayitModu, SorguModu, SabitFiltre, Sahip, KullaniciKodu, ListeGizle);
    return f;
}

} // namespace vx
