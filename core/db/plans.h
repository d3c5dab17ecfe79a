#pragma once
// How the engine plans a statement: a table read through a named index, and the plan printed.
#include "core/db/database.h"

#include <QStringList>
#include <QVariantList>

namespace vx {

// A table in a FROM clause (`alias` its alias, if any), read through `index`: for the few rows of
// a state that most rows do not have (the open slips among the closed). SQLite's statistics keep
// only a value's mean rows, so they count a quarter of the table for each of four states and may
// walk another index; the index is named to it (INDEXED BY). PostgreSQL's statistics know the
// common values: it gets the plain table.
QString readThrough(const Dialect& d, const QString& table, const QString& index, const QString& alias = QString());

// The engine's plan of a statement with these values, a line a step (SQLite's EXPLAIN QUERY
// PLAN, PostgreSQL's EXPLAIN): which index a statement reads. The values are written into the
// text, so PostgreSQL plans for them as it does for a statement's first runs.
QStringList planOf(Database& db, const QString& sql, const Params& params = {});
// The same for a text with '?' marks and their values in order, as a statement tap sees it.
QStringList planOf(Database& db, const QString& sql, const QVariantList& values);

} // namespace vx
