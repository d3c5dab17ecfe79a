#include "stock/registerforms.h"

#include "stock/fiyatguncelleme.h"
#include "stock/stok.h"
#include "stock/stokbilgi.h"
#include "stock/stex1s.h"
#include "stock/stokhar.h"
#include "stock/stokarzkod.h"
#include "stock/stokbarkod.h"

namespace vx {

void registerStockForms()
{
    declareStok();
    declareStokbilgi();
    declareStokhar();
    declareStex1s();
    declareFiyatguncelleme();
    declareForm<Tfstokbarkod>();
    declareForm<Tfstokarzkod>();
}

} // namespace vx
