/*
 * Two forms for a shipment board, each with a one-line opener that calls openForm with empty
 * options. The constructors pass a declaration to a shared base class, and the step form also
 * gives its base a callback that opens the detail card form.
 */
#include "crm/sevkstep.h"

#include "framework/openform.h"

namespace vx {

const FormDeclaration& TfSevkStep::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfSevkStep"),
                                   .table = QStringLiteral("SEVKSTEP"),
                                   .module = QStringLiteral("M_TNM_SEVKSTEPEKR"),
                                   .screen = QStringLiteral("0088"),
                                   .caption = QStringLiteral("Aktivite Aşama Giriş"),
                                   .menuCodes = {QStringLiteral("311304")}};
    return d;
}

// sevkstep is a reference to the base's `steps`, not a second data set: a change through either
// name shows in both.
TfSevkStep::TfSevkStep(QWidget* parent)
    : BoardStepForm(parent, declaration(), [] { SevkStephAc(); }), sevkstep(steps)
{
}

TfSevkStep* SevkStepAc()
{
    return openForm<TfSevkStep>({});
}

const FormDeclaration& TfSevkSteph::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfSevkSteph"),
                                   .table = QStringLiteral("SEVKSTEPH"),
                                   .screen = QStringLiteral("0089"),
                                   .caption = QStringLiteral("Ekip Takip Detay Bilgi")};
    return d;
}

TfSevkSteph::TfSevkSteph(QWidget* parent)
    : BoardCardFieldsForm(parent, declaration(), QStringLiteral("SEVKSTEPHNO"), QStringLiteral("EKIPMHNO"))
{
}

TfSevkSteph* SevkStephAc()
{
    return openForm<TfSevkSteph>({});
}

} // namespace vx
