/*
 * Turns the two ends of a range into bound conditions on a query filter, trimming codes first and
 * leaving day ranges to the filter's own date handling.
 */
#include "fieldteams/boundrange.h"

namespace vx {

namespace {
const QString kHighest = QStringLiteral("ZZZZZZZZZZZZZZZ");
}

void boundRange(QueryFilter& filter, const QString& column, const QString& param, const QString& from,
                const QString& to, BlankUpper blankUpper)
{
    const QString lo = from.trimmed(), hi = to.trimmed();
    if (lo.isEmpty() && hi.isEmpty()) return;
    const QString p1 = param + u'1', p2 = param + u'2';
    if (!hi.isEmpty() || blankUpper == BlankUpper::Highest) {
        filter.add(QStringLiteral("%1 BETWEEN :%2 AND :%3").arg(column, p1, p2),
                   {{p1, lo}, {p2, hi.isEmpty() ? kHighest : hi}});
        return;
    }
    // Reached only with a lower end given, a blank upper end and BlankUpper::Open, so one
    // parameter is enough.
    filter.add(QStringLiteral("%1 >= :%2").arg(column, p1), {{p1, lo}});
}

void boundRange(QueryFilter& filter, const QString& column, const QString& param, const QDate& from, const QDate& to)
{
    filter.dates(column, param + u'1', param + u'2', from, to);
}

} // namespace vx
