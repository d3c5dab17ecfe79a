#pragma once
#include "core/seam.h"

#include <QString>

namespace vx {

// Forms of technical service that the system card opens and later units of the folder
// build; each does nothing until its unit installs it.

// The life-limited parts of a system: customer code, system number, model.
Seam<void(const QString& Kodu, const QString& SisNo, const QString& Model)>& arz_omurluAcSeam();
// The suggested materials of a system: customer code, system number.
Seam<void(const QString& Kodu, const QString& SisNo)>& Arz_OnerilenLstAcSeam();

} // namespace vx
