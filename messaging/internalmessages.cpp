/*
 * Keeps messages between users in YMSGSRV, one row for each recipient of a send. List callers get
 * the SQL of a box together with matching parameters; the functions that mark or remove a message
 * tie the row to the user in their WHERE clause. Sender and recipient each have a deletion mark,
 * and a row is deleted once both are set. Time stamps come from the database server, so differing
 * workstation clocks do not disturb the order.
 */
#include "messaging/internalmessages.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/dialect.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "framework/menutimers.h"

namespace vx {

namespace {

// Belongs with messageToUserCondition, as fromUser belongs with messageFromUserCondition. Pairing
// them the other way would leave the name placeholder without its value.
Params toUser(const MessageUser& u)
{
    return {{QStringLiteral("KNO"), u.code}, {QStringLiteral("KIME"), u.name}};
}

Params fromUser(const MessageUser& u)
{
    return {{QStringLiteral("KNO"), u.code}, {QStringLiteral("KIMDEN"), u.name}};
}

int countOf(Database& db, const QString& where, const Params& p)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM YMSGSRV WHERE ") + where, p).toInt();
}

QString number(double n)
{
    return QString::number(n, 'f', 0);
}

} // namespace

MessageUser sessionMessageUser()
{
    return {session().KullaniciKodu, session().KullaniciAdi};
}

QString messageListSql(MessageBox box)
{
    // COALESCE makes a null OKUNDU count as unread, so a received message falls into either Inbox
    // or Read. Root has no list and answers an empty string.
    QString where;
    switch (box) {
    case MessageBox::Inbox:
        where = QStringLiteral("COALESCE(OKUNDU, '') <> 'E' AND ") + messageToUserCondition();
        break;
    case MessageBox::Read:
        where = QStringLiteral("COALESCE(OKUNDU, '') = 'E' AND ") + messageToUserCondition();
        break;
    case MessageBox::Sent:
        where = messageFromUserCondition();
        break;
    case MessageBox::Root:
        return QString();
    }
    // The name stored with the message is preferred, and KULLAN is asked by user number when it is
    // blank. MSGID breaks ties in the order, which do occur, since all rows of one send share a
    // TARIH.
    return QStringLiteral("SELECT M.*, "
                          "CASE WHEN COALESCE(M.KIME, '') = '' THEN (SELECT X.ADI FROM KULLAN X WHERE X.KNO = M.KIMEKNO) "
                          "ELSE M.KIME END AS KIMEADI, "
                          "CASE WHEN COALESCE(M.KIMDEN, '') = '' THEN (SELECT X.ADI FROM KULLAN X WHERE X.KNO = M.KIMDENKNO) "
                          "ELSE M.KIMDEN END AS KIMDENADI "
                          "FROM YMSGSRV M WHERE ")
           + where + QStringLiteral(" ORDER BY M.TARIH DESC, M.MSGID DESC");
}

void bindMessageList(QueryDataSet& list, MessageBox box, const MessageUser& user)
{
    list.SQL = messageListSql(box);
    // The choice must follow the one in messageListSql: Sent is matched on the sender, the
    // received boxes on the recipient.
    list.Parameters = box == MessageBox::Sent ? fromUser(user) : toUser(user);
}

int inboxUnreadCount(Database& db, const MessageUser& user)
{
    return unreadMessageCount(db, user.code, user.name);
}

// Counts the user's own messages that their recipients have not opened: a row starts with 'H' and
// becomes 'E' in markMessageRead.
int sentUnreadCount(Database& db, const MessageUser& user)
{
    return countOf(db, messageFromUserCondition() + QStringLiteral(" AND OKUNDU <> 'E'"), fromUser(user));
}

// A count of 3 gives "Gelen Kutusu (3)", while 0 gives the bare name. Boxes other than Sent share
// the inbox name.
QString boxCaption(MessageBox box, int count)
{
    const QString name = box == MessageBox::Sent ? QStringLiteral("Giden Kutusu") : QStringLiteral("Gelen Kutusu");
    return count > 0 ? name + QStringLiteral(" (") + QString::number(count) + u')' : name;
}

QDateTime serverNow(Database& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT ") + db.dialect().currentTimestamp());
    // A timestamp may arrive as text instead of a date value, so both forms are accepted. An
    // unreadable one throws, which keeps messages without a valid date out of the table.
    const QDateTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
    if (!t.isValid()) throw DbError(QStringLiteral("Sunucu tarihi okunamadı"));
    return t;
}

// Sends to all recipients or to none, because the commit follows the last insert. The ids come
// back in the order of the recipients, and an empty recipient list gives an empty result. Text
// beyond 500 characters is cut off.
QList<double> sendInternalMessage(Database& db, const QString& text, const QList<MessageRecipient>& to,
                                  const MessageUser& from, double belgeNo)
{
    QList<double> ids;
    Transaction t(db);
    const QDateTime now = serverNow(db);
    for (const MessageRecipient& r : to) {
        const double id = u4NumaraAlBag(QStringLiteral("MSGID"), QStringLiteral("YMSGSRV"), QStringLiteral("MSGID"), db);
        db.exec(QStringLiteral("INSERT INTO YMSGSRV (MSGID, MSGTXT, KIMEKNO, KIME, KIMDENKNO, KIMDEN, TARIH, OKUNDU, BELGENO) "
                               "VALUES (:MSGID, :MSGTXT, :KIMEKNO, :KIME, :KIMDENKNO, :KIMDEN, :TARIH, 'H', :BELGENO)"),
                {{QStringLiteral("MSGID"), id},
                 {QStringLiteral("MSGTXT"), text.left(500)},
                 {QStringLiteral("KIMEKNO"), r.code},
                 {QStringLiteral("KIME"), r.name},
                 {QStringLiteral("KIMDENKNO"), from.code},
                 {QStringLiteral("KIMDEN"), from.name},
                 {QStringLiteral("TARIH"), now},
                 {QStringLiteral("BELGENO"), belgeNo}});
        ids << id;
    }
    t.commit();
    return ids;
}

// The user condition leaves a message addressed to someone else unchanged; no row is updated then
// and the answer is false.
bool markMessageRead(Database& db, double msgId, const MessageUser& user)
{
    Params p = toUser(user);
    p.push_back({QStringLiteral("MSGID"), msgId});
    p.push_back({QStringLiteral("OKUNDUTAR"), serverNow(db)});
    return db.exec(QStringLiteral("UPDATE YMSGSRV SET OKUNDU = 'E', OKUNDUTAR = :OKUNDUTAR WHERE MSGID = :MSGID AND ")
                       + messageToUserCondition(),
                   p)
           > 0;
}

// If the recipient removes a message first, KIMESILDI is set and the row stays for the sender.
// When the sender removes it too, KIMDENSILDI completes the pair and the row is deleted.
void removeMessage(Database& db, double msgId, MessageBox box, const MessageUser& user)
{
    const bool sent = box == MessageBox::Sent;
    Params p = sent ? fromUser(user) : toUser(user);
    p.push_back({QStringLiteral("MSGID"), msgId});
    Transaction t(db);
    const int mine = db.exec(QStringLiteral("UPDATE YMSGSRV SET %1 = 'E' WHERE MSGID = :MSGID AND ")
                                     .arg(sent ? QStringLiteral("KIMDENSILDI") : QStringLiteral("KIMESILDI"))
                                 + (sent ? messageFromUserCondition() : messageToUserCondition()),
                             p);
    // The copy holds the row as this user left it.
    if (mine > 0)
        u4LogKaydetBag(QStringLiteral("YMSGSRV"), QStringLiteral("MSGID=") + number(msgId), QString(), QStringLiteral("D"),
                       0, false, db);
    // Needs no user condition, since both marks together mean that neither side lists the message
    // any more. It must follow the log call, which still needs the row.
    db.exec(QStringLiteral("DELETE FROM YMSGSRV WHERE MSGID = :MSGID AND KIMESILDI = 'E' AND KIMDENSILDI = 'E'"),
            {{QStringLiteral("MSGID"), msgId}});
    t.commit();
}

} // namespace vx
