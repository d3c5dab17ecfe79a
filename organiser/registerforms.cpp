#include "organiser/registerforms.h"

#include "framework/formregistry.h"
#include "organiser/animsatici.h"
#include "organiser/egitim.h"
#include "organiser/egitimk.h"
#include "organiser/evrakt.h"
#include "organiser/seyahat.h"
#include "organiser/istakip.h"
#include "organiser/istakiptel.h"
#include "organiser/kalite_dof.h"
#include "organiser/kalite_dokumantakibi.h"
#include "organiser/kalite_sistemklasorleri.h"
#include "organiser/kysbelge.h"
#include "organiser/kysbelgedagitim.h"
#include "framework/u4menu.h"
#include "organiser/pers.h"
#include "organiser/persizincizelge.h"
#include "organiser/persizinleri.h"
#include "organiser/toplantitakibi.h"
#include "organiser/ticketuyari.h"
#include "organiser/amyworkday.h"

namespace vx {

namespace {

// The menu codes that open these forms, each under its own right.
void declareMenuForms()
{
    declareMenuForm(QStringLiteral("Tfamyworkday"), {opening(QStringLiteral("3012"), QStringLiteral("M_MYWORKDAY"))},
                    [](const FormOptions&) -> QWidget* { return amyworkdayAc(); });
}

} // namespace

void registerOrganiserForms()
{
    // The organiser's forms declare themselves here as they come (earlier subsystems open
    // them by name; the menu's personnel rows go through persAcSeam) and install the main
    // window's start-up routines (timerSeams().amyworkdayAc).
    declareIstakip();
    declareIstakipTel();
    declarePers();
    declarePersizinleri();
    declarePersIzinFormlari();
    declareAnimsatici();
    declareKaliteDof();
    declareKysbelge();
    declareKysbelgedagitim();
    declareForm({.formClass = QStringLiteral("Tfkalite_sistemklasorleri")}, [] { return new Tfkalite_sistemklasorleri; });
    declareMenuForm(QStringLiteral("Tfkalite_dokumantakibi"),
                    {opening(QStringLiteral("251201"), QStringLiteral("M_KALITE_DOKTAKIP"))},
                    [](const FormOptions&) -> QWidget* { return kalite_dokumantakibiAc(); });
    declareToplantitakibi();
    declareSeyahat();
    declareEvrakt();
    declareEgitim();
    declareEgitimk();
    declareTicketuyari();
    declareAmyworkday();
    declareMenuForms();
}

} // namespace vx
