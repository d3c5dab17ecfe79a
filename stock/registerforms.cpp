#include "stock/registerforms.h"

#include "stock/fiyatguncelleme.h"
#include "stock/stok.h"

namespace vx {

void registerStockForms()
{
    declareStok();
    declareFiyatguncelleme();
}

} // namespace vx
