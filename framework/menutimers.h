#pragma once
#include "core/db/database.h"
#include "core/seam.h"

#include <QDateTime>
#include <QString>

class QWidget;

namespace vx {

class Database;

// Routines of other units that the main window's timers and the "Ticket" button call;
// each does nothing until its unit installs it.
struct TimerSeams {
    // Start-up checks after the login.
    Seam<void()> amyworkdayAc{"amyworkdayAc"};
    Seam<void()> arz_karaliste_kntAc{"arz_karaliste_kntAc"};
    Seam<void()> BakimSozlesmeKapat{"BakimSozlesmeKapat"};
    Seam<void()> SistemDurumGuncelle{"SistemDurumGuncelle"};
    // Refresh of the open message window (Tfmsgekr) and ticket warning window (Tfticketuyari).
    Seam<void(QWidget* Form)> msg_refresh{"Tfmsgekr.msg_refresh"};
    Seam<void(QWidget* Form)> ticket_refresh{"Tfticketuyari.ticket_refresh"};
};
TimerSeams& timerSeams();
// The session user's group (KULLAN.GRUPKOD), trimmed; the black-list check goes to the group
// of parameter KARALST_GRP.
QString sessionUserGroup();

// The rows of YMSGSRV in the user's received boxes (binds :KNO and :KIME) and in his sent box
// (binds :KNO and :KIMDEN): by user code, and by name only for rows written without a code,
// so that two users of one name never read each other's messages. Rows the user removed
// from that box are left out.
QString messageToUserCondition();
QString messageFromUserCondition();

// The user's unread internal messages (the received rows above not read yet).
int unreadMessageCount(Database& db, const QString& userCode, const QString& userName);

// The counts behind the "Ticket" button at the moment `now` (the server's time).
struct TicketCounts {
    int escalatedToMe = 0; // open complaints last escalated to the person
    int overdueByMe = 0;   // open complaints the person escalated whose hours have run out
    int reminders = 0;     // the user's unread complaint reminders that are due
    int total() const { return escalatedToMe + overdueByMe + reminders; }
};
TicketCounts ticketCounts(Database& db, const QString& userCode, const QString& persCode, const QDateTime& now);

// The three lists behind those counts, as the ticket warning window shows them: the table
// (SIKAYET for the first two, UYARI for the reminders), the condition and its bound values.
// The counts and the window both read them from here, so they never disagree.
enum class TicketList { EscalatedToMe, OverdueByMe, Reminders };
struct TicketListQuery {
    QString table;
    QString where;
    Params params;
};
TicketListQuery ticketListQuery(Database& db, TicketList list, const QString& userCode, const QString& persCode,
                                const QDateTime& now);

// The timers skip their run while the firm connection has a transaction open or a modal
// dialog is open; they try again at their next tick.
bool timersWait();

// The handlers of the main window's timers and of its "Ticket" button (fmenu).
void Timer1Timer();
void Timer_UyariTimer();
void timerUniConnTimer();
void timerTicketTimer();
void timerTicketFlashTimer();
void TimerSaatTimer();
void tbTicketClick();

// The number the "Ticket" button shows (kept in its tag).
int ticketCount();

} // namespace vx
