#pragma once
#include "core/db/dialect.h"

#include <QString>
#include <QStringList>

namespace vx::detail {

// A statement with its named parameters (:NAME) turned into positional ones (?).
// A name may occur several times; `names` lists one entry per position.
struct PreparedText {
    QString sql;
    QStringList names;
    QStringList keys; // the names in upper case
    bool changesSchema = false; // CREATE, ALTER or DROP
    bool preparable = false;    // SELECT, INSERT, UPDATE, DELETE or WITH: may be kept prepared
    bool allColumns = false;    // reads all columns of a table (SELECT *, T.*, RETURNING *)
    // Not a plain SELECT and names a table the session's dictionary caches keep (the
    // dictionary, screen designs, list layouts, sub-rights): running it drops those caches.
    bool writesDictionary = false;
    mutable int runs = 0;       // executions of a statement without values
};

PreparedText toPositional(const QString& sql);

// Where the text's one statement ends as the engine reads it: the position of its closing
// ';' (only blanks and comments may follow) or the text's length; -1 when it holds more
// than one. PostgreSQL runs every statement of a text sent without values.
qsizetype statementEnd(const QString& sql, Engine engine);
// The text without its closing ';' and what follows; refuses a text of more than one statement.
QString oneStatement(const QString& sql, Engine engine);

// Refuses a text holding a NUL (PostgreSQL text cannot hold it); `what` names the value.
void refuseNul(QStringView text, const QString& what = QString());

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
