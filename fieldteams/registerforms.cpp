#include "fieldteams/registerforms.h"

#include "core/openroutines.h"

#include "core/sistembakim.h"
#include "framework/menutimers.h"
#include "fieldteams/arz_karaliste.h"
#include "fieldteams/arz_karaliste_knt.h"
#include "fieldteams/arz_oh3.h"
#include "fieldteams/arz_bakimli.h"
#include "fieldteams/arztekrarsor.h"
#include "fieldteams/ekiptgir.h"
#include "fieldteams/rarzanalizsor.h"
#include "framework/u4menu.h"
#include "fieldteams/gunhes.h"
#include "fieldteams/servisanaliz.h"
#include "fieldteams/ekiptakipplan.h"
#include "fieldteams/rwrongokodview.h"
#include "fieldteams/sozbakcihaz.h"
#include "fieldteams/urungrubuarizakodlari.h"
#include "fieldteams/vortamobileservice.h"
#include "fieldteams/serkart_analiz.h"
#include "framework/openform.h"
#include "framework/u4menu.h"

namespace vx {

void registerFieldteamsForms()
{
    // The boards, the planner and the analyses declare themselves here as they come; earlier
    // subsystems open them by name (the menu's planner row through EkipTakipPlanAcSeam).
    declareForm<Tfekiptgir>();
    declareForm<Tfekiptgirh>();
    declareGunhes();
    declareServisAnalizForms();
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
    registerFormClass(QStringLiteral("Tfrarzanalizsor"), [] { return new Tfrarzanalizsor; });
    registerFormClass(QStringLiteral("Tfarztekrarsor"), [] { return new Tfarztekrarsor; });
    // The planner: `owner` its caller, `ek` "Tur" "E" service slips (else activities). The menu's
    // row still reaches it through its seam.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("TfEkipTakipPlan")}, [](const FormOptions& o) -> QWidget* {
                                 return EkipTakipPlanAc(o.owner, o.ek.value(QStringLiteral("Tur")).toString());
                             }});
    EkipTakipPlanAcSeam() = [](QWidget* Sahip, const QString& Tur) {
        openDeclaredForm(QStringLiteral("TfEkipTakipPlan"), {.owner = Sahip, .ek = {{QStringLiteral("Tur"), Tur}}});
    };
    // Device and contract checks, measurement units and product-group fault codes.
    declareForm<Tfarz_karaliste>();
    declareForm<Tfarz_oh3>();
    registerFormClass(QStringLiteral("Tfurungrubuarizakodlari"), [] { return new Tfurungrubuarizakodlari; });
    registerFormClass(QStringLiteral("Tfsozbakcihaz"), [] { return new Tfsozbakcihaz; });
    TfrwrongokodviewSeam() = [] { rwrongokodviewAc(); };
    timerSeams().arz_karaliste_kntAc = [] { arz_karaliste_kntAc(); };
    registerVortaMobileService();
}

} // namespace vx
