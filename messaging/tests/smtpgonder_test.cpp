/*
 * Sends mails through the SMTP functions to a peer on the loopback address and checks what
 * arrived. The peer records a transaction for each mail it takes, with envelope, login, encryption
 * and raw data, and the raw data is parsed again with vmime, so headers and parts are judged as a
 * receiver would see them. A test starts the peer with its rules first and builds the account from
 * the peer's port afterwards. Failures are checked twice: by the returned code, and by a
 * transaction list that has not grown.
 */
#include "messaging/smtpgonder.h"
#include "messaging/tests/mailfixture.h"
#include "messaging/tests/mailpeers.h"

#include "testserver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vmime/vmime.hpp>

using namespace vx;
using vx::test::SmtpPeer;

namespace {

// The message as a receiver's library reads it.
struct Received {
    std::shared_ptr<vmime::message> msg;
    // Gives the field in its encoded form, or a blank string when it is missing, so a test can
    // also check that a header is absent.
    QString header(const char* name) const
    {
        auto f = msg->getHeader()->findField(name);
        return f ? QString::fromStdString(f->getValue()->generate()) : QString();
    }
    // Decodes the subject to UTF-8, so the comparison holds whichever charset the mail used.
    QString subject() const
    {
        auto f = msg->getHeader()->findField(vmime::fields::SUBJECT);
        return QString::fromStdString(
            f->getValue<vmime::text>()->getConvertedText(vmime::charset(vmime::charsets::UTF_8)));
    }
};

Received parse(const QByteArray& data)
{
    Received r;
    r.msg = std::make_shared<vmime::message>();
    r.msg->parse(data.toStdString());
    return r;
}

class Smtp : public vx::testing::MailTest {
protected:
    SmtpPeer peer;
    // The login flag follows the user name: without a user the account asks for no login. The port
    // is read at the time of the call.
    MailSunucu server(const QString& user = {}, const QString& pass = {})
    {
        MailSunucu s;
        s.host = "127.0.0.1";
        s.port = peer.port();
        s.kimlik = !user.isEmpty();
        s.kullanici = user;
        s.sifre = pass;
        return s;
    }
    // Sender, Turkish subject and Turkish body are fixed; a test gives only what it varies. No
    // file list and a blank html path mean a plain text mail.
    int send(const MailSunucu& s, const QString& to, const QString& cc = {}, const QString& bcc = {},
             const QStringList* files = nullptr, const QString& html = {}, int priority = 3, bool receipt = false)
    {
        return smtpGonderGuvenli(s, "satis@vorta.com.tr", to, cc, bcc, "Fiyat teklifi: çğışöü", "Gövde ĞÜŞİÖÇ", html,
                                 files, priority, receipt);
    }
};

// Each slot alone reaches its address: one transaction, the right envelope and headers.
TEST_F(Smtp, EachAddressSlotAloneSendsOneMail)
{
    ASSERT_TRUE(peer.start());
    struct Case {
        QString to, cc, bcc;
        int priority;
        QString xPriority;
    };
    const QList<Case> cases = {{"ali@ornek.com", "", "", 1, "1"},
                               {"", "veli@ornek.com", "", 3, "3"},
                               {"", "", "gizli@ornek.com", 4, "4"}};
    for (const Case& c : cases) {
        // The peer keeps its transactions over the whole loop, so each round checks for exactly
        // one more than before.
        const int before = peer.transactions().size();
        EXPECT_EQ(send(server(), c.to, c.cc, c.bcc, nullptr, {}, c.priority), 0);
        const auto t = peer.transactions();
        ASSERT_EQ(t.size(), before + 1);
        // Only one of the three is filled in each case, so joining them gives that address.
        const QString addr = c.to + c.cc + c.bcc;
        EXPECT_EQ(t.last().to, QStringList{addr});
        EXPECT_EQ(t.last().from, "satis@vorta.com.tr");
        const Received r = parse(t.last().data);
        EXPECT_EQ(r.header("X-Priority"), c.xPriority);
        EXPECT_EQ(r.subject(), "Fiyat teklifi: çğışöü") << t.last().data.toStdString();
        // Every letter of subject and body exists in the Turkish charset, so the mail does not
        // need UTF-8.
        EXPECT_TRUE(t.last().data.contains("charset=windows-1254")) << t.last().data.toStdString();
        EXPECT_FALSE(t.last().data.contains("Bcc:")) << "the blind copy shows no header";
        EXPECT_TRUE(r.header("Disposition-Notification-To").isEmpty());
    }
}

// Each field is an address list: the envelope holds every parsed address, the headers the names.
TEST_F(Smtp, RecipientFieldsAreAddressListsWithNames)
{
    ASSERT_TRUE(peer.start());
    struct Case {
        QString to, cc, bcc;
        QStringList envelope;
        QString toHeader, ccHeader;
    };
    // Comma and semicolon both separate addresses, but a comma inside a quoted name does not:
    // "Veli, Ali" stays one recipient. The headers are written with commas either way. The blind
    // copy appears in the envelope only, after To and Cc.
    const QList<Case> cases = {
        {"Ali Veli <ali@ornek.com>", "", "", {"ali@ornek.com"}, "Ali Veli <ali@ornek.com>", ""},
        {"ali@ornek.com", "Çağrı <cagri@ornek.com>", "", {"ali@ornek.com", "cagri@ornek.com"}, "ali@ornek.com",
         "Çağrı <cagri@ornek.com>"},
        {"a@x.com, b@y.com", "", "", {"a@x.com", "b@y.com"}, "a@x.com, b@y.com", ""},
        {"a@x.com; b@y.com", "", "gizli@z.com", {"a@x.com", "b@y.com", "gizli@z.com"}, "a@x.com, b@y.com", ""},
        {"\"Veli, Ali\" <ali@ornek.com>; b@y.com", "", "", {"ali@ornek.com", "b@y.com"},
         "\"Veli, Ali\" <ali@ornek.com>, b@y.com", ""},
    };
    // Rebuilds the field from the parsed mailboxes, so folding and encoding of the raw header do
    // not matter. A name with a comma gets its quotes back, and a missing field gives a blank
    // string, which is what a case without Cc compares with.
    const auto names = [](const Received& r, const char* field) {
        auto f = r.msg->getHeader()->findField(field);
        if (!f) return QString();
        QStringList out;
        auto l = f->getValue<vmime::addressList>()->toMailboxList();
        for (size_t i = 0; i < l->getMailboxCount(); ++i) {
            auto m = l->getMailboxAt(i);
            const QString name =
                QString::fromStdString(m->getName().getConvertedText(vmime::charset(vmime::charsets::UTF_8)));
            const QString addr = QString::fromStdString(m->getEmail().toString());
            out << (name.isEmpty() ? addr : (name.contains(',') ? '"' + name + '"' : name) + " <" + addr + ">");
        }
        return out.join(", ");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        const int before = peer.transactions().size();
        ASSERT_EQ(send(server(), c.to, c.cc, c.bcc), 0);
        const auto t = peer.transactions();
        ASSERT_EQ(t.size(), before + 1);
        EXPECT_EQ(t.last().to, c.envelope);
        const Received r = parse(t.last().data);
        EXPECT_EQ(names(r, vmime::fields::TO), c.toHeader) << t.last().data.toStdString();
        EXPECT_EQ(names(r, vmime::fields::CC), c.ccHeader) << t.last().data.toStdString();
    }
}

// A field that is no address list sends nothing; a refused address in a list sends to none of it.
TEST_F(Smtp, AnEntryThatIsNoAddressOrIsRefusedSendsNothing)
{
    ASSERT_TRUE(peer.start({.refuse = {"yok@ornek.com"}}));
    struct Case {
        QString to, cc;
        int result;
        QString text;
    };
    // In the second case To is valid and only the Cc list holds a bad entry, yet nothing goes out.
    // In the last case the peer refuses one of two addresses: its own code 550 comes back, and the
    // other recipient gets no mail either.
    const QList<Case> cases = {
        {"Ali Veli", "", SmtpHata::AdresHatasi, "\"Ali Veli\" adresi geçersiz"},
        {"ali@ornek.com", "veli@ornek.com, ali", SmtpHata::AdresHatasi, "\"ali\" adresi geçersiz"},
        {"ali veli@ornek.com", "", SmtpHata::AdresHatasi, "\"ali veli@ornek.com\" adresi geçersiz"},
        {"ali@", "", SmtpHata::AdresHatasi, "\"ali@\" adresi geçersiz"},
        {"ali@ornek.com, Yok <yok@ornek.com>", "", 550, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        QString text;
        EXPECT_EQ(smtpGonderGuvenli(server(), "satis@vorta.com.tr", c.to, c.cc, {}, "Konu", "Gövde", {}, nullptr, 3,
                                    false, &text),
                  c.result);
        // A blank text means the message is not compared; only the result counts for the server's
        // refusal.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(text, c.text);
        }
    }
    // Checked once after the loop, it covers all the cases together.
    EXPECT_TRUE(peer.transactions().isEmpty());
}

TEST_F(Smtp, NoAddressSendsNothingAndFails)
{
    ASSERT_TRUE(peer.start());
    // Fields that hold only blanks count as empty.
    EXPECT_NE(send(server(), " ", "", " "), 0);
    EXPECT_TRUE(peer.transactions().isEmpty());
}

TEST_F(Smtp, AReceiptAsksTheSenderBack)
{
    ASSERT_TRUE(peer.start());
    EXPECT_EQ(send(server(), "ali@ornek.com", {}, {}, nullptr, {}, 3, true), 0);
    ASSERT_EQ(peer.transactions().size(), 1);
    EXPECT_TRUE(parse(peer.transactions()[0].data).header("Disposition-Notification-To").contains("satis@vorta.com.tr"));
}

TEST_F(Smtp, TextOutsideTheTurkishSetGoesAsUtf8)
{
    ASSERT_TRUE(peer.start());
    // The euro sign exists in windows-1254 but the Cyrillic letters do not, so they are what
    // forces UTF-8.
    EXPECT_EQ(smtpGonderGuvenli(server(), "satis@vorta.com.tr", "ali@ornek.com", {}, {}, "Привет €", "Текст", {},
                                nullptr, 3, false),
              0);
    ASSERT_EQ(peer.transactions().size(), 1);
    const Received r = parse(peer.transactions()[0].data);
    EXPECT_EQ(r.subject(), "Привет €");
    EXPECT_TRUE(peer.transactions()[0].data.contains("charset=utf-8")) << peer.transactions()[0].data.toStdString();
}

TEST_F(Smtp, LoginOnlyWhenTheAccountAsksForIt)
{
    // The peer takes mail only after a login with this user and password.
    ASSERT_TRUE(peer.start({.auth = "satis:gizli"}));
    EXPECT_EQ(send(server("satis", "gizli"), "ali@ornek.com"), 0);
    ASSERT_EQ(peer.transactions().size(), 1);
    EXPECT_EQ(peer.transactions()[0].login, "satis");
    // Without the flag no AUTH is sent, and the server that needs one refuses the mail.
    EXPECT_NE(send(server(), "ali@ornek.com"), 0);
    // A wrong password has a result code of its own, apart from other refusals.
    EXPECT_EQ(send(server("satis", "yanlış"), "ali@ornek.com"), SmtpHata::Giris);
    EXPECT_EQ(peer.transactions().size(), 1);
    // The Part's interface: "E" logs in, anything else does not.
    EXPECT_EQ(SmtpGonder("127.0.0.1", "satis@vorta.com.tr", "ali@ornek.com", "", "", "Konu", "Gövde", "",
                         QString::number(peer.port()), "satis", "gizli", "E", nullptr, 3, false),
              0);
    // User and password are right here too; the flag alone decides that they are not used.
    EXPECT_NE(SmtpGonder("127.0.0.1", "satis@vorta.com.tr", "ali@ornek.com", "", "", "Konu", "Gövde", "",
                         QString::number(peer.port()), "satis", "gizli", "H", nullptr, 3, false),
              0);
    EXPECT_EQ(peer.transactions().size(), 2);
}

TEST_F(Smtp, StartTlsChecksTheCertificateUnlessTheAccountSaysNot)
{
    ASSERT_TRUE(peer.start({.tls = true}));
    MailSunucu s = server();
    s.guvenlik = MailGuvenlik::StartTls;
    // A certificate nobody vouches for is refused, and nothing goes out.
    {
        // Points the root certificates to a file that does not exist, so no issuer is known. The
        // variable is changed for this block only.
        vx::test::ScopedEnv roots("SSL_CERT_FILE", "/nonexistent");
        EXPECT_EQ(send(s, "ali@ornek.com"), SmtpHata::Sertifika);
    }
    EXPECT_TRUE(peer.transactions().isEmpty());
    {
        // With the peer's own certificate as root, the same account passes the check.
        vx::test::ScopedEnv roots("SSL_CERT_FILE", peer.cert().toLocal8Bit().constData());
        EXPECT_EQ(send(s, "ali@ornek.com"), 0);
    }
    // Turning the check off drops only the check of the certificate: the second transaction is
    // still encrypted.
    s.sertifikaKontrol = false;
    EXPECT_EQ(send(s, "veli@ornek.com"), 0);
    const auto t = peer.transactions();
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t[0].tls);
    EXPECT_TRUE(t[1].tls);
    // The server wants STARTTLS: a plain session is refused.
    EXPECT_NE(send(server(), "ali@ornek.com"), 0);
    EXPECT_EQ(peer.transactions().size(), 2);
}

TEST_F(Smtp, AttachmentsAndTheHtmlBodyWithItsPictures)
{
    ASSERT_TRUE(peer.start());
    QTemporaryDir dir;
    // The file closes when the lambda returns, so its bytes are on disk before the mail is built.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString pdf = write("fiyat listesi.pdf", "%PDF-1.4 teklif");
    // Lies in the same folder as the html file, because the page names the picture by a relative
    // path.
    write("logo.png", "\x89PNG\r\n\x1a\nlogo");
    const QString html = write("Mesaj.html", "<html><body><p>Sayın müşterimiz</p><img src=\"logo.png\"><img "
                                             "src='http://ornek.com/uzak.png'></body></html>");
    const QStringList files{pdf};
    EXPECT_EQ(send(server(), "ali@ornek.com", {}, {}, &files, html), 0);
    ASSERT_EQ(peer.transactions().size(), 1);
    const Received r = parse(peer.transactions()[0].data);
    vmime::messageParser mp(r.msg);
    QStringList names;
    for (size_t i = 0; i < mp.getAttachmentCount(); ++i)
        names << QString::fromStdString(mp.getAttachmentAt(i)->getName().getConvertedText(vmime::charset("utf-8")));
    // Looks for the name among the attachments instead of comparing the whole list, so other parts
    // counted as attachments do not matter.
    EXPECT_TRUE(names.contains("fiyat listesi.pdf")) << names.join(",").toStdString();
    std::shared_ptr<const vmime::htmlTextPart> tp;
    // The cast gives null for a plain text part, so the loop runs on until it finds the html part.
    for (size_t i = 0; i < mp.getTextPartCount() && !tp; ++i)
        tp = std::dynamic_pointer_cast<const vmime::htmlTextPart>(mp.getTextPartAt(i));
    ASSERT_TRUE(tp) << peer.transactions()[0].data.toStdString();
    std::string body;
    vmime::utility::outputStreamStringAdapter out(body);
    tp->getText()->extract(out);
    const QString text = QString::fromStdString(body);
    // One embedded object for two pictures: the local file travels with the mail, while the remote
    // one keeps its address.
    ASSERT_EQ(tp->getObjectCount(), 1u);
    // The page must refer to the picture by the id of the embedded part; the old file name in
    // quotes is gone.
    EXPECT_TRUE(text.contains(QString::fromStdString(tp->getObjectAt(0)->getReferenceId()))) << text.toStdString();
    EXPECT_TRUE(text.contains("http://ornek.com/uzak.png"));
    EXPECT_FALSE(text.contains("\"logo.png\""));
}

TEST_F(Smtp, AFileThatCannotBeReadStopsTheMail)
{
    ASSERT_TRUE(peer.start());
    QTemporaryDir dir;
    QFile ok(dir.filePath("var.txt"));
    ASSERT_TRUE(ok.open(QIODevice::WriteOnly));
    ok.write("x");
    ok.close();
    // The readable file stands between two missing ones. Two dialogs prove that the list is walked
    // to its end, and the mail is stopped all the same.
    const QStringList files{dir.filePath("yok1.pdf"), ok.fileName(), dir.filePath("yok2.pdf")};
    EXPECT_EQ(send(server(), "ali@ornek.com", {}, {}, &files), SmtpHata::EkHatasi);
    EXPECT_EQ(dialogs.texts(), (QStringList{"Dosya eklemede hata oluştu", "Dosya eklemede hata oluştu"}));
    dialogs.clear();
    // A missing html body has its own code and dialog, separate from those for attachments.
    EXPECT_EQ(send(server(), "ali@ornek.com", {}, {}, nullptr, dir.filePath("yok.html")), SmtpHata::GovdeHatasi);
    EXPECT_EQ(dialogs.texts(), QStringList{"Dosya alınamadı"});
    EXPECT_TRUE(peer.transactions().isEmpty());
}

TEST_F(Smtp, ARefusedRecipientAndAClosedPortAreFailures)
{
    ASSERT_TRUE(peer.start({.refuse = {"yok@ornek.com"}}));
    // The server's reply code is passed through as the result, while a connection that cannot be
    // made gives the sender's own code.
    EXPECT_EQ(send(server(), "yok@ornek.com"), 550);
    MailSunucu closed = server();
    closed.port = vx::test::closedPort();
    EXPECT_EQ(send(closed, "ali@ornek.com"), SmtpHata::Baglanti);
    EXPECT_TRUE(peer.transactions().isEmpty());
}

TEST_F(Smtp, TheQueueFolderTakesTheMessageInsteadOfTheServer)
{
    ASSERT_TRUE(peer.start());
    QTemporaryDir dir;
    // The folder does not exist yet; the sender has to create it.
    const QString queue = dir.filePath("kuyruk");
    param("MAILSERVERPATH", queue);
    EXPECT_EQ(send(server(), "ali@ornek.com"), 0);
    // The peer is running and reachable, so an empty list shows that the queue replaces the server
    // and does not just add a copy.
    EXPECT_TRUE(peer.transactions().isEmpty());
    const QStringList files = QDir(queue).entryList({"*.eml"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile f(QDir(queue).filePath(files[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Received r = parse(f.readAll());
    EXPECT_EQ(r.subject(), "Fiyat teklifi: çğışöü");
    EXPECT_TRUE(r.header("To").contains("ali@ornek.com"));
}

} // namespace

// A line break in the sender's text or in an attachment's file name starts no header of its own:
// the receipt goes to the sender's address, the name keeps to its parameter.
TEST_F(Smtp, LineBreaksInTheSenderOrAFileNameAddNoHeader)
{
    ASSERT_TRUE(peer.start());
    QTemporaryDir dir;
    // The file name itself holds a carriage return and a line feed, which the file system here
    // must allow.
    const QString file = dir.filePath("teklif\r\nX-Evil: 1.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ek");
    f.close();
    const QStringList files{file};
    EXPECT_EQ(smtpGonderGuvenli(server(), "satis@vorta.com.tr\r\nBcc: kotu@ornek.com", "ali@ornek.com", {}, {},
                                "Konu", "Gövde", {}, &files, 3, true),
              0);
    ASSERT_EQ(peer.transactions().size(), 1);
    const auto t = peer.transactions()[0];
    // The address after the line break in the sender's text does not become a recipient.
    EXPECT_EQ(t.to, QStringList{"ali@ornek.com"});
    const Received r = parse(t.data);
    EXPECT_EQ(r.header("Disposition-Notification-To"), "satis@vorta.com.tr");
    // Looks at the raw lines, since a parser could hide a header that begins on a line of its own.
    for (const QByteArray& line : t.data.split('\n'))
        EXPECT_FALSE(line.startsWith("X-Evil") || line.startsWith("Bcc")) << t.data.toStdString();
    // Each of the two control characters becomes one underscore, so the rest of the name stays
    // readable on the same line.
    EXPECT_TRUE(t.data.contains("teklif__X-Evil: 1.txt")) << t.data.toStdString();
}
