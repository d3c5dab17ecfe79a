#include "stock/registerforms.h"

#include "stock/fiyatguncelleme.h"
#include "stock/stok.h"
#include "stock/stokarzkod.h"
#include "stock/stokbarkod.h"
#include "stock/stokagac.h"
#include "stock/stokbilgi.h"
#include "stock/sayim.h"
#include "stock/stex1s.h"
#include "stock/stokhar.h"

namespace vx {

void registerStockForms()
{
    declareStok();
    declareFiyatguncelleme();
    declareForm<Tfstokbarkod>();
    declareForm<Tfstokarzkod>();
    declareStokagac();
    declareStokbilgi();
    declareStokhar();
    declareStex1s();
    declareSayim();
}

} // namespace vx
