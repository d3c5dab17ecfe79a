#include "reporting/registerforms.h"

#include "framework/u4menu.h"
#include "reporting/ekryaz.h"
#include "reporting/printsor.h"
#include "reporting/rapharm_lst.h"
#include "framework/formseams.h"

namespace vx {

void registerReportingForms()
{
    // Both are modal dialogs above the main window, never MDI children.
    registerFormClass(QStringLiteral("Tfprintsor"), [] { return new Tfprintsor; }, false);
    registerFormClass(QStringLiteral("Tfekryaz"), [] { return new Tfekryaz; }, false);
    formSeams().Tfrapharm_lst.install(rapharm_lstAc);
}

} // namespace vx
