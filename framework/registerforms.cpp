#include "framework/registerforms.h"

#include "core/u4genel.h"
#include "framework/filterfrm.h"
#include "framework/seams.h"
#include "framework/u4menu.h"

namespace vx {

void registerFrameworkForms()
{
    Seams& s = seams();
    s.u4menuyap = u4menuyap;
    s.u4FormAc = u4FormAc;
    queryScreenSeam() = filtreEkrani;
}

} // namespace vx
