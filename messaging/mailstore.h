#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vx {

class Database;

// Fixed folders every account has without rows of its own.
namespace MailKlasor {
constexpr int Gelen = -1;      // "Gelen Kutusu"
constexpr int Giden = -2;      // "Giden Kutusu"
constexpr int Gonderilen = -3; // "Gönderilmiş Öğeler"
constexpr int Taslak = -4;     // "Taslaklar"
constexpr int Silinen = -5;    // "Silinmiş Öğeler"
} // namespace MailKlasor
// The caption of a fixed folder; empty for any other number.
QString mailKlasorAdi(int folderId);

// Part categories of MAILMSGPART.
namespace MailParcaTuru {
constexpr int Metin = 1;
constexpr int Html = 2;
constexpr int Ek = 3;
constexpr int Gomulu = 9; // an inline picture, not listed as an attachment
} // namespace MailParcaTuru

// One MAILMESSAGE row, the values in their column order. Flags are "E" or "H".
struct MailMesajBilgi {
    QString MAILACCOUNT, MAILMSGID, CHARSET;
    int FOLDERID = MailKlasor::Gelen;
    int PRIORITY = 3;
    QDateTime MSGDATE, CREATEDATE;
    QString RECIPIENTS, SUBJECT, FROMADDRESS, FROMNAME;
    int BODYFORMAT = 1;
    QString WASREAD = QStringLiteral("H"), WASDELETE = QStringLiteral("H"), WASSEND = QStringLiteral("H"),
            RECEIPTREQUEST = QStringLiteral("H"), READINGCONFIRMATION = QStringLiteral("H"),
            ISDRAFT = QStringLiteral("H"), ISYOURMAIL = QStringLiteral("H"), ISONEBYONE = QStringLiteral("H");
    QString XTABLE, XWHERE, AKTIVITE;
    double TEKLIFNO = 0, PAZPRJMNO = 0, SIPNO = 0;
    QString POP3UIDL; // the server's id of a received mail
};

// A decoded body or attachment. A text part has a media type ("text/html; charset=...")
// and its text; an attachment has a file name and its bytes.
struct MailParca {
    bool ek = false;
    QString mediaType;
    QString metin;
    QString dosyaAdi;
    QByteArray icerik;
};

// One address of a mail: RECIPIENTTYPE -1 sender, 1 To, 2 CC, 3 BCC.
struct MailAlici {
    int tip = 1;
    QString adres;
    QString kodu;
};

// Inserts one MAILMESSAGE row under a new MAILID (counter "MAILMESSAGE_MAILID") and
// answers it. Runs in the caller's transaction; errors reach the caller.
double MailMesajEkle(Database& db, const MailMesajBilgi& m);
// One MAILMSGPART row: no part stores the body lines as "Mesaj.txt"; a text part as
// "Mesaj.html" (any media type but text/plain) or "Mesaj.txt"; an attachment under its
// file name, category 9 with the inline mark, else 3.
void MailParcaEkle(Database& db, const std::optional<MailParca>& part, const QString& bodyLines, bool inlineMark,
                   double MAILID);
// One MAILMSGRCPTN row with the trimmed address; nothing for a blank address.
void MailAliciEkle(Database& db, int RECIPIENTTYPE, const QString& address, const QString& KODU, double MAILID);

// A whole mail, message, addresses and parts, in one transaction: a failure leaves no row.
// Parts with no entries store the body as one plain-text part.
double mailKaydet(Database& db, const MailMesajBilgi& m, const QList<MailAlici>& addresses,
                  const QList<MailParca>& parts, const QString& plainBody = QString());

// A whole mail as the store splits it: the header fields, the addresses (sender -1, To 1,
// CC 2, BCC 3) and the bodies and attachments; gomulu names the attachments an HTML body
// shows inline (they carry a Content-ID).
struct MailCozum {
    MailMesajBilgi mesaj;
    QList<MailAlici> adresler;
    QList<MailParca> parcalar;
    QStringList gomulu;
};
// A raw message (as a mail file holds it) split so; no account codes are looked up.
MailCozum mailHamCoz(const QByteArray& raw);

// ---- Statements of the mail centre and the mail task.

// The list of a folder: every MAILMESSAGE column, BOYUT (size in KB), EKVAR ("E" with an
// attachment), GONDEREN (FROMNAME, else FROMADDRESS) and GONDERENADRES; binds
// :MAILACCOUNT and :FOLDERID.
QString mailListeSql();
int mailOkunmamisSayisi(Database& db, const QString& account, int folderId);
void mailOkunduYap(Database& db, double MAILID, bool read);
void mailTasi(Database& db, double MAILID, int folderId);
// Removes the mail with its parts and addresses, in one transaction.
void mailKaliciSil(Database& db, double MAILID);
// Moves the folder's mail to "Silinmiş Öğeler" and drops the folder, in one transaction.
void mailKlasorSil(Database& db, double FOLDERID);
// Queued mail of an account, in MAILID order.
QList<double> mailGidenKutusu(Database& db, const QString& account);
// The mail counts as sent and goes to "Gönderilmiş Öğeler".
void mailGonderildiYap(Database& db, double MAILID);
// A received mail is known by its Message-ID; one without by its POP3 id in that account.
bool mailKayitli(Database& db, const QString& account, const QString& messageId, const QString& uidl);

// A recipient's copy went out; answers whether every recipient of the mail has had its copy.
bool mailAliciGonderildi(Database& db, double RECIPIENTID);

} // namespace vx
