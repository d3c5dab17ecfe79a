#include "service/registerforms.h"

#include "service/teknikt.h"

namespace vx {

void registerServiceForms()
{
    declareTeknikt();
}

} // namespace vx
