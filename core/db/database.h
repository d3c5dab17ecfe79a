#pragma once
#include "core/db/paramlist.h"
#include "core/db/dialect.h"
#include "core/db/sqltext.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <functional>
#include <utility>
#include <vector>

struct sqlite3_stmt;

namespace vx {

class ScanRow;

namespace detail {
class StatementCache;
struct DictionaryStore;
class SqliteWrites;
}


struct ConnectionInfo {
    Engine engine = Engine::SQLite;
    QString database; // SQLite: the file; PostgreSQL: the database name
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString schema; // PostgreSQL: a schema searched before public (isolated test firms)
    int busyTimeoutMs = 15000;
    bool readOnly = false; // SQLite: opened read-only, its journal left as it is (the definition file)
    int connectTimeoutSec = 10;
    int statementCacheSize = 256; // prepared statements kept per connection
};

// One connection to a firm database, on SQLite or PostgreSQL. Not thread-safe: a
// thread that needs the database opens its own connection.
class Database {
public:
    explicit Database(ConnectionInfo info);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void open();
    void close();
    bool isOpen() const;

    const ConnectionInfo& info() const { return m_info; }
    Engine engine() const { return m_info.engine; }
    const Dialect& dialect() const { return m_dialect; }
    QSqlDatabase handle() const;
    QString connectionName() const { return m_name; }

    // Runs one statement; returns the rows it changed. Raises DbError.
    int exec(const QString& sql, const Params& params = {});
    // First column of the first row, or an invalid value when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Runs a statement whose parameters are '?' marks, with the values in their order; returns
    // the rows it changed. SQLite binds them straight to a statement of its own kept for the
    // text: a multi-row insert of thousands of values spends most of its time on binding.
    int execValues(const QString& sql, const QVariantList& values);
    // Reads a large result forward once, handing each row to `visitor` without making a
    // QVariant of its values (see ScanRow); returns the rows read. Only a read (SELECT or
    // WITH without a write) is taken. While it runs no other statement may run on this
    // connection: one that tries is refused with a DbError, and so is a second scan.
    // PostgreSQL reads through libpq on the connection's own handle, a row at a time;
    // SQLite steps a statement kept as execValues keeps its own. Raises DbError.
    qint64 scan(const QString& sql, const Params& params, const std::function<void(const ScanRow&)>& visitor);
    bool scanning() const { return m_scanning; }

    // Runs a statement whose failure is tolerated: inside a transaction it runs under
    // a savepoint, so a failure leaves the transaction usable.
    bool tryExec(const QString& sql, const Params& params = {}, QString* error = nullptr);

    // Transactions nest: the outermost begins and commits, inner ones are savepoints.
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    bool inTransaction() const { return m_depth > 0; }
    int transactionDepth() const { return m_depth; }
    // Counts outermost transactions begun, so a scope can tell that its transaction has ended.
    int transactionSerial() const { return m_serial; }
    // Ends the whole open transaction, savepoints included.
    void commitAll();
    void rollbackAll();

    // Hooks of the open transaction: `afterCommit` runs once the outermost transaction
    // has committed (at once when none is open) and is dropped by a rollback; `onRollback`
    // runs, latest first, when the level it was registered at rolls back.
    void afterCommit(std::function<void()> hook);
    void onRollback(std::function<void()> hook);

    bool tableExists(const QString& table);
    QStringList columnNames(const QString& table); // upper case, in table order
    QStringList tableNames();                       // upper case
    // Columns with the dictionary type letter and width their declared type maps to.
    struct ColumnInfo {
        QString name;
        QChar type;
        int width = 0;
    };
    QList<ColumnInfo> columnInfo(const QString& table);
    // Indexes of a table as the engine's catalogue has them. SQLite keeps no name for
    // key constraints declared in the create statement: their name is empty there.
    struct IndexInfo {
        QString name;
        bool unique = false;
        bool primary = false;
        QStringList columns;
    };
    QList<IndexInfo> indexes(const QString& table);
    // The primary-key columns as the engine's catalogue has them, in key order.
    QStringList primaryKey(const QString& table);

    // Refreshes the planner's statistics (ANALYZE). On SQLite an index whose leading column
    // is empty (NULL, 0 or '') on at least half of a large table keeps no statistics: they
    // would count every empty row as one value and steer a lookup of a filled link value (a
    // voucher's lines among slip rows) into a scan of the table.
    void refreshStatistics();

    const detail::PreparedText& prepared(const QString& sql);
    // The prepared statements of the open connection; null when it is closed.
    detail::StatementCache* statements() { return m_statements.get(); }
    int cachedStatements() const;
    // Statements sent to the engine on this connection: each execution and each preparation.
    qint64 statementsSent() const { return m_sent; }

    // The session's copies of what the dictionary tables hold (core/dict: table
    // definitions, screen designs, list layouts, sub-rights, column lists). A statement of
    // this connection that writes one of those tables or changes a table's structure drops
    // them, and so does a rollback after such a write; a change made on another connection
    // shows after dropDictionaryCache().
    detail::DictionaryStore& dictionaryStore();
    // Counts the drops: a copy taken at one generation is current while it lasts.
    quint64 dictionaryGeneration() const { return m_dictGeneration; }
    void dropDictionaryCache();

private:
    friend class Query;
    void setupSqlite();
    void setupPostgres();
    void raw(const QString& sql);
    // Refuses a statement while a scan reads.
    void refuseWhileScanning(const QString& sql) const;
    // SQLite: the statement kept for the text (prepared when `fresh`); null with the
    // engine's message in `error` when it refuses the text.
    sqlite3_stmt* keptSqliteStatement(const QString& text, bool& fresh, QString& error);
    qint64 scanPostgres(const detail::PreparedText& p, const QVariantList& values,
                        const std::function<void(const ScanRow&)>& visitor);
    qint64 scanSqlite(const detail::PreparedText& p, const QVariantList& values,
                      const std::function<void(const ScanRow&)>& visitor);
    // The spelling SQLite stores a table or view name in; invalid when there is none.
    QVariant sqliteName(const QString& table);

    ConnectionInfo m_info;
    Dialect m_dialect;
    QString m_name;
    int m_depth = 0;
    int m_serial = 0;
    struct Hook {
        int depth;
        std::function<void()> run;
    };
    std::vector<Hook> m_afterCommit, m_onRollback;
    void runRollbackHooks(int fromDepth);
    QHash<QString, detail::PreparedText> m_cache;
    std::unique_ptr<detail::StatementCache> m_statements;
    std::unique_ptr<detail::SqliteWrites> m_sqliteWrites; // execValues on SQLite
    qint64 m_sent = 0;
    bool m_scanning = false;
    // Called before a statement that writes the dictionary tables runs.
    void dictionaryWritten();
    std::unique_ptr<detail::DictionaryStore> m_dict;
    quint64 m_dictGeneration = 0;
    bool m_dictWrittenInTransaction = false;
};

} // namespace vx
