#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <array>
#include <list>
#include <memory>
#include <vector>

namespace vx::detail {

// The prepared statements of one connection, by their text as the engine runs it. A
// statement handed out is busy until it is given back, so a second user of the same text
// (a nested query) gets another one. Past the bound the least recently used idle ones go.
class StatementCache {
public:
    struct Statement {
        QString text;
        QSqlQuery query;
        bool busy = false;
        bool reused = false; // has run before: a failure may come from a plan gone stale
        bool dropped = false; // no longer in the cache: freed when given back
        std::list<std::shared_ptr<Statement>>::iterator place; // in the least-recently-used list
    };
    using Handle = std::shared_ptr<Statement>;

    StatementCache(const QSqlDatabase& db, int capacity);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // An idle statement for the text, or one prepared for it now; null with `error` set
    // when the engine refuses to prepare it. `prepared` tells whether it was prepared now.
    Handle take(const QString& text, bool forwardOnly, QSqlError& error, bool* prepared = nullptr);
    // Ends the statement's result (an unfinished SQLite statement holds a read snapshot)
    // and makes it idle again.
    static void give(const Handle& s);
    // The engine refused a statement that ran before because the tables it reads changed
    // (PostgreSQL: the plan may not change its result type) or the server forgot it.
    static bool planGoneStale(const QSqlError& e);
    // Forgets every statement. With `deferred` the engine's copies are freed only at
    // freeRetired(): PostgreSQL refuses to free one inside a failed transaction.
    void dropAll(bool deferred);
    void freeRetired() { m_retired.clear(); }
    bool hasRetired() const { return !m_retired.empty(); }

    // SQLite prepares a statement again by itself when its tables change, and the driver
    // then reads as many columns as it had before: a statement whose columns come from the
    // tables (SELECT *) is not kept there. PostgreSQL refuses to run such a one instead.
    bool keepsAllColumnReads() const { return m_keepsAllColumnReads; }
    // SQLite: reads of all columns may be kept while the schema stays as it was when they were
    // prepared. Reads the schema's version; when it moved, every statement is forgotten first.
    // False when the version cannot be read.
    bool allColumnReadsKept();
    // SQLite compiles a new statement against the tables as it last read them and finds a
    // change only when it runs: before such a read the current definitions are read first.
    void readSchema();

    int size() const { return int(m_lru.size()); }
    int capacity() const { return m_capacity; }

private:
    void unlink(std::list<Handle>::iterator it);
    void trim();

    QSqlDatabase m_db;
    int m_capacity;
    bool m_keepsAllColumnReads;
    std::list<Handle> m_lru; // most recently used first
    QMultiHash<QString, std::list<Handle>::iterator> m_byText;
    std::vector<Handle> m_retired;
    // The statement last taken for a text, by the address of the text's characters: the
    // connection hands the same text object each time, and the statement holds those
    // characters, so the address cannot come back for another text. Saves hashing the text.
    std::array<Handle, 64> m_recent;
    std::unique_ptr<QSqlQuery> m_schemaVersionQuery;
    qint64 m_schemaVersion = -1;
    Handle& recentSlot(const QString& text);
};

} // namespace vx::detail
