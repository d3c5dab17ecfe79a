#include "core/openroutines.h"

namespace vx {

Seam<Carikart2AcFn>& carikart2AcSeam()
{
    static Seam<Carikart2AcFn> seam("carikart2Ac");
    return seam;
}

Seam<MailsendAcFn>& mailsendAcSeam()
{
    static Seam<MailsendAcFn> seam("mailsendAc");
    return seam;
}

} // namespace vx
