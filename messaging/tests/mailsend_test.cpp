/*
 * Drives the mail composer and the document-info dialog through their real forms and checks what
 * each attempt leaves in the database, in the dialogs shown and on a loopback SMTP peer. The
 * fixture stores one sending account whose port is that of the peer, so a mail travels from form
 * to MAILMESSAGE rows, then through the mail task to the recorded SMTP transactions. Because
 * sending runs in that task, checks on sent state come only after waitTask(). Forms are held in
 * QPointer, so a pointer turned null is the proof that a window closed itself.
 */
#include "core/mailsifre.h"
#include "core/db/schema.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/fu4list.h"
#include "messaging/docbilgi.h"
#include "messaging/mailcenter.h"
#include "messaging/mailsend.h"
#include "messaging/mailtask.h"
#include "messaging/registerforms.h"
#include "messaging/tests/mailfixture.h"
#include "messaging/tests/mailpeers.h"
#include "testing/shots.h"

#include "testserver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::test::SmtpPeer;

namespace {

// Must equal the POP3ACCOUNT of the first stored account: the composer proposes it as sender, and
// the centre's tree is searched by it.
const QString kHesap = "satis@vorta.com.tr";

// Creates missing parent folders first, so callers can name files in subfolders that do not exist
// yet. A failed ASSERT leaves only this helper, not the calling test. The file is closed on
// return, so its content is on disk when the form reads it.
void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The composer over the mail store: the user's account points at a loopback SMTP peer,
// so a stored mail goes out through the mail task.
class MailComposer : public vx::testing::MailTest {
protected:
    // The peer has to be started before the account row is written, because the row stores
    // smtp.port(). EXPECT is used for the start since googletest's fatal assertions cannot be used
    // in a constructor. The second account belongs to user 12 and serves the case where a sender
    // exists but is not the user's own.
    MailComposer()
    {
        firm.createTables({"BELGE", "YRAPHAR", "YRAPHARM"});
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "GORUSMELER")));
        param("MAILYONTEM", "Vorta BYS");
        vx::session().MailTempKlasoru = temp.filePath("mailtemp");
        EXPECT_TRUE(smtp.start());
        insert("MAILACCOUNT", {{"REFNO", 1},        {"KNO", "99"},           {"POP3ACCOUNT", kHesap},
                               {"POP3USER", "satis"}, {"POP3PASS", mailSifreSifrele("x")}, {"SMTPSERVER", "127.0.0.1"},
                               {"SMTPPORT", smtp.port()}, {"SMTPLOGIN", "H"},    {"SMTPSECURITY", "YOK"}});
        insert("MAILACCOUNT", {{"REFNO", 2}, {"KNO", "12"}, {"POP3ACCOUNT", "baska@vorta.com.tr"}});
    }
    // Runs before the members are destroyed, so a task that is still sending finishes while the
    // peer and the temporary folder exist. The session outlives the fixture, so its folder setting
    // is emptied here.
    ~MailComposer() override
    {
        waitTask();
        vx::session().MailTempKlasoru.clear();
    }
    // Fixes the subject, the activity code TEKLIF and the quotation number 12, with campaign and
    // order left at 0; the expected rows below rely on these. An empty sender makes the form
    // propose the user's account.
    QPointer<Tfmailsend> open(const QStringList& codes, const QStringList& names, const QStringList& addresses,
                              const QString& kind = "K", const QString& body = "Merhaba", const QString& html = {},
                              const QString& attach = {}, bool atOnce = false)
    {
        return mailsendAc(codes, names, addresses, QString(), "Fiyat teklifi", kind, body, "TEKLIF", nullptr, 12, 0, 0,
                          nullptr, html, attach, atOnce);
    }
    // The send task of the composer, run to its end.
    void waitTask()
    {
        // Waiting runs the event loop, which may free other windows of the list.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        // A window freed during an earlier wait has become null here, and qobject_cast passes null
        // through, so it is skipped. Tasks that are not running are skipped too, as their end
        // signal would not come.
        for (const QPointer<QWidget>& w : windows)
            if (auto* t = qobject_cast<Tfmailtask*>(w.data()); t && t->calisiyor()) {
                // The wait gives up after 30 seconds and then fails the test instead of hanging
                // it.
                QSignalSpy done(t, &Tfmailtask::bitti);
                EXPECT_TRUE(done.wait(30000));
            }
        // Lets events still queued after the task's end take effect, so callers can check closed
        // windows right away.
        QApplication::processEvents();
    }
    QTemporaryDir temp;
    SmtpPeer smtp;
};

// Follows one mail from the form through the stored rows to the peer, with two good recipients,
// one blank one, two copies and an attachment.
TEST_F(MailComposer, AComposedMailReachesTheOutboxAndThenThePeer)
{
    const QString pdf = temp.filePath("fiyat listesi.pdf");
    write(pdf, "%PDF-1.4");
    // Only C001 gets a card; C003 has none, yet the last check expects an activity for both, so
    // the activity depends on the recipient's code and not on a KART row.
    insert("KART", {{"KODU", "C001"}, {"CKP", "K"}, {"FIRMA", "Ali Ltd"}, {"EMAIL", "ali@ornek.com"}});
    param("MAILAKTIVITE", "E");
    QPointer<Tfmailsend> f = open({"C001", "C002", "C003"}, {"Ali Ltd", "Boş", "Veli AŞ"},
                                  {"ali@ornek.com", " ", "veli@ornek.com"}, "K", "Teklifimiz ektedir.", {}, pdf);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Yeni ileti");
    EXPECT_EQ(f->edtFrom->text(), kHesap);
    EXPECT_TRUE(f->edtTo->text().isEmpty()) << "only a single address goes into Kime";
    EXPECT_EQ(f->PageControl1->currentWidget(), f->tsMessage);
    // Three recipients go in, and the address made of one space counts as blank, which leaves C001
    // and C003.
    ASSERT_EQ(f->tmpRecipient.RecordCount(), 2) << "the blank address drops its row";
    // This choice is stored as PRIORITY 4 and must reappear as the header X-Priority: 4.
    f->cboPriority->setCurrentText("Düsük");
    f->chkReturnReciept->setChecked(true);
    f->edtCC->setText("cc1@ornek.com; cc2@ornek.com");
    // True means the mail was stored and queued; delivery happens afterwards in the task, hence
    // the wait before reading the rows.
    EXPECT_TRUE(f->tbGonderClick());
    waitTask();
    EXPECT_FALSE(f) << "the composer closes after the mail is stored";
    // Columns are joined with "|", so the empty MAILMSGID shows as "||". Each recipient is
    // followed by "; ", including the last. FOLDERID -3 together with WASSEND E is the state after
    // delivery; a mail still queued has -2.
    EXPECT_EQ(rows("SELECT MAILACCOUNT, MAILMSGID, CHARSET, PRIORITY, RECIPIENTS, SUBJECT, FROMADDRESS, FROMNAME, "
                   "RECEIPTREQUEST, READINGCONFIRMATION, ISYOURMAIL, ISONEBYONE, AKTIVITE, TEKLIFNO, FOLDERID, WASSEND "
                   "FROM MAILMESSAGE"),
              QStringList{kHesap + "||Windows-1254|4|ali@ornek.com; veli@ornek.com; |Fiyat teklifi|" + kHesap + "|" +
                          kHesap + "|E|E|E|H|TEKLIF|12|-3|E"});
    // Category 1 is the plain text body and 3 an attachment; further down, 2 is the HTML body and
    // 9 a picture used by it.
    EXPECT_EQ(rows("SELECT CATEGORY, FILENAME FROM MAILMSGPART ORDER BY CATEGORY"),
              (QStringList{"1|Mesaj.txt", "3|fiyat listesi.pdf"}));
    // Direct recipients get one row each with their account code. The copies stay together in a
    // single row of type 2, holding the text of the CC field as typed, without a code.
    EXPECT_EQ(rows("SELECT RECIPIENTTYPE, EMAILADDRESS, KODU FROM MAILMSGRCPTN ORDER BY RECIPIENTID"),
              (QStringList{"1|ali@ornek.com|C001", "1|veli@ornek.com|C003", "2|cc1@ornek.com; cc2@ornek.com|"}));
    const auto t = smtp.transactions();
    // The lower bound leaves open how the copies are delivered; only the first transaction is
    // checked in detail, and it goes to the first recipient alone.
    ASSERT_GE(t.size(), 2);
    EXPECT_EQ(t[0].to, QStringList{"ali@ornek.com"});
    EXPECT_TRUE(t[0].data.contains("Teklifimiz ektedir.")) << t[0].data.toStdString();
    // The space in the file name can be written in several ways in a MIME header: kept, replaced
    // by an underscore, or encoded in the "filename*" form.
    EXPECT_TRUE(t[0].data.contains("fiyat listesi.pdf") || t[0].data.contains("fiyat_listesi.pdf") ||
                t[0].data.contains("filename*")) << t[0].data.toStdString();
    EXPECT_TRUE(t[0].data.contains("X-Priority: 4")) << t[0].data.toStdString();
    EXPECT_EQ(rows("SELECT KODU, AKTIVITE, TEKLIFNO FROM GORUSMELER ORDER BY KODU"),
              (QStringList{"C001|TEKLIF|12", "C003|TEKLIF|12"}));
}

// A recipient handed over without an address is dropped before anything else: the one
// address left goes into "Kime" as a single one does.
TEST_F(MailComposer, BlankRecipientsAreDropped)
{
    // Both entries carry the same code, so the row is dropped because of its address and not
    // because of the account.
    QPointer<Tfmailsend> f = open({"C1", "C1"}, {"Anadolu", "Anadolu"}, {"mehmet@firma.com", ""});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->edtTo->text(), "mehmet@firma.com");
    ASSERT_EQ(f->tmpRecipient.RecordCount(), 1);
    EXPECT_EQ(f->tmpRecipient.FieldByName("EMAIL").asString(), "mehmet@firma.com");
    // An unsent composer does not close itself, so the test has to delete it.
    delete f.data();
}

// Each case starts from a composer that could be sent and spoils one thing, so the single message
// shown can be tied to that change.
TEST_F(MailComposer, RefusalsStoreNothingAndKeepTheForm)
{
    const QString html = temp.filePath("govde.html");
    write(html, "<p>x</p>");
    struct Case {
        const char* name;
        std::function<void(Tfmailsend&)> setup;
        QString message;
    } cases[] = {
        {"blank sender", [](Tfmailsend& f) { f.edtFrom->clear(); }, "Kimden bilgisi belirtilmemiş"},
        {"no recipient",
         [](Tfmailsend& f) {
             // The only address sits both in Kime and in the recipient list, so both must be
             // emptied to have no recipient at all.
             f.edtTo->clear();
             f.tmpRecipient.First();
             f.tmpRecipient.Delete();
         },
         "Alıcı belirtilmemiş"},
        {"another user's account", [](Tfmailsend& f) { f.edtFrom->setText("baska@vorta.com.tr"); },
         "Belirtilen kimden bilgisi hesap ayarlarında mevcut değil"},
        {"missing body file", [html](Tfmailsend& f) {
             // The path is set while the file exists and the file is removed afterwards, which
             // leaves a body source that has vanished by the time of sending.
             f.HtmlGovde = html;
             QFile::remove(html);
         }, "Mesaj gövdesini oluşturan dosya bulunamadı"},
        {"missing attachment", [this](Tfmailsend& f) { f.lvFiles->addItem(temp.filePath("yok.pdf")); },
         "\"" + temp.filePath("yok.pdf") + "\" dosyası bulunamadı"},
        {"a copy that is no address",
         [](Tfmailsend& f) { QTest::keyClicks(f.edtCC, "Cagri <cagri@ornek.com>; Ali Veli"); },
         "\"Ali Veli\" adresi geçersiz"},
        {"a blind copy without its domain", [](Tfmailsend& f) { QTest::keyClicks(f.edtBCC, "muhasebe@"); },
         "\"muhasebe@\" adresi geçersiz"},
        {"a recipient row that is no address",
         [](Tfmailsend& f) {
             // Changes the list row only; Kime still holds a valid address, so the refusal shows
             // that the rows are checked as well.
             f.tmpRecipient.First();
             f.tmpRecipient.Edit();
             f.tmpRecipient.FieldByName("EMAIL").setValue("ali ornek.com");
             f.tmpRecipient.Post();
         },
         "\"ali ornek.com\" adresi geçersiz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<Tfmailsend> f = open({"C001"}, {"Ali"}, {"ali@ornek.com"});
        ASSERT_TRUE(f);
        c.setup(*f);
        // Clears what the setup may have raised, so the exact comparison below covers the send
        // alone.
        dialogs.clear();
        EXPECT_FALSE(f->tbGonderClick());
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
        // The table is not emptied between cases, so a mail stored by one of them would also show
        // in those after it.
        EXPECT_EQ(count("MAILMESSAGE"), 0);
        EXPECT_TRUE(f);
        delete f.data();
    }
    // The activity question: "Hayır" stops, "Evet" goes on without activity.
    param("MAILAKTIVITE", "E");
    QPointer<Tfmailsend> f = open({"C001"}, {"Ali"}, {"ali@ornek.com"});
    // With activities switched on, a missing activity code makes the composer ask before it stores
    // anything.
    f->edtAktivite->clear();
    dialogs.clear();
    dialogs.answer(mrNo);
    EXPECT_FALSE(f->tbGonderClick());
    EXPECT_EQ(dialogs.texts(), QStringList{"Aktivite bilgilerinde eksik bilgi var\r\nEğer devam ederseniz aktivite kaydı "
                                           "oluşmayacaktır\r\nEmin misiniz?"});
    EXPECT_EQ(count("MAILMESSAGE"), 0);
    // The same form is sent again after the refusal, which shows that answering no left it usable.
    dialogs.answer(mrYes);
    EXPECT_TRUE(f->tbGonderClick());
    waitTask();
    EXPECT_EQ(rows("SELECT AKTIVITE, RECIPIENTS FROM MAILMESSAGE"), QStringList{"|ali@ornek.com; "})
        << "the single address is both in Kime and in the list, stored once";
}

TEST_F(MailComposer, OtherRoutesShowNothing)
{
    // Neither an empty MAILYONTEM nor an unhandled name opens a composer, whether called directly
    // or by form name with the same data passed under keys.
    for (const char* v : {"", "Lotus"}) {
        param("MAILYONTEM", v);
        EXPECT_EQ(open({"C001"}, {"Ali"}, {"ali@ornek.com"}), nullptr) << v;
        EXPECT_EQ(openDeclaredForm(QStringLiteral("Tfmailsend"),
                                   {.ek = {{QStringLiteral("Kodlar"), QStringList{"C001"}},
                                           {QStringLiteral("Adlar"), QStringList{"Ali"}},
                                           {QStringLiteral("Adresler"), QStringList{"ali@ornek.com"}},
                                           {QStringLiteral("Konu"), QStringLiteral("x")},
                                           {QStringLiteral("KartTipi"), QStringLiteral("K")},
                                           {QStringLiteral("Govde"), QStringLiteral("y")}}}),
                  nullptr);
    }
    EXPECT_EQ(count("MAILMESSAGE"), 0);
}

// A template with «column» fields: several account recipients get a mail merged for each;
// merged values are escaped; pictures come only from the template's own folder.
TEST_F(MailComposer, TemplatesAreMergedPerAccountWithTheirPictures)
{
    const QString tpl = temp.filePath("sablon/teklif.html");
    // Three picture sources: one beside the template, one a level above it and one absolute path.
    // Only the first may travel with the mail.
    write(tpl, QString("<p>Sayın «FIRMA»,</p><img src=\"logo.png\"><img src=\"../gizli.png\"><img src=\"/etc/x.png\">"
                       "<p>«YOKALAN»</p>").toUtf8());
    write(temp.filePath("sablon/logo.png"), "\x89PNG-logo");
    // This file really exists, so its absence from the mail comes from the folder rule and not
    // from a failed read.
    write(temp.filePath("gizli.png"), "\x89PNG-secret");
    insert("KART", {{"KODU", "C001"}, {"CKP", "K"}, {"FIRMA", "Ali & Oğulları <Ltd>"}, {"EMAIL", "ali@ornek.com"}});
    insert("KART", {{"KODU", "C002"}, {"CKP", "K"}, {"FIRMA", "Veli AŞ"}, {"EMAIL", "veli@ornek.com"}});
    QPointer<Tfmailsend> f = open({"C001", "C002"}, {"Ali", "Veli"}, {"ali@ornek.com", "veli@ornek.com"});
    // Hands over the path as if it had been picked in the file dialog, without opening one.
    f->edtSablonAfterDialog(tpl);
    EXPECT_EQ(f->edtSablon->text(), tpl);
    EXPECT_EQ(f->HtmlGovde, tpl);
    // isHidden() reports only the widget's own hidden state, so the answer does not depend on the
    // window being on screen.
    EXPECT_FALSE(f->WebBrowser1->isHidden());
    // "İncele" fills the preview for the current row.
    f->btnInceleClick();
    // The preview replaces the body path with that of the merged preview file. The send below must
    // still merge the template for each account, as the two differing bodies show.
    EXPECT_EQ(f->HtmlGovde, f->onizlemeDosyasi());
    // The merged text is escaped in the HTML and the browser turns it back, so the plain text
    // shows the firm's name as entered.
    EXPECT_TRUE(f->WebBrowser1->toPlainText().contains("Ali & Oğulları <Ltd>")) << f->WebBrowser1->toPlainText().toStdString();
    EXPECT_TRUE(f->tbGonderClick());
    waitTask();
    // MAILID follows the order of storing, so the first body belongs to C001 and the second to
    // C002.
    const QStringList bodies = rows("SELECT P.FILECONTENT FROM MAILMSGPART P WHERE P.CATEGORY = 2 ORDER BY P.MAILID");
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_TRUE(bodies[0].contains("Sayın Ali &amp; Oğulları &lt;Ltd&gt;,")) << bodies[0].toStdString();
    EXPECT_TRUE(bodies[1].contains("Sayın Veli AŞ,")) << bodies[1].toStdString();
    EXPECT_TRUE(bodies[1].contains("«YOKALAN»")) << "a field outside the merge list stays";
    // Two mails with one permitted picture each give two rows; the other two sources leave no part
    // behind.
    EXPECT_EQ(rows("SELECT CATEGORY, FILENAME FROM MAILMSGPART WHERE CATEGORY = 9"), (QStringList{"9|logo.png", "9|logo.png"}));
    EXPECT_EQ(rows("SELECT RECIPIENTS FROM MAILMESSAGE ORDER BY MAILID"),
              (QStringList{"ali@ornek.com; ", "veli@ornek.com; "}));
    const auto t = smtp.transactions();
    // One mail per account and one recipient per mail make two transactions.
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t[0].data.contains("image/png")) << t[0].data.toStdString();
    EXPECT_FALSE(t[0].data.contains("PNG-secret"));
    EXPECT_FALSE(t[1].data.contains(QByteArray::fromBase64("iVBORy1zZWNyZXQ=")));
}

// Card kind P stands for cards other than accounts here, so the template controls must be off
// while the document field still works.
TEST_F(MailComposer, EmptyingABodySourceGoesBackToTheText)
{
    const QString page = temp.filePath("sayfa.html");
    write(page, "<p>HTML gövde</p>");
    QPointer<Tfmailsend> f = open({"C001"}, {"Ali"}, {"ali@ornek.com"}, "P", "Düz metin");
    EXPECT_FALSE(f->edtSablon->isEnabled()) << "templates only for account cards";
    EXPECT_FALSE(f->btnIncele->isEnabled());
    // Choosing a page makes it the body and hides the text memo, without discarding the text.
    f->edtSendDocAfterDialog(page);
    EXPECT_EQ(f->HtmlGovde, page);
    EXPECT_TRUE(f->Memo1->isHidden());
    // Backspace empties the edit; the text body is what goes.
    QKeyEvent bs(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    // sendEvent() delivers at once and does not take ownership, so an event on the stack is fine
    // and the result can be checked on the next line.
    QApplication::sendEvent(f->edtSendDoc, &bs);
    EXPECT_TRUE(f->edtSendDoc->text().isEmpty());
    EXPECT_TRUE(f->HtmlGovde.isEmpty());
    EXPECT_FALSE(f->Memo1->isHidden());
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(f->edtSendDoc, &a);
    EXPECT_TRUE(f->edtSendDoc->text().isEmpty()) << "typing is swallowed";
    EXPECT_TRUE(f->tbGonderClick());
    waitTask();
    // A single part of category 1 proves that no HTML body was stored beside the text.
    EXPECT_EQ(rows("SELECT CATEGORY, FILENAME, FILECONTENT FROM MAILMSGPART"), QStringList{"1|Mesaj.txt|Düz metin"});
}

TEST_F(MailComposer, AStoredDocumentBecomesTheBodyAndAMissingOneIsRefused)
{
    write(temp.filePath("belgeler/bulten.html"), "<p>Bülten</p>");
    insert("BELGE", {{"DOCNO", 5}, {"DOCNAME", "bulten.html"}, {"DOCPATH", temp.filePath("belgeler")}});
    // Points at a file that is never written, so document 6 has a row but nothing on disk.
    insert("BELGE", {{"DOCNO", 6}, {"DOCNAME", "yok.html"}, {"DOCPATH", temp.filePath("belgeler")}});
    QPointer<Tfmailsend> f = open({"C001"}, {"Ali"}, {"ali@ornek.com"});
    for (const char* no : {"6", "5"}) {
        // The handler has to be set before the click, because the list is modal and the click
        // returns only once it is closed. The handler selects the row and confirms it from inside.
        dialogs.onModal("Tfu4list", [no] {
            fu4list->qry().Locate("DOCNO", QString(no).toDouble());
            fu4list->ToolButton3Click();
            return int(mrOk);
        });
        // Cleared before each choice, so the texts read after the loop belong to document 5 alone.
        dialogs.clear();
        f->edtBelgeButtonClick();
    }
    EXPECT_EQ(dialogs.texts(), QStringList{}) << "the second choice exists";
    EXPECT_EQ(f->edtBelge->text(), "5");
    // The body path is the row's DOCPATH joined with its DOCNAME.
    EXPECT_EQ(f->HtmlGovde, temp.filePath("belgeler/bulten.html"));
}

TEST_F(MailComposer, SendAtOnceClosesOnlyWhenTheMailIsStored)
{
    // The last argument sends on opening. The attachment does not exist, so the send is refused
    // and the form stays open with its content.
    QPointer<Tfmailsend> f = open({"C001"}, {"Ali"}, {"ali@ornek.com"}, "K", "x", {}, temp.filePath("yok.pdf"), true);
    EXPECT_TRUE(f) << "a refused send keeps the mail in the form";
    EXPECT_EQ(dialogs.texts(), QStringList{"\"" + temp.filePath("yok.pdf") + "\" dosyası bulunamadı"});
    EXPECT_EQ(count("MAILMESSAGE"), 0);
    delete f.data();
    f = open({"C001"}, {"Ali"}, {"ali@ornek.com"}, "K", "x", {}, {}, true);
    waitTask();
    QApplication::processEvents();
    EXPECT_FALSE(f);
    EXPECT_EQ(count("MAILMESSAGE"), 1);
    // Just one transaction: the refused attempt before it reached neither the table nor the peer.
    EXPECT_EQ(smtp.transactions().size(), 1);
}

// The record a mail is written from (a quotation, a campaign, an order, or only an account)
// stays with the stored mail and, once sent, with its activity; the back-reference stays empty.
TEST_F(MailComposer, TheRecordAMailIsWrittenFromStaysWithTheMailAndItsActivity)
{
    param("MAILAKTIVITE", "E");
    param("AKTMAILKOD", "T");
    param("IRTMAILKOD", "MAIL");
    insert("KART", {{"KODU", "C001"}, {"CKP", "K"}, {"FIRMA", "Ali Ltd"}, {"EMAIL", "ali@ornek.com"}});
    // At most one of the three numbers is set in each case, so a value written to the wrong column
    // would show.
    struct Case {
        const char* kind;
        double teklif, proje, siparis;
        QString kodu;
    };
    const QList<Case> cases{{"quotation", 12, 0, 0, "C001"},
                            {"campaign", 0, 3, 0, "C001"},
                            {"order", 0, 0, 7, "C001"},
                            {"account card", 0, 0, 0, "C001"},
                            {"typed address", 0, 0, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Empties both tables for each case, since the queries below have no condition and expect
        // the current mail only.
        db().exec("DELETE FROM MAILMESSAGE");
        db().exec("DELETE FROM GORUSMELER");
        // Calls the opener directly because open() always passes quotation 12.
        QPointer<Tfmailsend> f = mailsendAc({c.kodu}, {"Ali Ltd"}, {"ali@ornek.com"}, QString(), "Bilgi", "K", "Metin",
                                            "TEKLIF", nullptr, c.teklif, c.proje, c.siparis, nullptr, {}, {}, false);
        ASSERT_TRUE(f);
        // Shows the form and clicks the button with the mouse, so the button's connection is
        // covered too, not only its handler.
        f->show();
        QTest::mouseClick(f->tbGonder, Qt::LeftButton);
        waitTask();
        EXPECT_FALSE(f) << dialogs.texts().join(" | ").toStdString();
        // Whole numbers held as double print without decimals, so the quotation case gives
        // "12|0|0" and the order case "0|0|7".
        const QString links = QString("%1|%2|%3").arg(c.teklif).arg(c.proje).arg(c.siparis);
        // The id is assigned on storing, so it is read back to check that the activity points to
        // this very mail.
        const QString id = rows("SELECT MAILID FROM MAILMESSAGE").value(0);
        // COALESCE lets NULL and an empty text count alike; the quotation row reads "12|0|0|||-3".
        EXPECT_EQ(rows("SELECT TEKLIFNO, PAZPRJMNO, SIPNO, COALESCE(XTABLE, ''), COALESCE(XWHERE, ''), FOLDERID "
                       "FROM MAILMESSAGE"),
                  QStringList{links + "|||-3"});
        // An address without an account gets no activity.
        EXPECT_EQ(rows("SELECT KODU, TEKLIFNO, PAZPRJMNO, SIPNO, MAILID FROM GORUSMELER"),
                  c.kodu.isEmpty() ? QStringList{} : QStringList{"C001|" + links + "|" + id});
    }
}

TEST(MailBodyPictures, OnlyRelativeFilesInsideTheFolder)
{
    QTemporaryDir d;
    write(d.filePath("a.png"), "x");
    write(d.filePath("alt/b.gif"), "x");
    // Placed outside the folder on purpose: the file exists, so only the rule about the folder can
    // exclude it.
    write(d.filePath("../c.png"), "x");
    // Seven tags leave two results. Tag case, quote style and a backslash do not matter; the
    // parent path, the web address, the cid reference and the missing file drop out, and the
    // second a.png is not listed again. The source is returned as written, backslash included.
    const QString html = "<IMG SRC='a.png'><img alt=\"x\" src=\"alt\\b.gif\"><img src=\"../c.png\">"
                         "<img src=\"http://x/a.png\"><img src=\"cid:a\"><img src=\"yok.png\"><img src=\"a.png\">";
    QStringList got;
    for (const GovdeResmi& r : govdeResimleri(html, d.path())) got << r.src;
    EXPECT_EQ(got, (QStringList{"a.png", "alt\\b.gif"}));
}

// ---- The document-info dialog

class DocInfo : public vx::testing::MailTest {};

TEST_F(DocInfo, OkNeedsBothTextsCancelMarksTwoTheCloseBoxLeavesTheProposal)
{
    // The last four fields are the result the caller must get. The action runs while the dialog is
    // open, because fdocbilgi is set only during that time.
    struct Case {
        const char* name;
        std::function<int()> action;
        QString kodu, konu;
        int iptal;
        bool kabul;
    } cases[] = {
        {"ok after filling",
         [] {
             EXPECT_EQ(fdocbilgi->Edit1->text(), "C001");
             EXPECT_EQ(fdocbilgi->Edit3->text(), "Fiyat");
             fdocbilgi->Edit1->clear();
             fdocbilgi->tbGonderAlClick();
             EXPECT_FALSE(fdocbilgi->result() == QDialog::Accepted) << "an empty code keeps it open";
             fdocbilgi->Edit1->setText("C002");
             fdocbilgi->Edit3->setText("  ");
             fdocbilgi->tbGonderAlClick();
             EXPECT_FALSE(fdocbilgi->result() == QDialog::Accepted) << "a blank subject keeps it open";
             fdocbilgi->Edit3->setText("Sipariş");
             fdocbilgi->tbGonderAlClick();
             return fdocbilgi->result();
         },
         "C002", "Sipariş", 0, true},
        {"cancel",
         [] {
             // The changed subject must not reach the caller: cancelling returns the proposed
             // values, and Iptal 2 tells it apart from the close box, which gives 0.
             fdocbilgi->Edit3->setText("Değişti");
             fdocbilgi->tbCikisClick();
             return fdocbilgi->result();
         },
         "C001", "Fiyat", 2, false},
        {"close box", [] { fdocbilgi->Edit1->setText("C009"); fdocbilgi->reject(); return fdocbilgi->result(); },
         "C001", "Fiyat", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.onModal("Tfdocbilgi", c.action);
        const DocBilgi r = docbilgiAc("C001", "Fiyat", nullptr);
        EXPECT_EQ(r.Kodu, c.kodu);
        EXPECT_EQ(r.Konu, c.konu);
        EXPECT_EQ(r.Iptal, c.iptal);
        EXPECT_EQ(r.Kabul, c.kabul);
        // The global pointer is reset after each run, so nothing may keep using the dialog once
        // docbilgiAc() has returned.
        EXPECT_EQ(fdocbilgi, nullptr);
    }
}

// Screenshots of the composer and the document-info dialog (VX_SHOT_DIR).
TEST_F(MailComposer, Shots)
{
    const QString dir = qEnvironmentVariable("VX_SHOT_DIR");
    // Without a target folder the test counts as skipped, not as passed.
    if (dir.isEmpty()) GTEST_SKIP() << "VX_SHOT_DIR not set";
    const QString pdf = temp.filePath("fiyat listesi.pdf");
    write(pdf, "%PDF");
    QPointer<Tfmailsend> f = open({"C001", "C002"}, {"Ali Ltd", "Veli AŞ"}, {"ali@ornek.com", "veli@ornek.com"}, "K",
                                  "Sayın ilgili,\n\nFiyat listemiz ektedir.\n\nSaygılarımızla", {}, pdf);
    f->edtCC->setText("muhasebe@vorta.com.tr");
    vx::testing::shoot(f, dir + "/mailsend.png", QSize(840, 620));
    f->PageControl1->setCurrentWidget(f->tsRecipients);
    vx::testing::shoot(f, dir + "/mailsend_alicilar.png", QSize(840, 620));
    // Deleted before the pointer is reused, or the first form would stay open with nothing
    // referring to it.
    delete f.data();
    const QString tpl = temp.filePath("t/sablon.html");
    write(tpl, "<h2>Kampanya</h2><p>Sayın <b>«FIRMA»</b>, yeni fiyatlarımız ektedir.</p>");
    f = open({"C001"}, {"Ali Ltd"}, {"ali@ornek.com"});
    f->edtSablonAfterDialog(tpl);
    vx::testing::shoot(f, dir + "/mailsend_sablon.png", QSize(840, 620));
    delete f.data();
    dialogs.onModal("Tfdocbilgi", [dir] {
        vx::testing::shoot(fdocbilgi, dir + "/docbilgi.png");
        return int(QDialog::Rejected);
    });
    docbilgiAc("C001", "Fiyat teklifi hakkında", nullptr);
}

} // namespace

namespace {

// The centre hears of a composed mail: its outbox count while the send fails, "&Gönder / Al"
// off while the task window is open and on again after.
TEST_F(MailComposer, TheCentreShowsTheQueuedMailInItsOutbox)
{
    // Nothing listens on this port, so the send fails and the mail remains in the outbox, where it
    // can be counted.
    db().exec("UPDATE MAILACCOUNT SET SMTPPORT = :P", {{"P", vx::test::closedPort()}});
    registerMessagingForms();
    // Opened before the mail is composed, because the test is about an open centre being told of
    // the change.
    QPointer<TfMailCenter> c = MailCenterAc();
    ASSERT_TRUE(c);
    // Looks up the tree node by account and folder -2, the outbox. The value -1 means not found,
    // and the assertion after the loop stops the test before such an id is used.
    int outbox = -1;
    for (int r = 0; r < c->dbtreedata.RecordCount(); ++r)
        if (c->dbtreedata.rowValue(r, c->dbtreedata.FieldByName("mailfolderid")).toInt() == -2 &&
            c->dbtreedata.rowValue(r, c->dbtreedata.FieldByName("mailaccount")).toString() == kHesap)
            outbox = c->dbtreedata.rowValue(r, c->dbtreedata.FieldByName("id")).toInt();
    ASSERT_GE(outbox, 0);
    EXPECT_EQ(c->dugum(outbox, "name").toString(), "Giden Kutusu");
    QPointer<Tfmailsend> f = open({"C001"}, {"Ali"}, {"ali@ornek.com"});
    EXPECT_TRUE(f->tbGonderClick());
    waitTask();
    // The name carries the number of queued mails and has no bracket while the outbox is empty.
    EXPECT_EQ(c->dugum(outbox, "name").toString(), "Giden Kutusu (1)");
    EXPECT_FALSE(c->tbGonderAl->isEnabled()) << "off while the task window shows its error";
    EXPECT_EQ(value("SELECT FOLDERID FROM MAILMESSAGE").toInt(), -2) << "the failed mail stays queued";
    // Collected first and closed afterwards, since closing may remove windows; the null check
    // covers a task that disappears along with another.
    QList<QPointer<Tfmailtask>> tasks;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<Tfmailtask*>(w)) tasks << t;
    for (const auto& t : tasks)
        if (t) t->close();
    QApplication::processEvents();
    EXPECT_TRUE(c->tbGonderAl->isEnabled()) << "on again once the task window closed";
    // The centre goes first, then the registration made at the start is undone for the tests that
    // follow.
    delete c.data();
    resetSeams();
}

} // namespace
