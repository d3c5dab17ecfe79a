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

namespace vx {

void registerQuotationsForms()
{
    declareTeklif();
    declareSatisTanimlari();
    declareStokteklist();
    declareForm({.formClass = QStringLiteral("TfTeklifBirlestir")}, [] { return new TfTeklifBirlestir; });
    declareSiptakip();
    declareTekstep2();
    declarePrimtakibi();
    declareForm(DeclaredForm{Tfpers_satanlz::declarationOf(QStringLiteral("G")), [](const FormOptions& o) -> QWidget* {
                                 return pers_satanlzAc(o.sorgu, QStringLiteral("G"), QString());
                             }, {}});
    // By its name the report opens on the amount targets.
    declareForm({.formClass = QStringLiteral("Tfsatanalizsor")}, [] {
        auto* f = new Tfsatanalizsor;
        f->Tur = QStringLiteral("G");
        f->MasterShow();
        return f;
    });
}

} // namespace vx
