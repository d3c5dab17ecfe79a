/*
 * Works out due dates and delays in days, and formats a delay for display.
 */
#include "admin/duedate.h"

#include <QLocale>

namespace vx {

QDate dueDate(const QDate& Start, int Days)
{
    return Start.isValid() ? Start.addDays(Days) : QDate();
}

qint64 delayDays(const QDate& Due, const QDate& Reference)
{
    return Due.daysTo(Reference);
}

QString delayText(const QDate& Due, const QDate& Reference, int Decimals)
{
    // Tested first because daysTo gives 0 for a null date, which would read as no delay.
    if (!Due.isValid() || !Reference.isValid()) return QString();
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(double(delayDays(Due, Reference)), 'f', qMax(0, Decimals));
}

} // namespace vx
