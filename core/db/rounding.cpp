#include "core/db/rounding.h"

namespace vx {

QString roundTo(const Dialect& d, const QString& expr, int decimals)
{
    // PostgreSQL rounds to places only a NUMERIC, whose halves go away from zero.
    return d.engine() == Engine::PostgreSQL ? QStringLiteral("ROUND(CAST(%1 AS NUMERIC), %2)").arg(expr).arg(decimals)
                                            : QStringLiteral("ROUND(%1, %2)").arg(expr).arg(decimals);
}

} // namespace vx
