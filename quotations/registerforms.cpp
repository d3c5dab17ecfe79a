/*
 * Puts the quotation forms into the form registry so that they can be opened by class name or by
 * menu code. A menu opening pairs a code with a module name and, where one form serves several
 * kinds, a small map of extra values. The registry hands that map to the form's opener as
 * FormOptions::ek, and the opener reads the kind ("tur") back and passes it to the form's open
 * routine. An opener that depends on a kind has a fallback, so opening by name alone still works.
 */
#include "quotations/registerforms.h"

#include "framework/formregistry.h"
#include "framework/u4menu.h"
#include "quotations/tanimlar.h"
#include "quotations/teklifbirlestir.h"
#include "quotations/stokteklist.h"
#include "quotations/teklif.h"
#include "quotations/siptakip.h"
#include "quotations/tekstep2.h"
#include "quotations/pers_satanlz.h"
#include "quotations/primtakibi.h"
#include "quotations/satanalizsor.h"
#include "quotations/caricirosira.h"
#include "quotations/encokteklif.h"
#include "quotations/fatanaliz.h"
#include "quotations/teklifaktliste.h"
#include "quotations/teklifanalizsor.h"
#include "quotations/tekliftakip2.h"

namespace vx {

// Adds the forms whose openers need menu data. The keys written into an opening's extra values
// must match the ones its opener reads, since a misspelt key would silently give the fallback
// kind.
void declareQuotationsMenuForms()
{
    // The menu's targets of a kind ("tur") under its code's right, through the query-filter screen.
    FormDeclaration hedef = Tfpers_satanlz::declarationOf(QStringLiteral("G"));
    // The module name goes in twice: as the opening's own module and as "modul" among the extra
    // values, because the opener below sees just the FormOptions and reads it from there.
    const auto targets = [](const char* code, const char* module, const char* tur) {
        return MenuOpening{QLatin1String(code), QLatin1String(module),
                           {.sorgu = true,
                            .ek = {{QStringLiteral("tur"), QLatin1String(tur)}, {QStringLiteral("modul"), QLatin1String(module)}}}};
    };
    // Three codes share the one declaration taken for "G", so the kind has to travel with the
    // opening. Code 141702, for example, reaches the opener with tur "N" and modul
    // "M_SATIS_MIKTARG_ANALIZ".
    hedef.menuOpenings = {targets("141701", "M_SATIS_GELIR_ANALIZ", "G"), targets("141702", "M_SATIS_MIKTARG_ANALIZ", "N"),
                          targets("141703", "M_SATIS_MIKTAR_ANALIZ", "M")};
    // Without extra values the kind falls back to "G", the one the declaration was made for, and
    // the module becomes an empty string.
    declareForm(DeclaredForm{hedef, [](const FormOptions& o) -> QWidget* {
                                 return pers_satanlzAc(o.sorgu, o.ek.value(QStringLiteral("tur"), QStringLiteral("G")).toString(),
                                                       o.ek.value(QStringLiteral("modul")).toString());
                             }, {}});
    // By its name the report opens on the amount targets; from the menu on the code's kind ("tur").
    const auto report = [](const char* code, const char* module, const char* tur) {
        return opening(QLatin1String(code), QLatin1String(module), {{QStringLiteral("tur"), QLatin1String(tur)}});
    };
    declareMenuForm(QStringLiteral("Tfsatanalizsor"),
                    {report("141908", "M_SATANALIZ_URUNGRUP", "N"), report("141909", "M_SATANALIZ_URUN", "M"),
                     report("141910", "M_SATANALIZ_TUTAR", "G")},
                    [](const FormOptions& o) -> QWidget* {
                        // The presence of "tur" tells a menu opening from an opening by name. The
                        // menu path leaves creation, kind and placement to satanalizsorAc.
                        if (o.ek.contains(QStringLiteral("tur")))
                            return satanalizsorAc(o.ek.value(QStringLiteral("tur")).toString());
                        auto* f = new Tfsatanalizsor;
                        // The kind must be set before MasterShow, which derives the title, the
                        // captions and the visible fields from it.
                        f->Tur = QStringLiteral("G");
                        f->MasterShow();
                        return f;
                    });
    // The invoice analysis ("A") or list ("L").
    declareMenuForm(QStringLiteral("TfFatAnaliz"),
                    {opening(QStringLiteral("071301"), QStringLiteral("M_FATURA_ANALIZ"),
                             {{QStringLiteral("tur"), QStringLiteral("A")}}),
                     opening(QStringLiteral("071302"), QStringLiteral("M_FATURA_LISTESI"),
                             {{QStringLiteral("tur"), QStringLiteral("L")}})},
                    [](const FormOptions& o) -> QWidget* {
                        return FatAnalizAc(o.ek.value(QStringLiteral("tur"), QStringLiteral("A")).toString());
                    });
    declareMenuForm(QStringLiteral("Tfcaricirosira"),
                    {opening(QStringLiteral("071304"), QStringLiteral("M_FATURA_CIROSIRA"))},
                    [](const FormOptions&) -> QWidget* { return caricirosiraAc(); });
    declareMenuForm(QStringLiteral("TfTeklifTakip2"),
                    {opening(QStringLiteral("1403"), QStringLiteral("M_TEKLIF_TAKIP"))},
                    [](const FormOptions&) -> QWidget* { return TeklifTakip2Ac(); });
    declareMenuForm(QStringLiteral("TfTeklifAktListe"),
                    {opening(QStringLiteral("1408"), QStringLiteral("M_TEKLIF_AKTLISTE"))},
                    [](const FormOptions&) -> QWidget* { return TeklifAktListeAc(); });
    // The items never sold, most sold and most quoted ("tur").
    declareMenuForm(QStringLiteral("Tfencokteklif"),
                    {opening(QStringLiteral("141901"), QStringLiteral("M_TEKLIF_HICSATILMAYAN"),
                             {{QStringLiteral("tur"), QStringLiteral("HICSATILMAYAN")}}),
                     opening(QStringLiteral("141902"), QStringLiteral("M_TEKLIF_ENCOKSATILAN"),
                             {{QStringLiteral("tur"), QStringLiteral("ENCOKSATILAN")}}),
                     opening(QStringLiteral("141903"), QStringLiteral("M_TEKLIF_ENCOKTEKLIF"),
                             {{QStringLiteral("tur"), QStringLiteral("ENCOKTEKLIF")}})},
                    [](const FormOptions& o) -> QWidget* {
                        // The routine is called for its effect and the opener returns null, so a
                        // caller going through the registry gets no widget back for this form.
                        encokteklifAc(o.ek.value(QStringLiteral("tur"), QStringLiteral("ENCOKTEKLIF")).toString());
                        return nullptr;
                    });
    // The quoted items of the received or given quotations ("tur").
    declareMenuForm(QStringLiteral("Tfstokteklist"),
                    {opening(QStringLiteral("141912"), QStringLiteral("M_STOKTEKLIST_ALINAN"),
                             {{QStringLiteral("tur"), QStringLiteral("Alınan")}}),
                     opening(QStringLiteral("141917"), QStringLiteral("M_STOKTEKLIST_VERILEN"),
                             {{QStringLiteral("tur"), QStringLiteral("Verilen")}})},
                    [](const FormOptions& o) -> QWidget* {
                        // Both codes pass the same "T" and 0; the direction of the quotations is
                        // the one argument that varies, with the received ones as the fallback.
                        return stokteklistAc(QStringLiteral("T"), o.ek.value(QStringLiteral("tur"), QStringLiteral("Alınan")).toString(), 0);
                    });
    // The analysis of the received or given quotations ("tur").
    declareMenuForm(QStringLiteral("Tfteklifanalizsor"),
                    {opening(QStringLiteral("141913"), QStringLiteral("M_TEKLIF_ANALIZ_ALINAN"),
                             {{QStringLiteral("tur"), QStringLiteral("Alınan")}}),
                     opening(QStringLiteral("141918"), QStringLiteral("M_TEKLIF_ANALIZ_VERILEN"),
                             {{QStringLiteral("tur"), QStringLiteral("Verilen")}})},
                    [](const FormOptions& o) -> QWidget* {
                        return teklifanalizsorAc(o.ek.value(QStringLiteral("tur"), QStringLiteral("Alınan")).toString());
                    });
}

// Entry point for the subsystem. Most forms declare themselves through their own routine; the
// menu-driven ones are gathered in declareQuotationsMenuForms.
void registerQuotationsForms()
{
    declareTeklif();
    declareSatisTanimlari();
    declareStokteklist();
    // Declared by class name alone, without a menu opening. Its opener takes no options and just
    // creates the form without a parent.
    declareForm({.formClass = QStringLiteral("TfTeklifBirlestir")}, [] { return new TfTeklifBirlestir; });
    declareSiptakip();
    declareTekstep2();
    declarePrimtakibi();
    declareQuotationsMenuForms();
}

} // namespace vx
