#pragma once
#include <QString>
#include <QStringList>

namespace vx::detail {

// A statement with its named parameters (:NAME) turned into positional ones (?).
// A name may occur several times; `names` lists one entry per position.
struct PreparedText {
    QString sql;
    QStringList names;
};

PreparedText toPositional(const QString& sql);

// Adds NULLS FIRST to ascending and NULLS LAST to descending ORDER BY items that
// name none, so NULL sorts lowest as it does on SQLite.
QString nullsLowest(const QString& sql);

} // namespace vx::detail
