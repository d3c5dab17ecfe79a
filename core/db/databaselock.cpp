/*
 * Takes and gives back a named lock that one holder at a time can have. acquire() picks its way
 * from the engine, the hold mode and whether a transaction is already open; m_held, m_joined and
 * m_apart record the outcome, so that release() undoes just that. A lock that stays taken gives
 * false, while other database errors pass through as DbError. The destructor calls release(), so
 * the lock ends with the object at the latest.
 */
#include "core/db/databaselock.h"

#include "core/db/database.h"
#include "core/db/dberror.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QThread>

#include <sqlite3.h>

namespace vx {

namespace {

int sqliteErrorCode(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return SQLITE_ERROR;
    sqlite3* h = *static_cast<sqlite3* const*>(v.constData());
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF gives 5,
    // SQLITE_BUSY. SQLite keeps only the latest result, so ask before the connection is used
    // again.
    return h ? sqlite3_extended_errcode(h) & 0xFF : SQLITE_ERROR;
}

bool holdsWriteLock(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return false;
    sqlite3* h = *static_cast<sqlite3* const*>(v.constData());
    return h && sqlite3_txn_state(h, nullptr) == SQLITE_TXN_WRITE;
}

// Shared by lock and unlock, which must hash to the same pair of keys.
const char* const kPgKey = "hashtext(:N), hashtext(current_schema())";

} // namespace

DatabaseLock::DatabaseLock(Database& db, QString name, Hold hold) : m_db(db), m_name(std::move(name)), m_hold(hold) {}

DatabaseLock::~DatabaseLock()
{
    try {
        release();
    } catch (...) {
    }
}

bool DatabaseLock::acquire()
{
    // PostgreSQL counts repeated locks of one session and release() unlocks once, so a second call
    // must not reach the server.
    if (m_held) return true;
    if (m_db.engine() == Engine::SQLite && m_hold == Hold::Apart) {
        ConnectionInfo ci = m_db.info();
        QString file = m_name;
        // For a database "/d/a.db" the name "year end" gives "/d/a.db.year_end.lock". Names that
        // differ only in replaced characters share one lock file.
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
        ci.database = m_db.info().database + u'.' + file + QStringLiteral(".lock");
        ci.readOnly = false;
        auto apart = std::make_unique<Database>(ci);
        apart->open();
        try {
            apart->beginTransaction(); // IMMEDIATE: the file's write lock, waited for up to the busy timeout
        } catch (const DbError&) {
            const int code = sqliteErrorCode(apart->handle());
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return false;
            throw;
        }
        m_apart = std::move(apart);
        m_held = true;
        return true;
    }
    if (m_db.engine() == Engine::SQLite) {
        // The engine waits for the write lock itself, up to its busy timeout.
        if (m_db.inTransaction()) {
            // A transaction that holds the write lock already keeps every other holder out.
            if (!holdsWriteLock(m_db.handle())) throw DbError(QStringLiteral("Kilit açık bir işlemin içinde alınamaz"));
            m_held = true;
            m_joined = true;
            return true;
        }
        try {
            m_db.beginTransaction();
        } catch (const DbError&) {
            const int code = sqliteErrorCode(m_db.handle());
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return false;
            throw;
        }
        m_held = true;
        return true;
    }
    const Params key{{QStringLiteral("N"), m_name}};
    const QString sql = QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(QLatin1String(kPgKey));
    // The lock is tried before the deadline is checked, so a timeout of 0 still makes one attempt.
    // With 250 ms the tries fall at about 0, 100, 200 and 300 ms.
    QDeadlineTimer deadline(m_db.info().busyTimeoutMs);
    for (;;) {
        if (m_db.scalar(sql, key).toBool()) {
            m_held = true;
            return true;
        }
        if (deadline.hasExpired()) return false;
        QThread::msleep(100);
    }
}

void DatabaseLock::release()
{
    if (!m_held) return;
    // Cleared first, so a throw below does not make the destructor run the release again.
    m_held = false;
    if (m_joined) {
        m_joined = false;
        return;
    }
    if (m_apart) {
        // The local pointer closes the lock file's connection on return. A rollback is enough,
        // since the transaction served only to hold the lock.
        std::unique_ptr<Database> apart = std::move(m_apart);
        while (apart->inTransaction()) apart->rollbackTransaction();
        return;
    }
    if (!m_db.isOpen()) return;
    if (m_db.engine() == Engine::SQLite) {
        // Work that failed half-way keeps what it finished, as it would without the lock.
        while (m_db.inTransaction()) m_db.commitTransaction();
        return;
    }
    m_db.scalar(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(QLatin1String(kPgKey)),
                {{QStringLiteral("N"), m_name}});
}

} // namespace vx
