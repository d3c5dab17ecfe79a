/*
 * Builds the tail of a report's WHERE clause in two members that grow together: sql takes the text
 * with named placeholders, params the values for them. Each builder ends in add, and one whose
 * values are all blank or invalid leaves both members untouched. The text starts with " AND ", so
 * the query it is appended to must already have a condition.
 */
#include "core/queryfilter.h"

#include <QDateTime>

namespace vx {

namespace {
bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}
} // namespace

void QueryFilter::equals(const QString& column, const QString& param, const QString& value)
{
    if (blank(value)) return;
    add(column + QStringLiteral("=:") + param, {{param, value}});
}

void QueryFilter::range(const QString& column, const QString& fromParam, const QString& toParam, const QString& from,
                        const QString& to)
{
    if (blank(from) && blank(to)) return;
    add(column + QStringLiteral(" BETWEEN :") + fromParam + QStringLiteral(" AND :") + toParam,
        {{fromParam, from}, {toParam, to}});
}

void QueryFilter::ends(const QString& column, const QString& fromParam, const QString& toParam, const QString& from,
                       const QString& to)
{
    // The ends are trimmed here because range binds its values as given: " 10 " and "20" are bound
    // as "10" and "20".
    if (!blank(from) && !blank(to)) {
        range(column, fromParam, toParam, from.trimmed(), to.trimmed());
        return;
    }
    if (!blank(from)) add(column + QStringLiteral(" >= :") + fromParam, {{fromParam, from.trimmed()}});
    if (!blank(to)) add(column + QStringLiteral(" <= :") + toParam, {{toParam, to.trimmed()}});
}

void QueryFilter::dates(const QString& column, const QString& fromParam, const QString& toParam, const QDate& from,
                        const QDate& to)
{
    if (from.isValid()) add(column + QStringLiteral(" >= :") + fromParam, {{fromParam, QDateTime(from, QTime(0, 0))}});
    // Before the next midnight: a movement at 23:59 of the to-day is in.
    if (to.isValid())
        add(column + QStringLiteral(" < :") + toParam, {{toParam, QDateTime(to.addDays(1), QTime(0, 0))}});
}

void QueryFilter::add(const QString& condition, const Params& values)
{
    sql += QStringLiteral(" AND ") + condition;
    params.insert(params.end(), values.begin(), values.end());
}

} // namespace vx
