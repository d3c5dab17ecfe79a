#pragma once
#include "core/db/database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace vx {

// A statement on a Database with named parameters; raises DbError on failure.
// Column names are matched without regard to case (PostgreSQL folds them to lower case).
class Query {
public:
    explicit Query(Database& db, const QString& sql = QString());

    void prepare(const QString& sql);
    const QString& sql() const { return m_sql; }
    Query& bind(const QString& name, const QVariant& value);
    Query& bind(const Params& params);
    // Streaming reads a large result row by row without holding it; while a streamed
    // result is open no other statement may run on the connection (PostgreSQL would lose
    // the rest of the rows), so it is only for reading one result from start to end.
    // Other results are fetched whole on PostgreSQL, so queries can nest.
    void setStreaming(bool on) { m_streaming = on; }

    void exec();
    void exec(const QString& sql) { prepare(sql); exec(); }

    bool next();
    bool isActive() const { return m_query.isActive(); }
    int columnCount() const { return m_columns.size(); }
    QString columnName(int i) const { return m_columns.value(i); }
    int columnIndex(const QString& name) const;
    QVariant value(int i) const { return m_query.value(i); }
    QVariant value(const QString& name) const;
    QString text(const QString& name) const { return value(name).toString(); }
    int rowsAffected() const { return m_query.numRowsAffected(); }
    Database& database() const { return *m_db; }
    QSqlQuery& raw() { return m_query; }

private:
    bool forwardOnly() const;
    Database* m_db;
    QString m_sql;
    QSqlQuery m_query;
    QStringList m_columns;             // upper case
    QHash<QString, int> m_index;
    QHash<QString, QVariant> m_bound; // by upper-case name
    QString m_preparedFor;
    bool m_streaming = false;
};

} // namespace vx
