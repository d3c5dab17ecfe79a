#pragma once
#include <QString>

namespace vx {

class Database;

// One holder at a time, across every connection to a database, for a named piece of work.
// PostgreSQL: a session advisory lock keyed on the name and the schema. SQLite: the
// database's write lock, held by a transaction that stays open until release, so the
// work done meanwhile on this connection commits as one. A holder that dies (even by
// kill -9) lets go: the server ends its session, SQLite rolls its transaction back.
// On SQLite a lock asked for inside a transaction of this connection that holds the write
// lock is held at once, and its release leaves that transaction alone.
class DatabaseLock {
public:
    DatabaseLock(Database& db, QString name);
    ~DatabaseLock(); // releases
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // Waits up to the connection's busy timeout; false when another holder kept it.
    // Other database errors are raised.
    bool acquire();
    void release();
    bool held() const { return m_held; }

private:
    Database& m_db;
    QString m_name;
    bool m_held = false;
    bool m_joined = false; // SQLite: held by the caller's write transaction
};

} // namespace vx
