#pragma once
#include "framework/baseformdbm.h"
#include "framework/openform.h"

#include <QPointer>

namespace vx {

// The side rows of one user (authority codes, cash boxes), opened from the users form. A
// new row takes the user code; a user other than "99" reaches only his own rows, whatever
// code or condition the opener gives.
class TfKullaniciYan : public TfBaseFormDBM {
    Q_OBJECT
public:
    TfKullaniciYan(QWidget* parent, const FormDeclaration& declaration, const QString& caption);
    QString KullaniciKodu;
    QPointer<QWidget> Sahip;
    void MasterShow() override;
    void btnpostClick() override;

protected:
    void dSetNewRecord() override;
    bool FormClose() override;
    // After a save and on close: the owner's grids.
    virtual void sahibiYenile();
};

// "Kullanıcı Yetki Kodları": the record authority codes a user holds.
class Tfkullanh : public TfKullaniciYan {
    Q_OBJECT
public:
    explicit Tfkullanh(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

// Only "99" maintains authority codes; for anyone else nothing opens. `kod` is the user whose
// rows they are, `owner` the user form.
Tfkullanh* kullanhAc(const FormOptions& o);

bool kullanYanYonetici();

// The opener of a side form whose rows only "99" maintains: for anyone else nothing opens.
template <class F>
F* kullanYoneticiYanAc(const FormOptions& o)
{
    if (!kullanYanYonetici()) return nullptr;
    return openForm<F>(o, [&](F& f) {
        f.Sahip = o.owner;
        f.KullaniciKodu = o.kod;
    });
}

} // namespace vx
