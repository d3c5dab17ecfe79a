#pragma once
#include <QString>

namespace vx {

// Mail-account passwords stay recoverable: deciphered for editing, enciphered to store.
QString mailSifreCoz(const QString& saklanan);
QString mailSifreSifrele(const QString& acik);

} // namespace vx
