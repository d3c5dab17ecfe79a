#include "stock/registerforms.h"

#include "stock/fiyatguncelleme.h"
#include "stock/stok.h"
#include "stock/stokagac.h"

namespace vx {

void registerStockForms()
{
    declareStok();
    declareFiyatguncelleme();
    declareStokagac();
}

} // namespace vx
