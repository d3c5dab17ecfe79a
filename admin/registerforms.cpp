#include "admin/registerforms.h"

#include "admin/diger.h"
#include "admin/kodaktarm.h"
#include "admin/loginfrm.h"
#include "admin/yokodm.h"
#include "framework/seams.h"
#include "framework/u4menu.h"

namespace vx {

void registerAdminForms()
{
    seams().LoginFrmAc = LoginFrmAc;
    registerFormClass(QStringLiteral("Tfyokodm"), [] { return new Tfyokodm; });
    registerFormClass(QStringLiteral("Tfkodaktarm"), [] { return new Tfkodaktarm; });
    registerFormClass(QStringLiteral("Tfdiger"), [] { return new Tfdiger; });
}

} // namespace vx
