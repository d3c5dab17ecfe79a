/*
 * Holds one seam for each form-opening routine, as a local static built on first use, so
 * registration does not depend on the order in which source files are initialised. Callers and the
 * installing subsystem get the same object by reference.
 */
#include "core/openroutines.h"

#include "core/cubeseam.h"
#include "core/db/dialect.h"
#include "core/dmderi.h"

namespace vx {

Seam<SendsmsAcFn>& sendsmsAcSeam()
{
    static Seam<SendsmsAcFn> seam("sendsmsAc");
    return seam;
}

Seam<TekniktAcFn>& tekniktAcSeam()
{
    static Seam<TekniktAcFn> seam("tekniktAc");
    return seam;
}

Seam<Arz_bAcFn>& arz_bAcSeam()
{
    static Seam<Arz_bAcFn> seam("arz_bAc");
    return seam;
}

Seam<EkipTakipPlanAcFn>& EkipTakipPlanAcSeam()
{
    static Seam<EkipTakipPlanAcFn> seam("EkipTakipPlanAc");
    return seam;
}

Seam<StokAcFn>& stokAcSeam()
{
    static Seam<StokAcFn> seam("stokAc");
    return seam;
}

Seam<StokharAcFn>& stokharAcSeam()
{
    static Seam<StokharAcFn> seam("stokharAc");
    return seam;
}

Seam<CubeAnalizAcFn>& cubeAnalizAcSeam()
{
    static Seam<CubeAnalizAcFn> seam("cubeAnalizAc");
    return seam;
}

} // namespace vx
