#pragma once
#include <QString>

#include <memory>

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
    // Apart: on SQLite the lock is a write transaction on a small file of its own beside the
    // database (the database's own connection stays free of transactions, so a window may open
    // while it is held); on PostgreSQL the same advisory lock.
    enum class Hold { InTransaction, Apart };
    DatabaseLock(Database& db, QString name, Hold hold = Hold::InTransaction);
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
    Hold m_hold;
    std::unique_ptr<Database> m_apart; // SQLite, Hold::Apart: the lock file's connection
    bool m_held = false;
    bool m_joined = false; // SQLite: held by the caller's write transaction
};

} // namespace vx
