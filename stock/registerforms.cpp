#include "stock/registerforms.h"

#include "stock/stok.h"
#include "stock/stokarzkod.h"
#include "stock/stokbarkod.h"

namespace vx {

void registerStockForms()
{
    declareStok();
    declareForm<Tfstokbarkod>();
    declareForm<Tfstokarzkod>();
}

} // namespace vx
