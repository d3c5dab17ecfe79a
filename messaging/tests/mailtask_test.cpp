/*
 * Runs mail sending and receiving end to end against peers on local ports. A test starts its
 * peers, writes an account row with their ports, and calls mailGonderHesap() or mailAlHesap()
 * directly or through the task window. It then compares three things: what the peer logged, what
 * the mail tables hold, and what the progress callbacks reported. The peers must be started before
 * account() is called, because their ports are known only then. Later tests repeat the receiving
 * over TLS with dovecot and check the window's texts, its closing and its calls to the mail
 * centre.
 */
#include "core/mailsifre.h"
#include "core/db/schema.h"
#include "messaging/mailtask.h"
#include "messaging/tests/mailfixture.h"
#include "messaging/tests/mailpeers.h"
#include "testing/shots.h"

#include "testserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeZone>

using namespace vx;
using vx::test::ScriptPeer;
using vx::test::SmtpPeer;

namespace {

const QString kHesap = "satis@vorta.com.tr";

// The scripted POP3 peer over a folder of message files; it logs every command.
class Pop3Peer : public ScriptPeer {
public:
    // The default user and password match those account() writes, so a test wanting a failed login
    // passes others. The folder is created here too, because a test with an empty mailbox never
    // calls add().
    bool start(const QString& user = "satis", const QString& pass = "p0p-şifre")
    {
        QDir().mkpath(file("kutu"));
        return ScriptPeer::start("pop3peer.py", {file("kutu"), file("pop3.log"), user, pass});
    }
    // Message files are served in name order: 1 is the oldest.
    void add(const QString& name, const QByteArray& raw, const QString& uid = {})
    {
        // Messages are added before start(), so the folder may not exist yet.
        QDir().mkpath(file("kutu"));
        QFile f(file("kutu/" + name));
        f.open(QIODevice::WriteOnly);
        f.write(raw);
        // The server id goes into a companion file such as "2.eml.uid", which the "*.eml" filter
        // in left() does not count.
        if (!uid.isEmpty()) {
            QFile u(file("kutu/" + name + ".uid"));
            u.open(QIODevice::WriteOnly);
            u.write(uid.toUtf8());
        }
    }
    QStringList commands() const
    {
        // The log is read afresh on each call and covers all sessions since the start, so two
        // receives show up as one longer list. An unreadable log gives an empty list.
        QFile f(file("pop3.log"));
        f.open(QIODevice::ReadOnly);
        QStringList out;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty()) out << QString::fromUtf8(l.trimmed());
        return out;
    }
    // The commands about messages: TOP, RETR, DELE, RSET, QUIT.
    QStringList messageCommands() const
    {
        // Login and listing commands are filtered out, so the expected lists state just what
        // happened to the messages.
        QStringList out;
        for (const QString& c : commands())
            if (c.startsWith("TOP") || c.startsWith("RETR") || c.startsWith("DELE") || c.startsWith("RSET") ||
                c.startsWith("QUIT"))
                out << c;
        return out;
    }
    // Counts the message files still in the folder, which shows what the peer really deleted, not
    // merely what it was asked to delete.
    int left() const { return QDir(file("kutu")).entryList({"*.eml"}, QDir::Files).size(); }
};

// Adds to the mail fixture an activity table setup, a temp folder, one user with number 99 and
// helpers for accounts, mails and callbacks. Derived fixtures reuse it for a different server.
class MailTask : public vx::testing::MailTest {
protected:
    MailTask()
    {
        // This table takes the revision form of the GORUSMELER schema; the copies of filed
        // activities are later counted in GORUSMELER_LOG.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "GORUSMELER")));
        // The user number must equal the KNO of the account row and the number passed to the send
        // and receive functions.
        scope.user("99");
        vx::session().MailTempKlasoru = temp.path();
        param("MAILAKTIVITE", "E");
        param("AKTMAILKOD", "T");
        param("IRTMAILKOD", "MAIL");
    }
    // The session outlives this object while the temp folder is removed with it, so the path is
    // cleared to keep later tests from using a folder that is gone.
    ~MailTask() override { vx::session().MailTempKlasoru.clear(); }
    // Writes the one account used for both directions. A test that needs one direction passes a
    // dummy port such as 1 for the other. With copy "H" a received mail is deleted from the
    // server, with "E" it stays there. The password is stored encrypted, so a test that changes
    // POP3PASS must pass it through mailSifreSifrele() as well.
    void account(int smtpPort, int pop3Port, const QString& copy = "H", const QString& pass = "p0p-şifre")
    {
        insert("MAILACCOUNT", {{"REFNO", 1},
                               {"KNO", "99"},
                               {"POP3ACCOUNT", kHesap},
                               {"POP3SERVER", "127.0.0.1"},
                               {"POP3PORT", pop3Port},
                               {"POP3USER", "satis"},
                               {"POP3PASS", mailSifreSifrele(pass)},
                               {"SMTPSERVER", "127.0.0.1"},
                               {"SMTPPORT", smtpPort},
                               {"SMTPLOGIN", "H"},
                               {"MAILCOPY", copy},
                               {"SMTPSECURITY", "YOK"},
                               {"POP3SECURITY", "YOK"},
                               {"CERTCHECK", "E"}});
    }
    // Puts the sender row of type -1 before the given recipients, so an empty list still stores
    // one address row. The activity code and offer number are set by an update afterwards, because
    // the call to queued() does not carry them.
    double mail(const QList<MailAlici>& to, const QString& aktivite = "TEKLIF")
    {
        const double id = queued(kHesap, "Fiyat teklifi", QList<MailAlici>{{-1, kHesap, ""}} + to,
                                 {}, "Teklifimiz ektedir.");
        db().exec("UPDATE MAILMESSAGE SET AKTIVITE = :A, TEKLIFNO = 12 WHERE MAILID = :M", {{"A", aktivite}, {"M", id}});
        return id;
    }
    // Runs the task window until its worker is done; the window when it stayed open.
    QPointer<Tfmailtask> run(bool send, bool receive)
    {
        // The window may close and delete itself, so it is held by a QPointer, which then turns
        // null instead of dangling.
        QPointer<Tfmailtask> w = mailtaskAc(send, receive);
        // The worker may be finished already; waiting for its signal then would last the full 60
        // seconds and fail.
        if (w && w->calisiyor()) {
            QSignalSpy done(w.data(), &Tfmailtask::bitti);
            EXPECT_TRUE(done.wait(60000));
        }
        // Handles events still queued after the worker's end, so that the caller sees the window
        // in its later state.
        QApplication::processEvents();
        return w;
    }
    // Returns callbacks that append to the lists below; percentages are accepted and dropped. The
    // callbacks hold a pointer to the fixture and must not outlive it. The lists grow over several
    // runs, so a test that wants a fresh one clears it.
    MailGorevDurumu recorder()
    {
        MailGorevDurumu d;
        d.durum = [this](const QString& h) { states << h; };
        d.yuzde = [](int) {};
        d.mesaj = [this](const QString& m) { messages << m; };
        d.hata = [this](const QString& m) { errors << m; };
        return d;
    }
    QStringList states, messages, errors;
    QTemporaryDir temp;
};

// ---- Sending

TEST_F(MailTask, EachRecipientGetsAMailOfItsOwnAndTheMailMovesToSentItems)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.start());
    // Sending does not use the POP3 port, so 1 is enough here.
    account(smtp.port(), 1);
    // Only C001 has a card. C002 still gets an activity below, so the account code is taken from
    // the recipient row.
    insert("KART", {{"KODU", "C001"}, {"CKP", "K"}, {"EMAIL", "ali@ornek.com"}});
    const double id = mail({{1, "ali@ornek.com", "C001"}, {1, "veli@ornek.com", ""}, {2, "cc@ornek.com", "C002"}});
    MailGorevDurumu d = recorder();
    mailGonderHesap(db(), "99", kHesap, d);
    const auto t = smtp.transactions();
    // One transaction per recipient row, in stored order; the sender row produces none. The
    // indexes below need this size, hence the assert.
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].to, QStringList{"ali@ornek.com"});
    EXPECT_EQ(t[1].to, QStringList{"veli@ornek.com"});
    EXPECT_EQ(t[2].to, QStringList{"cc@ornek.com"});
    EXPECT_TRUE(t[2].data.contains("Cc: cc@ornek.com")) << t[2].data.toStdString();
    EXPECT_TRUE(t[0].data.contains("Teklifimiz ektedir."));
    EXPECT_EQ(rows("SELECT FOLDERID, WASSEND, WASREAD FROM MAILMESSAGE"), QStringList{"-3|E|E"});
    EXPECT_EQ(rows("SELECT DISTINCT WASSEND FROM MAILMSGRCPTN WHERE RECIPIENTTYPE > 0"), QStringList{"E"});
    // The number counts copies, not mails: one mail to three recipients reports 3.
    EXPECT_EQ(messages.last(), "3 adet e-posta gönderildi");
    EXPECT_TRUE(errors.isEmpty());
    // Activities only for the recipients with an account code, with their revision copies.
    EXPECT_EQ(rows("SELECT KODU, ISLAH, AKTIVITE, HANGI_YOLLA, ACIKLAMA, TEKLIFNO, MAILID FROM GORUSMELER ORDER BY KODU"),
              (QStringList{QString("C001|T|TEKLIF|MAIL|Konu: Fiyat teklifi (ali@ornek.com)\r\nAçıklama: Teklifimiz "
                                   "ektedir.|12|%1")
                               .arg(id),
                           QString("C002|T|TEKLIF|MAIL|Konu: Fiyat teklifi (cc@ornek.com)\r\nAçıklama: Teklifimiz "
                                   "ektedir.|12|%1")
                               .arg(id)}));
    EXPECT_EQ(count("GORUSMELER_LOG"), 2);
    // The temp folder is emptied after the mail.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty());
}

// An HTML mail goes with its inline picture and its attachment; its plain part is dropped.
TEST_F(MailTask, AnHtmlMailGoesWithItsPictureAndAttachment)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.start());
    account(smtp.port(), 1);
    MailParca html, plain, pdf;
    html.mediaType = "text/html";
    // The picture is referred to by its file name; sending has to turn this into a "cid:"
    // reference to the part that carries it.
    html.metin = "<p>Sayın müşterimiz</p><img src=\"logo.png\">";
    plain.mediaType = "text/plain";
    plain.metin = "Düz gövde atılır";
    pdf.ek = true;
    pdf.dosyaAdi = "teklif.pdf";
    pdf.icerik = "%PDF-1.4";
    const double id = queued(kHesap, "HTML teklif", {{-1, kHesap, ""}, {1, "ali@ornek.com", ""}}, {html, plain, pdf});
    MailParca logo;
    logo.ek = true;
    logo.dosyaAdi = "logo.png";
    // The hex escape ends before "P", which is no hex digit, so the content is four bytes.
    logo.icerik = "\x89PNG";
    // The picture is added separately because the inline mark is an argument of this call; a part
    // in the list above would be stored as an ordinary attachment.
    MailParcaEkle(db(), logo, QString(), true, id);
    // These two columns are what the X-Priority and Disposition-Notification-To headers below come
    // from.
    db().exec("UPDATE MAILMESSAGE SET RECEIPTREQUEST = 'E', PRIORITY = 1 WHERE MAILID = :M", {{"M", id}});
    MailGorevDurumu d = recorder();
    mailGonderHesap(db(), "99", kHesap, d);
    ASSERT_EQ(smtp.transactions().size(), 1);
    const QByteArray data = smtp.transactions()[0].data;
    EXPECT_TRUE(data.contains("Content-Type: text/html")) << data.toStdString();
    EXPECT_TRUE(data.contains("src=3D\"cid:")) << data.toStdString(); // quoted-printable
    EXPECT_TRUE(data.contains("image/png"));
    EXPECT_TRUE(data.contains("teklif.pdf"));
    EXPECT_FALSE(data.contains("logo.png\"")) << "the picture is no attachment of its own name in the body";
    EXPECT_FALSE(data.contains("text/plain"));
    EXPECT_TRUE(data.contains("X-Priority: 1"));
    EXPECT_TRUE(data.contains("Disposition-Notification-To: " + kHesap.toUtf8()));
    EXPECT_EQ(rows("SELECT FOLDERID FROM MAILMESSAGE"), QStringList{"-3"});
}

TEST_F(MailTask, NoActivityWithoutTheParameterOrAnActivityCode)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.start());
    account(smtp.port(), 1);
    mail({{1, "ali@ornek.com", "C001"}}, "");
    param("MAILAKTIVITE", "H");
    mail({{1, "veli@ornek.com", "C002"}});
    MailGorevDurumu d = recorder();
    mailGonderHesap(db(), "99", kHesap, d);
    // Both mails are delivered all the same: filing no activity does not hold back sending.
    EXPECT_EQ(smtp.transactions().size(), 2);
    EXPECT_EQ(count("GORUSMELER"), 0);
    EXPECT_EQ(MailAktiviteKaydet("C001", "  ", "Konu", "a@b.com", "", 0, 0, 0, 0), 0);
}

TEST_F(MailTask, ARefusedRecipientKeepsTheMailQueuedForThatRecipientOnly)
{
    SmtpPeer smtp;
    // The peer answers 550 for this address, and that number appears in the error text next to the
    // address and account code.
    ASSERT_TRUE(smtp.start({.refuse = {"yok@ornek.com"}}));
    account(smtp.port(), 1);
    mail({{1, "ali@ornek.com", "C001"}, {3, "yok@ornek.com", "C009"}});
    MailGorevDurumu d = recorder();
    mailGonderHesap(db(), "99", kHesap, d);
    EXPECT_EQ(smtp.transactions().size(), 1);
    EXPECT_TRUE(states.contains("E"));
    EXPECT_EQ(errors, QStringList{"Mail gönderilemedi. Hata No: 550 (yok@ornek.com , C009)"});
    // Sending is tracked per recipient: the accepted address is marked "E", while the mail itself
    // stays in the outbox until no recipient is left open.
    EXPECT_EQ(rows("SELECT FOLDERID, WASSEND FROM MAILMESSAGE"), QStringList{"-2|H"});
    EXPECT_EQ(rows("SELECT EMAILADDRESS, WASSEND FROM MAILMSGRCPTN WHERE RECIPIENTTYPE > 0 ORDER BY RECIPIENTID"),
              (QStringList{"ali@ornek.com|E", "yok@ornek.com|H"}));
    EXPECT_EQ(count("GORUSMELER"), 1);

    // The next send tries only the refused one; once it went, the mail is sent.
    smtp.stop();
    // A second peer without a refusal list stands in for the server; its port differs, so the
    // account row is updated before the next send.
    SmtpPeer again;
    ASSERT_TRUE(again.start());
    db().exec("UPDATE MAILACCOUNT SET SMTPPORT = :P", {{"P", again.port()}});
    errors.clear();
    mailGonderHesap(db(), "99", kHesap, d);
    ASSERT_EQ(again.transactions().size(), 1);
    EXPECT_EQ(again.transactions()[0].to, QStringList{"yok@ornek.com"});
    EXPECT_EQ(rows("SELECT FOLDERID, WASSEND FROM MAILMESSAGE"), QStringList{"-3|E"});
    // One activity from each run: C001 from the first, C009 from the second. A second one for C001
    // would make it 3.
    EXPECT_EQ(count("GORUSMELER"), 2);
}

// A stored recipient text holding a list goes to each of its addresses, and a list with a
// refused or unreadable address is reported and stays unsent.
TEST_F(MailTask, ARecipientListGoesToEachAddressAndARefusalLeavesItUnsent)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.start({.refuse = {"yok@ornek.com"}}));
    account(smtp.port(), 1);
    // The comma inside the quoted name "Kaya, Can" must not split the address, while the semicolon
    // and the unquoted comma do. The third text holds a name without an address.
    mail({{1, "Ali Veli <ali@ornek.com>; \"Kaya, Can\" <can@ornek.com>", "C001"},
          {2, "veli@ornek.com, Yok <yok@ornek.com>", ""},
          {3, "Ali Veli", ""}});
    MailGorevDurumu d = recorder();
    mailGonderHesap(db(), "99", kHesap, d);
    ASSERT_EQ(smtp.transactions().size(), 1);
    EXPECT_EQ(smtp.transactions()[0].to, (QStringList{"ali@ornek.com", "can@ornek.com"}));
    // The code 550 comes from the server's answer, 2 is reported for the text without an address.
    EXPECT_EQ(errors, (QStringList{"Mail gönderilemedi. Hata No: 550 (veli@ornek.com, Yok <yok@ornek.com> , )",
                                   "Mail gönderilemedi. Hata No: 2 (Ali Veli , )"}));
    EXPECT_EQ(rows("SELECT RECIPIENTTYPE, WASSEND FROM MAILMSGRCPTN WHERE RECIPIENTTYPE > 0 ORDER BY RECIPIENTID"),
              (QStringList{"1|E", "2|H", "3|H"}));
    EXPECT_EQ(rows("SELECT FOLDERID, WASSEND FROM MAILMESSAGE"), QStringList{"-2|H"});
}

TEST_F(MailTask, AMailWithoutRecipientsIsNeitherSentNorMoved)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.start());
    account(smtp.port(), 1);
    // Only the sender row is stored. With nobody to send to, the mail must not count as finished
    // and has to stay in the outbox.
    mail({});
    MailGorevDurumu d = recorder();
    mailGonderHesap(db(), "99", kHesap, d);
    EXPECT_TRUE(smtp.transactions().isEmpty());
    EXPECT_EQ(rows("SELECT FOLDERID FROM MAILMESSAGE"), QStringList{"-2"});
}

TEST_F(MailTask, TheBackReferenceMarksOnlyAKeyConditionOfItsTable)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.start());
    account(smtp.port(), 1);
    // Two rows with the flag off, so that a wrongly matched row would show.
    insert("SISKONTM", {{"REFNO", 5}, {"SENDMAIL", "H"}});
    insert("SISKONTM", {{"REFNO", 6}, {"SENDMAIL", "H"}});
    const double good = mail({{1, "ali@ornek.com", ""}});
    const double bad = mail({{1, "veli@ornek.com", "C002"}});
    // "REFNO = 5" names one row by its key and is carried out. "REFNO = 6 OR 1=1" would match the
    // whole table, so it is turned down and no row changes, not even row 6.
    db().exec("UPDATE MAILMESSAGE SET XTABLE = 'SISKONTM', XWHERE = 'REFNO = 5' WHERE MAILID = :M", {{"M", good}});
    db().exec("UPDATE MAILMESSAGE SET XTABLE = 'SISKONTM', XWHERE = 'REFNO = 6 OR 1=1' WHERE MAILID = :M",
              {{"M", bad}});
    MailGorevDurumu d = recorder();
    mailGonderHesap(db(), "99", kHesap, d);
    EXPECT_EQ(rows("SELECT REFNO, SENDMAIL FROM SISKONTM ORDER BY REFNO"), (QStringList{"5|E", "6|H"}));
    // Only the second mail reports an error, and the text says that it was sent but could not be
    // recorded.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Mail gönderildi. Kayıt yapılamadı. Geçersiz kayıt şartı")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith("(veli@ornek.com , C002)"));
    // The copy went out: it is not sent again, and its activity was not filed.
    EXPECT_EQ(rows("SELECT FOLDERID FROM MAILMESSAGE ORDER BY MAILID"), (QStringList{"-3", "-3"}));
    // The first recipient has no account code, and the second one's activity is skipped after the
    // failed record, so none is left.
    EXPECT_EQ(count("GORUSMELER"), 0);
}

// ---- Receiving

QByteArray plainMail(const QString& id, const QString& from, const QString& to, const QString& subject)
{
    QByteArray m;
    if (!id.isEmpty()) m += "Message-ID: " + id.toUtf8() + "\r\n";
    m += "From: \"Ali Veli\" <" + from.toUtf8() + ">\r\nTo: " + to.toUtf8() + "\r\nSubject: " + subject.toUtf8() +
         "\r\nDate: Fri, 15 Mar 2024 10:30:00 +0300\r\nX-Priority: 2\r\n\r\nDüz metin gövde\r\n";
    return m;
}

// Builds a nested message: a related part holding the plain and HTML bodies, a picture with a
// Content-ID, and an attachment whose name contains a path. The HTML body is in iso-8859-9, where
// DE is "Ş", and refers to the picture once as "CID:" and once as "cid:". There is no X-Priority,
// so the stored priority has to be a default.
QByteArray htmlMail()
{
    return "Message-ID: <html1@ornek.com>\r\n"
           "From: bilgi@ornek.com\r\nTo: \"Satış\" <satis@vorta.com.tr>, ikinci@ornek.com\r\nCc: cc@ornek.com\r\n"
           "Subject: =?utf-8?B?xZ51YmF0IGJ1bHRlbmk=?=\r\nDate: Sat, 16 Mar 2024 09:00:00 +0000\r\n"
           "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"B1\"\r\n\r\n"
           "--B1\r\nContent-Type: multipart/alternative; boundary=\"B2\"\r\n\r\n"
           "--B2\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\nŞubat düz\r\n"
           "--B2\r\nContent-Type: text/html; charset=iso-8859-9\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
           "<p>=DEubat</p><img src=3D\"CID:logo1\"><img src=3D\"cid:logo1\">\r\n--B2--\r\n"
           "--B1\r\nContent-Type: image/png; name=\"logo.png\"\r\nContent-ID: <logo1>\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\niVBORw0K\r\n"
           "--B1\r\nContent-Type: application/octet-stream\r\n"
           "Content-Disposition: attachment; filename=\"../../etc/passwd\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\nYWJj\r\n--B1--\r\n";
}

TEST_F(MailTask, NewestFirstDuplicatesSkippedAndDeletedAsTheAccountSays)
{
    Pop3Peer pop;
    pop.add("1.eml", plainMail("<old@ornek.com>", "eski@ornek.com", kHesap, "Eski"));
    pop.add("2.eml", plainMail("", "kimliksiz@ornek.com", kHesap, "Kimliksiz"), "UID-2");
    pop.add("3.eml", htmlMail());
    ASSERT_TRUE(pop.start());
    account(1, pop.port());
    // The stored address has stray blanks, and the contact below has capitals; both must still
    // match the mail's addresses and give the codes C010 and C011.
    insert("KART", {{"KODU", "C010"}, {"CKP", "K"}, {"EMAIL2", " cc @ornek.com"}});
    insert("KARTYETKILI", {{"KARTKODU", "C011"}, {"KULKODU", "01"}, {"EMAIL", "Bilgi@Ornek.com"}});
    // Mail 1 is stored already.
    MailMesajBilgi stored;
    // This record has no subject, which is why the query below can leave it out with SUBJECT <>
    // ''.
    stored.MAILACCOUNT = kHesap;
    stored.MAILMSGID = "<old@ornek.com>";
    mailKaydet(db(), stored, {}, {});

    MailGorevDurumu d = recorder();
    mailAlHesap(db(), "99", kHesap, d);
    // The highest number goes first. TOP n 0 fetches just the headers, which is enough to
    // recognise mail 1 as stored: it is neither fetched nor deleted, so one file is left. Each
    // DELE follows the RETR of the same mail, so a mail is removed only after it was received.
    EXPECT_EQ(pop.messageCommands(),
              (QStringList{"TOP 3 0", "RETR 3", "DELE 3", "TOP 2 0", "RETR 2", "DELE 2", "TOP 1 0", "QUIT"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(messages.last(), "2 adet yeni e-posta alındı");
    EXPECT_EQ(pop.left(), 1);

    // The HTML mail has the lower MAILID because it was received first. Its sender has no display
    // name, so FROMNAME is blank, and its priority is the default 3. Joining the rows gives
    // readable text when the comparison fails.
    EXPECT_EQ(rows("SELECT SUBJECT, FOLDERID, PRIORITY, FROMADDRESS, FROMNAME, RECIPIENTS, WASREAD, ISYOURMAIL "
                   "FROM MAILMESSAGE WHERE SUBJECT <> '' ORDER BY MAILID")
                  .join("\n")
                  .toStdString(),
              (QStringList{"Şubat bulteni|-1|3|bilgi@ornek.com||Satış <satis@vorta.com.tr>, ikinci@ornek.com|H|H",
                           "Kimliksiz|-1|2|kimliksiz@ornek.com|Ali Veli|" + kHesap + "|H|H"})
                  .join("\n")
                  .toStdString());
    // The header's 10:30 +0300 is 07:30 UTC and is stored as local time, so the expected value is
    // converted too and the test holds in any time zone. The text is cut to 19 characters, up to
    // the seconds, with a blank for the "T".
    const QString at = value("SELECT MSGDATE FROM MAILMESSAGE WHERE SUBJECT = 'Kimliksiz'").toString();
    EXPECT_EQ(QDateTime::fromString(QString(at).replace(u'T', u' ').left(19), "yyyy-MM-dd HH:mm:ss"),
              QDateTime(QDate(2024, 3, 15), QTime(7, 30), QTimeZone::utc()).toLocalTime())
        << at.toStdString();
    const QString html = value("SELECT MAILID FROM MAILMESSAGE WHERE MAILMSGID = '<html1@ornek.com>'").toString();
    // Two addresses in the To header become two rows of type 1, each with its own account code
    // lookup.
    EXPECT_EQ(rows("SELECT RECIPIENTTYPE, EMAILADDRESS, KODU FROM MAILMSGRCPTN WHERE MAILID = :M ORDER BY RECIPIENTID",
                   {{"M", html}}),
              (QStringList{"-1|bilgi@ornek.com|C011", "1|satis@vorta.com.tr|", "1|ikinci@ornek.com|",
                           "2|cc@ornek.com|C010"}));
    // The received picture gets category 3 like an attachment, not the 9 of an inline part, and
    // only the last piece of the attachment's path is kept as its name.
    EXPECT_EQ(rows("SELECT FILENAME, CATEGORY FROM MAILMSGPART WHERE MAILID = :M ORDER BY FILENAME", {{"M", html}}),
              (QStringList{"logo.png|3", "Mesaj.html|2", "Mesaj.txt|1", "passwd|3"}));
    // Both spellings of the reference are replaced by the stored file name, and the iso-8859-9
    // text has become UTF-8.
    EXPECT_EQ(QString::fromUtf8(
                  value("SELECT FILECONTENT FROM MAILMSGPART WHERE MAILID = :M AND CATEGORY = 2", {{"M", html}}).toByteArray())
                  .trimmed(),
              "<p>Şubat</p><img src=\"logo.png\"><img src=\"logo.png\">");
    EXPECT_EQ(value("SELECT FILECONTENT FROM MAILMSGPART WHERE FILENAME = 'passwd'").toByteArray(), "abc");
    EXPECT_EQ(rows("SELECT FILENAME, CATEGORY FROM MAILMSGPART P JOIN MAILMESSAGE M ON M.MAILID = P.MAILID "
                   "WHERE M.SUBJECT = 'Kimliksiz'"),
              QStringList{"Mesaj.txt|1"});
    EXPECT_EQ(rows("SELECT POP3UIDL FROM MAILMESSAGE WHERE SUBJECT = 'Kimliksiz'"), QStringList{"UID-2"});
}

TEST_F(MailTask, MailLeftOnTheServerIsReceivedOnceAndTheSessionReset)
{
    Pop3Peer pop;
    pop.add("1.eml", plainMail("", "kimliksiz@ornek.com", kHesap, "Kimliksiz"), "UID-1");
    pop.add("2.eml", plainMail("<b@ornek.com>", "b@ornek.com", kHesap, "B"));
    ASSERT_TRUE(pop.start());
    // MAILCOPY "E" leaves the mail on the server, so the second receive must recognise both: one
    // by UID-1, the other by its Message-ID.
    account(1, pop.port(), "E");
    MailGorevDurumu d = recorder();
    mailAlHesap(db(), "99", kHesap, d);
    mailAlHesap(db(), "99", kHesap, d);
    EXPECT_EQ(count("MAILMESSAGE"), 2);
    EXPECT_EQ(pop.left(), 2);
    // The first session fetches both mails, the second reads only their headers. With nothing
    // deleted, each session sends RSET before QUIT.
    EXPECT_EQ(pop.messageCommands(), (QStringList{"TOP 2 0", "RETR 2", "TOP 1 0", "RETR 1", "RSET", "QUIT", "TOP 2 0",
                                                  "TOP 1 0", "RSET", "QUIT"}));
    EXPECT_EQ(messages.last(), "0 adet yeni e-posta alındı");
}

TEST_F(MailTask, AnEmptyMailboxSendsNoReset)
{
    Pop3Peer pop;
    ASSERT_TRUE(pop.start());
    account(1, pop.port());
    MailGorevDurumu d = recorder();
    mailAlHesap(db(), "99", kHesap, d);
    // With no mail listed there is nothing to look at or reset, so the session just ends.
    EXPECT_EQ(pop.messageCommands(), QStringList{"QUIT"});
    EXPECT_EQ(messages.last(), "0 adet yeni e-posta alındı");
}

// A mail that cannot be stored leaves no row and stays on the server for the next receive.
TEST_F(MailTask, AFailedStoreLeavesNothingAndIsTriedAgain)
{
    Pop3Peer pop;
    pop.add("1.eml", plainMail("<a@ornek.com>", "a@ornek.com", kHesap, "A"));
    ASSERT_TRUE(pop.start());
    account(1, pop.port());
    // Without the parts table the mail can be fetched but not stored.
    db().exec("DROP TABLE MAILMSGPART");
    MailGorevDurumu d = recorder();
    mailAlHesap(db(), "99", kHesap, d);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(count("MAILMESSAGE"), 0);
    EXPECT_EQ(count("MAILMSGRCPTN"), 0);
    EXPECT_EQ(pop.left(), 1);
    // No DELE follows the RETR: deleting depends on a successful store, otherwise the only copy
    // would be lost.
    EXPECT_EQ(pop.messageCommands(), (QStringList{"TOP 1 0", "RETR 1", "RSET", "QUIT"}));
}

// ---- A real server: dovecot with TLS

class Dovecot : public MailTask {
protected:
    vx::test::DovecotPeer dc;
    // The server is started here and not in a constructor, because ASSERT_TRUE needs a function
    // returning void; when it fails, the test body is not run.
    void SetUp() override { ASSERT_TRUE(dc.start("satis", "p0p-şifre")); }
    // Changes the existing account row, so account() has to be called first; with one account no
    // condition is needed.
    void secure(const QString& kind, int port, const QString& check)
    {
        db().exec("UPDATE MAILACCOUNT SET POP3SECURITY = :S, POP3PORT = :P, CERTCHECK = :C",
                  {{"S", kind}, {"P", port}, {"C", check}});
    }
};

TEST_F(Dovecot, StartTlsWithTheCertificateCheckedReceivesAndDeletes)
{
    dc.add("1.satis", plainMail("<d1@ornek.com>", "a@ornek.com", kHesap, "Bir"));
    dc.add("2.satis", plainMail("", "b@ornek.com", kHesap, "İki"));
    account(1, dc.pop3());
    secure("STARTTLS", dc.pop3(), "E");
    // OpenSSL reads its trusted roots from this variable. Pointing it at the server's own
    // certificate lets the check pass, and the setting lasts until the end of the scope.
    vx::test::ScopedEnv roots("SSL_CERT_FILE", dc.cert().toLocal8Bit().constData());
    MailGorevDurumu d = recorder();
    mailAlHesap(db(), "99", kHesap, d);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(messages.last(), "2 adet yeni e-posta alındı");
    EXPECT_EQ(rows("SELECT SUBJECT FROM MAILMESSAGE ORDER BY SUBJECT"), (QStringList{"Bir", "İki"}));
    EXPECT_EQ(dc.mails(), 0);
}

TEST_F(Dovecot, SslWithoutCheckKeepsMailOnTheServerAndReceivesItOnce)
{
    dc.add("1.satis", plainMail("", "b@ornek.com", kHesap, "Kimliksiz"));
    account(1, dc.pop3s(), "E");
    // The port speaks TLS from the first byte, and CERTCHECK "H" accepts the certificate without a
    // known root. The mail has no Message-ID, so the second receive relies on the server id.
    secure("SSL", dc.pop3s(), "H");
    MailGorevDurumu d = recorder();
    mailAlHesap(db(), "99", kHesap, d);
    mailAlHesap(db(), "99", kHesap, d);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(count("MAILMESSAGE"), 1);
    EXPECT_EQ(dc.mails(), 1);
}

TEST_F(Dovecot, AWrongPasswordAndAnUntrustedCertificateGiveTheirTexts)
{
    account(1, dc.pop3(), "H", "yanlış");
    secure("STARTTLS", dc.pop3(), "H");
    // Turns the thrown error into the text shown to the user. When nothing is thrown it returns a
    // text that matches no expectation, so the test fails with a clear message.
    const auto failure = [&] {
        MailGorevDurumu d = recorder();
        try {
            mailAlHesap(db(), "99", kHesap, d);
        } catch (const std::exception& e) {
            return mailBaglantiHatasi(e);
        }
        return QString("no error");
    };
    EXPECT_EQ(failure(), "Hatalı kullanıcı adı veya şifresi");
    // The password is corrected first, so that the certificate is the only thing left to fail.
    db().exec("UPDATE MAILACCOUNT SET POP3PASS = :P, CERTCHECK = 'E'", {{"P", mailSifreSifrele("p0p-şifre")}});
    // A root file that does not exist leaves nothing to trust the server's certificate by.
    vx::test::ScopedEnv roots("SSL_CERT_FILE", "/nonexistent");
    EXPECT_EQ(failure(), "E-Posta sunucusunun sertifikası doğrulanamadı");
}

// ---- The window

TEST_F(MailTask, ServerFailuresGiveTheirTextsAndTheWindowStaysOnItsErrors)
{
    Pop3Peer pop;
    // The peer expects another password than the account holds, and the SMTP port is closed, so
    // both directions fail in one run.
    ASSERT_TRUE(pop.start("satis", "başka"));
    account(vx::test::closedPort(), pop.port());
    mail({{1, "ali@ornek.com", ""}});
    // Receiving has the first row and sending the second, but the error memo lists the send error
    // first.
    QPointer<Tfmailtask> w = run(true, true);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->sgTask->rowCount(), 2);
    EXPECT_EQ(w->sgTask->item(0, 1)->text(), kHesap + " - Alma İşlemi");
    EXPECT_EQ(w->sgTask->item(1, 1)->text(), kHesap + " - Gönderme İşlemi");
    EXPECT_EQ(w->sgTask->item(0, 0)->text(), "E");
    EXPECT_EQ(w->sgTask->item(0, 3)->text(), "Hatalı kullanıcı adı veya şifresi");
    EXPECT_EQ(w->sgTask->item(1, 0)->text(), "E");
    // A failed send still ends with its count; the state "E" in the first column and the memo
    // carry the failure.
    EXPECT_EQ(w->sgTask->item(1, 3)->text(), "0 adet e-posta gönderildi");
    EXPECT_EQ(w->memoHata->toPlainText(),
              "Mail gönderilemedi. Hata No: 20 (ali@ornek.com , )\nHatalı kullanıcı adı veya şifresi");
    EXPECT_EQ(w->pcMain->currentWidget(), w->memoHata);
    EXPECT_EQ(w->lblMessage->text(), "E-Posta gönderme/alma işlemleri tamamlandı");
    EXPECT_EQ(rows("SELECT FOLDERID FROM MAILMESSAGE"), QStringList{"-2"});
    // A window with errors does not close by itself, so the test has to close it.
    w->close();
}

TEST_F(MailTask, AClosedPop3PortCannotBeReached)
{
    account(1, vx::test::closedPort());
    MailGorevDurumu d = recorder();
    try {
        mailAlHesap(db(), "99", kHesap, d);
        // Without this the test would pass when no exception comes. A connection error leaves
        // mailAlHesap() as an exception, whereas a failed store goes to the hata callback.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(mailBaglantiHatasi(e), "E-Posta sunucusuna bağlanılamıyor");
    }
}

TEST_F(MailTask, AUserWithoutAccountsSeesOneEmptyRowAndTheWindowClosesItself)
{
    // No account row exists for user 99, so there is no work and no error to keep the window open.
    QPointer<Tfmailtask> w = run(true, true);
    QApplication::processEvents();
    EXPECT_FALSE(w) << "the window closed by itself";
}

TEST_F(MailTask, TheCentreIsDisabledWhileTheTaskRunsAndRefreshedAfter)
{
    Pop3Peer pop;
    pop.add("1.eml", plainMail("<a@ornek.com>", "a@ornek.com", kHesap, "A"));
    ASSERT_TRUE(pop.start());
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.start());
    account(smtp.port(), pop.port());
    mail({{1, "ali@ornek.com", ""}});
    QStringList calls;
    // Replaces the mail centre until undo is destroyed. The lambdas refer to calls, which is
    // declared earlier and therefore outlives them.
    auto undo = mailCenterAcSeam().scoped([&] {
        MailMerkezi m;
        m.gonderAlEtkin = [&](bool on) { calls << (on ? "on" : "off"); };
        m.dugumYenile = [&](const QString& h, int f) { calls << h + ":" + QString::number(f); };
        m.seciliHesap = [] { return kHesap; };
        m.listeYenile = [&] { calls << "list"; };
        return m;
    });
    QPointer<Tfmailtask> w = run(true, true);
    EXPECT_FALSE(w);
    QApplication::processEvents();
    // The button is switched off first and on last. In between, the outbox and sent folders are
    // refreshed, then the inbox -1, and finally the list.
    EXPECT_EQ(calls, (QStringList{"off", kHesap + ":-2", kHesap + ":-3", kHesap + ":-1", "list", "on"}));
    EXPECT_EQ(smtp.transactions().size(), 1);
    // One mail is the sent one, the other the received one.
    EXPECT_EQ(count("MAILMESSAGE"), 2);
}

// Screenshot of the window after a run with one error (VX_SHOT_DIR).
TEST_F(MailTask, WindowShot)
{
    const QString dir = qEnvironmentVariable("VX_SHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "VX_SHOT_DIR not set";
    Pop3Peer pop;
    pop.add("1.eml", plainMail("<a@ornek.com>", "a@ornek.com", kHesap, "A"));
    ASSERT_TRUE(pop.start());
    // The closed port produces an error on purpose: after a clean run the window would close and
    // there would be nothing to photograph.
    account(vx::test::closedPort(), pop.port());
    mail({{1, "ali@ornek.com", ""}});
    QPointer<Tfmailtask> w = run(true, true);
    ASSERT_TRUE(w);
    // Each page has to be made current before its picture is taken; the second one shows the
    // errors.
    w->pcMain->setCurrentIndex(0);
    vx::testing::shoot(w, dir + "/mailtask.png");
    w->pcMain->setCurrentIndex(1);
    vx::testing::shoot(w, dir + "/mailtask_hatalar.png");
    w->close();
}

} // namespace
