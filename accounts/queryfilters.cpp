/*
 * Appends optional range conditions to a SQL text and binds their values in the same step, so that
 * a placeholder never stands without its parameter. The pieces start with AND, so the text must
 * already hold a WHERE condition.
 */
#include "accounts/queryfilters.h"

namespace vx {

void addRange(QString& sql, Params& p, const QString& column, const QString& fromParam, const QString& toParam,
              const QString& from, const QString& to)
{
    if (!from.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 >= :%2").arg(column, fromParam);
        p.emplace_back(fromParam, from.trimmed());
    }
    if (!to.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 <= :%2").arg(column, toParam);
        p.emplace_back(toParam, to.trimmed());
    }
}

void addDayRange(QString& sql, Params& p, const QString& column, const QString& fromParam, const QString& toParam,
                 const QDate& from, const QDate& to)
{
    if (from.isValid()) {
        sql += QStringLiteral(" AND %1 >= :%2").arg(column, fromParam);
        p.emplace_back(fromParam, dayStart(from));
    }
    if (to.isValid()) {
        sql += QStringLiteral(" AND %1 <= :%2").arg(column, toParam);
        // A row stamped 15:30 on the last day still passes, because the bound is 23:59:59.999 and
        // not midnight.
        p.emplace_back(toParam, dayEnd(to));
    }
}

QDateTime dayStart(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

QDateTime dayEnd(const QDate& d)
{
    return QDateTime(d, QTime(23, 59, 59, 999));
}

} // namespace vx
