#include "stock/registerforms.h"

namespace vx {

void registerStockForms()
{
    // The kind table needs no registration; the stock forms declare themselves here as they come.
}

} // namespace vx
