#include "fieldteams/registerforms.h"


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
#include "fieldteams/akttakip.h"
#include "fieldteams/ekiptakip.h"
#include "fieldteams/serkart_anketanaliz.h"

namespace vx {

namespace {

// The menu codes that open these forms, each under its own right.
void declareMenuForms()
{
    declareMenuForm(QStringLiteral("TfEkipTakip"), {opening(QStringLiteral("0201"), QStringLiteral("M_SRV_EKIP"))},
                    [](const FormOptions&) -> QWidget* { return EkipTakipAc(); });
    declareMenuForm(QStringLiteral("TfAktTakip"), {opening(QStringLiteral("1301"), QStringLiteral("M_PZR_AKTTAKIP"))},
                    [](const FormOptions&) -> QWidget* { return AktTakipAc(); });
    // The planner: `owner` its caller, `ek` "Tur" "E" service slips (else activities).
    declareMenuForm(QStringLiteral("TfEkipTakipPlan"),
                    {opening(QStringLiteral("1302"), QStringLiteral("M_PZR_ISPLANI"),
                             {{QStringLiteral("Tur"), QStringLiteral("A")}})},
                    [](const FormOptions& o) -> QWidget* {
                        return EkipTakipPlanAc(o.owner, o.ek.value(QStringLiteral("Tur")).toString());
                    });
    declareMenuForm(QStringLiteral("Tfserkart_analiz"),
                    {opening(QStringLiteral("031303"), QStringLiteral("M_YSER_ISTATISTIK"))},
                    [](const FormOptions&) -> QWidget* { return serkart_analizAc(QString()); });
    // The authorised services' survey analysis, or with "yetkiliServis" off the quality one.
    declareMenuForm(QStringLiteral("Tfserkart_anketanaliz"),
                    {opening(QStringLiteral("031305"), QStringLiteral("M_YSER_ANKETANALIZ"),
                             {{QStringLiteral("yetkiliServis"), true}}),
                     opening(QStringLiteral("251801"), QStringLiteral("M_KALITE_ANKETANALIZ"),
                             {{QStringLiteral("yetkiliServis"), false}})},
                    [](const FormOptions& o) -> QWidget* {
                        return serkart_anketanalizAc(o.ek.value(QStringLiteral("yetkiliServis"), true).toBool(), QString());
                    });
}

} // namespace

void registerFieldteamsForms()
{
    // The boards, the planner and the analyses declare themselves here as they come; earlier
    // subsystems open them by name.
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
    // The fault analysis, or with "arizaAnalizi" off the monthly one.
    declareMenuForm(QStringLiteral("Tfrarzanalizsor"),
                    {opening(QStringLiteral("021602"), QStringLiteral("M_SRV_ARIZAANALIZ"),
                             {{QStringLiteral("arizaAnalizi"), true}}),
                     opening(QStringLiteral("021603"), QStringLiteral("M_SRV_AYLIKANALIZ"),
                             {{QStringLiteral("arizaAnalizi"), false}})},
                    [](const FormOptions& o) -> QWidget* {
                        return rarzanalizsorAc(o.ek.value(QStringLiteral("arizaAnalizi"), true).toBool());
                    });
    declareMenuForm(QStringLiteral("Tfarztekrarsor"),
                    {opening(QStringLiteral("021607"), QStringLiteral("M_SRV_TEKRAR"))},
                    [](const FormOptions&) -> QWidget* { return arztekrarsorAc(); });
    // Device and contract checks, measurement units and product-group fault codes.
    declareForm<Tfarz_karaliste>();
    declareForm<Tfarz_oh3>();
    declareForm({.formClass = QStringLiteral("Tfurungrubuarizakodlari")}, [] { return new Tfurungrubuarizakodlari; });
    declareMenuForm(QStringLiteral("Tfsozbakcihaz"),
                    {opening(QStringLiteral("021208"), QStringLiteral("M_SRV_SOZBAKCIHAZ"))},
                    [](const FormOptions&) -> QWidget* { return sozbakcihazAc(); });
    // "Teknik Kart Kod Kontrol", which the tools list opens.
    declareForm({.formClass = QStringLiteral("Tfrwrongokodview")}, [] { return rwrongokodviewAc(); });
    timerSeams().arz_karaliste_kntAc = [] { arz_karaliste_kntAc(); };
    registerVortaMobileService();
    declareMenuForms();
}

} // namespace vx
