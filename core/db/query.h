#pragma once
#include "core/db/database.h"
#include "core/db/statementcache.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <optional>

namespace vx {

// A statement on a Database with named parameters; raises DbError on failure.
// Column names are matched without regard to case (PostgreSQL folds them to lower case).
class Query {
public:
    explicit Query(Database& db, const QString& sql = QString());
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void prepare(const QString& sql);
    const QString& sql() const { return m_sql; }
    Query& bind(const QString& name, const QVariant& value);
    Query& bind(const Params& params);
    // Streaming reads a large result row by row without holding it; while a streamed
    // result is open no other statement may run on the connection (PostgreSQL would lose
    // the rest of the rows), so it is only for reading one result from start to end.
    // Other results are fetched whole on PostgreSQL, so queries can nest.
    void setStreaming(bool on) { m_streaming = on; }
    // Report and list statements run where they cannot write: in a read-only transaction
    // of their own on PostgreSQL (unless the caller's transaction is open; a streamed one
    // until its last row); on SQLite only a statement that cannot write runs.
    void setReadOnly(bool on) { m_readOnly = on; }

    void exec();
    void exec(const QString& sql) { prepare(sql); exec(); }
    // Runs a statement whose parameters are '?' marks, with the values in their order: a
    // multi-row insert binds thousands of values, and naming each costs more than the write.
    void execValues(const QVariantList& values);

    bool next();
    bool isActive() const { return m_active && m_active->isActive(); }
    int columnCount() const { return columns().size(); }
    QString columnName(int i) const { return columns().value(i); }
    int columnIndex(const QString& name) const;
    QVariant value(int i) const { return m_active ? m_active->value(i) : QVariant(); }
    QVariant value(const QString& name) const;
    QString text(const QString& name) const { return value(name).toString(); }
    int rowsAffected() const { return m_active ? m_active->numRowsAffected() : -1; }
    Database& database() const { return *m_db; }
    QSqlQuery& raw();

private:
    bool forwardOnly() const;
    void run(const detail::PreparedText& p, const QVariantList& values);
    void runReadOnly(const detail::PreparedText& p, const QVariantList& values);
    void endReadOnly();
    // Runs the statement on one from the connection's cache.
    void execCached(const detail::PreparedText& p, const QVariantList& values);
    void release();
    const QStringList& columns() const;
    QSqlQuery& own();
    Database* m_db;
    QString m_sql;
    std::optional<QSqlQuery> m_own;           // a statement of its own, not from the cache
    detail::StatementCache::Handle m_statement; // or one from the cache while it is held
    QSqlQuery* m_active = nullptr;            // the one of these the last exec ran
    mutable bool m_columnsRead = false;
    mutable QStringList m_columns;             // upper case
    mutable QHash<QString, int> m_index;
    std::vector<std::pair<QString, QVariant>> m_bound; // by upper-case name
    QHash<QString, size_t> m_boundIndex;               // position in m_bound: a multi-row insert binds thousands
    QString m_preparedFor;
    bool m_streaming = false;
    bool m_readOnly = false;
    bool m_readOnlyOpen = false; // a streamed read still inside its read-only transaction
};

} // namespace vx
