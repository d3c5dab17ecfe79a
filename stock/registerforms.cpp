#include "stock/registerforms.h"

#include "stock/stok.h"
#include "stock/stokbilgi.h"
#include "stock/stex1s.h"
#include "stock/stokhar.h"

namespace vx {

void registerStockForms()
{
    declareStok();
    declareStokbilgi();
    declareStokhar();
    declareStex1s();
}

} // namespace vx
