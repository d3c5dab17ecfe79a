/*
 * Declares the two set-up forms of the activity board, one for its steps and one for the fields of
 * its detail card. Each declaration names table, screen and caption, and the shared base classes
 * get it in their constructor; the steps form can also open the card fields form.
 */
#include "crm/aktstep.h"

#include "framework/openform.h"

namespace vx {

const FormDeclaration& Tfaktstep::declaration()
{
    // Built at the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfaktstep"),
                                   .table = QStringLiteral("AKTSTEP"),
                                   .screen = QStringLiteral("0087"),
                                   .caption = QStringLiteral("Aktivite Aşama Giriş Ekranı"),
                                   .menuCodes = {QStringLiteral("311303")},
                                   .menuModule = QStringLiteral("M_TNM_AKTSTEP")};
    return d;
}

// The lambda opens the card fields form on demand; aktstep is only another name for the base's
// steps dataset.
Tfaktstep::Tfaktstep(QWidget* parent)
    : BoardStepForm(parent, declaration(), [] { aktstephAc(); }), aktstep(steps)
{
}

Tfaktstep* aktstepAc()
{
    return openForm<Tfaktstep>({});
}

const FormDeclaration& Tfaktsteph::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfaktsteph"),
                                   .table = QStringLiteral("AKTSTEPH"),
                                   .screen = QStringLiteral("0092"),
                                   .caption = QStringLiteral("Aktivite Takip Detay Bilgi")};
    return d;
}

Tfaktsteph::Tfaktsteph(QWidget* parent)
    : BoardCardFieldsForm(parent, declaration(), QStringLiteral("AKTSTEPHNO"), QStringLiteral("AKTSTEPHNO"))
{
}

Tfaktsteph* aktstephAc()
{
    return openForm<Tfaktsteph>({});
}

} // namespace vx
