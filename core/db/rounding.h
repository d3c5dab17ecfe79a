#pragma once
#include "core/db/dialect.h"

#include <QString>

namespace vx {

// A numeric expression rounded to `decimals` places, halves away from zero, as a decimal
// cast of the original server rounds.
QString roundTo(const Dialect& d, const QString& expr, int decimals);

} // namespace vx
