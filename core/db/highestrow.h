#pragma once
#include "core/db/dialect.h"

#include <QStringList>

namespace vx {

// A SELECT giving, for each value of `key`, the row of `fromWhere` (its FROM and WHERE) with
// the highest `highest` (unique per key), with `others`; each column is named as the column
// after its table's letter. SQLite takes the other columns from the row of MAX() in one
// grouped pass under the key's collation; PostgreSQL numbers each key's rows from the highest
// down on the key's exact text. For a key that is unique under its collation (a table's key)
// both give the same rows.
QString rowOfHighest(const Dialect& d, const QString& key, const QString& highest, const QStringList& others,
                     const QString& fromWhere);

} // namespace vx
