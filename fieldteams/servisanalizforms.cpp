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

template <class F>
void mdiSinifi(const char* ad)
{
    declareForm({.formClass = QLatin1String(ad)}, [] {
        auto* f = new F;
        f->MasterShow();
        return f;
    });
}

template <class F>
void modalSinif(const char* ad)
{
    declareForm({.formClass = QLatin1String(ad), .mdiChild = false}, [] { return new F; });
}

} // namespace

void declareServisAnalizForms()
{
    mdiSinifi<TfArz_CevapSure>("TfArz_CevapSure");
    mdiSinifi<TfArizaKodAnaliz>("TfArizaKodAnaliz");
    mdiSinifi<Tfrapservisprim>("Tfrapservisprim");
    modalSinif<Tfayliksorservisprim>("Tfayliksorservisprim");
    modalSinif<Tfarz_calisilmayanmusteri>("Tfarz_calisilmayanmusteri");
    modalSinif<Tfkulmalserfis>("Tfkulmalserfis");
    declareForm<Tfservisprim>();
}

} // namespace vx
