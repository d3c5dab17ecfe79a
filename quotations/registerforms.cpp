#include "quotations/registerforms.h"

#include "framework/u4menu.h"
#include "quotations/tanimlar.h"
#include "quotations/teklifbirlestir.h"
#include "quotations/stokteklist.h"
#include "quotations/teklif.h"
#include "quotations/pers_satanlz.h"
#include "quotations/primtakibi.h"

namespace vx {

void registerQuotationsForms()
{
    declareTeklif();
    declareSatisTanimlari();
    declareStokteklist();
    registerFormClass(QStringLiteral("TfTeklifBirlestir"), [] { return new TfTeklifBirlestir; });
    declarePrimtakibi();
    declareForm(DeclaredForm{Tfpers_satanlz::declarationOf(QStringLiteral("G")), [](const FormOptions& o) -> QWidget* {
                                 return pers_satanlzAc(o.sorgu, QStringLiteral("G"), QString());
                             }, {}});
}

} // namespace vx
