#pragma once
#include "core/queryfilter.h"

#include <QDate>
#include <QString>

namespace vx {

// What a blank upper end of a code range means.
enum class BlankUpper {
    Open,    // no upper bound: every code from the first one on
    Highest, // "ZZZZZZZZZZZZZZZ", where the screen has always put it
};

// A range of codes on `column`, bound as :<param>1 and :<param>2 and appended to `filter`;
// nothing when both ends are blank. A blank lower end is no lower bound.
void boundRange(QueryFilter& filter, const QString& column, const QString& param, const QString& from,
                const QString& to, BlankUpper blankUpper);

// A range of days on `column`: from the first day's midnight up to, not including, the midnight
// after the last day (>= from, < to + 1 day), so a value stored with a time is in on its last
// day. An invalid end leaves the range open at that end.
void boundRange(QueryFilter& filter, const QString& column, const QString& param, const QDate& from, const QDate& to);

} // namespace vx
