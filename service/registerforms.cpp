#include "service/registerforms.h"

#include "service/arz_b.h"
#include "service/teknikt.h"

namespace vx {

void registerServiceForms()
{
    declareTeknikt();
    declareArzB();
}

} // namespace vx
