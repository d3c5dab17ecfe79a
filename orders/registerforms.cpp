#include "orders/registerforms.h"

#include "orders/fiyattalep.h"
#include "orders/siparis.h"
#include "orders/talepgiris.h"
#include "orders/talepyonetim.h"
#include "core/openroutines.h"

namespace vx {

void registerOrdersForms()
{
    declareSiparis();
    declareTalepGiris();
    declareFiyatTalep();
    talepyonetimAcSeam().install([](const QString& Filtre, bool SorguModu) { talepyonetimAc(Filtre, SorguModu); });
}

} // namespace vx
