/*
 * Holds the run's one Session in a static built at the first session() call.
 */
#include "core/session.h"

namespace vx {

Session& session()
{
    static Session s;
    return s;
}

void Session::clearUser()
{
    KullaniciKodu.clear();
    KullaniciAdi.clear();
    KullaniciSifresi.clear();
    FirmaAdi.clear();
}

} // namespace vx
