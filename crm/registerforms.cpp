/*
 * Tells the form registry how to open the CRM windows. registerCrmForms makes the declarations in
 * one pass: some forms are declared through a helper of their own, some right here with a factory,
 * and declareMenuForms adds those reached through menu codes. A declaration ties a form class name
 * to a function that builds the window, and that function runs later, when the form is asked for.
 * The pass has to come before other code opens one of these forms by name.
 */
#include "crm/registerforms.h"

#include "crm/aktanalizsor.h"
#include "crm/aktstep.h"
#include "crm/aktyonet2.h"
#include "crm/callcenter.h"
#include "crm/firsat.h"
#include "crm/gorusmeler.h"
#include "crm/gorusmekisit.h"
#include "crm/sevkstep.h"
#include "crm/sikayet.h"
#include "crm/sikayetesk.h"
#include "crm/soruform.h"
#include "crm/soruformm.h"
#include "crm/teklif_richedit.h"
#include "crm/tekprjsm.h"
#include "crm/tekproje.h"
#include "framework/openform.h"
#include "crm/kargo.h"
#include "crm/kartoteks.h"
#include "crm/rootbilgi.h"
#include "crm/rootbolge.h"
#include "framework/u4menu.h"
#include "crm/ekipyetki.h"
#include "crm/aktrpr.h"
#include "crm/anketyonet.h"
#include "crm/btakiprpr.h"
#include "crm/firsattakip.h"
#include "crm/kartyetkili_ogun_list.h"
#include "crm/pazdurum.h"
#include "crm/projeaktliste.h"
#include "crm/tekprjpln.h"
#include "framework/menu.h"

namespace vx {

namespace {

// The menu codes that open these forms, each under its own right.
void declareMenuForms()
{
    // The factory ignores its options, so the window opens the same way whatever the opener
    // passes.
    declareMenuForm(QStringLiteral("Tfbtakiprpr"),
                    {opening(QStringLiteral("021204"), QStringLiteral("M_SRV_BTAKIPRPR"))},
                    [](const FormOptions&) -> QWidget* { return btakiprprAc(); });
    // The authorised services' surveys, or with "yetkiliServis" off the quality ones.
    declareMenuForm(QStringLiteral("Tfanketyonet"),
                    {opening(QStringLiteral("0305"), QStringLiteral("M_YSER_ANKETYONET"),
                             {{QStringLiteral("yetkiliServis"), true}}),
                     opening(QStringLiteral("2504"), QStringLiteral("M_KALITE_ANKETYONET"),
                             {{QStringLiteral("yetkiliServis"), false}})},
                    [](const FormOptions& o) -> QWidget* {
                        // Both menu openings set the flag, 0305 to true and 2504 to false. The
                        // default true therefore counts just for an opener that leaves the key
                        // out.
                        return anketyonetAc(o.ek.value(QStringLiteral("yetkiliServis"), true).toBool());
                    });
    declareMenuForm(QStringLiteral("TfKartYetkili_Ogun_List"),
                    {opening(QStringLiteral("131303"), QStringLiteral("M_PZR_OZELGUN"))},
                    [](const FormOptions&) -> QWidget* { return KartYetkili_Ogun_ListAc(); });
    declareMenuForm(QStringLiteral("Tfpazdurum"), {opening(QStringLiteral("131305"), QStringLiteral("M_PZR_PAZDURUM"))},
                    [](const FormOptions&) -> QWidget* { return pazdurumAc(); });
    declareMenuForm(QStringLiteral("TfAktRpr"), {opening(QStringLiteral("131313"), QStringLiteral("M_PZR_AKTRPR"))},
                    [](const FormOptions&) -> QWidget* { return aktrprAc(); });
    declareMenuForm(QStringLiteral("TfFirsatTakip"),
                    {opening(QStringLiteral("1412"), QStringLiteral("M_FIRSAT_TAKIP"))},
                    [](const FormOptions&) -> QWidget* { return FirsatTakipAc(); });
    declareMenuForm(QStringLiteral("TfTekprjpln"), {opening(QStringLiteral("1504"), QStringLiteral("M_TEKPRJPLN"))},
                    [](const FormOptions&) -> QWidget* { return TekprjplnAc(); });
    declareMenuForm(QStringLiteral("TfProjeAktListe"),
                    {opening(QStringLiteral("1505"), QStringLiteral("M_PRJ_AKTLISTE"))},
                    [](const FormOptions&) -> QWidget* { return ProjeAktListeAc(); });
    // The question forms through the query-filter screen.
    FormDeclaration soru = TfSoruform::declaration();
    // soru is a local copy, so the menu openings are added for this registration and the class's
    // own declaration stays as it was.
    soru.menuOpenings = {{QStringLiteral("0307"), QStringLiteral("M_YSER_SORUFORM"), {.sorgu = true}},
                         {QStringLiteral("2506"), QStringLiteral("M_KALITE_SORUFORM"), {.sorgu = true}}};
    declareForm(DeclaredForm{soru, [](const FormOptions& o) -> QWidget* { return openForm<TfSoruform>(o); }, {}});
    // The service inspections, or with "anket" the survey forms, through the query-filter screen.
    FormDeclaration denetim = TfSoruformM::declaration();
    // Two menu codes share one form class and differ in the value of anket, which the factory
    // below reads.
    denetim.menuOpenings = {{QStringLiteral("0306"), QStringLiteral("M_KALITE_DENETLEME"),
                             {.sorgu = true, .ek = {{QStringLiteral("anket"), false}}}},
                            {QStringLiteral("2505"), QStringLiteral("M_KALITE_ANKETFORM"),
                             {.sorgu = true, .ek = {{QStringLiteral("anket"), true}}}}};
    declareForm(DeclaredForm{denetim, [](const FormOptions& o) -> QWidget* {
                                 // The presence of the key decides first, not its value. Menu code
                                 // 0306 sends anket as false and so still goes on to SoruformMAc;
                                 // an opener without the key gets the form through the plain
                                 // openForm, with its options whole.
                                 if (!o.ek.contains(QStringLiteral("anket"))) return openForm<TfSoruformM>(o);
                                 const bool anket = o.ek.value(QStringLiteral("anket")).toBool();
                                 // The condition comes from anketFiltresi for the chosen kind; of
                                 // the remaining options, sorgu and yeni are passed on.
                                 return SoruformMAc(o.sorgu, o.yeni, anketFiltresi(anket), fmenu, anket, QString(), 0, 0,
                                                    {}, {}, {});
                             },
                             {}});
}

} // namespace

void registerCrmForms()
{
    // The CRM forms declare themselves here as they come; earlier subsystems open them by
    // name.
    declareForm<Tfaktstep>();
    declareForm<Tfaktsteph>();
    declareForm<TfSevkStep>();
    declareForm<TfSevkSteph>();
    declareGorusmekisit();
    declareGorusmeler();
    // Declared by class name alone, without table, module or menu code; the options reach
    // teklif_RichEditAc unchanged.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfteklif_RichEdit")},
                             [](const FormOptions& o) -> QWidget* { return teklif_RichEditAc(o); }});
    declareRootbolge();
    declareRootbilgi();
    declareKargo();
    // This factory takes no options and gives back a window that has merely been constructed,
    // without a parent.
    declareForm({.formClass = QStringLiteral("Tfkartoteks")}, [] { return new Tfkartoteks; });
    declareSikayet();
    declareForm<Tfsikayetesk>();
    declareCallcenter();
    declareTekproje();
    declareFirsat();
    declareEkipYetki();
    declareForm<TfTekPrjsm>();
    declareAktyonet();
    declareForm({.formClass = QStringLiteral("Tfaktanalizsor")}, [] {
        auto* f = new Tfaktanalizsor;
        // MasterShow runs inside the factory, so the caller receives the form already set up,
        // unlike Tfkartoteks above.
        f->MasterShow();
        return f;
    });
    declareMenuForms();
}

} // namespace vx
