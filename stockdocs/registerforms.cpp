#include "stockdocs/registerforms.h"

namespace vx {

void registerStockDocsForms()
{
    // The totals and the document dialogs are called directly; the stock-document and
    // waybill forms declare themselves here as they come.
}

} // namespace vx
