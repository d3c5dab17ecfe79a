#pragma once
#include <QString>
#include <QVariant>

namespace vx {

enum class Engine { SQLite, PostgreSQL };

// What differs between the engines, in one place. Code outside core/db never
// branches on the engine; it asks the dialect for the text it needs.
class Dialect {
public:
    explicit Dialect(Engine e) : m_engine(e) {}
    Engine engine() const { return m_engine; }

    // Column type for a dictionary type letter and width; empty for an unknown letter.
    QString columnType(QChar typeLetter, int width) const;
    QString quoteIdent(const QString& name) const;
    // Refuses a text holding a NUL, as bound values are refused.
    QString quoteLiteral(const QString& text) const;
    // The server's current date and time, as an SQL expression.
    QString currentTimestamp() const;
    // A text expression compared letter for letter, case included: the columns' own
    // collation ignores case on both engines.
    QString exactText(const QString& expr) const;
    // A key of a grouped pass over a large table, and its value in the select list. SQLite
    // groups in the order of a covering index under the column's collation; PostgreSQL, which
    // would hash every value under the case-blind collation, groups on the exact text and gives
    // the group's text back under the column's collation. Spellings that differ in case can
    // make several rows: the caller adds them up again.
    QString bulkGroupKey(const QString& column) const;
    QString bulkGroupValue(const QString& column) const;
    // A date column for a read that uses only its day: PostgreSQL hands a date (no time zone to
    // apply to every value), SQLite its stored text.
    QString dayOnly(const QString& column) const;
    // An ascending sort key with NULLs first on both engines.
    QString ascNullsFirst(const QString& expr) const;
    // Whether a write transaction must lock the rows it checks (SQLite's write transaction
    // already keeps every other writer out), and the suffix of a SELECT that does.
    bool locksRows() const;
    QString lockRowsSuffix() const;
    // Whether a grouped pass over a whole large table goes better grouped first on the exact
    // text (a cheap hash), its few sums then met with the case-blind codes: PostgreSQL would
    // hash every value under the case-blind collation; SQLite reads such a pass through the
    // index. `caselessText` compares a text so grouped under the columns' own collation again.
    bool groupsExactFirst() const;
    QString caselessText(const QString& expr) const;
    // Whether many writes by key go better as a few statements of many keys each: a server
    // pays a round trip for every statement, SQLite in process finds a row by its key for nothing.
    bool batchesKeyedWrites() const;
    // Whether GROUP BY over many rows sorts them (SQLite): such a pass is read unsorted and
    // summed in the program instead.
    bool groupsBySorting() const;
    // A grouped select's last item: `value` of the group's row with the latest `date` (a row
    // without one before every dated row) and on one date the highest `number`. PostgreSQL
    // orders the group's values; SQLite takes the value as a bare column beside the MAX of the
    // row's order (a second column after it; dates are stored as their sortable text).
    QString latestInGroup(const QString& value, const QString& date, const QString& number) const;
    // Whole-number part of a numeric expression (truncated toward zero).
    QString truncToInt(const QString& expr) const;
    // Whole-number part of a numeric expression as a number, without an integer's range.
    QString wholePart(const QString& expr) const;
    // The greater of two expressions that are never NULL.
    QString greater(const QString& a, const QString& b) const;
    // Statement that empties a table.
    QString truncateTable(const QString& table) const;
    // Statement that creates `table` holding the rows of `select`.
    QString createTableAs(const QString& table, const QString& select) const;
    // Text expression of a date value as YYYY-MM-DD HH:MM:SS.
    QString dateTimeText(const QString& expr) const;
    // Adds `days` (an expression) to a date expression.
    QString addDays(const QString& dateExpr, const QString& days) const;
    // Whole days from a to b.
    QString daysBetween(const QString& a, const QString& b) const;
    // Year, month (1..12) and day of the month of a date expression, as integers.
    QString yearOf(const QString& dateExpr) const;
    QString monthOf(const QString& dateExpr) const;
    QString dayOf(const QString& dateExpr) const;
    // The date expression at the midnight that starts its day.
    QString dateOnly(const QString& dateExpr) const;
    // An ORDER BY item that puts the rows in random order.
    QString randomOrder() const;
    // Adds `months` (an expression, its fraction cut off) to a date expression; a day the
    // target month does not have becomes its last day (31 January + 1 month = 28 or 29
    // February). Steps of several months count from the first date, never month by month.
    QString addMonthsClamped(const QString& dateExpr, const QString& months) const;

    // A column of type `from` copied into one of type `to` (dictionary letters): SQLite
    // converts by affinity itself, PostgreSQL needs the conversion written out.
    QString assignmentCast(const QString& expr, QChar from, QChar to, int width) const;

    // The ORDER BY item of a column that never holds NULL, in the order of the column's
    // own index, so that a list ordered by its key reads from the index on both engines.
    QString orderNotNull(const QString& expr, bool descending) const;
    // A bound value in a select list, typed as a column of this dictionary type: a
    // server that prepares the statement cannot tell its type from the value.
    QString typedParam(const QString& placeholder, QChar typeLetter, int width = 0) const;

    // A value as it is bound: dates become the canonical text on SQLite, a null text an
    // empty one (NULL is bound as an invalid QVariant).
    QVariant bindValue(const QVariant& v) const;

private:
    QString datePart(const char* pgField, const char* sqliteFormat, const QString& e) const;

    Engine m_engine;
};

// The canonical text of a date on SQLite.
QString canonicalDateText(const QDateTime& dt);
// Reads any date text the engines return; invalid when it is none.
QDateTime parseDateText(const QString& text);

} // namespace vx
