/*
 * Keeps the single cube viewer seam, built on first use.
 */
#include "core/cubeseam.h"

namespace vx {

Seam<CubeAnalizAcFn>& cubeAnalizAcSeam()
{
    static Seam<CubeAnalizAcFn> seam("cubeAnalizAc");
    return seam;
}

} // namespace vx
