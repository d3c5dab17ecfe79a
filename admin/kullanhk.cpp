/*
 * Form for the KULLANHK rows of one user; its row filter, user code on new records and owner
 * refresh come from TfKullaniciYan, its administrator check from kullanYoneticiYanAc().
 */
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

Tfkullanhk* kullanhkAc(const FormOptions& o)
{
    return kullanYoneticiYanAc<Tfkullanhk>(o);
}

} // namespace vx
