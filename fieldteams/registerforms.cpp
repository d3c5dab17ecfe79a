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
    // The boards, the planner and the analyses declare themselves here as they come, and
    // install the open routines that earlier subsystems reach through core/openroutines.h
    // (EkipTakipPlanAcSeam).
    declareForm<Tfekiptgir>();
    declareForm<Tfekiptgirh>();
    declareGunhes();
    declareServisAnalizForms();
    // The unvisited-maintenance list opens modally (Tfmenu.bakimrpr); the performance pivot
    // as the menu's form class.
    declareForm({.formClass = QStringLiteral("Tfarz_bakimli"), .mdiChild = false}, [] {
        auto* f = new Tfarz_bakimli;
        f->FormCreate();
        return f;
    });
    declareForm({.formClass = QStringLiteral("Tfyseranalizsor")}, [] {
        auto* f = new Tfyseranalizsor;
        f->MasterShow();
        showStockQueryForm(*f);
        return f;
    });
    declareForm({.formClass = QStringLiteral("Tfrarzanalizsor")}, [] { return new Tfrarzanalizsor; });
    declareForm({.formClass = QStringLiteral("Tfarztekrarsor")}, [] { return new Tfarztekrarsor; });
    EkipTakipPlanAcSeam() = [](QWidget* Sahip, const QString& Tur) { EkipTakipPlanAc(Sahip, Tur); };
    // Device and contract checks, measurement units and product-group fault codes.
    declareForm<Tfarz_karaliste>();
    declareForm<Tfarz_oh3>();
    declareForm({.formClass = QStringLiteral("Tfurungrubuarizakodlari")}, [] { return new Tfurungrubuarizakodlari; });
    declareForm({.formClass = QStringLiteral("Tfsozbakcihaz")}, [] { return new Tfsozbakcihaz; });
    TfrwrongokodviewSeam() = [] { rwrongokodviewAc(); };
    timerSeams().arz_karaliste_kntAc = [] { arz_karaliste_kntAc(); };
    registerVortaMobileService();
}

} // namespace vx
