#pragma once
#include <QDate>
#include <QString>

namespace vx {

// The due date Days days after Start; null when there is no start date.
QDate dueDate(const QDate& Start, int Days);
// Days from the due date to the reference date, negative when the due date is later.
qint64 delayDays(const QDate& Due, const QDate& Reference);
// The delay as shown: Turkish thousands and decimal separators with Decimals places
// (the money decimals); empty while either date is missing.
QString delayText(const QDate& Due, const QDate& Reference, int Decimals);

} // namespace vx
