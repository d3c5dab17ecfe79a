#include "fieldteams/registerforms.h"

#include "fieldteams/ekiptgir.h"
#include "fieldteams/gunhes.h"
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
}

} // namespace vx
