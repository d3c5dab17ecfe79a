#include "core/formoptions.h"

namespace vx {

Seam<QWidget*(const QString& formClass, const FormOptions& options)>& formOpenerSeam()
{
    static Seam<QWidget*(const QString&, const FormOptions&)> seam("formOpener");
    return seam;
}

} // namespace vx
