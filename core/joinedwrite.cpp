/*
 * Keeps a count of open joined writes per connection, so that the first one on a connection opens
 * the savepoint and later ones run inside it.
 */
#include "core/joinedwrite.h"

#include "core/db/dberror.h"

#include <QHash>

namespace vx {

namespace {
// Joined writes open on each connection.
QHash<const Database*, int>& openWrites()
{
    static QHash<const Database*, int> open;
    return open;
}
} // namespace

Database& JoinedWrite::checked(Database& db, const QString& routine)
{
    if (!db.inTransaction()) throw DbError(routine + QStringLiteral(": açık bir kayıt işlemi yok"));
    return db;
}

JoinedWrite::JoinedWrite(Database& db, const QString& routine) : m_db(checked(db, routine))
{
    int& open = openWrites()[&m_db];
    if (open == 0) m_scope.emplace(m_db);
    ++open;
}

void JoinedWrite::done()
{
    if (m_scope) m_scope->commit();
    leave();
}

void JoinedWrite::leave()
{
    if (!m_open) return;
    m_open = false;
    auto& writes = openWrites();
    // The entry goes when the count reaches zero, so a later connection object at the same address
    // starts afresh.
    if (--writes[&m_db] <= 0) writes.remove(&m_db);
}

JoinedWrite::~JoinedWrite()
{
    leave();
}

} // namespace vx
