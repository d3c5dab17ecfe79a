#pragma once
#include "core/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vx {

// " AND column >= :from" and " AND column <= :to" with their values bound, each only when
// its end is given (not blank).
void addRange(QString& sql, Params& p, const QString& column, const QString& fromParam, const QString& toParam,
              const QString& from, const QString& to);
// The same for a date range that takes in its first and last day whatever time of day the
// stored values carry.
void addDayRange(QString& sql, Params& p, const QString& column, const QString& fromParam, const QString& toParam,
                 const QDate& from, const QDate& to);
// The first and the last moment of a day.
QDateTime dayStart(const QDate& d);
QDateTime dayEnd(const QDate& d);

} // namespace vx
