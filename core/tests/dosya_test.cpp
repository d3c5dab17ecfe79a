/*
 * Exercises the helpers for running programs, waiting, emptying folders, cleaning file names,
 * posting over HTTP and copying cards into a contact store. Dialogs go to a ScriptedDialogHost,
 * which hands out answers queued beforehand and records what was shown, so the answers must be
 * queued before the call under test. Files live in temporary folders and HTTP talks to a small
 * server inside the test process. The contact tests go from rows of KART through a data set of
 * card codes to files below VX5_HOME, then read those files back through a fresh ContactStore.
 */
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/u4dosya.h"
#include "core/ui/dialoghost.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "testing/application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace vx;
using vx::testing::ScriptedDialogHost;

namespace {

// Timers and sockets need a Qt application object before they can deliver events, so tests that
// use them call this first.
void ensureApplication()
{
    vx::testing::ensureCoreApplication();
}

// Creates missing parent folders, so a name such as "ek/b.txt" works at once, and replaces earlier
// content. The ASSERT leaves this helper only: after a failed open the calling test still goes on.
void writeFile(const QString& path, const QByteArray& text = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A file that cannot be opened gives an empty string, the same as an empty file. Comparing with
// expected text therefore also checks that the file exists.
QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(KomutCalistir, RunsTheProgramWithItsArgumentsAndWaits)
{
    QTemporaryDir dir;
    ScriptedDialogHost host;
    // Blanks, quotes and shell characters reach the program as they are.
    const QString name = dir.filePath(QStringLiteral("a b;c'd $(x) & e"));
    writeFile(name, "içerik");
    const QString copy = dir.filePath(QStringLiteral("kopya `f` | g"));
    EXPECT_TRUE(u4KomutCalistir(QStringLiteral("cp"), {name, copy}, true));
    EXPECT_EQ(readFile(copy), QStringLiteral("içerik")); // present at once: the call waited
    EXPECT_EQ(host.texts(), QStringList{"İşlem tamam"});
    // The source and its copy, nothing else. Had a shell read the names, characters such as | or ;
    // would have split them and left other files or none.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    host.clear();
    // With the third argument false the copy is made just the same, but no message appears.
    EXPECT_TRUE(u4KomutCalistir(QStringLiteral("cp"), {name, copy + "2"}, false));
    EXPECT_TRUE(host.shown().isEmpty());
}

// Each failure is run twice, with and without the message. The return value must be false both
// times, so a caller who asked for silence can still tell.
TEST(KomutCalistir, ReportsWhatDidNotWork)
{
    struct Case {
        const char* what;
        QString program;
        QStringList arguments;
        bool wait;
    };
    // The program named "false" starts properly and ends with a failure code, which only a waiting
    // call can notice. "cp a b" is taken whole as the name of a program, and none has that name.
    const Case cases[] = {
        {"no such program", QStringLiteral("vx-olmayan-program"), {}, true},
        {"no such program, not waited for", QStringLiteral("vx-olmayan-program"), {}, false},
        {"blank program", QStringLiteral("  "), {}, true},
        {"the program failed", QStringLiteral("false"), {}, true},
        {"a command line is no program", QStringLiteral("cp a b"), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogHost host;
        EXPECT_FALSE(u4KomutCalistir(c.program, c.arguments, true, c.wait));
        EXPECT_EQ(host.texts(), QStringList{"İşlem gerçekleştirilemedi"});
        ScriptedDialogHost quiet;
        EXPECT_FALSE(u4KomutCalistir(c.program, c.arguments, false, c.wait));
        EXPECT_TRUE(quiet.shown().isEmpty());
    }
}

// The timer is due at once but fires only when events are handled. If u4Bekle merely put the
// thread to sleep, ran would still be false afterwards.
TEST(Bekle, TheApplicationKeepsHandlingEventsWhileWaiting)
{
    ensureApplication();
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    u4Bekle(1);
    EXPECT_TRUE(ran);
}

// Hidden files go too, which is why the listing asks for them explicitly. Subfolders are not
// entered: ek/b.txt has to survive.
TEST(KlasorTemizle, DeletesTheFilesAndKeepsTheFolders)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"));
    writeFile(dir.filePath(".gizli"));
    writeFile(dir.filePath("ek/b.txt"));
    u4KlasorTemizle(dir.path());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("ek/b.txt")));
    u4KlasorTemizle(dir.filePath("yok")); // a missing folder is no error
}

// Qt takes an empty directory name for the current folder, so a blank argument could empty the
// place the program runs in. The test makes a temporary folder current and checks that the file in
// it stays.
TEST(KlasorTemizle, ABlankNameDeletesNothing)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("kalsin.txt"));
    const QString previous = QDir::currentPath();
    // An ASSERT, because going on after a failed change would aim the two calls at whatever folder
    // the tests were started from.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    u4KlasorTemizle(QString());
    u4KlasorTemizle(QStringLiteral("  "));
    // Put back before the check and before the temporary folder is removed; the current folder
    // belongs to the whole process and later tests rely on it.
    QDir::setCurrent(previous);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("kalsin.txt")));
}

// The replacement is one for one, so the length stays the same: in "Teklif: 12/3" the colon turns
// into a blank beside the one already there, giving two. Blanks are neither merged nor trimmed, as
// "::" shows, and Turkish letters pass unchanged.
TEST(DosyaAdiDuzelt, EachForbiddenCharacterBecomesABlank)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Teklif: 12/3", "Teklif  12 3"},
        {"a\\b?c*d|e\"f\tg'h", "a b c d e f g h"},
        {"::", "  "},
        {"Şikayet İçeriği.txt", "Şikayet İçeriği.txt"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        QString out;
        u4DosyaAdiDuzelt(QString::fromUtf8(c.in), out);
        EXPECT_EQ(out.toStdString(), c.out);
    }
}

// A one-shot HTTP server on the loopback address that keeps what it was sent.
class PostServer {
public:
    // The handlers run in the thread of the test, so the server answers only while the call under
    // test lets events through. Port 0 has the system choose a free port, which url() then reads
    // back.
    PostServer(int status, QByteArray body) : m_status(status), m_body(std::move(body))
    {
        ensureApplication();
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                // A request may arrive in several pieces, and this runs for each of them. The
                // pieces gather in m_request until the headers and the whole body are there; until
                // then the handler returns and waits for more.
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_request += s->readAll();
                    const qsizetype end = m_request.indexOf("\r\n\r\n");
                    if (end < 0) return;
                    // Header names may come in any letter case, so the search runs on a lowered
                    // copy. The body is later cut from the untouched bytes.
                    const QByteArray head = m_request.left(end).toLower();
                    const qsizetype at = head.indexOf("content-length:");
                    // 15 is the length of "content-length:"; the number runs from there to the end
                    // of the line. Without that header the body counts as empty.
                    const int length = at < 0 ? 0 : head.mid(at + 15).split('\r').value(0).trimmed().toInt();
                    // The 4 is the blank line that ends the headers. With end at 100 and a length
                    // of 20, the answer waits until 124 bytes have come in.
                    if (m_request.size() < end + 4 + length) return;
                    received = m_request.mid(end + 4);
                    s->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: text/plain; charset=utf-8"
                             + "\r\nContent-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n"
                             + m_body);
                    // Closes only after the pending bytes are written, so the reply is not cut
                    // short.
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/sms").arg(m_server.serverPort()); }
    // The body of the request as raw bytes, filled just before the reply is sent. It stays empty
    // if no complete request arrived.
    QByteArray received;

private:
    QTcpServer m_server;
    QByteArray m_request;
    int m_status;
    QByteArray m_body;
};

TEST(HttpPost, SendsTheTextAndGivesTheReply)
{
    PostServer server(200, "<sonuc>tamam ğüşiöç</sonuc>");
    // Starts with old text, so that the comparison proves the reply replaced it rather than being
    // added to it.
    QString yanit = QStringLiteral("eski");
    u4HttpPost(server.url(), QStringLiteral("<mesaj>Şu an</mesaj>"), yanit);
    EXPECT_EQ(yanit, QStringLiteral("<sonuc>tamam ğüşiöç</sonuc>"));
    EXPECT_EQ(QString::fromUtf8(server.received), QStringLiteral("<mesaj>Şu an</mesaj>"));
}

// Covers an error status, a refused connection, a local file address, an address without a scheme
// and an empty one. The caller gets no error, only an emptied reply; the body of the 500 answer
// must not get through either.
TEST(HttpPost, AnyFailureGivesAnEmptyReply)
{
    PostServer failing(500, "sunucu hatası");
    QTcpServer closed;
    ensureApplication();
    // Listening for a moment and closing again yields a port number on which nobody answers, hence
    // a refused connection.
    closed.listen(QHostAddress::LocalHost, 0);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    QTemporaryDir dir;
    writeFile(dir.filePath("yerel.txt"), "yerel");
    const QString cases[] = {failing.url(), refused, QUrl::fromLocalFile(dir.filePath("yerel.txt")).toString(),
                             QStringLiteral("sms.example"), QString()};
    for (const QString& address : cases) {
        SCOPED_TRACE(address.toStdString());
        QString yanit = QStringLiteral("eski");
        u4HttpPost(address, QStringLiteral("govde"), yanit);
        EXPECT_TRUE(yanit.isEmpty());
    }
    // The text did reach the failing server, so the reply was empty because of the status and not
    // because nothing was sent.
    EXPECT_EQ(failing.received, "govde");
}

// Sets up a contact store in a temporary home, cards in KART and a data set that lists card codes.
// The data set carries no addresses and its FIRMA values are null, so whatever ends up in a
// contact must have been read from the table by code.
class KisiEkleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Has to be set before the function under test runs, since the store is expected below
        // this folder. The variable holds for the whole process, so TearDown takes it away again.
        qputenv("VX5_HOME", home.path().toUtf8());
        firm.createTables({QStringLiteral("KART")});
        addCard("C1", "Alfa Ltd.", "bilgi@alfa.com.tr", "muhasebe@alfa.com.tr");
        // The first address is blank while the second is filled: such a card is passed over. The
        // semicolon and commas in the name test the escaping once the card gets an address.
        addCard("C2", "Beta; Gama, A.Ş.", "  ", "yedek@beta.com");
        addCard("C3", QString(QStringLiteral("Çok uzun bir ünvan ")).repeated(5), "Satis@Gama.com", "");
        cards.addField(QStringLiteral("KODU"), u'V', 20);
        cards.addField(QStringLiteral("FIRMA"), u'V', 100);
        cards.Open();
        // C9 has no row in KART, so the run must also cope with a code that leads nowhere.
        for (const char* k : {"C1", "C2", "C3", "C9"}) cards.appendRow({QString::fromLatin1(k), QVariant()});
        // Neither the first nor the last record, so that a run that fails to restore the position
        // is noticed.
        cards.setRecNo(2);
    }
    void TearDown() override { qunsetenv("VX5_HOME"); }

    void addCard(const QString& kodu, const QString& firma, const QString& email, const QString& email2)
    {
        firm.db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, EMAIL, EMAIL2) VALUES (:K, :F, :E, :E2)"),
                       {{"K", kodu}, {"F", firma}, {"E", email}, {"E2", email2}});
    }
    // Opens the store anew on each call, so the tests see what is on disk and not what an earlier
    // object remembers.
    QList<Contact> contacts(const QString& folder) const
    {
        return ContactStore(home.filePath(QStringLiteral("Contacts"))).subFolder(folder).contacts();
    }

    QTemporaryDir home;
    vx::testing::TempFirm firm;
    DataSet cards;
};

TEST_F(KisiEkleTest, CopiesTheCardsWithAnAddressAndUpdatesThemOnTheNextRun)
{
    vx::testing::SessionScope scope(firm.db());
    ScriptedDialogHost host;
    host.answerInput(QStringLiteral("Kişiler 1"));
    host.answer(mrOk);
    u4OutlookKisiEkle(cards);
    ASSERT_EQ(host.shown().size(), 2);
    EXPECT_EQ(host.shown()[0].kind, "input");
    EXPECT_EQ(host.shown()[0].caption, QStringLiteral("Klasör Adı"));
    EXPECT_EQ(host.shown()[0].text, QStringLiteral("Kişilerin altına eklenecek klasör adı"));
    EXPECT_EQ(host.shown()[1].text, QStringLiteral("Mail adresleri Microsoft Outlook kişiler listesine eklenmiştir"));
    EXPECT_EQ(cards.RecNo(), 2);

    QList<Contact> list = contacts(QStringLiteral("Kişiler 1"));
    // C1 and C3 only: C2 has a blank first address and C9 no card.
    ASSERT_EQ(list.size(), 2);
    // Sorted by plain character value, where capitals come before small letters, so "Satis@"
    // precedes "bilgi@". The later sort lowers the case and reverses the two.
    std::sort(list.begin(), list.end(), [](const Contact& a, const Contact& b) { return a.email1 < b.email1; });
    EXPECT_EQ(list[0].firstName, QStringLiteral("Çok uzun bir ünvan ").repeated(5));
    EXPECT_EQ(list[0].email1, QStringLiteral("Satis@Gama.com"));
    EXPECT_EQ(list[0].email2, QString());
    EXPECT_EQ(list[1].firstName, QStringLiteral("Alfa Ltd."));
    EXPECT_EQ(list[1].email2, QStringLiteral("muhasebe@alfa.com.tr"));

    // The second run finds each contact by its first address (letter case aside).
    firm.db().exec(QStringLiteral("UPDATE KART SET FIRMA='Alfa A.Ş.', EMAIL='BILGI@alfa.com.tr', EMAIL2='' WHERE KODU='C1'"));
    firm.db().exec(QStringLiteral("UPDATE KART SET EMAIL='iletisim@beta.com' WHERE KODU='C2'"));
    host.answerInput(QStringLiteral("Kişiler 1"));
    host.answer(mrOk);
    u4OutlookKisiEkle(cards);
    list = contacts(QStringLiteral("Kişiler 1"));
    ASSERT_EQ(list.size(), 3);
    std::sort(list.begin(), list.end(), [](const Contact& a, const Contact& b) { return a.email1.toLower() < b.email1.toLower(); });
    EXPECT_EQ(list[0].firstName, QStringLiteral("Alfa A.Ş."));
    EXPECT_EQ(list[0].email1, QStringLiteral("BILGI@alfa.com.tr"));
    // An address emptied on the card is emptied in the contact as well, not kept from the first
    // run.
    EXPECT_EQ(list[0].email2, QString());
    EXPECT_EQ(list[1].firstName, QStringLiteral("Beta; Gama, A.Ş."));
    EXPECT_EQ(list[1].email2, QStringLiteral("yedek@beta.com"));
    EXPECT_TRUE(ContactStore(home.filePath("Contacts")).defaultFolder().contacts().isEmpty());
}

TEST_F(KisiEkleTest, CancellingOrAnUnsafeFolderNameWritesNothingOutsideTheStore)
{
    vx::testing::SessionScope scope(firm.db());
    {
        ScriptedDialogHost host;
        host.cancelInput();
        u4OutlookKisiEkle(cards);
        EXPECT_EQ(host.shown().size(), 1);
        // Cancelling leaves no trace: even the store's own folder has not been created.
        EXPECT_FALSE(QFileInfo::exists(home.filePath("Contacts")));
    }
    // Names that leave no usable folder: the two dot names mean the folder itself or its parent,
    // and " / " is nothing but blanks once the slash is replaced. Each ends with a message and a
    // SilentAbort.
    for (const char* name : {"..", " / ", "."}) {
        SCOPED_TRACE(name);
        ScriptedDialogHost host;
        host.answerInput(QString::fromLatin1(name));
        EXPECT_THROW(u4OutlookKisiEkle(cards), SilentAbort);
        EXPECT_EQ(host.texts(), QStringList{"Geçersiz klasör adı"});
    }
    ScriptedDialogHost host;
    // The slash turns into a blank, so the name no longer climbs out of the store but becomes a
    // single folder called ".. dışarı". The list of subfolders also shows that the rejected names
    // above created none.
    host.answerInput(QStringLiteral("../dışarı"));
    host.answer(mrOk);
    u4OutlookKisiEkle(cards);
    EXPECT_FALSE(QFileInfo::exists(home.filePath("dışarı")));
    EXPECT_EQ(ContactStore(home.filePath("Contacts")).subFolders(), QStringList{".. dışarı"});
    EXPECT_EQ(contacts(QStringLiteral(".. dışarı")).size(), 2);
}

TEST(ContactStore, CardsAreReadBackAsWritten)
{
    QTemporaryDir dir;
    const ContactFolder folder(dir.path());
    Contact c;
    // Holds the characters a vCard must escape, among them a line break. The 40 letters at the end
    // take two bytes each in UTF-8, 80 in all, so the line has to be folded, and no letter may be
    // split by it.
    c.firstName = QStringLiteral("Virgül, noktalı; virgül \\ ve\nsatır ") + QString(40, QChar(0x015F));
    c.email1 = QStringLiteral("a@b.com");
    c.email2 = QStringLiteral("c@d.com");
    folder.save(c);
    // The test never sets uid; after saving it is filled and also gives the file its name.
    ASSERT_FALSE(c.uid.isEmpty());
    const QString text = readFile(dir.filePath(c.uid + ".vcf"));
    // The limit of 75 counts bytes, not characters, so each line is measured after conversion to
    // UTF-8.
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        EXPECT_LE(line.toUtf8().size(), 75) << line.toStdString();
    const QList<Contact> back = folder.contacts();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].uid, c.uid);
    EXPECT_EQ(back[0].firstName, c.firstName);
    EXPECT_EQ(back[0].email1, c.email1);
    EXPECT_EQ(back[0].email2, c.email2);
    // Blanks around the address and letter case do not matter in the search. The second address is
    // not searched, as the last check shows.
    const std::optional<Contact> found = folder.findByEmail1(QStringLiteral(" A@B.COM "));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->uid, c.uid);
    EXPECT_FALSE(folder.findByEmail1(QStringLiteral("c@d.com")).has_value());
}

} // namespace
