/*
 * Picks the row-locking suffix of a select by the dialect's engine.
 */
#include "core/db/rowlock.h"

#include "core/db/dialect.h"

namespace vx {

QString rowLockClause(const Dialect& d)
{
    return d.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

} // namespace vx
