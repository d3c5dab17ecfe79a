/*
 * Converts between stored date-time values and the month labels, times of day and durations of the
 * service analyses. Writers put a time or duration on the shared day zero; readers go through
 * timeOfDay, which drops the day, so values stored on different days still compare by clock time
 * alone.
 */
#include "fieldteams/calendartext.h"

#include "core/db/dialect.h"

#include <QStringList>

namespace vx {

namespace {

const QDate kDayZero(1899, 12, 30);

const QStringList& turkishMonthNames()
{
    static const QStringList names{
        QStringLiteral("OCAK"),   QStringLiteral("ŞUBAT"),  QStringLiteral("MART"),    QStringLiteral("NİSAN"),
        QStringLiteral("MAYIS"),  QStringLiteral("HAZİRAN"), QStringLiteral("TEMMUZ"), QStringLiteral("AĞUSTOS"),
        QStringLiteral("EYLÜL"),  QStringLiteral("EKİM"),   QStringLiteral("KASIM"),   QStringLiteral("ARALIK")};
    return names;
}

// Null gives an invalid result, a bare time is placed on day zero, and other types are parsed from
// their text.
QDateTime storedDateTime(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QTime) return QDateTime(kDayZero, v.toTime());
    return parseDateText(v.toString());
}

} // namespace

QString monthLabel(int month)
{
    if (month < 1 || month > 12) return QString();
    return QStringLiteral("%1-%2").arg(month, 2, 10, QChar(u'0')).arg(turkishMonthNames().at(month - 1));
}

QString monthLabelSql(const Dialect& dialect, const QString& dateExpr)
{
    // There is no ELSE branch, so a NULL month matches nothing and the expression yields NULL.
    QString sql = QStringLiteral("CASE ") + dialect.monthOf(dateExpr);
    for (int m = 1; m <= 12; ++m)
        sql += QStringLiteral(" WHEN %1 THEN %2").arg(m).arg(dialect.quoteLiteral(monthLabel(m)));
    return sql + QStringLiteral(" END");
}

QDateTime timeValue(const QTime& time)
{
    return time.isValid() ? QDateTime(kDayZero, QTime(time.hour(), time.minute(), time.second())) : QDateTime();
}

QTime timeOfDay(const QVariant& stored)
{
    const QDateTime dt = storedDateTime(stored);
    return dt.isValid() ? dt.time() : QTime();
}

int durationMinutes(const QVariant& from, const QVariant& to)
{
    const QTime a = timeOfDay(from), b = timeOfDay(to);
    if (!a.isValid() || !b.isValid()) return 0;
    // Leftover seconds are cut off, not rounded: 10:00:00 to 10:01:59 is 1 minute. For 23:00 to
    // 01:30 this gives -1290, and adding 1440 makes 150.
    int minutes = (a.msecsTo(b) / 1000) / 60;
    if (minutes < 0) minutes += 24 * 60;
    return minutes;
}

QDateTime durationValue(int minutes)
{
    return QDateTime(kDayZero, QTime(0, 0)).addSecs(qint64(minutes) * 60);
}

QString hhmm(const QVariant& stored)
{
    const QTime t = timeOfDay(stored);
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

} // namespace vx
