/*
 * Keeps one shared table of replaceable routines, built on first use, and gives menu dispatch a
 * fallback that handles the main window's own codes.
 */
#include "framework/seams.h"

#include "core/ui/dialoghost.h"
#include "framework/menu.h"

namespace vx {

Seams& seams()
{
    static Seams s;
    return s;
}

void defaultU4fprg(const QString& Code)
{
    if (!fmenu) return;
    if (Code == QLatin1String("3501") || Code == QStringLiteral("Çıkış")) fmenu->close();
    else if (Code == QLatin1String("3306")) fmenu->EkrKaydet();
    else if (Code == QLatin1String("3401")) fmenu->YardimAc();
    else Abort();
}

} // namespace vx
