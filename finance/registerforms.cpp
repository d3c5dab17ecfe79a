/*
 * Tells the form registry how to open the finance forms, by class name and, for many of them, by
 * menu code. Each declaration made here pairs a class name with a lambda that builds the form, so
 * the window is created in the lambda and not during registration. registerFinanceForms() is the
 * entry point: it calls the declare functions of the single modules, declares a few forms itself,
 * and hands the cash reports and the remaining menu forms to two helpers. The class names are
 * lookup keys, so they must match the text that callers use to open a form.
 */
#include "finance/registerforms.h"

#include "finance/banka.h"
#include "finance/banka_haraketfisi.h"
#include "finance/bnkh01.h"
#include "finance/caritopluhareket.h"
#include "finance/cek.h"
#include "finance/cekkart.h"
#include "finance/kasah01.h"
#include "finance/kasam.h"
#include "finance/kredi.h"
#include "finance/kredik.h"
#include "finance/masrafavans.h"
#include "finance/masrafgiris.h"
#include "finance/nakitakislst.h"
#include "finance/odemepln2list.h"
#include "finance/kurr.h"
#include "finance/sormuscek.h"
#include "finance/tahminigelirgider.h"
#include "framework/formregistry.h"
#include "framework/u4menu.h"
#include "finance/masrafbaksor.h"
#include "finance/sorgkasa.h"
#include "finance/sorgunkasa.h"
#include "finance/kredi_odmpln.h"
#include "framework/formregistry.h"
#include "finance/kreditakibi.h"
#include "finance/masrafyonetim.h"
#include "finance/yonetici_konsolu.h"
#include "framework/menu.h"

namespace vx {

// Declared ahead because registerFinanceForms() calls it before its definition below. It stays
// outside the unnamed namespace so that this declaration and the definition name the same
// function.
void registerCashReportForms();

namespace {

// The menu codes that open these forms, each under its own right.
void declareMenuForms()
{
    // The opening ties a menu code to the module name of its right. The options are ignored, since
    // this form needs no argument.
    declareMenuForm(QStringLiteral("TfKrediTakibi"),
                    {opening(QStringLiteral("161302"), QStringLiteral("M_KREDI_TAKIBI"))},
                    [](const FormOptions&) -> QWidget* { return KrediTakibiAc(); });
    declareMenuForm(QStringLiteral("Tfyonetici_konsolu"),
                    {opening(QStringLiteral("162101"), QStringLiteral("M_YONETICI_KONSOLU"))},
                    [](const FormOptions&) -> QWidget* { return yonetici_konsoluAc(); });
    declareMenuForm(QStringLiteral("TfMasrafYonetim"),
                    {opening(QStringLiteral("1801"), QStringLiteral("M_MASRAFYONET"))},
                    [](const FormOptions&) -> QWidget* { return MasrafYonetimAc(); });
    // The cheque cards in the mode ("kartModu") of the menu's card list.
    declareMenuForm(QStringLiteral("Tfcekkart"),
                    {opening(QStringLiteral("1904"), QStringLiteral("M_CEK_KART"),
                             {{QStringLiteral("kartModu"), QStringLiteral("T")}})},
                    [](const FormOptions& o) -> QWidget* {
                        // The menu passes "T" itself; the default gives the same mode to a caller
                        // who opens the form by name without "kartModu".
                        const QString kartModu = o.ek.value(QStringLiteral("kartModu"), QStringLiteral("T")).toString();
                        // The menu window is passed along, and the empty QDateTime stands for no
                        // date.
                        return cekkartAc(kartModu, fmenu, QDateTime());
                    });
    declareMenuForm(QStringLiteral("Tfsormusceklst"),
                    {opening(QStringLiteral("190602"), QStringLiteral("M_CEK_HAREKETLST"))},
                    [](const FormOptions&) -> QWidget* { return sormusceklstAc(); });
}

} // namespace

void registerFinanceForms()
{
    declareKasam();
    declareKasah01();
    declareBanka();
    declareBnkh01();
    declareBankaHaraketFisi();
    declareCaritopluhareket();
    declareKredik();
    declareCek();
    declareCekKart();
    declareCekListeleri();
    declareKredi();
    declareMasrafGiris();
    declareMasrafAvans();
    declareTahminigelirgider();
    // Only the constructor runs here, and no menu code is given in this declaration.
    declareForm({.formClass = QStringLiteral("TFKURR")}, [] { return new TFKURR; });
    // The opener function is used instead of a bare constructor, so whatever it prepares also
    // happens when the form comes from the menu.
    declareMenuForm(QStringLiteral("TfNakitAkisLst"),
                    {opening(QStringLiteral("161901"), QStringLiteral("M_NAKIT_AKISLST"))},
                    [](const FormOptions&) -> QWidget* { return NakitAkisLstAc(); });
    // odemepln2ListAc() runs MasterShow(), which adds the result fields and the default
    // conditions; a plain new would leave the list unable to run its query.
    declareMenuForm(QStringLiteral("Tfodemepln2List"),
                    {opening(QStringLiteral("161701"), QStringLiteral("M_ODEMEPLN_TAKIP"))},
                    [](const FormOptions&) -> QWidget* { return odemepln2ListAc(); });
    registerCashReportForms();
    // The repayment plan of one loan, by its KREDIKODU.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("TfKredi_OdmPln")}, [](const FormOptions& o) -> QWidget* {
                                 // The loan code travels in the extra options. If it is absent,
                                 // the opener receives an empty string.
                                 return Kredi_OdmPlnAc(o.ek.value(QStringLiteral("KREDIKODU")).toString());
                             }});
    // The last step adds the forms that are declared together with their menu codes in the helper
    // above.
    declareMenuForms();
}

// The cash reports and the cost-centre balances, as the menu's form classes.
void registerCashReportForms()
{
    declareForm({.formClass = QStringLiteral("Tfsorgunkasa")}, [] {
        auto* f = new Tfsorgunkasa;
        // FormShow() is called in the lambda because construction alone does not run it.
        f->FormShow();
        return f;
    });
    declareForm({.formClass = QStringLiteral("Tfsorgkasa")}, [] {
        auto* f = new Tfsorgkasa;
        // FormShow() fills the two dates that are later printed on the report. The user cannot
        // enter them, as the fields are disabled.
        f->FormShow();
        return f;
    });
    // By name the balances of the last kind asked for, shown as a window of its own; from the
    // menu a kind ("tur") modally.
    const auto balances = [](const char* code, const char* module, const char* tur) {
        // Turns three plain texts into a menu opening whose extra option "tur" carries the kind.
        // The builder below reads that same key, so the two spellings must agree.
        return opening(QLatin1String(code), QLatin1String(module), {{QStringLiteral("tur"), QLatin1String(tur)}});
    };
    // Three menu codes share one form class and differ in their right and in "tur" only.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfmasrafbaksor"),
                              .menuOpenings = {balances("162119", "M_MASRAF_BAKIYE", "Bakiye"),
                                               balances("162120", "M_MASRAF_AYLIKBAKIYE", "AylikBakiye"),
                                               balances("162121", "M_MASRAF_AYLIKGRAFIK", "AylikGrafik")},
                              .mdiChild = false},
                             [](const FormOptions& o) -> QWidget* {
                                 // The presence of "tur" separates the two ways in. With it,
                                 // masrafbaksorAc() does the showing itself, so the null pointer
                                 // returned afterwards means there is no window left for the
                                 // caller to show.
                                 if (o.ek.contains(QStringLiteral("tur"))) {
                                     masrafbaksorAc(o.ek.value(QStringLiteral("tur")).toString());
                                     return nullptr;
                                 }
                                 auto* f = new Tfmasrafbaksor;
                                 // The kind is set before FormShow(), so the form already knows it
                                 // when it prepares itself.
                                 f->Tur = masrafbaksorTuru();
                                 f->FormShow();
                                 return f;
                             },
                             {}});
}

} // namespace vx
