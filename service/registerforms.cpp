#include "service/registerforms.h"

#include "admin/diger.h"
#include "service/arz_b.h"
#include "service/omurluhesap.h"
#include "service/teknikt.h"

namespace vx {

void registerServiceForms()
{
    declareTeknikt();
    declareArzB();
    arz_omurluHesaplaSeam() = arz_omurluHesapla;
}

} // namespace vx
