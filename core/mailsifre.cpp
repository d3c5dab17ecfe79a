/*
 * Passes mail passwords through the installation's cipher, except that an empty value stays empty
 * both ways.
 */
#include "core/mailsifre.h"

#include "core/installsettings.h"

namespace vx {

QString mailSifreCoz(const QString& saklanan)
{
    if (saklanan.isEmpty()) return QString();
    return InstallSettings::decipher(saklanan);
}

QString mailSifreSifrele(const QString& acik)
{
    if (acik.isEmpty()) return QString();
    return InstallSettings::encipher(acik);
}

} // namespace vx
