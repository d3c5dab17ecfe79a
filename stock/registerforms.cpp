#include "stock/registerforms.h"

#include "stock/fiyatguncelleme.h"
#include "stock/stok.h"
#include "stock/stokarzkod.h"
#include "stock/stokbarkod.h"

namespace vx {

void registerStockForms()
{
    declareStok();
    declareFiyatguncelleme();
    declareForm<Tfstokbarkod>();
    declareForm<Tfstokarzkod>();
}

} // namespace vx
