/*
 * Keeps each ledger seam as a function-local static, built on the first call, so the code that
 * installs a handler and the code that calls it share one object.
 */
#include "ledger/ledgerseams.h"

namespace vx {

Seam<void(const QString&, QWidget*)>& mhHesapOzetiAcSeam()
{
    static Seam<void(const QString&, QWidget*)> seam("mhHesapOzetiAc");
    return seam;
}

Seam<void(const QString&, QWidget*)>& mhMasrafHesapOzetiAcSeam()
{
    static Seam<void(const QString&, QWidget*)> seam("mhMasrafHesapOzetiAc");
    return seam;
}

Seam<void(const QString&, QWidget*)>& masrafEkstresiSeam()
{
    static Seam<void(const QString&, QWidget*)> seam("TfMasrafEkstresi");
    return seam;
}

} // namespace vx
