#include "admin/registerforms.h"

#include "admin/loginfrm.h"
#include "framework/seams.h"

namespace vx {

void registerAdminForms()
{
    seams().LoginFrmAc = LoginFrmAc;
}

} // namespace vx
