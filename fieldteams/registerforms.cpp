#include "fieldteams/registerforms.h"

#include "core/openroutines.h"

#include "fieldteams/arz_bakimli.h"
#include "fieldteams/ekiptgir.h"
#include "fieldteams/gunhes.h"
#include "fieldteams/ekiptakipplan.h"
#include "fieldteams/serkart_analiz.h"
#include "framework/openform.h"
#include "framework/u4menu.h"

namespace vx {

void registerFieldteamsForms()
{
    // The boards, the planner and the analyses declare themselves here as they come, and
    // install the open routines that earlier subsystems reach through core/openroutines.h
    // (EkipTakipPlanAcSeam).
    declareForm<Tfekiptgir>();
    declareForm<Tfekiptgirh>();
    declareGunhes();
    // The unvisited-maintenance list opens modally (Tfmenu.bakimrpr); the performance pivot
    // as the menu's form class.
    registerFormClass(
        QStringLiteral("Tfarz_bakimli"),
        [] {
            auto* f = new Tfarz_bakimli;
            f->FormCreate();
            return f;
        },
        false);
    registerFormClass(QStringLiteral("Tfyseranalizsor"), [] {
        auto* f = new Tfyseranalizsor;
        f->MasterShow();
        showStockQueryForm(*f);
        return f;
    });
    EkipTakipPlanAcSeam() = [](QWidget* Sahip, const QString& Tur) { EkipTakipPlanAc(Sahip, Tur); };
}

} // namespace vx
