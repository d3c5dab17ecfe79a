/*
 * Tests the mail centre window over two stores: the program's own mail tables and a local
 * Outlook-like store kept under a home folder. CentreBase holds the window and finds, selects and
 * reads its tree nodes; the two derived fixtures fill their store and open the window through
 * MailCenterAc. A test fills the store, starts the centre, picks a node or row and calls the
 * handler that a menu, timer or drop would call. It then compares the tree, the list, the tables
 * and the files on disk. The Outlook tests also file mails as documents, activities, service slips
 * and orders, and cover the separate inbox import window.
 */
#include "core/db/schema.h"
#include "framework/formregistry.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/fu4list.h"
#include "messaging/docbilgi.h"
#include "messaging/mailcenter.h"
#include "messaging/mailoutlook.h"
#include "messaging/mailsend.h"
#include "messaging/yerelposta.h"
#include "messaging/tests/mailfixture.h"
#include "testing/shots.h"

#include "testserver.h"
#include "testing/formopening.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace vx;

namespace {

const QString kSatis = "satis@vorta.com.tr";
// Comes first in the expected tree although its account row has the higher REFNO.
const QString kDestek = "destek@vorta.com.tr";

// The nodes of the tree as "name|folder|image", indented by depth.
QStringList agac(TfMailCenter& c)
{
    QStringList out;
    // Walks the tree depth first. It is a std::function because the lambda has to call itself for
    // the children.
    std::function<void(QTreeWidgetItem*, int)> yaz = [&](QTreeWidgetItem* i, int d) {
        const int id = i->data(0, Qt::UserRole).toInt();
        // An item carries just its node id; the name, folder and image are looked up by that id in
        // the centre's data.
        out << QString(d * 2, ' ') + c.dugum(id, "name").toString() + "|" + c.dugum(id, "mailfolderid").toString() + "|" +
                   c.dugum(id, "imageindex").toString();
        for (int k = 0; k < i->childCount(); ++k) yaz(i->child(k), d + 1);
    };
    for (int k = 0; k < c.dbtree->topLevelItemCount(); ++k) yaz(c.dbtree->topLevelItem(k), 0);
    return out;
}

// What the two store fixtures share: a folder for temporary mail files and the guarded pointer to
// the centre. A test may delete the window and open another, since the pointer turns null in
// between.
class CentreBase : public vx::testing::MailTest {
protected:
    CentreBase()
    {
        // Set before a window exists, so the centre's temporary files stay in a folder that goes
        // away with the test.
        vx::session().MailTempKlasoru = temp.filePath("mailtemp");
    }
    ~CentreBase() override
    {
        // The window goes first, while the path, the folder and the database of the base class are
        // still there. If the test has deleted it already, this does nothing.
        delete centre.data();
        vx::session().MailTempKlasoru.clear();
    }
    int node(const QString& account, double folder)
    {
        // The same folder number occurs under several accounts, such as -1 for each inbox, so
        // account and folder are compared together. Folder 0 with an account's address is the
        // account node itself. No match gives -1.
        for (int r = 0; r < centre->dbtreedata.RecordCount(); ++r)
            if (centre->dbtreedata.rowValue(r, centre->dbtreedata.FieldByName("mailaccount")).toString() == account &&
                centre->dbtreedata.rowValue(r, centre->dbtreedata.FieldByName("mailfolderid")).toDouble() == folder)
                return centre->dbtreedata.rowValue(r, centre->dbtreedata.FieldByName("id")).toInt();
        return -1;
    }
    void select(int id)
    {
        // The wildcard with the recursive flag reaches items at any depth. Setting the current
        // item makes the centre load that folder as a click would; an id that no item holds leaves
        // the selection as it is.
        for (QTreeWidgetItem* i : centre->dbtree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive))
            if (i->data(0, Qt::UserRole).toInt() == id) centre->dbtree->setCurrentItem(i);
    }
    QString caption(int id) { return centre->dugum(id, "name").toString(); }
    QStringList subjects()
    {
        QStringList out;
        // Reads by row index in the order shown, so the results also check the sorting.
        DataSet& l = centre->tmpMail();
        for (int r = 0; r < l.RecordCount(); ++r) out << l.rowValue(r, l.FieldByName("SUBJECT")).toString();
        return out;
    }
    QTemporaryDir temp;
    QPointer<TfMailCenter> centre;
};

// The centre over the program's own mail store.
class MailCentre : public CentreBase {
protected:
    MailCentre()
    {
        // Selects the program's own store. With a value the centre does not know, the tree is the
        // root alone.
        param("MAILYONTEM", "Vorta BYS");
        // In seconds: the timer test expects an interval of 2000 milliseconds.
        param("MAILREADTIME", "2");
        // The third account belongs to another user and must not appear in the tree.
        for (const auto& [ref, kno, acc] : {std::tuple{1, "99", kSatis}, std::tuple{2, "99", kDestek},
                                            std::tuple{3, "12", QString("baska@vorta.com.tr")}})
            insert("MAILACCOUNT", {{"REFNO", ref}, {"KNO", kno}, {"POP3ACCOUNT", acc}});
        // The parent number decides the place: -1 puts a folder under the inbox, 0 directly under
        // the account, and a folder's own number below that folder. The bracketed year checks that
        // a count added to the name can be removed without touching it.
        insert("MAILFOLDER", {{"FOLDERID", 1}, {"PARENTFOLDERID", -1}, {"MAILACCOUNT", kDestek}, {"FOLDERNAME", "Proje (2024)"}});
        insert("MAILFOLDER", {{"FOLDERID", 2}, {"PARENTFOLDERID", 1}, {"MAILACCOUNT", kDestek}, {"FOLDERNAME", "Alt"}});
        insert("MAILFOLDER", {{"FOLDERID", 3}, {"PARENTFOLDERID", 0}, {"MAILACCOUNT", kDestek}, {"FOLDERNAME", "Arşiv"}});
        insert("MAILFOLDER", {{"FOLDERID", 4}, {"PARENTFOLDERID", -1}, {"MAILACCOUNT", kDestek}, {"FOLDERNAME", "Ana"}});
        // The days 1, 3, 2 differ from the order of writing, so "newest first" cannot come out
        // right by accident. Two of the three are unread, which gives the inbox its count of 2.
        a1 = received(kDestek, -1, "Sipariş", 1, "H");
        a2 = received(kDestek, -1, "Fiyat", 3, "H", true);
        a3 = received(kDestek, -1, "Bilgi", 2, "E");
        received(kDestek, 1, "Proje notu", 1, "H");
        received(kDestek, 2, "Alt not", 1, "E");
        received(kSatis, -1, "Satış", 1, "E");
    }
    // A received mail of the account and folder, `day` days into March.
    double received(const QString& acc, int folder, const QString& subject, int day, const QString& read, bool ek = false)
    {
        MailMesajBilgi m;
        m.MAILACCOUNT = acc;
        m.FOLDERID = folder;
        m.MSGDATE = m.CREATEDATE = QDateTime(QDate(2024, 3, day), QTime(9, 0));
        m.SUBJECT = subject;
        m.FROMADDRESS = "ali@ornek.com";
        // One mail has an address but no sender name.
        m.FROMNAME = subject == "Bilgi" ? "" : "Ali Yılmaz";
        m.RECIPIENTS = acc;
        m.WASREAD = read;
        QList<MailParca> parts;
        // The HTML part is stored ahead of the plain one, so showing the plain text is a choice by
        // type and not by position.
        MailParca html, txt;
        html.mediaType = "text/html";
        html.metin = "<p>HTML " + subject + "</p>";
        txt.mediaType = "text/plain";
        txt.metin = "Metin " + subject;
        parts << html << txt;
        if (ek) {
            MailParca a;
            a.ek = true;
            // A name with a step to the parent folder and a colon, to show what the save dialog is
            // offered instead.
            a.dosyaAdi = "../gizli:rapor.pdf";
            a.icerik = "%PDF-1.4 ek";
            parts << a;
        }
        // Answers the new mail's MAILID, which the tests use to find its rows. The addresses are
        // the sender, one recipient and two copies.
        return mailKaydet(db(), m, {{-1, "ali@ornek.com", ""}, {1, acc, ""}, {2, "cc1@ornek.com", ""}, {2, "cc2@ornek.com", ""}},
                          parts);
    }
    void start()
    {
        centre = MailCenterAc();
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(centre);
    }
    double a1 = 0, a2 = 0, a3 = 0;
};

TEST_F(MailCentre, TheTreeCarriesTheCountsAndTheFirstInboxIsShown)
{
    start();
    // A second call must answer the window already open, not build another.
    EXPECT_EQ(MailCenterAc(), centre.data()) << "one window";
    // The number in brackets counts unread mail: "Alt" and the inbox of the second account hold a
    // read mail each and show none. Folders below the inbox are in name order, so "Ana" with
    // number 4 stands before "Proje" with number 1.
    EXPECT_EQ(agac(*centre), (QStringList{"E-Posta|0|11",
                                          "  destek@vorta.com.tr|0|5",
                                          "    Gelen Kutusu (2)|-1|16",
                                          "      Ana|4|13",
                                          "      Proje (2024) (1)|1|13",
                                          "        Alt|2|13",
                                          "    Giden Kutusu|-2|17",
                                          "    Gönderilmiş Öğeler|-3|18",
                                          "    Taslaklar|-4|19",
                                          "    Silinmiş Öğeler|-5|20",
                                          "    Arşiv|3|13",
                                          "  satis@vorta.com.tr|0|5",
                                          "    Gelen Kutusu|-1|16",
                                          "    Giden Kutusu|-2|17",
                                          "    Gönderilmiş Öğeler|-3|18",
                                          "    Taslaklar|-4|19",
                                          "    Silinmiş Öğeler|-5|20"}))
        << agac(*centre).join("\n").toStdString();
    // Bold marks a node with unread mail; it goes once the count is gone, as the end of this test
    // shows.
    EXPECT_TRUE(centre->dbtree->currentItem()->font(0).bold());
    EXPECT_EQ(centre->seciliId(), node(kDestek, -1));
    EXPECT_EQ(subjects(), (QStringList{"Fiyat", "Bilgi", "Sipariş"})) << "newest first";
    // The newest is shown: the plain text wins over the HTML, the copies joined.
    EXPECT_EQ(centre->g.edtFrom->text(), "Ali Yılmaz");
    EXPECT_EQ(centre->g.edtSubject->text(), "Fiyat");
    EXPECT_EQ(centre->g.edtCC->text(), "cc1@ornek.com;cc2@ornek.com");
    EXPECT_TRUE(centre->g.edtBCC->isHidden());
    EXPECT_EQ(centre->g.browser->toPlainText(), "Metin Fiyat");
    EXPECT_FALSE(centre->g.pnlAttach->isHidden());
    // The list shows the name as it was stored; it is changed when the attachment is saved.
    EXPECT_EQ(centre->g.lstAttach->topLevelItem(0)->text(0), "../gizli:rapor.pdf");
    // The part was stored without a media type, so the type shown comes from the file's extension.
    EXPECT_EQ(centre->g.lstAttach->topLevelItem(0)->text(1), "application/pdf");
    // An account node leaves the list as it was.
    select(node(kDestek, 0));
    EXPECT_EQ(subjects(), (QStringList{"Fiyat", "Bilgi", "Sipariş"}));
    select(node(kDestek, 1));
    EXPECT_EQ(subjects(), QStringList{"Proje notu"});
    // The one mail in the folder is read now, and the caption goes from "Proje (2024) (1)" to
    // "Proje (2024)".
    centre->u4OkunduDegistir("E", true);
    EXPECT_EQ(caption(node(kDestek, 1)), "Proje (2024)") << "only the trailing count goes";
    EXPECT_FALSE(centre->dbtree->currentItem()->font(0).bold());
}

TEST_F(MailCentre, TheReadTimerMarksTheShownMailAndTheMenuSetsTheFlags)
{
    start();
    EXPECT_TRUE(centre->tmrRead->isActive()) << "the newest is unread";
    EXPECT_EQ(centre->tmrRead->interval(), 2000);
    // Calls the timer's handler directly instead of waiting two seconds.
    centre->okumaZamaniDoldu();
    EXPECT_EQ(value("SELECT WASREAD FROM MAILMESSAGE WHERE MAILID = :M", {{"M", a2}}).toString(), "E");
    EXPECT_EQ(caption(node(kDestek, -1)), "Gelen Kutusu (1)");
    EXPECT_FALSE(centre->tmrRead->isActive());
    // Both selected rows get "Okunmadı".
    centre->satirSec(0, true);
    // Rows 0 and 1 are "Fiyat", just read, and "Bilgi", read from the start. With "Sipariş" still
    // unread the count goes from 1 to 3.
    centre->satirSec(1, true);
    centre->u4OkunduDegistir("H", true);
    EXPECT_EQ(rows("SELECT SUBJECT, WASREAD FROM MAILMESSAGE WHERE FOLDERID = -1 AND MAILACCOUNT = :A ORDER BY MAILID",
                   {{"A", kDestek}}),
              (QStringList{"Sipariş|H", "Fiyat|H", "Bilgi|H"}));
    EXPECT_EQ(caption(node(kDestek, -1)), "Gelen Kutusu (3)");
    // No read delay: an unread mail stays unread.
    delete centre.data();
    param("MAILREADTIME", "");
    start();
    EXPECT_FALSE(centre->tmrRead->isActive());
}

TEST_F(MailCentre, MovingDeletingAndDeletingForGood)
{
    start();
    // The rows are counted in the sorted list: 0 is "Fiyat", 1 "Bilgi", 2 "Sipariş".
    centre->satirSec(0, true); // Fiyat
    centre->satirSec(2, true); // Sipariş
    centre->u4MailTasi({}, {}, 3);
    EXPECT_EQ(subjects(), QStringList{"Bilgi"});
    EXPECT_EQ(rows("SELECT SUBJECT FROM MAILMESSAGE WHERE FOLDERID = 3 ORDER BY SUBJECT"), (QStringList{"Fiyat", "Sipariş"}));
    // "Bilgi", the mail left behind, is read, so the inbox loses its count, while the two unread
    // mails bring theirs to the target folder.
    EXPECT_EQ(caption(node(kDestek, -1)), "Gelen Kutusu");
    EXPECT_EQ(caption(node(kDestek, 3)), "Arşiv (2)");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // Delete moves to the trash without asking; Shift asks first.
    centre->u4MailTasi({}, {}, MailKlasor::Silinen);
    EXPECT_EQ(value("SELECT FOLDERID FROM MAILMESSAGE WHERE MAILID = :M", {{"M", a3}}).toInt(), -5);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    select(node(kDestek, 3));
    dialogs.answer(mrNo);
    // The last argument stands for Shift: it asks about deleting although the folder is not the
    // trash.
    centre->u4MailTasi({}, {}, MailKlasor::Silinen, true);
    // No row was selected after the folder change, so the current row counts as the one mail,
    // though the folder holds two.
    EXPECT_EQ(dialogs.texts(), QStringList{"1 adet e-postayı silmek istediğinize emin misiniz?"});
    EXPECT_EQ(subjects().size(), 2);
    // In the trash, delete is for good after the question, rows, parts and addresses.
    select(node(kDestek, -5));
    dialogs.clear();
    dialogs.answer(mrYes);
    // The same call moved a mail to the trash before. It deletes for good here because the trash
    // is the open folder, and it asks without Shift.
    centre->u4MailTasi({}, {}, MailKlasor::Silinen);
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    // The parts and addresses are held in tables of their own and have to go with the mail's row.
    for (const char* t : {"MAILMESSAGE", "MAILMSGPART", "MAILMSGRCPTN"})
        EXPECT_EQ(value(QString("SELECT COUNT(*) FROM %1 WHERE MAILID = :M").arg(t), {{"M", a3}}).toInt(), 0) << t;
    EXPECT_TRUE(subjects().isEmpty());
}

TEST_F(MailCentre, DropsAreTakenOnlyByFoldersOfTheSameAccount)
{
    start();
    // A drop target by node id, with whether the centre should accept it.
    struct Case {
        const char* name;
        int target;
        bool ok;
    } cases[] = {{"root", 1000, false},
                 {"account", node(kDestek, 0), false},
                 {"another account's folder", node(kSatis, -3), false},
                 {"the selected node", node(kDestek, -1), false},
                 {"a folder of the account", node(kDestek, 4), true}};
    for (const Case& c : cases) EXPECT_EQ(centre->birakilabilir(c.target), c.ok) << c.name;
    // The drop calls below take no mail argument: they move what is selected in the list.
    centre->satirSec(1, true); // Bilgi
    // A refused drop must leave the selection and the mail alone, as the next drop moves that same
    // mail.
    EXPECT_FALSE(centre->dugumeBirak(node(kSatis, -1)));
    EXPECT_TRUE(centre->dugumeBirak(node(kDestek, 4)));
    EXPECT_EQ(value("SELECT FOLDERID FROM MAILMESSAGE WHERE MAILID = :M", {{"M", a3}}).toInt(), 4);
    EXPECT_EQ(subjects(), (QStringList{"Fiyat", "Sipariş"}));
}

TEST_F(MailCentre, FoldersAreAddedAndDeletedWithTheirContent)
{
    start();
    // Not offered under the trash: nothing asked.
    select(node(kDestek, -5));
    centre->KlasorEkle();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    select(node(kSatis, -1));
    // Must be set before the call, which waits for the typed name.
    dialogs.answerInput("Teklifler");
    centre->KlasorEkle();
    EXPECT_EQ(dialogs.shown().last().caption, "Yeni Klasör Adı");
    // The new folder takes its parent and account from the node selected: -1 because the inbox
    // was.
    EXPECT_EQ(rows("SELECT PARENTFOLDERID, MAILACCOUNT, FOLDERNAME FROM MAILFOLDER WHERE FOLDERNAME = 'Teklifler'"),
              QStringList{"-1|" + kSatis + "|Teklifler"});
    // node() answers -1 for an unknown pair, so 0 or more means that the tree data was loaded
    // again with the new folder.
    EXPECT_GE(node(kSatis, value("SELECT FOLDERID FROM MAILFOLDER WHERE FOLDERNAME = 'Teklifler'").toDouble()), 0);
    EXPECT_EQ(centre->seciliId(), node(kSatis, -1)) << "the old node stays selected";
    // A folder with a sub-folder goes with it, its mail into the trash.
    select(node(kDestek, 1));
    // Drops what the folder question left, so the texts below are those of the deletion alone.
    dialogs.clear();
    dialogs.answer(mrYes);
    centre->KlasorSil();
    EXPECT_EQ(dialogs.texts(), QStringList{"Belirtilen klasör silinip, tüm içeriği \"Silinmiş Öğeler\" kutusuna "
                                           "taşınacaktır. Emin misiniz?"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM MAILFOLDER WHERE FOLDERID IN (1, 2)").toInt(), 0);
    // The mail of the sub-folder goes to the trash as well, not just that of the folder chosen.
    EXPECT_EQ(rows("SELECT SUBJECT FROM MAILMESSAGE WHERE FOLDERID = -5 ORDER BY SUBJECT"),
              (QStringList{"Alt not", "Proje notu"}));
    EXPECT_EQ(node(kDestek, 1), -1);
    // Two mails arrived, but "Alt not" was read already, so the trash counts 1.
    EXPECT_EQ(caption(node(kDestek, -5)), "Silinmiş Öğeler (1)");
}

TEST_F(MailCentre, AttachmentsAreOfferedUnderSafeNamesAndNotOverwrittenUnasked)
{
    start();
    QStringList offered;
    const QString target = temp.filePath("kayit.pdf");
    // Replaces the save dialog while undo lives: it notes the proposed name and answers a fixed
    // path, which lets the later calls meet an existing file.
    auto undo = ekKaydetDiyalogSeam().scoped([&](QWidget*, const QString& oneri) {
        offered << oneri;
        return target;
    });
    centre->u4SaveAttach(QString());
    // The leading path is dropped and the colon becomes a space.
    EXPECT_EQ(offered, QStringList{"gizli rapor.pdf"});
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "%PDF-1.4 ek");
    f.close();
    // Replaces the content with a marker, so that the next reads tell whether the file was written
    // again.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("eski");
    f.close();
    dialogs.answer(mrNo);
    centre->u4SaveAttach("../gizli:rapor.pdf");
    EXPECT_EQ(dialogs.lastText(), "Dosya mevcut. Üzerine yazılsın mı?");
    // After "no" the marker is still there; after "yes" the attachment's bytes are back.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "eski");
    f.close();
    dialogs.answer(mrYes);
    centre->u4SaveAttach("../gizli:rapor.pdf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "%PDF-1.4 ek");
}

TEST_F(MailCentre, TheViewerShowsTheMailAndOtherModesShowTheRootOnly)
{
    start();
    centre->gridHeadersDBTableView1DblClick();
    Tfmailview* v = nullptr;
    // The viewer is a window of its own and not handed back by the handler, so it is looked up
    // among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<Tfmailview*>(w)) v = x;
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), "E-Posta Görüntüleme");
    EXPECT_EQ(v->g.edtSubject->text(), "Fiyat");
    EXPECT_EQ(v->g.browser->toPlainText(), "Metin Fiyat");
    delete v;
    delete centre.data();
    // A mail method the centre has no store for still opens the window, with the root node and an
    // empty list.
    param("MAILYONTEM", "Lotus");
    start();
    EXPECT_EQ(agac(*centre), QStringList{"E-Posta|0|11"});
    EXPECT_TRUE(subjects().isEmpty());
}

// Screenshot of the centre showing a mail (VX_SHOT_DIR).
TEST_F(MailCentre, Shot)
{
    const QString dir = qEnvironmentVariable("VX_SHOT_DIR");
    // Taken just when a folder is named; otherwise the test is skipped.
    if (dir.isEmpty()) GTEST_SKIP() << "VX_SHOT_DIR not set";
    start();
    vx::testing::shoot(centre, dir + "/mailcenter.png", QSize(1100, 640));
}

// ---- The Outlook mode over the local store

class OutlookMode : public CentreBase {
protected:
    OutlookMode()
    {
        firm.createTables({"BELGE", "ARZ", "SIPM", "KULLANH", "YRAPHAR", "YRAPHARM", "YOKOD"});
        // Saving an activity, a slip or an order also writes a log row, so the three tables need
        // their log tables beside them.
        for (const char* t : {"GORUSMELER", "ARZ", "SIPM"})
            createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), t)));
        param("MAILYONTEM", "Outlook");
        // Documents are written below this folder. A plain filing goes to "Mail", a service slip
        // to "Servis/Mail" and an order to "Siparis/Mail".
        param("DOCPATH", docs.path());
        param("DOCFOLDMAIL", "Mail");
        param("DOCFOLDARZ", "Servis");
        param("DOCFOLDSIP", "Siparis");
        // The values from here to SIPDURUM differ from each other, so an expected row shows which
        // setting filled which column: "A" for the activity, "ACIK" for the slip, "YENI" for the
        // order.
        param("AKTYENIKOD", "A");
        param("IRTMAILKOD", "MAIL");
        param("ARTKOD", "ACIK");
        param("KDV", "18");
        param("SEVKYENIKOD", "YENI");
        param("SEVKALINANSIP", "3");
        param("SIPONAY", "ONAY");
        param("SIPDURUM", "BEKLE");
        vx::session().DovizKodlari[0] = "TL";
        // Both accounts share a domain, so an exact address and a match by domain give different
        // codes. C003 is known just through a contact person's address.
        insert("KART", {{"KODU", "C001"}, {"CKP", "K"}, {"FIRMA", "Ornek"}, {"EMAIL", "satis@ornek.com"}});
        insert("KART", {{"KODU", "C002"}, {"CKP", "K"}, {"FIRMA", "Ali"}, {"EMAIL", "ali@ornek.com"}});
        insert("KARTYETKILI", {{"KARTKODU", "C003"}, {"KULKODU", "1"}, {"EMAIL", "veli@yetkili.com"}});
        // The one entry offered in the activity code list; the test picks it there.
        insert("OKOD", {{"FALAN", "AKTIVITE"}, {"OKOD", "GELENMAIL"}});
    }
    QByteArray mail(const QString& from, const QString& subject, const QString& date, bool attach = false)
    {
        // Mail headers are plain ASCII, so the subject is written as a Base64 encoded word;
        // reading it back checks the decoding too.
        const QString konu = "=?UTF-8?B?" + QString::fromLatin1(subject.toUtf8().toBase64()) + "?=";
        QString m = "From: " + from + "\r\nTo: biz@vorta.com.tr\r\nCc: cc@ornek.com\r\nSubject: " + konu +
                    "\r\nDate: " + date + "\r\nMIME-Version: 1.0\r\n";
        if (!attach) return (m + "Content-Type: text/plain; charset=utf-8\r\n\r\nMerhaba\r\nikinci satır\r\n").toUtf8();
        // Two parts between the boundary lines: the text and a PDF marked as an attachment named
        // "ek.pdf".
        return (m + "Content-Type: multipart/mixed; boundary=\"X\"\r\n\r\n--X\r\nContent-Type: text/plain\r\n\r\nmetin\r\n"
                    "--X\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"ek.pdf\"\r\n\r\n"
                    "%PDF\r\n--X--\r\n")
            .toUtf8();
    }
    void fill()
    {
        // Works on the store under VX5_HOME, which the env member has pointed at the test's own
        // folder.
        YerelPosta p;
        p.ekle(YerelPosta::Tur::Gelen, mail("Ali <ali@ornek.com>", "Fiyat: soru", "Fri, 15 Mar 2024 10:00:00 +0300", true), false);
        p.ekle(YerelPosta::Tur::Gelen, mail("mehmet@ornek.com", "Sipariş", "Thu, 14 Mar 2024 10:00:00 +0300"), false);
        // The last argument is the read flag. Two of the three are unread, hence the inbox count
        // of 2, and the sender's domain belongs to no account.
        p.ekle(YerelPosta::Tur::Gelen, mail("x@bilinmez.com", "Reklam", "Wed, 13 Mar 2024 10:00:00 +0300"), true);
    }
    void start()
    {
        centre = MailCenterAc();
        ASSERT_TRUE(centre);
    }
    // The document-info dialog answered with "Tamam" (or cancelled), the proposal recorded.
    void confirm(const QString& kod = {}, bool ok = true)
    {
        // Has to be called before the action that opens the dialog. The arguments are captured by
        // value because the handler runs after this function has returned, and it stays in place
        // for further openings.
        dialogs.onModal("Tfdocbilgi", [this, kod, ok] {
            // Noted before a code is typed over it, so it holds what the program proposed.
            proposed = fdocbilgi->Edit1->text() + "|" + fdocbilgi->Edit3->text();
            if (!ok) {
                fdocbilgi->tbCikisClick();
                return fdocbilgi->result();
            }
            if (!kod.isEmpty()) fdocbilgi->Edit1->setText(kod);
            fdocbilgi->tbGonderAlClick();
            return fdocbilgi->result();
        });
    }
    QStringList files(const QString& sub) { return QDir(docs.filePath(sub)).entryList(QDir::Files, QDir::Name); }
    QTemporaryDir home, docs;
    // Declared after home because its value is taken from it. Members are destroyed in reverse, so
    // the variable is restored before the folder is removed.
    vx::test::ScopedEnv env{"VX5_HOME", home.path().toLocal8Bit().constData()};
    QString proposed;
};

TEST_F(OutlookMode, WithoutTheStoreTheTreeIsTheRootThenTheStoreWithItsFolderKinds)
{
    start();
    EXPECT_EQ(agac(*centre), QStringList{"E-Posta|0|11"});
    // The store is made while no window is open, and the second window finds it at its start.
    delete centre.data();
    fill();
    start();
    EXPECT_EQ(agac(*centre), (QStringList{"E-Posta|0|11", "  Kişisel Klasörler|0|5", "    Gelen Kutusu (2)|-1|16",
                                          "    Giden Kutusu|-2|17", "    Gönderilmiş Öğeler|-3|18", "    Taslaklar|-4|19",
                                          "    Silinmiş Öğeler|-5|20"}));
    // isVisible is false for every widget in a window not yet shown, so the check needs the window
    // on screen to mean anything.
    centre->show();
    QApplication::processEvents();
    EXPECT_FALSE(centre->tbOutlook->isVisible()) << "the inbox import is for the own mode";
    EXPECT_EQ(subjects(), (QStringList{"Fiyat: soru", "Sipariş", "Reklam"}));
    DataSet& l = centre->tmpMail();
    // The fields are those of the current row, the newest mail, whose sender is split into name
    // and address.
    EXPECT_EQ(l.FieldByName("XATTACH").asString(), "E");
    EXPECT_EQ(l.FieldByName("XFROMNAME").asString(), "Ali");
    EXPECT_EQ(l.FieldByName("XFROMMAIL").asString(), "ali@ornek.com");
    EXPECT_EQ(centre->g.edtCC->text(), "cc@ornek.com");
    EXPECT_EQ(centre->g.lstAttach->topLevelItemCount(), 1);
    // Moving the row is enough for the text pane to follow.
    l.Next();
    EXPECT_TRUE(centre->g.browser->toPlainText().contains("Merhaba\nikinci satır")) << centre->g.browser->toPlainText().toStdString();
}

TEST_F(OutlookMode, ReadFlagMoveAndDeleteIntoTheTrashThenForGood)
{
    fill();
    start();
    centre->u4OkunduDegistir("E", false);
    EXPECT_EQ(caption(node("Kişisel Klasörler", -1)), "Gelen Kutusu (1)");
    YerelPosta p;
    int okunan = 0;
    // Adds the flags as 0 or 1: "Reklam" was read from the start and the newest has just been
    // marked, which makes 2.
    for (const auto& o : p.icerik(YerelPosta::Tur::Gelen)) okunan += o.okundu;
    EXPECT_EQ(okunan, 2);
    // Move the newest to the drafts by a drop, then delete the next into the trash.
    EXPECT_TRUE(centre->dugumeBirak(node("Kişisel Klasörler", -4)));
    // The test's own store object sees what the centre changed, so the move was made in the store
    // and not just in the list.
    EXPECT_EQ(p.icerik(YerelPosta::Tur::Taslak).size(), 1);
    EXPECT_EQ(subjects(), (QStringList{"Sipariş", "Reklam"}));
    centre->u4MailTasi({}, {}, MailKlasor::Silinen);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(p.icerik(YerelPosta::Tur::Silinen).size(), 1);
    // "Sipariş" was the last unread mail; with it in the trash the inbox holds the read "Reklam"
    // alone.
    EXPECT_EQ(caption(node("Kişisel Klasörler", -1)), "Gelen Kutusu");
    select(node("Kişisel Klasörler", -5));
    dialogs.answer(mrYes);
    centre->u4MailTasi({}, {}, MailKlasor::Silinen);
    EXPECT_EQ(dialogs.texts(), QStringList{"1 adet e-postayı silmek istediğinize emin misiniz?"});
    EXPECT_TRUE(p.icerik(YerelPosta::Tur::Silinen).isEmpty());
}

TEST_F(OutlookMode, FilingAsADocumentWritesTheFileThenItsRow)
{
    fill();
    start();
    // Cancelled: no file, no row.
    confirm({}, false);
    centre->menuMsgKaydetClick();
    // C001 has the same domain, but the account with the sender's full address wins over it.
    EXPECT_EQ(proposed, "C002|Fiyat: soru") << "the exact address before the domain";
    EXPECT_TRUE(files("Mail").isEmpty());
    EXPECT_EQ(count("BELGE"), 0);
    confirm();
    centre->menuMsgKaydetClick();
    // One confirm() serves both calls, as the handler stays set.
    centre->menuMsgKaydetClick();
    // The subject's colon becomes a space next to the one already there, hence two spaces,
    // followed by the mail's date.
    const QString name = "Fiyat  soru15.03.20241.eml";
    EXPECT_EQ(files("Mail"), (QStringList{"Fiyat  soru15.03.20241 (2).eml", name})) << "a name that exists gets a number";
    QFile f(docs.filePath("Mail/" + name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the message as received, with the subject still encoded.
    EXPECT_TRUE(f.readAll().contains("Subject: =?UTF-8?B?"));
    // The title keeps the colon that the file name had to give up.
    EXPECT_EQ(rows("SELECT DOCNAME, DOCTITLE, DOCSPECFOLD, KODU FROM BELGE ORDER BY DOCNO"),
              (QStringList{name + "|Fiyat: soru|Mail|C002", "Fiyat  soru15.03.20241 (2).eml|Fiyat: soru|Mail|C002"}));
    // A sender known only by the domain proposes the first account of that domain.
    centre->tmpMail().Next();
    confirm();
    centre->menuMsgKaydetClick();
    EXPECT_EQ(proposed, "C001|Sipariş");
}

TEST_F(OutlookMode, FilingAsActivityServiceSlipAndOrderWritesTheirRows)
{
    fill();
    start();
    QStringList opened;
    // Notes how the form would be opened and creates none, so the test can compare the record it
    // was asked to show.
    ScopedFormOpener g(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
        opened << "activity " + vx::testing::boundFilter(o) + " " + o.kod + " " + o.liste;
        return nullptr;
    });
    ScopedFormOpener a(QStringLiteral("Tfarz_b"), [&](const FormOptions& o) -> QWidget* {
        opened << "slip " + vx::testing::boundFilter(o) + " " + o.liste;
        return nullptr;
    });
    ScopedFormOpener s("Tfsiparis", [&](const FormOptions& o) -> QWidget* {
        opened << QString("order %1 %2").arg(o.no).arg(o.tur);
        return nullptr;
    });
    // The activity: its code picked from the list; no pick leaves the file alone.
    dialogs.onModal("Tfu4list", [] { return int(mrCancel); });
    confirm();
    centre->AktiviteKaydet1Click();
    // The file is written before the code is asked for, so cancelling the list leaves the file but
    // no activity.
    EXPECT_EQ(files("Mail").size(), 1);
    EXPECT_EQ(count("GORUSMELER"), 0);
    dialogs.onModal("Tfu4list", [] {
        // Accepts the entry on which the list stands.
        fu4list->ToolButton3Click();
        return int(mrOk);
    });
    confirm();
    centre->AktiviteKaydet1Click();
    EXPECT_EQ(rows("SELECT KODU, ISLAH, AKTIVITE, HANGI_YOLLA, ACIKLAMA, MAILID FROM GORUSMELER"),
              QStringList{"C002|A|GELENMAIL|MAIL|Konu: Fiyat: soru|NULL"});
    EXPECT_EQ(count("GORUSMELER_LOG"), 1);
    // One row after two attempts: the cancelled one left its file without a document row. GORUSNO
    // ties the document to the activity.
    EXPECT_EQ(rows("SELECT DOCSPECFOLD, KODU, GORUSNO FROM BELGE"), QStringList{"Mail|C002|1"});
    confirm();
    centre->ServiAveBelgeOlarakKaydet1Click();
    EXPECT_EQ(rows("SELECT KODU, ISLAH, BARIZ, ACIL, FKDV FROM ARZ"), QStringList{"C002|ACIK|Konu: Fiyat: soru|H|18"});
    EXPECT_EQ(count("ARZ_LOG"), 1);
    EXPECT_EQ(files("Servis/Mail").size(), 1);
    // The slip's document carries the slip's number in AFIS, where the activity's used GORUSNO.
    EXPECT_EQ(rows("SELECT DOCSPECFOLD, AFIS FROM BELGE WHERE AFIS IS NOT NULL"), QStringList{"Mail|1"});
    confirm();
    centre->siparisacClick();
    EXPECT_EQ(rows("SELECT KODU, FISTURU, KAPALI, FKDV, DOVKOD, ISLAH, EKIPNO, SIPONAY, SIPDURUM, YETKIKODU FROM SIPM"),
              QStringList{"C002|Alınan|H|18|TL|YENI|3|ONAY|BEKLE|NULL"});
    EXPECT_EQ(count("SIPM_LOG"), 1);
    EXPECT_EQ(files("Siparis/Mail").size(), 1);
    EXPECT_EQ(opened, (QStringList{"activity GORUSNO=:GORUSNO [1] C002 1", "slip AFIS=:AFIS [1] 1", "order 1 Alınan"}));
    // Without an account code nothing but the file dialog happened.
    centre->tmpMail().Last();
    // The sender of "Reklam" matches no account, so the dialog proposes an empty code and
    // accepting it writes no slip.
    confirm();
    centre->ServiAveBelgeOlarakKaydet1Click();
    EXPECT_EQ(proposed, "|Reklam");
    EXPECT_EQ(count("ARZ"), 1);
    // A team number that is no number stops the order before anything.
    param("SEVKALINANSIP", "x");
    // Back to a mail with an account, so the team number is the one thing left to stop the order.
    centre->tmpMail().First();
    EXPECT_THROW(centre->siparisacClick(), std::runtime_error);
    EXPECT_EQ(count("SIPM"), 1);
}

TEST_F(OutlookMode, TheInboxImportProposesAccountsAndFilesByTheStoreId)
{
    fill();
    {
        YerelPosta p;
        // A fourth mail, from an address found just among the contact persons; it must propose
        // their account, C003.
        p.ekle(YerelPosta::Tur::Gelen, mail("veli@yetkili.com", "Yetkili", "Tue, 12 Mar 2024 10:00:00 +0300"));
    }
    mailoutlookAc(QString(), nullptr);
    Tfmailoutlook* w = nullptr;
    for (QWidget* x : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<Tfmailoutlook*>(x)) w = o;
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Outlook Mail");
    QStringList got;
    for (int r = 0; r < w->tmpHeaders.RecordCount(); ++r)
        got << w->tmpHeaders.rowValue(r, w->tmpHeaders.FieldByName("MAILNO")).toString() + "|" +
                   w->tmpHeaders.rowValue(r, w->tmpHeaders.FieldByName("KODU")).toString() + "|" +
                   w->tmpHeaders.rowValue(r, w->tmpHeaders.FieldByName("KONU")).toString();
    // Sorted because the test is about the codes proposed and not about the order of the list.
    got.sort();
    EXPECT_EQ(got.size(), 4);
    EXPECT_TRUE(got.contains("4|C003|Yetkili") || got.filter("C003|Yetkili").size() == 1) << got.join(",").toStdString();
    EXPECT_EQ(got.filter("|Reklam").value(0).section('|', 1, 1), "");
    ASSERT_TRUE(w->tmpHeaders.Locate("KONU", "Sipariş"));
    // Mail arriving meanwhile does not change which mail is filed.
    {
        YerelPosta p;
        // Added while the window is open with "Sipariş" current. Filing goes by the mail's id in
        // the store, so a shifted position must not matter.
        p.ekle(YerelPosta::Tur::Gelen, mail("yeni@ornek.com", "Yeni", "Mon, 11 Mar 2024 10:00:00 +0300"));
    }
    confirm();
    w->mailkaydetClick();
    EXPECT_EQ(proposed, "C001|Sipariş");
    const QStringList f = files("Mail");
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(f.size(), 1);
    QFile file(docs.filePath("Mail/" + f[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Looks for the encoded subject in the file itself, which proves that the right message was
    // written and not just the right title.
    EXPECT_TRUE(file.readAll().contains(QString("Subject: =?UTF-8?B?" + QString::fromLatin1(QString("Sipariş").toUtf8().toBase64())).toLatin1()));
    EXPECT_EQ(rows("SELECT KODU, DOCTITLE FROM BELGE"), QStringList{"C001|Sipariş"});
    delete w;
    // The connection: no inbox without it.
    TOutlookConnect c;
    try {
        c.GetInbox();
        // Reached if nothing was thrown, so a missing exception fails the test.
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No connection to outlook");
    }
    QStringList events;
    // The handlers note the order of events: one for connecting, one for disconnecting.
    c.OnConnect = [&](QObject*) { events << "on"; };
    c.OnDisConnect = [&](QObject*) { events << "off"; };
    c.SetConnected(true);
    c.SetConnected(false);
    EXPECT_EQ(events, (QStringList{"on", "off"}));
    // A plain file takes the place of the home folder, so no store can be made below it and
    // connecting has to fail.
    QFile blocker(home.filePath("engel"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Overrides the fixture's value until the test body ends, which is before the fixture restores
    // its own.
    vx::test::ScopedEnv bad{"VX5_HOME", home.filePath("engel").toLocal8Bit().constData()};
    try {
        c.SetConnected(true);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Outlook registration failed");
    }
    // A failed attempt must not leave the object marked as connected.
    EXPECT_FALSE(c.Connected());
}

// Screenshots of the Outlook-mode centre and the inbox window (VX_SHOT_DIR).
TEST_F(OutlookMode, Shots)
{
    const QString dir = qEnvironmentVariable("VX_SHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "VX_SHOT_DIR not set";
    fill();
    start();
    vx::testing::shoot(centre, dir + "/mailcenter_outlook.png", QSize(1100, 640));
    // Opened with the centre given, unlike the import test, which passes no window.
    mailoutlookAc(QString(), centre);
    QPointer<Tfmailoutlook> o;
    for (QWidget* x : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<Tfmailoutlook*>(x)) o = w;
    ASSERT_TRUE(o);
    vx::testing::shoot(o, dir + "/mailoutlook.png", QSize(880, 420));
    // Deleted before the centre, which the fixture closes afterwards; the guarded pointer does no
    // harm if the window has gone already.
    delete o.data();
}

} // namespace
