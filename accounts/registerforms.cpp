#include "accounts/registerforms.h"

#include "accounts/cariharekr.h"
#include "accounts/carikart2.h"
#include "accounts/kur.h"
#include "accounts/masrafmer.h"

namespace vx {

void registerAccountsForms()
{
    declareCarikart2();
    declareCariharekr();
    declareKur();
    declareMasrafmer();
}

} // namespace vx
