#include "stock/registerforms.h"

#include "stock/stok.h"

namespace vx {

void registerStockForms()
{
    declareStok();
}

} // namespace vx
