#pragma once
#include "core/db/database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vx {

// Ticket and escalation numbers: the day and month (two digits each), the four-digit year,
// "-", hour, minute and second separated by ":", "-", the personnel code.
QString ticketNumber(const QDateTime& at, const QString& persCode);
// The number a new row of the table takes: the text, or the text + "-" + its key when another
// row already carries it (two tickets of one user in one second), so numbers stay unique.
QString uniqueTicketNumber(Database& db, const QString& table, const QString& keyField, const QString& number,
                           double key);

// The state and detail state of a complaint's latest escalation; empty when it has none.
struct TicketState {
    QString durum, durumDet;
};
TicketState latestTicketState(Database& db, double refno);

// Inside the caller's transaction: the complaint's notes and escalations go and the audit
// row is written. Its activities, reminders and documents stay.
void deleteComplaintParts(Database& db, double refno, const QString& kodu, const QVariant& tarih,
                          const QString& sikayet);
// Deletes one complaint as the complaint form does: its record lock, the period check, then
// the parts above and the row in one transaction. False when the lock or the period refused
// (the user has been told); a database error is raised.
bool deleteComplaint(Database& db, double refno);

// The mail that goes with an escalation.
struct EscalationMail {
    QStringList kodlar, adlar, adresler;
    QString gonderen, konu, govde;
};
// From the escalation's fields (ESKEDILEN, MAILCC, EVRAKNO, KODU, ACIKLAMA, SKREFNO) and
// the user's address.
EscalationMail escalationMail(Database& db, const QString& userCode, const QString& eskEdilen, const QString& mailCc,
                              const QString& eskEvrakNo, const QString& kodu, const QString& aciklama, double skRefNo);

} // namespace vx
