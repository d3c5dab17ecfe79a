#pragma once
#include <QString>

namespace vx {

class Dialect;

// The clause after a select that holds its rows for the open transaction: PostgreSQL
// locks them; SQLite needs none, its write transaction already excludes other writers.
QString rowLockClause(const Dialect& d);

} // namespace vx
