/*
 * Registers the service analysis and bonus forms under their class names, so they can be opened by
 * name. Analyses with a menu code go in with their right and their own open routine, the others
 * with a way to construct them.
 */
#include "fieldteams/arizakodanaliz.h"
#include "fieldteams/arz_calisilmayanmusteri.h"
#include "fieldteams/arz_cevapsure.h"
#include "fieldteams/ayliksorservisprim.h"
#include "fieldteams/kulmalserfis.h"
#include "fieldteams/rapservisprim.h"
#include "fieldteams/servisanaliz.h"
#include "fieldteams/servisprim.h"
#include "framework/openform.h"
#include "framework/u4menu.h"

namespace vx {

namespace {

// An analysis the menu opens under its code's right, through its own open routine.
template <class F, F* (*Ac)()>
void menuSinifi(const char* ad, const char* kod, const char* modul)
{
    // The open routine is a template argument, so the lambda captures nothing; the form options
    // passed in are ignored.
    declareMenuForm(QLatin1String(ad), {opening(QLatin1String(kod), QLatin1String(modul))},
                    [](const FormOptions&) -> QWidget* { return Ac(); });
}

template <class F>
void modalSinif(const char* ad)
{
    // These forms are registered as not being MDI children, and each request builds a new
    // instance.
    declareForm({.formClass = QLatin1String(ad), .mdiChild = false}, [] { return new F; });
}

} // namespace

void declareServisAnalizForms()
{
    menuSinifi<TfArz_CevapSure, Arz_CevapSureAc>("TfArz_CevapSure", "021619", "M_SRV_CEVAPSURE");
    menuSinifi<TfArizaKodAnaliz, ArizaKodAnalizAc>("TfArizaKodAnaliz", "021609", "M_SRV_ARIZAKODANALIZ");
    menuSinifi<Tfrapservisprim, rapservisprimAc>("Tfrapservisprim", "021621", "M_SRV_PRIMRAPOR");
    modalSinif<Tfayliksorservisprim>("Tfayliksorservisprim");
    modalSinif<Tfarz_calisilmayanmusteri>("Tfarz_calisilmayanmusteri");
    modalSinif<Tfkulmalserfis>("Tfkulmalserfis");
    declareForm<Tfservisprim>();
}

} // namespace vx
