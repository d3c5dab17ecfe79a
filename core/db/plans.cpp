/*
 * Names an index in a FROM item and asks the engine for a statement's plan. The planOf with named
 * parameters only puts their values in mark order; the positional one writes them into the text
 * and runs it under EXPLAIN, so the statement itself is not executed.
 */
#include "core/db/plans.h"

#include "core/db/dberror.h"
#include "core/db/sqltext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vx {

namespace detail {
qsizetype skipOpaque(const QString& s, qsizetype i); // sqltext.cpp
} // namespace detail

namespace {

// A positional text with its '?' marks replaced by `literals`, in order.
QString withLiterals(const QString& positional, const QStringList& literals)
{
    QString out;
    qsizetype i = 0;
    int next = 0;
    while (i < positional.size()) {
        // A stretch that skipOpaque measures is copied whole, so a '?' inside it uses up no
        // literal.
        if (const qsizetype n = detail::skipOpaque(positional, i)) {
            out += QStringView(positional).mid(i, n);
            i += n;
            continue;
        }
        if (positional[i] == u'?' && next < literals.size()) out += literals[next++];
        else out += positional[i];
        ++i;
    }
    return out;
}

} // namespace

QString readThrough(const Dialect& d, const QString& table, const QString& index, const QString& alias)
{
    const QString t = alias.isEmpty() ? d.quoteIdent(table) : d.quoteIdent(table) + u' ' + alias;
    if (d.engine() == Engine::PostgreSQL || index.isEmpty()) return t;
    // SQLite wants the alias before INDEXED BY, and fails the statement if it cannot use that
    // index.
    return t + QStringLiteral(" INDEXED BY ") + d.quoteIdent(index);
}

QStringList planOf(Database& db, const QString& sql, const Params& params)
{
    const detail::PreparedText& p = db.prepared(sql);
    QVariantList values;
    for (const QString& key : p.keys) {
        QVariant v;
        // The last of duplicate names wins; a name without a value stays invalid and is planned as
        // NULL.
        for (const auto& [name, value] : params)
            if (name.toUpper() == key) v = value;
        values << v;
    }
    return planOf(db, p.sql, values);
}

QStringList planOf(Database& db, const QString& sql, const QVariantList& values)
{
    const Dialect& d = db.dialect();
    const detail::PreparedText& p = db.prepared(sql);
    QStringList literals;
    for (const QVariant& value : values) {
        const QVariant v = d.bindValue(value);
        // Tested after bindValue, which turns a null text into an empty one: that is written as a
        // literal, not NULL.
        if (v.isNull()) literals << QStringLiteral("NULL");
        else if (v.typeId() == QMetaType::QString) literals << d.quoteLiteral(v.toString());
        else literals << v.toString();
    }
    // Also picks the result column: SQLite describes a step in its fourth, PostgreSQL has just
    // one.
    const bool sqlite = d.engine() == Engine::SQLite;
    const QString text = (sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN "))
                         + withLiterals(p.sql, literals);
    QSqlQuery q(db.handle());
    if (!q.exec(text)) throw DbError(q.lastError().text(), text);
    QStringList steps;
    while (q.next()) steps << q.value(sqlite ? 3 : 0).toString();
    return steps;
}

} // namespace vx
