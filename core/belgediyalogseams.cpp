/*
 * Holds the two document dialog seams as function-local statics, each built on first use.
 */
#include "core/belgediyalogseams.h"

namespace vx {

Seam<FatbarkodgirisiAcFn>& fatbarkodgirisiAcSeam()
{
    static Seam<FatbarkodgirisiAcFn> seam("fatbarkodgirisiAc");
    return seam;
}

Seam<StokmaliyetAcFn>& stokmaliyetAcSeam()
{
    static Seam<StokmaliyetAcFn> seam("stokmaliyetAc");
    return seam;
}

} // namespace vx
