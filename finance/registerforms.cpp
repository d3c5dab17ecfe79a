#include "finance/registerforms.h"

#include "finance/banka.h"
#include "finance/cek.h"
#include "finance/kasah01.h"
#include "finance/kasam.h"
#include "finance/kurr.h"
#include "framework/u4menu.h"

namespace vx {

void registerFinanceForms()
{
    declareKasam();
    declareKasah01();
    declareBanka();
    declareCek();
    registerFormClass(QStringLiteral("TFKURR"), [] { return new TFKURR; });
}

} // namespace vx
