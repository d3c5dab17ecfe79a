#include "core/joinedwrite.h"

#include "core/db/dberror.h"

namespace vx {

Database& JoinedWrite::checked(Database& db, const QString& routine)
{
    if (!db.inTransaction()) throw DbError(routine + QStringLiteral(": açık bir kayıt işlemi yok"));
    return db;
}

JoinedWrite::JoinedWrite(Database& db, const QString& routine) : m_scope(checked(db, routine))
{
}

} // namespace vx
