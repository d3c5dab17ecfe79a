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

// Text that LIKE matches literally: %, _ and the escape character itself are escaped with
// a backslash. Write the pattern's comparison with kLikeEscape after it, on both engines.
QString likeLiteral(const QString& text);
inline constexpr char16_t kLikeEscape[] = u" ESCAPE '\\'";

// A condition that cannot reach past itself when joined into a statement: no comment, no
// statement separator, no open quote and balanced parentheses, outside quoted text; no
// PostgreSQL escape or dollar quoting, whose quoted text this reading would not see.
bool isSelfContainedCondition(const QString& condition);

} // namespace vx::detail
