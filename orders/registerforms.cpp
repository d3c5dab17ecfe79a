#include "orders/registerforms.h"

#include "orders/fiyattalep.h"
#include "orders/siparis.h"
#include "orders/talepgiris.h"

namespace vx {

void registerOrdersForms()
{
    declareSiparis();
    declareTalepGiris();
    declareFiyatTalep();
}

} // namespace vx
