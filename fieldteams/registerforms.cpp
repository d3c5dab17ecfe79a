#include "fieldteams/registerforms.h"

#include "core/openroutines.h"

#include "fieldteams/arztekrarsor.h"
#include "fieldteams/ekiptgir.h"
#include "fieldteams/rarzanalizsor.h"
#include "framework/u4menu.h"
#include "fieldteams/gunhes.h"
#include "fieldteams/ekiptakipplan.h"
#include "framework/openform.h"

namespace vx {

void registerFieldteamsForms()
{
    // The boards, the planner and the analyses declare themselves here as they come, and
    // install the open routines that earlier subsystems reach through core/openroutines.h
    // (EkipTakipPlanAcSeam).
    declareForm<Tfekiptgir>();
    declareForm<Tfekiptgirh>();
    declareGunhes();
    registerFormClass(QStringLiteral("Tfrarzanalizsor"), [] { return new Tfrarzanalizsor; });
    registerFormClass(QStringLiteral("Tfarztekrarsor"), [] { return new Tfarztekrarsor; });
    EkipTakipPlanAcSeam() = [](QWidget* Sahip, const QString& Tur) { EkipTakipPlanAc(Sahip, Tur); };
}

} // namespace vx
