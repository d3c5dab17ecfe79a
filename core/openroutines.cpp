#include "core/openroutines.h"

namespace vx {

Seam<Carikart2AcFn>& carikart2AcSeam()
{
    static Seam<Carikart2AcFn> seam("carikart2Ac");
    return seam;
}

} // namespace vx
