/*
 * Keeps mail in three tables tied together by MAILID: MAILMESSAGE for the message, MAILMSGPART for
 * its bodies and attachments, MAILMSGRCPTN for its addresses. mailKaydet writes a whole mail
 * through the three insert functions, the message first because the other rows carry its number. A
 * mail's state lies in its FOLDERID and its "E"/"H" flags: mailGidenKutusu picks up what is
 * queued, mailAliciGonderildi ticks off the recipients and mailGonderildiYap files the mail as
 * sent. The functions that write whole mails or touch several tables open a Transaction, while the
 * single inserts leave that to their caller.
 */
#include "messaging/mailstore.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/u4numara.h"

namespace vx {

namespace {

// Anything but an exact capital "E" becomes "H", so an empty text or "e" is stored as "H". The
// queries below compare with these two letters, some without a COALESCE.
QString flag(const QString& v)
{
    return v == QLatin1String("E") ? v : QStringLiteral("H");
}

// Media type without its parameters, lower-cased.
QString bareMediaType(const QString& contentType)
{
    // " Text/HTML; charset=utf-8" gives "text/html"; a type without a semicolon is kept whole.
    return contentType.section(u';', 0, 0).trimmed().toLower();
}

} // namespace

QString mailKlasorAdi(int folderId)
{
    switch (folderId) {
    case MailKlasor::Gelen: return QStringLiteral("Gelen Kutusu");
    case MailKlasor::Giden: return QStringLiteral("Giden Kutusu");
    case MailKlasor::Gonderilen: return QStringLiteral("Gönderilmiş Öğeler");
    case MailKlasor::Taslak: return QStringLiteral("Taslaklar");
    case MailKlasor::Silinen: return QStringLiteral("Silinmiş Öğeler");
    default: return QString();
    }
}

double MailMesajEkle(Database& db, const MailMesajBilgi& m)
{
    // The number is drawn before the insert because the caller needs it as the MAILID of the part
    // and address rows.
    const double id = u4NumaraAlBag(QStringLiteral("MAILMESSAGE_MAILID"), QStringLiteral("MAILMESSAGE"),
                                    QStringLiteral("MAILID"), db);
    // Most free texts are cut to a fixed length here, SUBJECT to 255 characters for example, while
    // RECIPIENTS goes in whole. mailKayitli repeats the cuts of MAILMSGID and POP3UIDL, so a
    // changed length has to be changed there too.
    db.exec(QStringLiteral(
                "INSERT INTO MAILMESSAGE (MAILID, MAILACCOUNT, MAILMSGID, CHARSET, FOLDERID, PRIORITY, MSGDATE, "
                "CREATEDATE, RECIPIENTS, SUBJECT, FROMADDRESS, FROMNAME, BODYFORMAT, WASREAD, WASDELETE, WASSEND, "
                "RECEIPTREQUEST, READINGCONFIRMATION, ISDRAFT, ISYOURMAIL, ISONEBYONE, XTABLE, XWHERE, AKTIVITE, "
                "TEKLIFNO, PAZPRJMNO, SIPNO, POP3UIDL) VALUES (:MAILID, :MAILACCOUNT, :MAILMSGID, :CHARSET, :FOLDERID, "
                ":PRIORITY, :MSGDATE, :CREATEDATE, :RECIPIENTS, :SUBJECT, :FROMADDRESS, :FROMNAME, :BODYFORMAT, "
                ":WASREAD, :WASDELETE, :WASSEND, :RECEIPTREQUEST, :READINGCONFIRMATION, :ISDRAFT, :ISYOURMAIL, "
                ":ISONEBYONE, :XTABLE, :XWHERE, :AKTIVITE, :TEKLIFNO, :PAZPRJMNO, :SIPNO, :POP3UIDL)"),
            {{QStringLiteral("MAILID"), id},
             {QStringLiteral("MAILACCOUNT"), m.MAILACCOUNT.left(50)},
             {QStringLiteral("MAILMSGID"), m.MAILMSGID.left(255)},
             {QStringLiteral("CHARSET"), m.CHARSET.left(30)},
             {QStringLiteral("FOLDERID"), m.FOLDERID},
             {QStringLiteral("PRIORITY"), m.PRIORITY},
             {QStringLiteral("MSGDATE"), m.MSGDATE},
             {QStringLiteral("CREATEDATE"), m.CREATEDATE},
             {QStringLiteral("RECIPIENTS"), m.RECIPIENTS},
             {QStringLiteral("SUBJECT"), m.SUBJECT.left(255)},
             {QStringLiteral("FROMADDRESS"), m.FROMADDRESS.left(100)},
             {QStringLiteral("FROMNAME"), m.FROMNAME.left(100)},
             {QStringLiteral("BODYFORMAT"), m.BODYFORMAT},
             {QStringLiteral("WASREAD"), flag(m.WASREAD)},
             {QStringLiteral("WASDELETE"), flag(m.WASDELETE)},
             {QStringLiteral("WASSEND"), flag(m.WASSEND)},
             {QStringLiteral("RECEIPTREQUEST"), flag(m.RECEIPTREQUEST)},
             {QStringLiteral("READINGCONFIRMATION"), flag(m.READINGCONFIRMATION)},
             {QStringLiteral("ISDRAFT"), flag(m.ISDRAFT)},
             {QStringLiteral("ISYOURMAIL"), flag(m.ISYOURMAIL)},
             {QStringLiteral("ISONEBYONE"), flag(m.ISONEBYONE)},
             {QStringLiteral("XTABLE"), m.XTABLE.left(30)},
             {QStringLiteral("XWHERE"), m.XWHERE.left(255)},
             {QStringLiteral("AKTIVITE"), m.AKTIVITE.left(15)},
             {QStringLiteral("TEKLIFNO"), m.TEKLIFNO},
             {QStringLiteral("PAZPRJMNO"), m.PAZPRJMNO},
             {QStringLiteral("SIPNO"), m.SIPNO},
             {QStringLiteral("POP3UIDL"), m.POP3UIDL.left(100)}});
    return id;
}

void MailParcaEkle(Database& db, const std::optional<MailParca>& part, const QString& bodyLines, bool inlineMark,
                   double MAILID)
{
    // These defaults are the plain-text case; the branches below replace what differs from it.
    int category = MailParcaTuru::Metin;
    QString name = QStringLiteral("Mesaj.txt");
    QByteArray content;
    if (!part) {
        content = bodyLines.toUtf8();
    } else if (!part->ek) {
        // The parameters are dropped first, so "text/plain; charset=utf-8" stays plain text. An
        // empty media type differs from "text/plain" and is stored as HTML.
        if (bareMediaType(part->mediaType) != QLatin1String("text/plain")) {
            category = MailParcaTuru::Html;
            name = QStringLiteral("Mesaj.html");
        }
        content = part->metin.toUtf8();
    } else {
        category = inlineMark ? MailParcaTuru::Gomulu : MailParcaTuru::Ek;
        name = part->dosyaAdi;
        content = part->icerik;
    }
    const double id = u4NumaraAlBag(QStringLiteral("MAILMSGPART_PARTID"), QStringLiteral("MAILMSGPART"),
                                    QStringLiteral("PARTID"), db);
    // FILESIZE counts the stored bytes and not the characters: a text body is UTF-8 by now, so "ş"
    // adds 2. mailListeSql sums this column without having to read the contents.
    db.exec(QStringLiteral("INSERT INTO MAILMSGPART (PARTID, MAILID, CATEGORY, FILENAME, FILECONTENT, FILESIZE) "
                           "VALUES (:PARTID, :MAILID, :CATEGORY, :FILENAME, :FILECONTENT, :FILESIZE)"),
            {{QStringLiteral("PARTID"), id},
             {QStringLiteral("MAILID"), MAILID},
             {QStringLiteral("CATEGORY"), category},
             {QStringLiteral("FILENAME"), name.left(255)},
             {QStringLiteral("FILECONTENT"), content},
             {QStringLiteral("FILESIZE"), double(content.size())}});
}

void MailAliciEkle(Database& db, int RECIPIENTTYPE, const QString& address, const QString& KODU, double MAILID)
{
    const QString a = address.trimmed();
    // Leaves before a number is drawn, so a blank address uses up no RECIPIENTID.
    if (a.isEmpty()) return;
    const double id = u4NumaraAlBag(QStringLiteral("MAILMSGRCPTN_RECIPIENTID"), QStringLiteral("MAILMSGRCPTN"),
                                    QStringLiteral("RECIPIENTID"), db);
    // A new address starts with WASSEND "H"; mailAliciGonderildi turns it to "E" once that
    // recipient's copy is out.
    db.exec(QStringLiteral("INSERT INTO MAILMSGRCPTN (RECIPIENTID, MAILID, RECIPIENTTYPE, EMAILADDRESS, KODU, "
                           "MAILMSGID, WASSEND) VALUES (:RECIPIENTID, :MAILID, :RECIPIENTTYPE, :EMAILADDRESS, :KODU, "
                           ":MAILMSGID, :WASSEND)"),
            {{QStringLiteral("RECIPIENTID"), id},
             {QStringLiteral("MAILID"), MAILID},
             {QStringLiteral("RECIPIENTTYPE"), RECIPIENTTYPE},
             {QStringLiteral("EMAILADDRESS"), a.left(100)},
             {QStringLiteral("KODU"), KODU.left(20)},
             {QStringLiteral("MAILMSGID"), QString()},
             {QStringLiteral("WASSEND"), QStringLiteral("H")}});
}

double mailKaydet(Database& db, const MailMesajBilgi& m, const QList<MailAlici>& addresses,
                  const QList<MailParca>& parts, const QString& plainBody)
{
    // Leaving before the commit, as when one of the inserts throws, drops the message together
    // with the rows already written for it.
    Transaction t(db);
    const double id = MailMesajEkle(db, m);
    for (const MailAlici& a : addresses) MailAliciEkle(db, a.tip, a.adres, a.kodu, id);
    // plainBody counts only when there are no parts; with one or more entries in the list it is
    // ignored. No inline mark is passed here, so attachments saved this way get category 3.
    if (parts.isEmpty()) MailParcaEkle(db, std::nullopt, plainBody, false, id);
    for (const MailParca& p : parts) MailParcaEkle(db, p, QString(), false, id);
    t.commit();
    return id;
}

QString mailListeSql()
{
    // Category 3 is MailParcaTuru::Ek written out, so a mail whose only extra parts are inline
    // pictures (9) shows "H" in EKVAR. The COALESCE around the sum gives 0 for a mail without
    // parts, and an empty or NULL FROMNAME falls back to the address.
    return QStringLiteral(
        "SELECT M.*, "
        "(SELECT COALESCE(SUM(P.FILESIZE), 0) FROM MAILMSGPART P WHERE P.MAILID = M.MAILID) / 1024 AS BOYUT, "
        "CASE WHEN EXISTS (SELECT 1 FROM MAILMSGPART P WHERE P.MAILID = M.MAILID AND P.CATEGORY = 3) "
        "THEN 'E' ELSE 'H' END AS EKVAR, "
        "CASE WHEN COALESCE(M.FROMNAME, '') <> '' THEN M.FROMNAME ELSE M.FROMADDRESS END AS GONDEREN, "
        "M.FROMADDRESS AS GONDERENADRES "
        "FROM MAILMESSAGE M WHERE M.MAILACCOUNT = :MAILACCOUNT AND M.FOLDERID = :FOLDERID ORDER BY M.MSGDATE DESC");
}

int mailOkunmamisSayisi(Database& db, const QString& account, int folderId)
{
    // A NULL WASREAD counts as unread, the same as "H".
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM MAILMESSAGE WHERE MAILACCOUNT = :A AND FOLDERID = :F "
                               "AND COALESCE(WASREAD, 'H') <> 'E'"),
                {{QStringLiteral("A"), account}, {QStringLiteral("F"), folderId}})
        .toInt();
}

void mailOkunduYap(Database& db, double MAILID, bool read)
{
    db.exec(QStringLiteral("UPDATE MAILMESSAGE SET WASREAD = :W WHERE MAILID = :ID"),
            {{QStringLiteral("W"), read ? QStringLiteral("E") : QStringLiteral("H")}, {QStringLiteral("ID"), MAILID}});
}

void mailTasi(Database& db, double MAILID, int folderId)
{
    // Parts and addresses hang on MAILID and not on the folder, so they need no change when a mail
    // moves.
    db.exec(QStringLiteral("UPDATE MAILMESSAGE SET FOLDERID = :F WHERE MAILID = :ID"),
            {{QStringLiteral("F"), folderId}, {QStringLiteral("ID"), MAILID}});
}

void mailKaliciSil(Database& db, double MAILID)
{
    // The three deletes stand or fall together; otherwise parts or addresses could stay behind
    // with no message to reach them by.
    Transaction t(db);
    const Params p{{QStringLiteral("ID"), MAILID}};
    db.exec(QStringLiteral("DELETE FROM MAILMESSAGE WHERE MAILID = :ID"), p);
    db.exec(QStringLiteral("DELETE FROM MAILMSGPART WHERE MAILID = :ID"), p);
    db.exec(QStringLiteral("DELETE FROM MAILMSGRCPTN WHERE MAILID = :ID"), p);
    t.commit();
}

void mailKlasorSil(Database& db, double FOLDERID)
{
    Transaction t(db);
    // The mail moves out first, so no message is left pointing at a dropped folder. There is no
    // account condition: a fixed number such as -1 would match that folder in every account, so
    // FOLDERID has to be a folder with a row of its own.
    db.exec(QStringLiteral("UPDATE MAILMESSAGE SET FOLDERID = :S WHERE FOLDERID = :F"),
            {{QStringLiteral("S"), MailKlasor::Silinen}, {QStringLiteral("F"), FOLDERID}});
    db.exec(QStringLiteral("DELETE FROM MAILFOLDER WHERE FOLDERID = :F"), {{QStringLiteral("F"), FOLDERID}});
    t.commit();
}

QList<double> mailGidenKutusu(Database& db, const QString& account)
{
    // A mail is queued when it lies in the outgoing folder, is the user's own, is unsent and is no
    // draft. The flags are compared directly, so a NULL in one of them keeps the mail out;
    // MailMesajEkle fills them with "E" or "H".
    Query q(db, QStringLiteral("SELECT MAILID FROM MAILMESSAGE WHERE MAILACCOUNT = :A AND FOLDERID = :F "
                               "AND ISYOURMAIL = 'E' AND WASSEND = 'H' AND ISDRAFT = 'H' ORDER BY MAILID"));
    q.bind(QStringLiteral("A"), account).bind(QStringLiteral("F"), MailKlasor::Giden);
    q.exec();
    // The numbers are collected before returning, so the caller can move mails out of the folder
    // while it walks the list.
    QList<double> out;
    while (q.next()) out << q.value(0).toDouble();
    return out;
}

void mailGonderildiYap(Database& db, double MAILID)
{
    // WASREAD is set as well, so a sent mail does not show up in the unread count of its new
    // folder.
    db.exec(QStringLiteral("UPDATE MAILMESSAGE SET WASSEND = 'E', WASREAD = 'E', FOLDERID = :F WHERE MAILID = :ID"),
            {{QStringLiteral("F"), MailKlasor::Gonderilen}, {QStringLiteral("ID"), MAILID}});
}

bool mailKayitli(Database& db, const QString& account, const QString& messageId, const QString& uidl)
{
    // The id is cut to 255 characters as MailMesajEkle stores it, so a longer one still finds its
    // row. Once there is a Message-ID its answer is final and uidl is not tried.
    if (!messageId.trimmed().isEmpty())
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM MAILMESSAGE WHERE MAILMSGID = :M"),
                         {{QStringLiteral("M"), messageId.left(255)}})
                   .toInt() > 0;
    // With neither id there is nothing to compare, and the mail counts as new.
    if (uidl.isEmpty()) return false;
    // A POP3 id is unique only within one mailbox, hence the account in the condition.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM MAILMESSAGE WHERE MAILACCOUNT = :A AND POP3UIDL = :U"),
                     {{QStringLiteral("A"), account}, {QStringLiteral("U"), uidl.left(100)}})
               .toInt() > 0;
}

bool mailAliciGonderildi(Database& db, double RECIPIENTID)
{
    // The mark comes before the count below; in the other order this recipient would still count
    // as open and the last one could never complete the mail.
    db.exec(QStringLiteral("UPDATE MAILMSGRCPTN SET WASSEND = 'E' WHERE RECIPIENTID = :R"),
            {{QStringLiteral("R"), RECIPIENTID}});
    const double mail =
        db.scalar(QStringLiteral("SELECT MAILID FROM MAILMSGRCPTN WHERE RECIPIENTID = :R"), {{QStringLiteral("R"), RECIPIENTID}})
            .toDouble();
    // Recipients the sender skips (the From row, blank addresses) never hold a mail back.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM MAILMSGRCPTN WHERE MAILID = :M AND RECIPIENTTYPE <> -1 "
                                    "AND TRIM(COALESCE(EMAILADDRESS, '')) <> '' AND COALESCE(WASSEND, 'H') <> 'E'"),
                     {{QStringLiteral("M"), mail}})
               .toInt() == 0;
}

} // namespace vx
