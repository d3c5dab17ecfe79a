/*
 * Declares two setup forms over the tables EKIPM and EKIPMH and gives each a function that opens
 * it. What the forms do comes from their base classes; here they only hand over a declaration, and
 * the first form also passes the function that opens the second.
 */
#include "fieldteams/ekiptgir.h"

#include "framework/openform.h"

namespace vx {

// The declaration is a local static, built on the first call, so the returned reference stays
// valid after the call.
const FormDeclaration& Tfekiptgir::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfekiptgir"),
                                   .table = QStringLiteral("EKIPM"),
                                   .screen = QStringLiteral("0090"),
                                   .caption = QStringLiteral("Ekip Giriş Ekranı"),
                                   .menuCodes = {QStringLiteral("311301")},
                                   .menuModule = QStringLiteral("M_TNM_EKIP")};
    return d;
}

Tfekiptgir::Tfekiptgir(QWidget* parent)
    : BoardStepForm(parent, declaration(), [] { ekiptgirhAc(); }), ekipm(steps)
{
}

Tfekiptgir* ekiptgirAc()
{
    return openForm<Tfekiptgir>({});
}

const FormDeclaration& Tfekiptgirh::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfekiptgirh"),
                                   .table = QStringLiteral("EKIPMH"),
                                   .screen = QStringLiteral("0091"),
                                   .caption = QStringLiteral("Ekip Takip Detay Bilgi")};
    return d;
}

Tfekiptgirh::Tfekiptgirh(QWidget* parent)
    : BoardCardFieldsForm(parent, declaration(), QStringLiteral("EKIPMHNO"), QStringLiteral("EKIPMHNO"))
{
}

Tfekiptgirh* ekiptgirhAc()
{
    return openForm<Tfekiptgirh>({});
}

} // namespace vx
