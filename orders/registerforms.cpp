#include "orders/registerforms.h"

#include "orders/siparis.h"

namespace vx {

void registerOrdersForms()
{
    declareSiparis();
}

} // namespace vx
