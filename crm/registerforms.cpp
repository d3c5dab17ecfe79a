#include "crm/registerforms.h"

#include "crm/soruform.h"
#include "crm/soruformm.h"
#include "framework/openform.h"

namespace vx {

void registerCrmForms()
{
    // The CRM forms declare themselves here as they come, and install the open routines
    // that earlier subsystems reach through core/openroutines.h (gorusmelerAcSeam,
    // sikayetAcSeam, firsatAcSeam, tekprojeAcSeam, teklif_RichEditAcSeam).
    declareForm<TfSoruform>();
    declareForm<TfSoruformM>();
}

} // namespace vx
