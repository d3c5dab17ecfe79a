#include "quotations/registerforms.h"

#include "framework/u4menu.h"
#include "quotations/tanimlar.h"
#include "quotations/teklifbirlestir.h"
#include "quotations/stokteklist.h"
#include "quotations/teklif.h"
#include "quotations/siptakip.h"
#include "quotations/tekstep2.h"

namespace vx {

void registerQuotationsForms()
{
    declareTeklif();
    declareSatisTanimlari();
    declareStokteklist();
    registerFormClass(QStringLiteral("TfTeklifBirlestir"), [] { return new TfTeklifBirlestir; });
    declareSiptakip();
    declareTekstep2();
}

} // namespace vx
