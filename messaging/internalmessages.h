#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

namespace vx {

class Database;
class QueryDataSet;

// Internal messages between the users of one firm (YMSGSRV, one row per recipient), without
// a window: the boxes, their counts, sending, the read mark and the removal from a box.

// The boxes of the message window's tree.
enum class MessageBox { Root = 1, Inbox = 2, Sent = 3, Read = 4 };

// Who works: the user's code and name as the session holds them.
struct MessageUser {
    QString code;
    QString name;
};
// The logged-in user.
MessageUser sessionMessageUser();

// The list of a box, newest first, with the names KIMEADI and KIMDENADI (the stored name,
// else the user's name by code). An empty statement for the root.
QString messageListSql(MessageBox box);
// Binds the user to the list statement of a box.
void bindMessageList(QueryDataSet& list, MessageBox box, const MessageUser& user);

// The counts behind the box captions: received rows not read, sent rows not read yet.
int inboxUnreadCount(Database& db, const MessageUser& user);
int sentUnreadCount(Database& db, const MessageUser& user);
// "Gelen Kutusu" / "Giden Kutusu" followed by " (n)" when n > 0.
QString boxCaption(MessageBox box, int count);

// One recipient of a sending.
struct MessageRecipient {
    QString code;
    QString name;
};
// Writes one row per recipient, in the given order, with the server's time, "H" and the
// sending's document number; all rows in one transaction. Answers the new MSGIDs.
QList<double> sendInternalMessage(Database& db, const QString& text, const QList<MessageRecipient>& to,
                                  const MessageUser& from, double belgeNo);

// Marks the message read with the server's time when it is addressed to the user (by the
// box rule); true when it was.
bool markMessageRead(Database& db, double msgId, const MessageUser& user);

// Removes the message from the user's box: the recipient's side for the received boxes, the
// sender's for the sent box. The row goes once both sides removed it. One transaction with
// the revision copy; a database error reaches the caller.
void removeMessage(Database& db, double msgId, MessageBox box, const MessageUser& user);

// The server's date and time on that connection.
QDateTime serverNow(Database& db);

} // namespace vx
