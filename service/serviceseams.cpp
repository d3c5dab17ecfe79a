/*
 * Holds each seam as a function-local static, built on the first call and shared by whoever asks
 * for it afterwards.
 */
#include "service/serviceseams.h"

namespace vx {

Seam<void(const QString&, const QString&, const QString&)>& arz_omurluAcSeam()
{
    static Seam<void(const QString&, const QString&, const QString&)> seam("arz_omurluAc");
    return seam;
}

Seam<void(const QString&, const QString&)>& Arz_OnerilenLstAcSeam()
{
    static Seam<void(const QString&, const QString&)> seam("Arz_OnerilenLstAc");
    return seam;
}

} // namespace vx
