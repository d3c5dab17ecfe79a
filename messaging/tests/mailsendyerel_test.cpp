/*
 * Tests the route that sends mail from a message store on disk instead of the mail tables.
 * mailsendYerelAc() creates a draft and a message window, or sends at once and returns no window;
 * the recipients are split into groups that go to a loopback SMTP peer. The checks compare three
 * places: the store's folders read through YerelPosta, the peer's transactions, and the activity
 * and document rows with the filed message. Pressing send only starts the last part, so tests wait
 * for the window's bosaltildi signal before they look at the final state.
 */
#include "core/mailsifre.h"
#include "core/db/schema.h"
#include "messaging/mailsendyerel.h"
#include "messaging/registerforms.h"
#include "messaging/tests/mailfixture.h"
#include "messaging/tests/mailpeers.h"
#include "testing/shots.h"

#include "testserver.h"
#include "framework/formregistry.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <vmime/vmime.hpp>

using namespace vx;
using vx::test::SmtpPeer;

namespace {

// The stored account's address, which must also come out as the envelope sender.
const QString kHesap = "satis@vorta.com.tr";

// The local-store route: the store under VX5_HOME, documents under DOCPATH, the first mail
// account pointed at a loopback SMTP peer.
class LocalRoute : public vx::testing::MailTest {
protected:
    // The defaults are activities on, recipients visible and documents filed in the subfolder Mail
    // of a temporary folder; tests override single parameters. The peer starts before the account
    // row is inserted, since the row needs its port.
    LocalRoute()
    {
        firm.createTables({"BELGE"});
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "GORUSMELER")));
        param("MAILAKTIVITE", "E");
        param("MAILGIZLI", "H");
        param("DOCPATH", docs.path());
        param("DOCFOLDMAIL", "Mail");
        vx::session().GenelKlasor = genel.path();
        EXPECT_TRUE(smtp.start());
        insert("MAILACCOUNT", {{"REFNO", 1},      {"KNO", "99"},           {"POP3ACCOUNT", kHesap},
                               {"POP3USER", "satis"}, {"POP3PASS", mailSifreSifrele("x")}, {"SMTPSERVER", "127.0.0.1"},
                               {"SMTPPORT", smtp.port()}, {"SMTPLOGIN", "H"},   {"SMTPSECURITY", "YOK"}});
    }
    // The session lives longer than the fixture, while the folder it points to is removed with it.
    ~LocalRoute() override { vx::session().GenelKlasor.clear(); }
    void recipients(int n, QStringList& codes, QStringList& addresses)
    {
        for (int i = 1; i <= n; ++i) {
            codes << QString("C%1").arg(i, 3, 10, QChar('0'));
            addresses << QString("alici%1@ornek.com").arg(i);
        }
    }
    YerelPosta store() { return YerelPosta(); }
    // Declaring this overload hides the inherited count() for tables, so the using line below
    // brings it back.
    static int count(YerelPosta& p, YerelPosta::Tur t) { return int(p.icerik(t).size()); }
    using MailTest::count;

    // Members are initialised in the order declared, so home must stand before env, which takes
    // its path.
    QTemporaryDir home, docs, genel;
    vx::test::ScopedEnv env{"VX5_HOME", home.path().toLocal8Bit().constData()};
    SmtpPeer smtp;
};

// Covers the full route with 25 recipients in groups of ten, from draft to filed activities.
TEST_F(LocalRoute, GroupsOfTenTenAndFiveReachTheServerAndTheActivitiesAreFiled)
{
    QStringList codes, addresses;
    recipients(25, codes, addresses);
    param("MAILRECIPCNT", "10");
    QPointer<TfYerelMesaj> w =
        mailsendYerelAc(codes, addresses, "Kampanya: yeni ürünler", "Sayın müşterimiz,", "TANITIM", 7, 0, 0, {}, {}, false);
    ASSERT_TRUE(w);
    // The window lists all 25 recipients; the split happens only on sending.
    EXPECT_EQ(w->edtKime->text().split("; ").size(), 25);
    {
        // A store object of its own reads the folders from disk here, and the short scope ends it
        // before the send changes them.
        YerelPosta p;
        EXPECT_EQ(count(p, YerelPosta::Tur::Taslak), 1);
    }
    // Set up before the click so that the signal cannot be missed.
    QSignalSpy flushed(w.data(), &TfYerelMesaj::bosaltildi);
    w->btnGonder->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("\n").toStdString();
    // The further groups went at once; the message itself goes with the flush 3 s later.
    EXPECT_EQ(smtp.transactions().size(), 2);
    ASSERT_TRUE(flushed.wait(10000));
    const auto t = smtp.transactions();
    ASSERT_EQ(t.size(), 3);
    // The groups arrive as recipients 11 to 20, then 21 to 25, and last 1 to 10, because the
    // message in the window keeps the first group and waits for the flush.
    EXPECT_EQ(t[0].to, addresses.mid(10, 10));
    EXPECT_EQ(t[1].to, addresses.mid(20, 5));
    EXPECT_EQ(t[2].to, addresses.mid(0, 10));
    EXPECT_EQ(t[2].from, kHesap);
    QApplication::processEvents();
    EXPECT_FALSE(w) << "the window closed after the flush";
    {
        YerelPosta p;
        EXPECT_EQ(count(p, YerelPosta::Tur::Taslak), 0);
        EXPECT_EQ(count(p, YerelPosta::Tur::Giden), 0);
        // Each group is a message of its own, so three end up among the sent ones.
        EXPECT_EQ(count(p, YerelPosta::Tur::Gonderilen), 3);
    }
    // One activity and one document per recipient, all on the one filed message file.
    EXPECT_EQ(count("GORUSMELER"), 25);
    // DISTINCT folds the 25 rows into one, which proves they agree; the 7 is the quotation number
    // passed on opening, and MAILID stays 0.
    EXPECT_EQ(rows("SELECT DISTINCT AKTIVITE, TEKLIFNO, MAILID FROM GORUSMELER"), QStringList{"TANITIM|7|0"});
    const QStringList files = QDir(docs.filePath("Mail")).entryList({"*.eml"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // The colon of the subject becomes a space in the file name, which gives two spaces in a row
    // before "yeni".
    EXPECT_TRUE(files[0].startsWith("Kampanya  yeni ürünler_")) << files[0].toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT GORUSNO), MIN(DOCNAME), MIN(DOCSPECFOLD) FROM BELGE"),
              QStringList{"25|25|" + files[0] + "|Mail"});
    // Joining on both number and code shows that each document hangs on the activity of its own
    // account, which the counts alone would not prove.
    EXPECT_EQ(value("SELECT COUNT(*) FROM BELGE B JOIN GORUSMELER G ON G.GORUSNO = B.GORUSNO AND G.KODU = B.KODU")
                  .toInt(),
              25);
}

// With 12 recipients, 0 acts as ten: recipients 11 and 12 go at once, then the first ten, hence 2
// and 10. With -1 there is no split and a single message of 12.
TEST_F(LocalRoute, GroupSizeZeroIsTenANegativeOneIsOneMessage)
{
    QStringList codes, addresses;
    recipients(12, codes, addresses);
    param("MAILAKTIVITE", "H");
    struct Case {
        QString param;
        QList<int> sizes;
    };
    for (const Case& c : QList<Case>{{"0", {2, 10}}, {"-1", {12}}}) {
        smtp.stop();
        // A new peer for each round starts with an empty record, so the sizes need no offset; the
        // account must then be pointed to its port.
        SmtpPeer peer;
        ASSERT_TRUE(peer.start());
        db().exec("UPDATE MAILACCOUNT SET SMTPPORT = :P", {{"P", peer.port()}});
        param("MAILRECIPCNT", c.param);
        QPointer<TfYerelMesaj> w = mailsendYerelAc(codes, addresses, "Duyuru", "Metin", "", 0, 0, 0, {}, {}, false);
        ASSERT_TRUE(w);
        QSignalSpy flushed(w.data(), &TfYerelMesaj::bosaltildi);
        w->btnGonder->click();
        ASSERT_TRUE(flushed.wait(10000));
        QList<int> sizes;
        for (const auto& t : peer.transactions()) sizes << int(t.to.size());
        EXPECT_EQ(sizes, c.sizes) << c.param.toStdString();
        peer.stop();
    }
    EXPECT_EQ(count("GORUSMELER"), 0);
}

// Opening the window already stores a draft, so closing it has to remove that draft, and not by
// way of the trash.
TEST_F(LocalRoute, AClosedUnsentWindowLeavesNoDraft)
{
    QPointer<TfYerelMesaj> w =
        mailsendYerelAc({"C001"}, {"ali@ornek.com"}, "Vazgeçilen", "Metin", "TANITIM", 0, 0, 0, {}, {}, false);
    ASSERT_TRUE(w);
    w->close();
    QApplication::processEvents();
    YerelPosta p;
    for (auto t : {YerelPosta::Tur::Taslak, YerelPosta::Tur::Giden, YerelPosta::Tur::Silinen})
        EXPECT_EQ(count(p, t), 0);
    EXPECT_TRUE(smtp.transactions().isEmpty());
    EXPECT_EQ(count("GORUSMELER"), 0);
}

TEST_F(LocalRoute, HiddenRecipientsUnlessTheParameterSaysToAndSendAtOnceFilesNothing)
{
    // An empty value counts as hidden; the fixture's H is what keeps recipients visible elsewhere.
    param("MAILGIZLI", "");
    EXPECT_EQ(mailsendYerelAc({"C001", "C002"}, {"a@ornek.com", "b@ornek.com"}, "Hemen", "Metin", "TANITIM", 0, 0, 0,
                              {}, {}, true),
              nullptr);
    const auto t = smtp.transactions();
    ASSERT_EQ(t.size(), 1);
    // Both addresses are in the SMTP envelope, which decides delivery, while the headers the
    // reader sees must not name them.
    EXPECT_EQ(t[0].to, (QStringList{"a@ornek.com", "b@ornek.com"}));
    EXPECT_FALSE(t[0].data.contains("a@ornek.com")) << "blind copies show no header";
    // Activities are on and a code is given, yet sending at once writes no activity.
    EXPECT_EQ(count("GORUSMELER"), 0);
    YerelPosta p;
    EXPECT_EQ(count(p, YerelPosta::Tur::Gonderilen), 1);
    EXPECT_EQ(count(p, YerelPosta::Tur::Taslak), 0);
}

// The composer opened by name takes this route when MAILYONTEM is "Outlook".
TEST_F(LocalRoute, TheComposerByNameTakesTheRouteForOutlook)
{
    registerMessagingForms();
    // The same request is used for both settings, so only MAILYONTEM decides which route runs.
    const FormOptions o{.ek = {{QStringLiteral("Kodlar"), QStringList{"C001"}},
                               {QStringLiteral("Adlar"), QStringList{"Ali"}},
                               {QStringLiteral("Adresler"), QStringList{"a@ornek.com"}},
                               {QStringLiteral("Gonderen"), kHesap},
                               {QStringLiteral("Konu"), QStringLiteral("Seam")},
                               {QStringLiteral("KartTipi"), QStringLiteral("K")},
                               {QStringLiteral("Govde"), QStringLiteral("Metin")},
                               {QStringLiteral("AktiviteKodu"), QStringLiteral("TANITIM")},
                               {QStringLiteral("Hemen"), true}}};
    param("MAILYONTEM", "Outlook");
    EXPECT_EQ(openDeclaredForm(QStringLiteral("Tfmailsend"), o), nullptr);
    EXPECT_EQ(smtp.transactions().size(), 1);
    param("MAILYONTEM", "Vorta BYS");
    openDeclaredForm(QStringLiteral("Tfmailsend"), o);
    // Sending at once on the local route reaches the peer before the call returns, as the count
    // above shows, so an unchanged count directly after this call means the route was not taken.
    EXPECT_EQ(smtp.transactions().size(), 1);
    resetSeams();
}

TEST_F(LocalRoute, ADeclinedActivityQuestionMakesNoMessage)
{
    // Both answers are prepared in advance because the prompts appear inside the call: the empty
    // activity code leads first to an input, which is cancelled, and then to the question,
    // answered with no.
    dialogs.cancelInput();
    dialogs.answer(mrNo);
    EXPECT_EQ(mailsendYerelAc({"C001"}, {"a@ornek.com"}, "Konu", "Metin", "", 0, 0, 0, {}, {}, false), nullptr);
    EXPECT_EQ(dialogs.lastText(), "Aktivite bilgilerinde eksik bilgi var\r\nEğer devam ederseniz aktivite kaydı "
                                  "oluşmayacaktır\r\nDevam etmek istiyor musunuz?");
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    YerelPosta p;
    // The question comes before anything is stored, so declining leaves no draft to clean up.
    EXPECT_EQ(count(p, YerelPosta::Tur::Taslak), 0);
}

TEST_F(LocalRoute, TheSignatureBecomesTheHtmlBodyWithItsPicture)
{
    QFile sig(genel.filePath("signature.html"));
    ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
    // The picture path is relative and is resolved against the folder of the signature.
    sig.write("<p>Vorta Bilişim</p><img src=\"imza/logo.png\">");
    // Closing writes out the buffered text; the send below reads the file by its path.
    sig.close();
    QDir(genel.path()).mkpath("imza");
    QFile logo(genel.filePath("imza/logo.png"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("PNG");
    logo.close();
    // With an empty text the signature alone forms the body, and sending at once means the peer
    // can be read directly afterwards.
    EXPECT_EQ(mailsendYerelAc({""}, {"a@ornek.com"}, "İmzalı", "", "", 0, 0, 0, {}, {}, true), nullptr);
    ASSERT_EQ(smtp.transactions().size(), 1);
    const QByteArray data = smtp.transactions()[0].data;
    EXPECT_TRUE(data.contains("text/html")) << data.toStdString();
    // The picture travels inside the mail and the HTML refers to it by content id, as the relative
    // path would mean nothing to the reader.
    EXPECT_TRUE(data.contains("cid:")) << data.toStdString();
    EXPECT_TRUE(data.contains("image/png")) << data.toStdString();
}

TEST_F(LocalRoute, TheStoreMovesFlagsSavesAndDeletesIntoTheTrash)
{
    YerelPosta p;
    EXPECT_EQ(p.depolar(), QStringList{"Kişisel Klasörler"});
    EXPECT_EQ(p.klasorler().size(), 5);
    EXPECT_EQ(YerelPosta::klasorAdi(YerelPosta::Tur::Gonderilen), "Gönderilmiş Öğeler");
    // A small multipart message with one text part and one PDF; the last argument, false, stores
    // it as unread.
    const QString id = p.ekle(YerelPosta::Tur::Gelen,
                              "From: a@ornek.com\r\nTo: b@ornek.com\r\nSubject: Deneme\r\nMIME-Version: 1.0\r\n"
                              "Content-Type: multipart/mixed; boundary=\"X\"\r\n\r\n--X\r\nContent-Type: text/plain\r\n\r\n"
                              "metin\r\n--X\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; "
                              "filename=\"ek.pdf\"\r\n\r\n%PDF\r\n--X--\r\n",
                              false);
    EXPECT_FALSE(p.okundu(YerelPosta::Tur::Gelen, id));
    p.okunduYap(YerelPosta::Tur::Gelen, id, true);
    EXPECT_TRUE(p.okundu(YerelPosta::Tur::Gelen, id));
    EXPECT_EQ(p.ekler(YerelPosta::Tur::Gelen, id), QStringList{"ek.pdf"});
    const QList<YerelPosta::Ozet> list = p.icerik(YerelPosta::Tur::Gelen);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].konu, "Deneme");
    EXPECT_EQ(list[0].kimden, "a@ornek.com");
    QTemporaryDir out;
    EXPECT_TRUE(p.dosyayaKaydet(YerelPosta::Tur::Gelen, id, out.filePath("m.eml")));
    EXPECT_TRUE(QFile(out.filePath("m.eml")).size() > 0);
    // Deleting from an ordinary folder moves the message to the trash; deleting it there removes
    // it for good.
    p.sil(YerelPosta::Tur::Gelen, id);
    EXPECT_EQ(count(p, YerelPosta::Tur::Gelen), 0);
    ASSERT_EQ(count(p, YerelPosta::Tur::Silinen), 1);
    // The id is read again from the trash listing, so the test does not assume that it survives
    // the move.
    p.sil(YerelPosta::Tur::Silinen, p.icerik(YerelPosta::Tur::Silinen)[0].id);
    EXPECT_EQ(count(p, YerelPosta::Tur::Silinen), 0);
}

// Screenshot of the message window (VX_SHOT_DIR).
TEST_F(LocalRoute, MessageWindowShot)
{
    const QString dir = qEnvironmentVariable("VX_SHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "VX_SHOT_DIR not set";
    QTemporaryDir files;
    QFile pdf(files.filePath("fiyat listesi.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF");
    pdf.close();
    QPointer<TfYerelMesaj> w = mailsendYerelAc({"C001", "C002"}, {"ali@ornek.com", "veli@ornek.com"},
                                               "Fiyat teklifi", "Sayın ilgili,\n\nFiyat listemiz ektedir.", "TANITIM",
                                               0, 0, 0, {}, pdf.fileName(), false);
    ASSERT_TRUE(w);
    vx::testing::shoot(w, dir + "/yerelmesaj.png");
    // Closing the unsent window also removes the draft that opening it stored.
    w->close();
}

} // namespace
