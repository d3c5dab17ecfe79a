/*
 * Ties the order menu codes to the routines that open their forms. registerOrdersForms runs the
 * declarations two forms bring themselves and then declareOrdersMenuForms, which pairs menu codes
 * and rights with opener lambdas. A lambda builds its form only when it is called, so registering
 * opens nothing.
 */
#include "orders/registerforms.h"

#include "orders/fiyattalep.h"
#include "orders/siparis.h"
#include "orders/talepgiris.h"
#include "orders/talepyonetim.h"
#include "framework/formregistry.h"
#include "framework/menu.h"
#include "orders/sevkiyattakip.h"
#include "orders/siphtakip.h"

namespace vx {

void declareOrdersMenuForms()
{
    declareFiyatTalep();
    // The requests through the query-filter screen.
    declareMenuForm(QStringLiteral("Tftalepyonetim"), {{QStringLiteral("1001"), QStringLiteral("M_TALEPYONETIM"), {.sorgu = true}}},
                    [](const FormOptions& o) -> QWidget* { return talepyonetimAc(o); });
    declareMenuForm(QStringLiteral("TfSevkiyatTakip"),
                    {opening(QStringLiteral("1101"), QStringLiteral("M_SEVKIYAT_TAKIP"))},
                    [](const FormOptions&) -> QWidget* { return SevkiyatTakipAc(); });
    // The received or given orders ("tur") followed.
    declareMenuForm(QStringLiteral("Tfsiphtakip"),
                    {opening(QStringLiteral("1108"), QStringLiteral("M_SIPARIS_TAK21"),
                             {{QStringLiteral("tur"), QStringLiteral("Alınan")}}),
                     opening(QStringLiteral("1109"), QStringLiteral("M_SIPARIS_TAK22"),
                             {{QStringLiteral("tur"), QStringLiteral("Verilen")}})},
                    [](const FormOptions& o) -> QWidget* {
                        // The kind comes from the opening's extra values: code 1109 hands over
                        // Verilen, and an opening without tur falls back to Alınan.
                        return siphtakipAc(fmenu, o.ek.value(QStringLiteral("tur"), QStringLiteral("Alınan")).toString(), 0);
                    });
}

void registerOrdersForms()
{
    declareSiparis();
    declareTalepGiris();
    declareOrdersMenuForms();
}

} // namespace vx
