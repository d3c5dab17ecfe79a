#include "core/openroutines.h"

#include "core/cubeseam.h"
#include "core/db/dialect.h"
#include "core/dmderi.h"

namespace vx {

Seam<Carikart2AcFn>& carikart2AcSeam()
{
    static Seam<Carikart2AcFn> seam("carikart2Ac");
    return seam;
}

Seam<CubeAnalizAcFn>& cubeAnalizAcSeam()
{
    static Seam<CubeAnalizAcFn> seam("cubeAnalizAc");
    return seam;
}

} // namespace vx
