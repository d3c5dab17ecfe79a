/*
 * Hands every caller the same seam, created on first use.
 */
#include "messaging/smssaglayici.h"

namespace vx {

Seam<std::unique_ptr<SmsSaglayici>()>& smsSaglayiciSeam()
{
    static Seam<std::unique_ptr<SmsSaglayici>()> seam("smsSaglayici");
    return seam;
}

} // namespace vx
