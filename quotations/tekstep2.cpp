/*
 * Supplies the two set-up forms of the quotation board, one for its groups and one for the fields
 * of its detail card. Both pass a static declaration, naming table and screen, to a shared base
 * class, and the group form adds a callback that opens the card form.
 */
#include "quotations/tekstep2.h"

#include "framework/openform.h"

namespace vx {

const FormDeclaration& Tftekstep2::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tftekstep2"),
                                   .table = QStringLiteral("TEKSTEP2"),
                                   .module = QStringLiteral("M_TNM_TEKSTEP"),
                                   .screen = QStringLiteral("0164"),
                                   .caption = QStringLiteral("Aktivite Aşama Giriş Ekranı"),
                                   .menuCodes = {QStringLiteral("311307")}};
    return d;
}

// The lambda defers teksteph2Ac, so the card form opens when the base runs the callback and not
// while this form is being built.
Tftekstep2::Tftekstep2(QWidget* parent) : BoardStepForm(parent, declaration(), [] { teksteph2Ac(); })
{
}

Tftekstep2* tekstep2Ac()
{
    return openForm<Tftekstep2>({});
}

const FormDeclaration& Tfteksteph2::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfteksteph2"),
                                   .table = QStringLiteral("teksteph2"),
                                   .screen = QStringLiteral("0163"),
                                   .caption = QStringLiteral("Teklif Takip Detay Bilgi")};
    return d;
}

Tfteksteph2::Tfteksteph2(QWidget* parent)
    : BoardCardFieldsForm(parent, declaration(), QStringLiteral("teksteph2NO"), QStringLiteral("TEKSTEPHNO"))
{
}

Tfteksteph2* teksteph2Ac()
{
    return openForm<Tfteksteph2>({});
}

void declareTekstep2()
{
    declareForm<Tftekstep2>();
    declareForm<Tfteksteph2>();
}

} // namespace vx
