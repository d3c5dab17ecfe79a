#include "quotations/registerforms.h"

#include "quotations/tanimlar.h"
#include "quotations/teklif.h"

namespace vx {

void registerQuotationsForms()
{
    declareTeklif();
    declareSatisTanimlari();
}

} // namespace vx
