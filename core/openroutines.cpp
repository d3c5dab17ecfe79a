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

Seam<SendsmsAcFn>& sendsmsAcSeam()
{
    static Seam<SendsmsAcFn> seam("sendsmsAc");
    return seam;
}

Seam<GorusmelerAcFn>& gorusmelerAcSeam()
{
    static Seam<GorusmelerAcFn> seam("gorusmelerAc");
    return seam;
}

Seam<TekniktAcFn>& tekniktAcSeam()
{
    static Seam<TekniktAcFn> seam("tekniktAc");
    return seam;
}

Seam<FirsatAcFn>& firsatAcSeam()
{
    static Seam<FirsatAcFn> seam("firsatAc");
    return seam;
}

Seam<CekAcFn>& cekAcSeam()
{
    static Seam<CekAcFn> seam("cekAc");
    return seam;
}

Seam<Bnkh01AcFn>& bnkh01AcSeam()
{
    static Seam<Bnkh01AcFn> seam("bnkh01Ac");
    return seam;
}

Seam<Arz_bAcFn>& arz_bAcSeam()
{
    static Seam<Arz_bAcFn> seam("arz_bAc");
    return seam;
}

Seam<PersAcFn>& persAcSeam()
{
    static Seam<PersAcFn> seam("persAc");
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

Seam<SorcekstreAcFn>& sorcekstreAcSeam()
{
    static Seam<SorcekstreAcFn> seam("sorcekstreAc");
    return seam;
}

Seam<CubeAnalizAcFn>& cubeAnalizAcSeam()
{
    static Seam<CubeAnalizAcFn> seam("cubeAnalizAc");
    return seam;
}

Seam<BankaAcFn>& bankaAcSeam()
{
    static Seam<BankaAcFn> seam("bankaAc");
    return seam;
}

Seam<Stex1sAcFn>& stex1sAcSeam()
{
    static Seam<Stex1sAcFn> seam("stex1sAc");
    return seam;
}

Seam<StokteklistAcFn>& stokteklistAcSeam()
{
    static Seam<StokteklistAcFn> seam("stokteklistAc");
    return seam;
}

} // namespace vx
