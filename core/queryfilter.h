#pragma once
#include "core/db/database.h"

#include <QDate>
#include <QString>

namespace vx {

// The conditions of a report's query screen, each appended as " AND ..." with
// its values bound. Columns come from the program, never from the user.
struct QueryFilter {
    QString sql;
    Params params;

    // Column = value, when the value is not blank.
    void equals(const QString& column, const QString& param, const QString& value);
    // A code range: used when either end is not blank; a blank end then stays the
    // empty text (a from-end alone matches nothing), as the report screens have
    // always done.
    void range(const QString& column, const QString& fromParam, const QString& toParam, const QString& from,
               const QString& to);
    // A range whose ends are each used only when not blank: BETWEEN with both, else the one
    // side given.
    void ends(const QString& column, const QString& fromParam, const QString& toParam, const QString& from,
              const QString& to);
    // A date range, each end when set; the to-date takes in its whole day.
    void dates(const QString& column, const QString& fromParam, const QString& toParam, const QDate& from,
               const QDate& to);
    // Any condition of the report's own with its values.
    void add(const QString& condition, const Params& values = {});
};

} // namespace vx
