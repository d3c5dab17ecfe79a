#pragma once
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace vx {

class Dialect;

// The month labels of the service analyses: the two-digit month, "-" and the upper-case
// Turkish name ("01-OCAK" … "12-ARALIK"); empty outside 1..12. u4AyAdi keeps its ASCII names.
QString monthLabel(int month);
// The same label of a date expression, as one SQL expression of the dialect (NULL for NULL).
QString monthLabelSql(const Dialect& dialect, const QString& dateExpr);

// Times of day (ARZ.RSAAT, RSAAT2, SAAT, VSAAT, ASAAT; GORUSMELER.BASSAAT, BITSAAT) are stored as
// the time on day zero, 30 December 1899, as the service slip keeps them.
QDateTime timeValue(const QTime& time);
// The time of day of a stored value, whatever day it carries; invalid for none.
QTime timeOfDay(const QVariant& stored);
// Minutes from one time of day to the next; a later time before the earlier one runs past
// midnight (23:00 to 01:30 is 150 minutes). 0 when either is missing.
int durationMinutes(const QVariant& from, const QVariant& to);
// A duration as it is stored (CALSAAT = ASAAT - VSAAT): that many minutes after day zero.
QDateTime durationValue(int minutes);
// "hh:mm" of a stored time or duration; empty for none.
QString hhmm(const QVariant& stored);

} // namespace vx
