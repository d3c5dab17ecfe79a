#include "stockdocs/registerforms.h"

#include "stockdocs/uretimhar.h"

namespace vx {

void registerStockDocsForms()
{
    // The totals and the document dialogs are called directly; the waybill form declares
    // itself here as it comes.
    declareUretimhar();
}

} // namespace vx
