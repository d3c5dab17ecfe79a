/*
 * Opens one named connection to SQLite or PostgreSQL, gives both Turkish rules for case and
 * comparison, and runs commands, nested transactions and catalogue queries over it. open()
 * installs the functions and collations before it builds the statement cache, and the order in
 * which close() frees statements and connection depends on whether a transaction is open. One
 * depth counter decides between real transaction commands and savepoints, and marks the hooks that
 * wait for a commit or a rollback. execValues takes the positional text from prepared() and, on
 * SQLite, talks to the engine directly, with the Qt driver as the way out for value types it does
 * not bind.
 */
#include "core/db/database.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/diaglog.h"
#include "core/db/statementcache.h"
#include "core/db/serverfunctions.h"
#include "core/db/statementtap.h"
#include "core/db/turkish.h"
#include "core/dict/dictstore.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace vx {

namespace {

// Qt keeps connections in one registry by name, so two objects must not share a name. The counter
// is atomic so that objects made on different threads get different numbers.
QAtomicInt g_connectionCounter;

QString errorText(const QSqlError& e)
{
    // The engine's own message is preferred; the general text of the driver serves when that one
    // is blank.
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

// --- SQLite: Turkish collation and case functions --------------------------------

int trciCompare(void*, int la, const void* a, int lb, const void* b)
{
    // SQLite gives lengths in bytes and does not promise a closing zero, so the lengths have to go
    // along with the pointers.
    return turkishCompareUtf8(static_cast<const char*>(a), la, static_cast<const char*>(b), lb);
}

QString argText(sqlite3_value* v)
{
    // The text is asked for before its length: the first call converts the value to UTF-8, and the
    // second then measures that form. SQL NULL gives a null pointer and so a null string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone when u leaves scope.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // upper(NULL) has to stay NULL; passed on as text it would come back as an empty string.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, turkishUpper(argText(argv[0])));
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, turkishLower(argText(argv[0])));
}

// like(pattern, text [, escape]) is what "text LIKE pattern" calls.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // NULL on either side gives NULL, neither true nor false, so NOT LIKE leaves such rows out as
    // well.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QChar esc;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e[0];
    }
    sqlite3_result_int(ctx, turkishLike(argText(argv[0]), argText(argv[1]), esc) ? 1 : 0);
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    // The driver hands out its handle in a variant whose type name is sqlite3*. The name is
    // compared before the cast, so a handle of another engine gives null here instead of being
    // read as the wrong pointer.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Values as the SQLite driver of Qt binds them; false for a type it turns into text by
// rules of its own (those go through the driver).
bool bindSqlite(sqlite3_stmt* st, int at, const QVariant& v, int& rc)
{
    if (v.isNull()) {
        rc = sqlite3_bind_null(st, at);
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::QString: {
        // A variant that holds a null QString does not count as null itself in Qt 6, so the string
        // is tested again and bound as NULL, not as empty text. SQLITE_STATIC means SQLite makes
        // no copy: the value must stay alive and unchanged until the bindings are cleared. The
        // same holds for byte arrays below.
        const QString* s = static_cast<const QString*>(v.constData());
        rc = s->isNull() ? sqlite3_bind_null(st, at)
                         : sqlite3_bind_text16(st, at, s->utf16(), int(s->size() * sizeof(QChar)), SQLITE_STATIC);
        return true;
    }
    case QMetaType::Int:
    case QMetaType::Bool: rc = sqlite3_bind_int(st, at, v.toInt()); return true;
    case QMetaType::Double: rc = sqlite3_bind_double(st, at, v.toDouble()); return true;
    // An unsigned value above 2147483647 does not fit sqlite3_bind_int, so it takes the 64-bit
    // call.
    case QMetaType::UInt:
    case QMetaType::LongLong: rc = sqlite3_bind_int64(st, at, v.toLongLong()); return true;
    case QMetaType::QByteArray: {
        const QByteArray* b = static_cast<const QByteArray*>(v.constData());
        rc = b->isNull() ? sqlite3_bind_null(st, at) : sqlite3_bind_blob(st, at, b->constData(), int(b->size()), SQLITE_STATIC);
        return true;
    }
    default: return false;
    }
}

} // namespace

namespace detail {

// The statements execValues and scan run on a SQLite connection, prepared once per text.
// Each is reset after its run, so none holds a lock or keeps the connection from closing.
class SqliteWrites {
public:
    // The handle is borrowed: this class finalizes its statements but does not close the
    // connection.
    explicit SqliteWrites(sqlite3* h) : m_h(h) {}
    ~SqliteWrites() { clear(); }
    // A copy would finalize the same statements a second time.
    SqliteWrites(const SqliteWrites&) = delete;
    SqliteWrites& operator=(const SqliteWrites&) = delete;
    sqlite3* handle() const { return m_h; }
    // Null with the engine's message in `error` when it refuses the text.
    sqlite3_stmt* take(const QString& text, bool& prepared, QString& error)
    {
        prepared = false;
        if (sqlite3_stmt* s = m_byText.value(text)) return s;
        // At 64 texts the whole store is emptied, not just one entry. A pointer from an earlier
        // take can therefore be finalized by a later one, and has to be used before the next text
        // is asked for.
        if (m_byText.size() >= 64) clear();
        sqlite3_stmt* s = nullptr;
        // The length is given in bytes, two for each UTF-16 unit. SQLITE_PREPARE_PERSISTENT tells
        // SQLite that the statement will be kept and used many times.
        if (sqlite3_prepare16_v3(m_h, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_PREPARE_PERSISTENT, &s,
                                 nullptr)
            != SQLITE_OK) {
            // Copied at once, since the next call on the connection may replace the message.
            error = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(m_h)));
            sqlite3_finalize(s);
            return nullptr;
        }
        prepared = true;
        m_byText.insert(text, s);
        return s;
    }

private:
    void clear()
    {
        for (sqlite3_stmt* s : std::as_const(m_byText)) sqlite3_finalize(s);
        m_byText.clear();
    }
    sqlite3* m_h;
    QHash<QString, sqlite3_stmt*> m_byText;
};

// SQLite's binding of execValues, for scan.
bool bindSqliteValue(sqlite3_stmt* st, int at, const QVariant& v, int& rc)
{
    return bindSqlite(st, at, v, rc);
}

} // namespace detail

namespace {

// --- PostgreSQL: the same rules through ICU collations ------------------------------

// Case-insensitive Turkish columns use vx_ci; LIKE cannot run under a non-deterministic
// collation, so LIKE, NOT LIKE and ILIKE are redefined to compare upper-cased text under
// the deterministic Turkish collation. upper() and lower() follow Turkish rules for any
// argument. The search path puts public before pg_catalog so these win.
const char* const kPgSetup[] = {
    "CREATE COLLATION IF NOT EXISTS public.vx_ci (provider = icu, locale = 'tr-TR-u-ks-level2', deterministic = false)",
    "CREATE COLLATION IF NOT EXISTS public.vx_tr (provider = icu, locale = 'tr-TR')",
    "CREATE OR REPLACE FUNCTION public.upper(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE "
    "AS $$ SELECT pg_catalog.upper($1 COLLATE public.vx_tr) $$",
    "CREATE OR REPLACE FUNCTION public.lower(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE "
    "AS $$ SELECT pg_catalog.lower($1 COLLATE public.vx_tr) $$",
    "CREATE OR REPLACE FUNCTION public.vx_like(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE "
    "AS $$ SELECT pg_catalog.upper($1 COLLATE public.vx_tr) OPERATOR(pg_catalog.~~) "
    "pg_catalog.upper($2 COLLATE public.vx_tr) $$",
    "CREATE OR REPLACE FUNCTION public.vx_notlike(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE "
    "AS $$ SELECT NOT (pg_catalog.upper($1 COLLATE public.vx_tr) OPERATOR(pg_catalog.~~) "
    "pg_catalog.upper($2 COLLATE public.vx_tr)) $$",
    "DO $$ BEGIN "
    "IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace "
    "WHERE n.nspname = 'public' AND o.oprname = '~~') THEN "
    "CREATE OPERATOR public.~~ (LEFTARG = text, RIGHTARG = text, FUNCTION = public.vx_like); "
    "CREATE OPERATOR public.~~* (LEFTARG = text, RIGHTARG = text, FUNCTION = public.vx_like); "
    "CREATE OPERATOR public.!~~ (LEFTARG = text, RIGHTARG = text, FUNCTION = public.vx_notlike); "
    "CREATE OPERATOR public.!~~* (LEFTARG = text, RIGHTARG = text, FUNCTION = public.vx_notlike); "
    "END IF; END $$",
};

} // namespace

// Nothing is connected yet; open() does that. The name stays the same for the object's life, and
// handle() finds the connection by it.
Database::Database(ConnectionInfo info)
    : m_info(std::move(info)), m_dialect(m_info.engine),
      m_name(QStringLiteral("vx_conn_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

Database::~Database()
{
    // Taps are kept by address, so an entry left behind would pass to a later Database built at
    // the same place.
    detail::dropStatementTap(*this);
    close();
}

namespace {

// The taps by connection; the count lets a connection without one pass at no cost.
QAtomicInt g_tapCount;
QMutex g_tapLock;
// The hash has no protection of its own: callers hold g_tapLock while they use the reference.
QHash<const Database*, StatementTap>& taps()
{
    static QHash<const Database*, StatementTap> t;
    return t;
}

} // namespace

void setStatementTap(Database& db, StatementTap tap)
{
    QMutexLocker lock(&g_tapLock);
    if (tap) taps().insert(&db, std::move(tap));
    else taps().remove(&db);
    // Set from the real size while the lock is held, so replacing a tap does not count it twice
    // and removing a missing one changes nothing.
    g_tapCount.storeRelease(int(taps().size()));
}

void detail::tapStatement(const Database& db, const QString& sql, const QVariantList& values)
{
    if (g_tapCount.loadAcquire() == 0) return;
    StatementTap tap;
    {
        // The tap is copied under the lock and called after the lock is released. A tap that runs
        // a statement or sets another tap would otherwise wait for a lock its own thread holds.
        QMutexLocker lock(&g_tapLock);
        tap = taps().value(&db);
    }
    if (tap) tap(sql, values);
}

void detail::dropStatementTap(const Database& db)
{
    if (g_tapCount.loadAcquire() == 0) return;
    QMutexLocker lock(&g_tapLock);
    taps().remove(&db);
    g_tapCount.storeRelease(int(taps().size()));
}

QSqlDatabase Database::handle() const
{
    // false keeps Qt from opening the connection by itself, which would skip the functions,
    // collations and settings that open() installs.
    return QSqlDatabase::database(m_name, false);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && handle().isOpen();
}

void Database::open()
{
    if (isOpen()) return;
    const bool pg = m_info.engine == Engine::PostgreSQL;
    {
        // The block ends the life of this copy before the setup below, which may fail and call
        // close(). Qt expects no copy of a connection to be in use when its name is removed.
        QSqlDatabase db = QSqlDatabase::contains(m_name)
                              ? QSqlDatabase::database(m_name, false)
                              : QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
        if (!db.isValid())
            throw DbError(QStringLiteral("Veritabanı sürücüsü yüklenemedi: %1").arg(pg ? "QPSQL" : "QSQLITE"));
        db.setDatabaseName(m_info.database);
        if (pg) {
            db.setHostName(m_info.host);
            db.setPort(m_info.port);
            db.setUserName(m_info.user);
            db.setPassword(m_info.password);
            db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(m_info.connectTimeoutSec));
        } else {
            QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_info.busyTimeoutMs);
            if (m_info.readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
            db.setConnectOptions(options);
        }
        if (!db.open()) {
            const QString msg = errorText(db.lastError());
            // Lets go of the connection before its name is removed; the message has been read by
            // now, because it comes from the same object.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(msg.isEmpty() ? QStringLiteral("Veritabanına bağlanılamadı") : msg);
        }
    }
    // A connection whose setup failed is closed again. Left open, isOpen() would report it as
    // ready, and the next open() would return without installing what is missing.
    try {
        if (pg) setupPostgres();
        else setupSqlite();
        m_statements = std::make_unique<detail::StatementCache>(handle(), m_info.statementCacheSize);
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    // The engine closes no connection that still has statements.
    m_sqliteWrites.reset();
    // Inside a failed PostgreSQL transaction the server would refuse to free statements:
    // the connection goes first there, and the statements with it.
    if (m_depth == 0) m_statements.reset();
    // No registered name means there is no connection to take down, so a second close(), such as
    // the destructor's, ends here.
    if (!QSqlDatabase::contains(m_name)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) db.close();
    }
    m_statements.reset();
    QSqlDatabase::removeDatabase(m_name);
    // A transaction left open is rolled back by the server.
    const bool open = m_depth > 0;
    // Set to 0 before the hooks run: afterCommit called from a hook then runs its function at once
    // instead of keeping it for a commit that cannot come.
    m_depth = 0;
    if (open) {
        // The destructor and the error path of open() come through here, so an error from a hook
        // must not leave this method. Level 1 takes in the hooks of the nested levels too.
        try {
            runRollbackHooks(1);
        } catch (...) {
        }
    }
    m_cache.clear();
    dropDictionaryCache();
}

detail::DictionaryStore& Database::dictionaryStore()
{
    // Built on first use and again after a drop, so the reference holds only until the next
    // dropDictionaryCache().
    if (!m_dict) m_dict = std::make_unique<detail::DictionaryStore>();
    return *m_dict;
}

void Database::dropDictionaryCache()
{
    // The number goes up even when there is no store to drop.
    ++m_dictGeneration;
    m_dict.reset();
}

void Database::dictionaryWritten()
{
    dropDictionaryCache();
    // What is read before the transaction ends may be undone with it.
    if (m_depth > 0) m_dictWrittenInTransaction = true;
}

void Database::refuseWhileScanning(const QString& sql) const
{
    if (m_scanning)
        throw DbError(QStringLiteral("Toplu okuma sürerken aynı bağlantıda başka komut çalıştırılamaz"), sql);
}

sqlite3_stmt* Database::keptSqliteStatement(const QString& text, bool& fresh, QString& error)
{
    // fresh reports that the text was prepared during this call, which execValues adds to its
    // count of what was sent.
    fresh = false;
    if (!m_sqliteWrites) {
        sqlite3* h = sqliteHandle(handle());
        if (!h) {
            error = QStringLiteral("SQLite bağlantısı alınamadı");
            return nullptr;
        }
        m_sqliteWrites = std::make_unique<detail::SqliteWrites>(h);
    }
    return m_sqliteWrites->take(text, fresh, error);
}

void Database::raw(const QString& sql)
{
    refuseWhileScanning(sql);
    QSqlQuery q(handle());
    ++m_sent;
    // The engine and the tap get the text that oneStatement returns, while an error carries the
    // text as the caller wrote it.
    const QString one = detail::oneStatement(sql, m_info.engine);
    detail::tapStatement(*this, one, {});
    if (!q.exec(one)) throw DbError(errorText(q.lastError()), sql);
}

void Database::refreshStatistics()
{
    raw(QStringLiteral("ANALYZE"));
    if (m_info.engine != Engine::SQLite) return;
    struct Stat {
        QString table, index;
        qint64 rows = 0, perValue = 0;
    };
    // The statistics are collected first and the query ends with its block, because the loop below
    // deletes from the table they were read from.
    std::vector<Stat> stats;
    {
        QSqlQuery q(handle());
        ++m_sent;
        if (!q.exec(QStringLiteral("SELECT tbl, idx, stat FROM sqlite_stat1 WHERE idx IS NOT NULL")))
            throw DbError(errorText(q.lastError()), q.lastQuery());
        while (q.next()) {
            // The text starts with the number of rows in the index, followed by the average number
            // of rows for one value of its first column: "10000 5000" means two different values
            // among 10000 rows.
            const QStringList n = q.value(2).toString().split(u' ', Qt::SkipEmptyParts);
            if (n.size() < 2) continue;
            stats.push_back({q.value(0).toString(), q.value(1).toString(), n[0].toLongLong(), n[1].toLongLong()});
        }
    }
    constexpr qint64 kLargeTable = 1000;
    bool changed = false;
    // An average misleads when one value is the empty one. With "10000 5000" and 9900 empty rows,
    // the other value has just 100 rows, yet the planner would expect 5000 and pass the index
    // over. Deleting the entry makes SQLite use its default estimate for that index.
    for (const Stat& s : stats) {
        // Only an index whose values are few for its rows can be one that mostly holds nothing.
        if (s.rows < kLargeTable || s.perValue * 4 < s.rows) continue;
        QSqlQuery info(handle());
        // Just the first column matters, since the average read above belongs to it.
        info.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno LIMIT 1"));
        info.addBindValue(s.index);
        ++m_sent;
        // An index that cannot be examined keeps its statistics and the loop goes on; a failed
        // delete further down is raised as an error.
        if (!info.exec() || !info.next()) continue;
        const QString column = m_dialect.quoteIdent(info.value(0).toString());
        QSqlQuery empty(handle());
        ++m_sent;
        if (!empty.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL OR %2 = 0 OR %2 = ''")
                            .arg(m_dialect.quoteIdent(s.table), column))
            || !empty.next())
            continue;
        // At least half of the rows must hold nothing: 9900 * 2 is not below 10000, so that entry
        // goes, while 4000 empty rows would keep it.
        if (empty.value(0).toLongLong() * 2 < s.rows) continue;
        QSqlQuery drop(handle());
        drop.prepare(QStringLiteral("DELETE FROM sqlite_stat1 WHERE tbl = ? AND idx = ?"));
        drop.addBindValue(s.table);
        drop.addBindValue(s.index);
        ++m_sent;
        if (!drop.exec()) throw DbError(errorText(drop.lastError()), drop.lastQuery());
        changed = true;
    }
    // The planner reads the statistics again.
    if (changed) raw(QStringLiteral("ANALYZE sqlite_schema"));
}

void Database::setupSqlite()
{
    sqlite3* h = sqliteHandle(handle());
    if (!h) throw DbError(QStringLiteral("SQLite bağlantısı alınamadı"));
    // SQLite keeps collations and functions with the connection, not in the database file, so they
    // are registered at each opening, before a statement needs them.
    sqlite3_create_collation_v2(h, "TRCI", SQLITE_UTF8, nullptr, trciCompare, nullptr);
    // SQLite accepts a function in an index on an expression only when it is marked deterministic,
    // which also lets it compute a constant call once.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "upper", 1, flags, nullptr, fnUpper, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "lower", 1, flags, nullptr, fnLower, nullptr, nullptr, nullptr);
    // The LIKE operator calls like(), so this changes the operator itself. The form with ESCAPE
    // passes three arguments and needs a registration of its own.
    sqlite3_create_function_v2(h, "like", 2, flags, nullptr, fnLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "like", 3, flags, nullptr, fnLike, nullptr, nullptr, nullptr);
    detail::registerSqliteServerFunctions(h);
    raw(QStringLiteral("PRAGMA busy_timeout=%1").arg(m_info.busyTimeoutMs));
    // A page cache of up to 64 MB (the default 2 MB makes every join over a large table
    // re-read its pages); it grows only as pages are read.
    raw(QStringLiteral("PRAGMA cache_size=-65536"));
    // Switching to WAL writes to the database, which a read-only connection cannot do.
    if (m_info.readOnly) return;
    raw(QStringLiteral("PRAGMA journal_mode=WAL"));
    // In WAL mode NORMAL syncs at checkpoints instead of at each commit: a power loss may take
    // back the last commits but leaves the database consistent.
    raw(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

void Database::setupPostgres()
{
    // Hides notices such as the one that CREATE SCHEMA IF NOT EXISTS gives for a schema already
    // there.
    raw(QStringLiteral("SET client_min_messages TO warning"));
    // Fixes the text form of dates, whatever default the server has.
    raw(QStringLiteral("SET datestyle TO ISO, YMD"));
    QString path = QStringLiteral("public, pg_catalog");
    if (!m_info.schema.isEmpty()) {
        raw(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + m_dialect.quoteIdent(m_info.schema));
        // The first existing schema of the path is what current_schema() returns, and the
        // catalogue queries below filter on it. The schema is therefore created before the path is
        // set, and put in front.
        path = m_dialect.quoteIdent(m_info.schema) + QStringLiteral(", ") + path;
    }
    raw(QStringLiteral("SET search_path TO ") + path);
    QSqlQuery q(handle());
    // !~~* is the last operator the setup creates, so finding it means the statements before it in
    // that block have run too.
    const auto ready = [&]() {
        return q.exec(QStringLiteral("SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace "
                                     "WHERE n.nspname = 'public' AND o.oprname = '!~~*'"))
               && q.next();
    };
    if (ready()) return;
    // Several sessions may prepare a new database at once: a failure is retried after the others.
    QString lastError;
    // An error does not stop the round, since another session may have created the same object a
    // moment earlier. What counts is whether ready() holds, and it is asked again before each
    // round.
    for (int attempt = 0; attempt < 3 && !ready(); ++attempt) {
        for (const char* stmt : kPgSetup) {
            QSqlQuery s(handle());
            if (!s.exec(QString::fromUtf8(stmt))) lastError = errorText(s.lastError());
        }
    }
    if (!ready()) throw DbError(lastError.isEmpty() ? QStringLiteral("Veritabanı hazırlanamadı") : lastError);
}

const detail::PreparedText& Database::prepared(const QString& sql)
{
    // The caller's own text is the key, so a hit skips the rewriting steps below.
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) return *it;
    detail::refuseNul(sql);
    const QString one = detail::oneStatement(sql, m_info.engine);
    // Emptying the cache, like an insert that makes it grow, moves or destroys entries. The
    // returned reference must not be used after another call of prepared().
    if (m_cache.size() > 2000) m_cache.clear();
    detail::PreparedText p;
    // By default PostgreSQL sorts NULL above other values and SQLite below them, so only the
    // PostgreSQL text takes this step.
    const QString text = m_info.engine == Engine::PostgreSQL ? detail::nullsLowest(one) : one;
    p = detail::toPositional(text);
    return *m_cache.insert(sql, p);
}

int Database::cachedStatements() const
{
    // The cache exists from a successful open() until close(), hence the test for null.
    return m_statements ? m_statements->size() : 0;
}

int Database::exec(const QString& sql, const Params& params)
{
    Query q(*this, sql);
    q.bind(params);
    q.exec();
    return q.rowsAffected();
}

QVariant Database::scalar(const QString& sql, const Params& params)
{
    Query q(*this, sql);
    q.bind(params);
    q.exec();
    // Without a row the result is an invalid QVariant, which tableExists relies on to tell whether
    // something was found.
    return q.next() ? q.value(0) : QVariant();
}

int Database::execValues(const QString& sql, const QVariantList& values)
{
    // Runs the command through Query: for PostgreSQL, when no SQLite handle can be had, and for a
    // value whose type bindSqlite does not take.
    const auto viaDriver = [&] {
        Query q(*this, sql);
        q.execValues(values);
        return q.rowsAffected();
    };
    refuseWhileScanning(sql);
    if (m_info.engine != Engine::SQLite) return viaDriver();
    // The cache stands for an open connection here, and it is used again after the run.
    if (!m_statements) throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"), sql);
    const detail::PreparedText& p = prepared(sql);
    // Values are matched by position alone, so a named parameter would have nothing to tell which
    // value it takes.
    if (!p.keys.isEmpty())
        throw DbError(QStringLiteral("Sıralı değerli komutta adlı parametre olamaz: %1").arg(p.names.first()), sql);
    // Done before the run, so the cached dictionary is dropped even when the command then fails.
    if (p.writesDictionary || p.changesSchema) dictionaryWritten();
    // Off unless asked for ("vx.db.debug=true"): every statement, for counting reads.
    qCDebug(lcDb).noquote() << "exec:" << sql.simplified();
    // Owns the texts and byte arrays that SQLite reads without copying, so it must not change
    // between the binding and sqlite3_clear_bindings.
    QVariantList bound;
    bound.reserve(values.size());
    // The lines of a document mostly share their dates: each is written as text once.
    QDateTime lastDate;
    QVariant lastText;
    for (const QVariant& v : values) {
        if (v.typeId() == QMetaType::QDateTime && !v.isNull()) {
            const QDateTime& d = *static_cast<const QDateTime*>(v.constData());
            // Only the latest date is remembered: ten equal dates in a row are converted once,
            // while the order A, B, A converts three times.
            if (!lastText.isValid() || d != lastDate) {
                lastDate = d;
                lastText = m_dialect.bindValue(v);
            }
            bound << lastText;
            continue;
        }
        bound << m_dialect.bindValue(v);
        const QVariant& b = bound.last();
        // Only a text with a zero character inside goes to refuseNul, along with its position
        // counted from 1, so the third value is named "3".
        if (b.typeId() == QMetaType::QString && static_cast<const QString*>(b.constData())->contains(QChar(0)))
            detail::refuseNul(b.toString(), QString::number(bound.size()));
    }
    if (!m_sqliteWrites && !sqliteHandle(handle())) return viaDriver();
    // Logs the command with its values and throws, so the code after a call to it can count on a
    // prepared statement and matching values.
    const auto failed = [&](const QString& message) {
        qCWarning(lcDb).noquote() << message << "| SQL:" << sql.simplified()
                                  << "| values:" << loggableParams(QStringList(), bound);
        throw DbError(message.trimmed(), sql);
    };
    QString error;
    bool fresh = false;
    sqlite3_stmt* st = keptSqliteStatement(p.sql, fresh, error);
    // Preparing counts as well as running: the first use of a text adds two to m_sent, a later use
    // one.
    if (fresh) ++m_sent;
    if (!st) failed(error);
    sqlite3* h = m_sqliteWrites->handle();
    // Checked up front because SQLite takes a parameter without a value as NULL and reports no
    // error.
    if (sqlite3_bind_parameter_count(st) != bound.size())
        failed(QStringLiteral("Parametre sayısı tutmuyor: %1 yerine %2").arg(bound.size()).arg(sqlite3_bind_parameter_count(st)));
    for (qsizetype i = 0; i < bound.size(); ++i) {
        int rc = SQLITE_OK;
        // SQLite numbers parameters from 1, the list from 0.
        if (!bindSqlite(st, int(i) + 1, bound[i], rc)) {
            // Nothing has run yet, so the driver can start the command from the beginning. The
            // bindings are cleared because they point into bound, which ends with this call.
            sqlite3_clear_bindings(st);
            return viaDriver();
        }
        if (rc != SQLITE_OK) {
            error = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(h)));
            sqlite3_clear_bindings(st);
            failed(error);
        }
    }
    ++m_sent;
    detail::tapStatement(*this, p.sql, bound);
    int rc;
    // Rows that a command gives back, as with RETURNING, are passed over; the loop runs until the
    // command is done or fails.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    // The number belongs to the last INSERT, UPDATE or DELETE finished on the connection, so it is
    // read before anything else runs there.
    const int changed = sqlite3_changes(h);
    if (rc != SQLITE_DONE) error = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(h)));
    // Reset before failed() can throw: a statement left in the middle of its run would keep its
    // lock and stand in the way of closing.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) failed(error);
    if (m_statements->hasRetired()) m_statements->freeRetired();
    return changed;
}

bool Database::tryExec(const QString& sql, const Params& params, QString* error)
{
    // In PostgreSQL one failed command makes the transaction refuse further ones until a rollback.
    // The savepoint limits that to this command; outside a transaction there is nothing to
    // protect.
    const bool guarded = inTransaction();
    const QString sp = QStringLiteral("vx_try_%1").arg(m_depth);
    if (guarded) raw(QStringLiteral("SAVEPOINT ") + sp);
    // The statement lives until the savepoint is rolled back: PostgreSQL frees a
    // prepared statement only outside an aborted transaction.
    auto q = std::make_unique<Query>(*this, sql);
    q->bind(params);
    try {
        q->exec();
    } catch (const DbError& e) {
        if (error) *error = e.message();
        if (guarded) {
            // Rolling back to a savepoint undoes the work but leaves the savepoint in place, so it
            // is released as well.
            raw(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
            raw(QStringLiteral("RELEASE SAVEPOINT ") + sp);
        }
        return false;
    }
    // Freed before the release on success; on failure it lives until the method returns, after the
    // rollback.
    q.reset();
    if (guarded) raw(QStringLiteral("RELEASE SAVEPOINT ") + sp);
    return true;
}

void Database::beginTransaction()
{
    if (m_depth == 0) {
        // IMMEDIATE takes the write lock at once, so two writers wait instead of deadlocking.
        raw(m_info.engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        // Goes up for an outermost transaction, not for a savepoint.
        ++m_serial;
    } else {
        // The name carries the depth before the increase: the second level is vx_sp_1, the third
        // vx_sp_2. Commit and rollback compute the same number.
        raw(QStringLiteral("SAVEPOINT vx_sp_%1").arg(m_depth));
    }
    // Raised after the command has succeeded, so a refused BEGIN leaves the depth as it was.
    ++m_depth;
}

namespace {

// Runs every hook even when one throws; the first error is raised after the last.
void runHooks(std::vector<std::function<void()>>& hooks)
{
    std::exception_ptr first;
    for (auto& h : hooks) {
        try {
            h();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

} // namespace

void Database::runRollbackHooks(int fromDepth)
{
    // What the undone levels wanted to do after a commit is discarded, since their work will not
    // be committed.
    std::erase_if(m_afterCommit, [&](const Hook& h) { return h.depth >= fromDepth; });
    std::vector<std::function<void()>> due;
    // Newest first, so later steps are taken back before the ones they build on.
    for (auto it = m_onRollback.rbegin(); it != m_onRollback.rend(); ++it)
        if (it->depth >= fromDepth) due.push_back(std::move(it->run));
    // The lists are settled before a hook runs; one that registers another hook then does not
    // disturb a list being walked.
    std::erase_if(m_onRollback, [&](const Hook& h) { return h.depth >= fromDepth; });
    runHooks(due);
}

void Database::commitTransaction()
{
    if (m_depth <= 0) throw DbError(QStringLiteral("Açık bir işlem yok"));
    if (m_depth == 1) {
        commitAll();
        return;
    }
    raw(QStringLiteral("RELEASE SAVEPOINT vx_sp_%1").arg(m_depth - 1));
    --m_depth;
    // What the savepoint registered now belongs to the level around it.
    for (Hook& h : m_afterCommit) h.depth = std::min(h.depth, m_depth);
    // A hook from level 2 becomes one of level 1, so it still runs if the outer transaction is
    // rolled back later.
    for (Hook& h : m_onRollback) h.depth = std::min(h.depth, m_depth);
}

void Database::commitAll()
{
    if (m_depth <= 0) throw DbError(QStringLiteral("Açık bir işlem yok"));
    // One COMMIT also ends the open savepoints. If it throws, the depth and the hooks are
    // untouched and the caller can still roll back.
    raw(QStringLiteral("COMMIT"));
    m_depth = 0;
    m_dictWrittenInTransaction = false;
    m_onRollback.clear();
    // The hooks are moved out and the depth is already 0, so a hook may begin a new transaction or
    // call afterCommit without changing the list that is running.
    std::vector<std::function<void()>> due;
    for (Hook& h : m_afterCommit) due.push_back(std::move(h.run));
    m_afterCommit.clear();
    runHooks(due);
}

void Database::rollbackTransaction()
{
    // Without a transaction this does nothing, where commitTransaction throws, so cleanup code may
    // call it without asking first.
    if (m_depth <= 0) return;
    const int level = m_depth;
    // Lowered before the command is sent, so the level counts as left even when the command
    // throws. From level 2 it becomes 1, the number in the name of that level's savepoint.
    --m_depth;
    if (m_depth == 0) {
        raw(QStringLiteral("ROLLBACK"));
    } else {
        raw(QStringLiteral("ROLLBACK TO SAVEPOINT vx_sp_%1").arg(m_depth));
        raw(QStringLiteral("RELEASE SAVEPOINT vx_sp_%1").arg(m_depth));
    }
    // What was read since the dictionary was written may include rows now undone. The flag stays
    // set until the outermost level ends, because an outer level may have written the dictionary
    // too.
    if (m_dictWrittenInTransaction) dropDictionaryCache();
    if (m_depth == 0) m_dictWrittenInTransaction = false;
    runRollbackHooks(level);
}

void Database::rollbackAll()
{
    if (m_depth <= 0) return;
    m_depth = 0;
    // A single ROLLBACK undoes the nested savepoints with the transaction, so the hooks from level
    // 1 upwards are due.
    raw(QStringLiteral("ROLLBACK"));
    if (m_dictWrittenInTransaction) dropDictionaryCache();
    m_dictWrittenInTransaction = false;
    runRollbackHooks(1);
}

void Database::afterCommit(std::function<void()> hook)
{
    // Outside a transaction there is no commit to wait for, so the hook runs at once.
    if (m_depth == 0) {
        hook();
        return;
    }
    m_afterCommit.push_back({m_depth, std::move(hook)});
}

void Database::onRollback(std::function<void()> hook)
{
    // Outside a transaction nothing can be rolled back, so the hook is dropped without being run.
    if (m_depth > 0) m_onRollback.push_back({m_depth, std::move(hook)});
}

QVariant Database::sqliteName(const QString& table)
{
    // Returns the spelling stored in the schema, or an invalid value when there is no such table
    // or view. NOCASE ignores case for the letters A to Z alone.
    return scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                 "AND name = :N COLLATE NOCASE"),
                  {{QStringLiteral("N"), table}});
}

bool Database::tableExists(const QString& table)
{
    if (m_info.engine == Engine::SQLite)
        return scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                                     "AND name = :N COLLATE NOCASE"),
                      {{QStringLiteral("N"), table}})
            .isValid();
    // PostgreSQL folds unquoted names to lower case, so the catalogue is searched in that form.
    return scalar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                 "AND table_name = :N"),
                  {{QStringLiteral("N"), table.toLower()}})
        .isValid();
}

QStringList Database::columnNames(const QString& table)
{
    QStringList out;
    if (m_info.engine == Engine::SQLite) {
        Query q(*this, QStringLiteral("SELECT name FROM pragma_table_info(:N)"));
        q.bind(QStringLiteral("N"), table);
        q.exec();
        while (q.next()) out << q.value(0).toString().toUpper();
        if (out.isEmpty()) {
            // pragma_table_info matches the name exactly; find its stored spelling.
            const QVariant stored = sqliteName(table);
            // Repeats at most once: the second call passes the stored spelling, which no longer
            // differs.
            if (stored.isValid() && stored.toString() != table) return columnNames(stored.toString());
        }
        return out;
    }
    Query q(*this, QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                                  "AND table_name = :N ORDER BY ordinal_position"));
    q.bind(QStringLiteral("N"), table.toLower());
    q.exec();
    while (q.next()) out << q.value(0).toString().toUpper();
    return out;
}

namespace {

// Reduces a declared type to one letter and reads the width from its parentheses: VARCHAR(30)
// gives V and 30, NUMERIC(15,2) gives F and 15. Without parentheses width is left alone, so the
// caller sets it beforehand.
QChar letterOf(const QString& declared, int& width)
{
    const QString t = declared.trimmed().toUpper();
    const qsizetype open = t.indexOf(u'(');
    if (open > 0) width = t.mid(open + 1, t.indexOf(u')') - open - 1).section(u',', 0, 0).toInt();
    // Tested before CHAR, because CHARACTER VARYING begins with those letters too.
    if (t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("CHARACTER VARYING"))) return u'V';
    if (t.startsWith(QLatin1String("CHAR"))) return u'C';
    if (t.startsWith(QLatin1String("INT")) || t == QLatin1String("BIGINT") || t == QLatin1String("SMALLINT")) return u'I';
    if (t.startsWith(QLatin1String("REAL")) || t.startsWith(QLatin1String("DOUBLE")) || t.startsWith(QLatin1String("FLOAT"))
        || t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL")))
        return u'F';
    if (t.startsWith(QLatin1String("TIMESTAMP")) || t.startsWith(QLatin1String("DATE"))) return u'D';
    if (t.startsWith(QLatin1String("TEXT"))) return u'T';
    if (t.startsWith(QLatin1String("BLOB")) || t == QLatin1String("BYTEA")) return u'R';
    // Other types, an empty declaration included, count as V.
    return u'V';
}

} // namespace

QList<Database::ColumnInfo> Database::columnInfo(const QString& table)
{
    QList<ColumnInfo> out;
    if (m_info.engine == Engine::SQLite) {
        const QVariant stored = sqliteName(table);
        if (!stored.isValid()) return out;
        Query q(*this, QStringLiteral("SELECT name, type FROM pragma_table_info(:N)"));
        q.bind(QStringLiteral("N"), stored.toString());
        q.exec();
        while (q.next()) {
            int w = 0;
            const QChar l = letterOf(q.value(1).toString(), w);
            out << ColumnInfo{q.value(0).toString().toUpper(), l, w};
        }
        return out;
    }
    Query q(*this, QStringLiteral("SELECT column_name, data_type, character_maximum_length FROM information_schema.columns "
                                  "WHERE table_schema = current_schema() AND table_name = :N ORDER BY ordinal_position"));
    q.bind(QStringLiteral("N"), table.toLower());
    q.exec();
    while (q.next()) {
        int w = 0;
        const QChar l = letterOf(q.value(1).toString(), w);
        // PostgreSQL reports the length in a column of its own; where that is NULL, the width read
        // from the type name stands, 0 without parentheses.
        out << ColumnInfo{q.value(0).toString().toUpper(), l, q.value(2).isNull() ? w : q.value(2).toInt()};
    }
    return out;
}

QList<Database::IndexInfo> Database::indexes(const QString& table)
{
    QList<IndexInfo> out;
    if (m_info.engine == Engine::SQLite) {
        const QVariant stored = sqliteName(table);
        if (!stored.isValid()) return out;
        Query l(*this, QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(:N)"));
        l.bind(QStringLiteral("N"), stored.toString());
        l.exec();
        while (l.next()) {
            IndexInfo i;
            const QString name = l.value(0).toString();
            const QString origin = l.value(2).toString();
            // Origin c marks an index made by CREATE INDEX. Those SQLite builds itself for a
            // primary key or a UNIQUE constraint get an empty name here.
            i.name = origin == QLatin1String("c") ? name.toUpper() : QString();
            i.unique = l.value(1).toInt() != 0;
            i.primary = origin == QLatin1String("pk");
            Query c(*this, QStringLiteral("SELECT name FROM pragma_index_info(:I) ORDER BY seqno"));
            c.bind(QStringLiteral("I"), name);
            c.exec();
            while (c.next()) i.columns << c.value(0).toString().toUpper();
            out << i;
        }
        return out;
    }
    // indkey lists column numbers; WITH ORDINALITY adds their place in the index, which gives the
    // column order. An expression has number 0, matches no attribute and is left out.
    Query q(*this, QStringLiteral("SELECT ic.relname, ix.indisunique, ix.indisprimary, a.attname FROM pg_index ix "
                                  "JOIN pg_class t ON t.oid = ix.indrelid JOIN pg_class ic ON ic.oid = ix.indexrelid "
                                  "JOIN pg_namespace n ON n.oid = t.relnamespace "
                                  "JOIN LATERAL unnest(ix.indkey) WITH ORDINALITY AS k(attnum, ord) ON true "
                                  "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
                                  "WHERE n.nspname = current_schema() AND t.relname = :N ORDER BY ic.relname, k.ord"));
    q.bind(QStringLiteral("N"), table.toLower());
    q.exec();
    while (q.next()) {
        const QString name = q.value(0).toString().toUpper();
        // Rows come sorted by index name, so a change of name starts a new entry: an index on two
        // columns gives two rows and one entry.
        if (out.isEmpty() || out.last().name != name)
            out << IndexInfo{name, q.value(1).toBool(), q.value(2).toBool(), {}};
        out.last().columns << q.value(3).toString().toUpper();
    }
    return out;
}

QStringList Database::primaryKey(const QString& table)
{
    QStringList out;
    if (m_info.engine == Engine::SQLite) {
        // pk is the column's place in the key, counted from 1, and 0 for a column outside it, so a
        // key over several columns comes back in key order.
        Query q(*this, QStringLiteral("SELECT p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                      "WHERE m.type = 'table' AND m.name = :N COLLATE NOCASE AND p.pk > 0 ORDER BY p.pk"));
        q.bind(QStringLiteral("N"), table);
        q.exec();
        while (q.next()) out << q.value(0).toString().toUpper();
        return out;
    }
    // PostgreSQL lets two tables use the same constraint name, so the join compares the table as
    // well.
    Query q(*this, QStringLiteral("SELECT k.column_name FROM information_schema.table_constraints c "
                                  "JOIN information_schema.key_column_usage k ON k.constraint_name = c.constraint_name "
                                  "AND k.table_schema = c.table_schema AND k.table_name = c.table_name "
                                  "WHERE c.constraint_type = 'PRIMARY KEY' AND c.table_schema = current_schema() "
                                  "AND c.table_name = :N ORDER BY k.ordinal_position"));
    q.bind(QStringLiteral("N"), table.toLower());
    q.exec();
    while (q.next()) out << q.value(0).toString().toUpper();
    return out;
}

QStringList Database::tableNames()
{
    QStringList out;
    // An underscore matches any character in LIKE, so it is escaped: names starting with sqlite_,
    // which SQLite reserves for itself, are left out, and one like SQLITEX stays.
    Query q(*this, m_info.engine == Engine::SQLite
                       ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                        "AND name NOT LIKE 'sqlite|_%' ESCAPE '|' ORDER BY name")
                       : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                        "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name"));
    q.exec();
    while (q.next()) out << q.value(0).toString().toUpper();
    return out;
}

namespace detail {
// The engine's own handle, for the online backup.
sqlite3* sqliteHandleOf(const Database& db)
{
    // Null for a PostgreSQL connection, which the caller has to test for.
    return db.engine() == Engine::SQLite ? sqliteHandle(db.handle()) : nullptr;
}
} // namespace detail

} // namespace vx
