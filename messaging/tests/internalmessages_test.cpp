/*
 * Tests the internal messages: the message window, the reader and composer it opens, and the
 * functions that send and count messages. The fixture supplies three users, the message table with
 * its log table, and a second connection on which a body runs as another user. A test writes
 * messages through the composer or directly, drives the windows by calling their click handlers,
 * and compares list texts, box captions and table rows. Dialog answers are set before the click
 * that asks, because the question is raised and answered inside that click.
 */
#include "core/db/schema.h"
#include "core/tests/businessfixture.h"
#include "framework/datagrid.h"
#include "framework/dokyonet.h"
#include "framework/menutimers.h"
#include "messaging/internalmessages.h"
#include "messaging/msgekr.h"
#include "messaging/msgoku.h"
#include "messaging/msgyaz.h"
#include "messaging/registerforms.h"
#include "testing/shots.h"
#include "framework/formregistry.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace vx;

namespace {

// Two users of one name (7 and 8) and a third (9); user 7 works on the fixture's connection,
// the others on connections of their own.
const QString kAli = QStringLiteral("Ali Yılmaz");
// Comes after kAli by name, so a list ordered by name puts code 9 behind 7 and 8.
const QString kAyse = QStringLiteral("Ayşe Demir");

// Keeps the session on user 7 between calls of as(), so a test body starts and goes on as user 7.
// The windows a test leaves open are closed by the destructor.
class InternalMessages : public vx::testing::BusinessTest {
protected:
    InternalMessages()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YRAPHAR", "YRAPHARM", "KULLAN",
                        "PERS", "BELGE", "YMSGSRV"})
    {
        // The log table takes its layout from the message table's schema. Deleting a message
        // writes to it, and the delete fails when it is not there.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "YMSGSRV")));
        for (const auto& [kno, adi] : {std::pair{"7", kAli}, std::pair{"8", kAli}, std::pair{"9", kAyse}})
            insert("KULLAN", {{"KNO", kno}, {"ADI", adi}});
        scope.user("7", kAli);
        registerMessagingForms();
        // Opened from the same firm as db(), so rows written on one connection are read on the
        // other.
        other = firm.connect();
    }
    ~InternalMessages() override
    {
        // Deleting one window may take others with it.
        QList<QPointer<QWidget>> open;
        // Windows are matched by object name, so top-level widgets of other kinds stay alone.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith("fmsg")) open << w;
        // A window already deleted along with an earlier one has a null pointer here, and deleting
        // null does nothing.
        for (const QPointer<QWidget>& w : open) delete w.data();
    }
    // Runs the body as another user on his own connection.
    template <class F>
    void as(const QString& kno, const QString& adi, F body)
    {
        // The swap lasts until this function returns, so the body's windows and queries run on the
        // second connection. A failed ASSERT inside the body leaves just the body, and user 7 is
        // still put back afterwards.
        ConnectionSwap swap(other.get());
        scope.user(kno, adi);
        body();
        scope.user("7", kAli);
    }
    static MessageUser user(const QString& kno, const QString& adi) { return {kno, adi}; }
    // A message window on the session's connection, on a box.
    Tfmsgekr* window(MessageBox box = MessageBox::Inbox)
    {
        // Created without a parent, so the test deletes it, or else the destructor finds it among
        // the top-level widgets.
        auto* w = new Tfmsgekr;
        w->FormShow();
        w->selectBox(box);
        return w;
    }
    static QStringList listed(Tfmsgekr* w)
    {
        // Builds "text|sender|recipient" for the rows of the current box, reading by row index
        // instead of stepping through the data set.
        QStringList out;
        DataSet& d = w->qryMsg;
        for (int r = 0; r < d.RecordCount(); ++r)
            out << d.rowValue(r, d.FieldByName("MSGTXT")).toString() + "|" + d.rowValue(r, d.FieldByName("KIMDENADI")).toString()
                       + "|" + d.rowValue(r, d.FieldByName("KIMEADI")).toString();
        return out;
    }
    // Moves the current row to the message with this text. The double click handler takes no
    // argument and works on the row that is current.
    static bool locate(Tfmsgekr* w, const QString& text) { return w->qryMsg.Locate("MSGTXT", text); }
    Tfmsgyaz* composer(const QStringList& codes, const QString& text)
    {
        return msgyazAc(codes, text, nullptr);
    }
    std::unique_ptr<Database> other;
};

TEST_F(InternalMessages, ASendingWritesOneRowPerTickedUserUnderOneDocumentNumber)
{
    // The codes are out of order, include the sender's own and one that belongs to nobody. The
    // unknown code ticks no entry, so three rows follow from four codes.
    Tfmsgyaz* f = composer({"9", "8", "7", "unknown"}, "Toplantı saat 14:00");
    // The number exists before anything is sent. It is read ahead of the click so that the
    // expected rows can be built from it.
    const double belge = f->BelgeNo;
    EXPECT_GT(belge, 0);
    EXPECT_EQ(f->CheckListBox1->count(), 3) << "every user, the sender included";
    f->ToolButton3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Mesaj gönderilmiştir"});
    // Ordering by MSGID shows the order of writing: 7, 8, 9, although the codes were given as 9,
    // 8, 7. Both users called Ali get a row of their own, told apart by KIMEKNO.
    EXPECT_EQ(rows("SELECT KIMEKNO, KIME, KIMDENKNO, KIMDEN, OKUNDU, BELGENO, MSGTXT FROM YMSGSRV ORDER BY MSGID"),
              (QStringList{QString("7|%1|7|%1|H|%2|Toplantı saat 14:00").arg(kAli).arg(belge),
                           QString("8|%1|7|%1|H|%2|Toplantı saat 14:00").arg(kAli).arg(belge),
                           QString("9|%1|7|%2|H|%3|Toplantı saat 14:00").arg(kAyse, kAli).arg(belge)}))
        << "in list order (by name, then code)";
    EXPECT_EQ(value("SELECT COUNT(DISTINCT MSGID) FROM YMSGSRV").toInt(), 3);
    EXPECT_EQ(value("SELECT COUNT(*) FROM YMSGSRV WHERE TARIH IS NULL").toInt(), 0);
}

TEST_F(InternalMessages, BlankTextOrNobodyTickedSendsNothing)
{
    // User 9 is ticked here, so the blank text alone is what stops the first attempt. The pointer
    // is guarded because the test must notice if a refused sending closes the window.
    QPointer<Tfmsgyaz> f = composer({"9"}, "   ");
    f->ToolButton3->click();
    f->Memo1->setPlainText("Merhaba");
    // Unticks the users, so the next button meets a valid text without a recipient.
    f->BitBtn5->click();
    f->BitBtn1->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Mesaj giriniz", "Kime bilgisi belirtilmemiş"}));
    EXPECT_EQ(count("YMSGSRV"), 0);
    // Two refused sendings must leave the composer open with its contents for correction.
    ASSERT_TRUE(f);
    f->BitBtn4->click();
    for (int i = 0; i < f->CheckListBox1->count(); ++i) EXPECT_EQ(f->CheckListBox1->item(i)->checkState(), Qt::Checked);
    // The text is set by code, not typed, and is still cut: 600 characters go in and 500 remain.
    f->Memo1->setPlainText(QString(600, u'x'));
    EXPECT_EQ(f->Memo1->toPlainText().size(), 500);
}

TEST_F(InternalMessages, BoxesAndCountsKeepNamesakesApart)
{
    sendInternalMessage(db(), "Yediye", {{"7", kAli}}, user("9", kAyse), 1);
    sendInternalMessage(db(), "Sekize", {{"8", kAli}}, user("9", kAyse), 2);
    // Written without a code: read by name.
    insert("YMSGSRV", {{"MSGID", 50}, {"MSGTXT", "Eski"}, {"KIME", kAli}, {"KIMDEN", kAyse}, {"OKUNDU", "H"},
                       {"TARIH", vx::testing::day(2024, 1, 2)}});
    // User 7 counts "Yediye" by code and "Eski" by name, which makes 2. "Sekize" carries code 8
    // and is not counted although the name is the same. User 8 gets 2 in the same way.
    EXPECT_EQ(unreadMessageCount(db(), "7", kAli), 2);
    EXPECT_EQ(unreadMessageCount(db(), "8", kAli), 2);
    EXPECT_EQ(unreadMessageCount(db(), "9", kAyse), 0);

    Tfmsgekr* w = window();
    EXPECT_EQ(listed(w), (QStringList{"Yediye|Ayşe Demir|Ali Yılmaz", "Eski|Ayşe Demir|Ali Yılmaz"}));
    // The caption carries the number in brackets when there is something to count, and is left
    // bare at zero.
    EXPECT_EQ(w->boxItem(MessageBox::Inbox)->text(0), "Gelen Kutusu (2)");
    EXPECT_EQ(w->boxItem(MessageBox::Sent)->text(0), "Giden Kutusu");
    as("8", kAli, [&] {
        Tfmsgekr* w8 = window();
        EXPECT_EQ(listed(w8), (QStringList{"Sekize|Ayşe Demir|Ali Yılmaz", "Eski|Ayşe Demir|Ali Yılmaz"}));
        delete w8;
    });
    as("9", kAyse, [&] {
        Tfmsgekr* w9 = window(MessageBox::Sent);
        EXPECT_EQ(listed(w9).size(), 3) << "the row without a sender code is hers by name";
        EXPECT_EQ(w9->boxItem(MessageBox::Sent)->text(0), "Giden Kutusu (3)");
        EXPECT_EQ(w9->boxItem(MessageBox::Inbox)->text(0), "Gelen Kutusu");
        w9->selectBox(MessageBox::Root);
        // isHidden asks for the grid's own state, while isVisible would also depend on whether its
        // parents are shown.
        EXPECT_TRUE(w9->gridMsg->isHidden());
        delete w9;
    });
}

TEST_F(InternalMessages, OpeningMarksReadForTheRecipientOnlyAndRenewsTheTime)
{
    sendInternalMessage(db(), "Okunacak", {{"9", kAyse}}, user("7", kAli), 3);
    Tfmsgekr* mine = window(MessageBox::Sent);
    ASSERT_TRUE(locate(mine, "Okunacak"));
    // The sender opens his own message from the sent box. OKUNDU must stay "H" and the time empty,
    // since the flag stands for the recipient's reading.
    mine->gridMsgDBTableView1DblClick();
    EXPECT_EQ(rows("SELECT OKUNDU, OKUNDUTAR FROM YMSGSRV"), QStringList{"H|NULL"}) << "the sender's opening is no reading";

    as("9", kAyse, [&] {
        Tfmsgekr* w = window();
        EXPECT_EQ(w->boxItem(MessageBox::Inbox)->text(0), "Gelen Kutusu (1)");
        ASSERT_TRUE(locate(w, "Okunacak"));
        w->gridMsgDBTableView1DblClick();
        // Opening refreshes the counts and the list at once, without choosing the box again: the
        // count falls from 1 to none.
        EXPECT_EQ(w->boxItem(MessageBox::Inbox)->text(0), "Gelen Kutusu");
        EXPECT_TRUE(listed(w).isEmpty()) << "the read message left the inbox";
        w->selectBox(MessageBox::Read);
        EXPECT_EQ(listed(w), QStringList{"Okunacak|Ali Yılmaz|Ayşe Demir"});
        delete w;
    });
    EXPECT_EQ(value("SELECT OKUNDU FROM YMSGSRV").toString(), "E");
    EXPECT_FALSE(value("SELECT OKUNDUTAR FROM YMSGSRV").isNull());
    // Sets the time far back, so a renewed time is told from the old one without waiting between
    // the two openings.
    db().exec("UPDATE YMSGSRV SET OKUNDUTAR = :T", {{"T", vx::testing::day(2020, 1, 1)}});
    as("9", kAyse, [&] {
        Tfmsgekr* w = window(MessageBox::Read);
        ASSERT_TRUE(locate(w, "Okunacak"));
        w->gridMsgDBTableView1DblClick();
        delete w;
    });
    // The bound lies between the planted 2020 date and the present, so it holds if the second
    // opening wrote a new time.
    EXPECT_GT(value("SELECT OKUNDUTAR FROM YMSGSRV").toDateTime(), vx::testing::day(2024, 1, 1));
    EXPECT_EQ(unreadMessageCount(db(), "9", kAyse), 0);
    delete mine;
}

TEST_F(InternalMessages, TheReaderRepliesToAReceivedMessageAndForwardsAnyOther)
{
    sendInternalMessage(db(), "Gelen", {{"7", kAli}}, user("9", kAyse), 4);
    sendInternalMessage(db(), "Giden", {{"9", kAyse}}, user("7", kAli), 5);
    // One box with what its reader must offer: the button's caption, the names ticked in the
    // composer and the text it starts with.
    struct Case {
        MessageBox box;
        QString text, button;
        QStringList ticked;
        QString draft;
    };
    // A received message gives a reply with its sender ticked and an empty text. A sent one gives
    // a forward with nobody ticked and the old text as the draft.
    for (const Case& c : {Case{MessageBox::Inbox, "Gelen", "&Cevap ", {kAyse}, ""},
                          Case{MessageBox::Sent, "Giden", "İlet", {}, "Giden"}}) {
        SCOPED_TRACE(c.text.toStdString());
        Tfmsgekr* w = window(c.box);
        ASSERT_TRUE(locate(w, c.text));
        w->gridMsgDBTableView1DblClick();
        // The reader is found below the message window, so deleting that window at the end of the
        // round takes the reader and the composer with it.
        auto* reader = w->findChild<Tfmsgoku*>();
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->ToolButton3->text(), c.button);
        EXPECT_EQ(reader->Memo1->toPlainText(), c.text);
        EXPECT_EQ(reader->lblKimden->text(), c.box == MessageBox::Inbox ? kAyse : kAli);
        reader->ToolButton3->click();
        auto* writer = w->findChild<Tfmsgyaz*>();
        ASSERT_TRUE(writer);
        // Collects names, not codes, since the list entries show the user's name.
        QStringList ticked;
        for (int i = 0; i < writer->CheckListBox1->count(); ++i)
            if (writer->CheckListBox1->item(i)->checkState() == Qt::Checked) ticked << writer->CheckListBox1->item(i)->text();
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(writer->Memo1->toPlainText(), c.draft);
        EXPECT_EQ(writer->Sahip, w) << "the message window is refreshed after the sending";
        delete w;
    }
}

TEST_F(InternalMessages, DeletingRemovesTheMessageFromOneSideOnly)
{
    sendInternalMessage(db(), "Silinecek", {{"9", kAyse}}, user("7", kAli), 6);
    as("9", kAyse, [&] {
        Tfmsgekr* w = window();
        ASSERT_TRUE(locate(w, "Silinecek"));
        // The answer must be in place before the click, which does not return until the question
        // is answered.
        dialogs.answer(mrNo);
        w->ToolButton5->click();
        EXPECT_EQ(listed(w).size(), 1) << "\"Hayır\" keeps it";
        dialogs.answer(mrYes);
        w->ToolButton5->click();
        EXPECT_TRUE(listed(w).isEmpty());
        delete w;
    });
    EXPECT_EQ(dialogs.texts(), (QStringList{"Kayıt silinecek mi?", "Kayıt silinecek mi?"}));
    // The message was never opened and its OKUNDU is still "H". It drops out of the count because
    // the recipient removed it.
    EXPECT_EQ(unreadMessageCount(db(), "9", kAyse), 0) << "a removed message is no longer waiting";
    Tfmsgekr* mine = window(MessageBox::Sent);
    EXPECT_EQ(listed(mine), QStringList{"Silinecek|Ali Yılmaz|Ayşe Demir"}) << "still in the sender's box";
    // The first removal just sets the flag of the side that removed it; the other side's flag
    // stays NULL and the row stays in the table.
    EXPECT_EQ(rows("SELECT KIMESILDI, KIMDENSILDI FROM YMSGSRV"), QStringList{"E|NULL"});
    dialogs.answer(mrYes);
    mine->ToolButton5->click();
    EXPECT_TRUE(listed(mine).isEmpty());
    EXPECT_EQ(count("YMSGSRV"), 0) << "gone once both sides removed it";
    // Both removals are logged as "D" with the flags as they stood after the step: first the
    // recipient's alone, then both.
    EXPECT_EQ(rows("SELECT LOGTIP, KIMESILDI, KIMDENSILDI FROM YMSGSRV_LOG ORDER BY LOGREFNO"),
              (QStringList{"D|E|NULL", "D|E|E"}));
    delete mine;
}

TEST_F(InternalMessages, AFailedDeleteIsShownAndKeepsTheMessage)
{
    sendInternalMessage(db(), "Kalır", {{"7", kAli}}, user("9", kAyse), 7);
    Tfmsgekr* w = window();
    // Without the log table the delete fails midway. The flag on the message must then be undone
    // too, which the NULL in KIMESILDI shows below.
    db().exec("DROP TABLE YMSGSRV_LOG");
    dialogs.answer(mrYes);
    w->ToolButton5->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Kayıt silinecek mi?", "İptal işlemi tamamlanamadı"}));
    EXPECT_EQ(rows("SELECT MSGTXT, KIMESILDI FROM YMSGSRV"), QStringList{"Kalır|NULL"});
    EXPECT_EQ(listed(w).size(), 1);
    delete w;
}

TEST_F(InternalMessages, SmsAndMailCopiesGoToThePersonnelRecordsAfterTheRows)
{
    param("DEFAKTKOD", "MESAJ");
    insert("PERS", {{"PKODU", "P9"}, {"ADSOYAD", kAyse}, {"KNO", "9"}, {"CEPTEL", "5321234567"}, {"EMAIL1", "ayse@ornek.com"}});
    // User 8 has a personnel record with neither phone nor address, so he gets the message row but
    // appears in no copy.
    insert("PERS", {{"PKODU", "P8"}, {"ADSOYAD", kAli}, {"KNO", "8"}, {"CEPTEL", ""}, {"EMAIL1", ""}});
    QStringList sms, mail;
    int rowsAtSms = -1;
    // Stands in for the SMS form while in scope: it notes the options the form would be opened
    // with and creates no window.
    ScopedFormOpener s(QStringLiteral("Tfsendsms"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList n = o.ek.value("Numaralar").toStringList();
        const QString tip = o.ek.value("KartTip").toString();
        const QString akt = o.ek.value("Aktivite").toString();
        const QString metin = o.ek.value("Mesaj").toString();
        const bool hemen = o.ek.value("Hemen").toBool();
        // Counted at the moment the SMS form is asked for; 2 means both message rows were written
        // before it.
        rowsAtSms = count("YMSGSRV");
        sms << QString("%1|%2|%3|%4|%5|%6|%7").arg(k.join(','), a.join(','), n.join(','), tip, akt, metin).arg(hemen);
        return nullptr;
    });
    ScopedFormOpener m(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList adr = o.ek.value("Adresler").toStringList();
        const QString hesap = o.ek.value("Gonderen").toString();
        const QString konu = o.ek.value("Konu").toString();
        const QString govde = o.ek.value("Govde").toString();
        const QString akt = o.ek.value("AktiviteKodu").toString();
        const QString ek = o.ek.value("EkDosya").toString();
        const bool hemen = o.ek.value("Hemen").toBool();
        mail << QString("%1|%2|%3|%4|%5|%6|%7|%8").arg(k.join(','), adr.join(','), hesap, konu, govde, akt, ek).arg(hemen);
        return nullptr;
    });
    const QString text = QString("Yarın bakım var. ") + QString(60, u'-');
    Tfmsgyaz* f = composer({"8", "9"}, text);
    f->CheckListBox2->item(0)->setCheckState(Qt::Checked);
    f->CheckListBox2->item(1)->setCheckState(Qt::Checked);
    f->ToolButton3->click();
    EXPECT_EQ(rowsAtSms, 2);
    // Read as codes, names, numbers, card type, activity, text and the immediate flag. The codes,
    // names and type stay empty, and the activity comes from DEFAKTKOD.
    EXPECT_EQ(sms, QStringList{"||5321234567||MESAJ|" + text + "|1"});
    // The text has 77 characters, 17 of words and 60 dashes. The subject takes the first 60, so 43
    // dashes, while the body keeps the whole text. The immediate flag is 0 here but 1 for the SMS.
    EXPECT_EQ(mail, QStringList{"|ayse@ornek.com||" + text.left(60) + "|" + text + "|MESAJ||0"})
        << "no document, no attachment";
}

TEST_F(InternalMessages, TheTimerCountFollowsEachUsersOwnConnection)
{
    sendInternalMessage(db(), "Bir", {{"8", kAli}, {"9", kAyse}}, user("7", kAli), 8);
    as("8", kAli, [&] {
        // Connection and user are asked for inside the body, so they are those of user 8 and not
        // the ones the test started with.
        EXPECT_EQ(unreadMessageCount(dbDeri().connection(), session().KullaniciKodu, session().KullaniciAdi), 1);
        Tfmsgekr* w = window();
        ASSERT_TRUE(locate(w, "Bir"));
        w->gridMsgDBTableView1DblClick();
        EXPECT_EQ(unreadMessageCount(dbDeri().connection(), session().KullaniciKodu, session().KullaniciAdi), 0);
        delete w;
    });
    EXPECT_EQ(unreadMessageCount(db(), "9", kAyse), 1) << "the other recipient's row stays unread";
    EXPECT_EQ(unreadMessageCount(db(), "7", kAli), 0);
    // Two rows were sent and user 8 has opened his, so the sender still has one waiting.
    EXPECT_EQ(sentUnreadCount(db(), user("7", kAli)), 1);
}

TEST_F(InternalMessages, Screens)
{
    const QString dir = qEnvironmentVariable("VX_SHOT_DIR");
    // Writes pictures just when a folder is named, so an ordinary run skips this test.
    if (dir.isEmpty()) GTEST_SKIP() << "VX_SHOT_DIR not set";
    sendInternalMessage(db(), "Toplantı yarın 10:00'da, salon B.", {{"7", kAli}}, user("9", kAyse), 9);
    sendInternalMessage(db(), "Teklif dosyasını gönderdim, kontrol eder misin?", {{"7", kAli}}, user("8", kAli), 10);
    Tfmsgekr* w = window();
    vx::testing::shoot(w, dir + "/msg-window.png", QSize(1150, 480));
    ASSERT_TRUE(locate(w, "Toplantı yarın 10:00'da, salon B."));
    w->gridMsgDBTableView1DblClick();
    auto* reader = w->findChild<Tfmsgoku*>();
    ASSERT_TRUE(reader);
    vx::testing::shoot(reader, dir + "/msg-reader.png");
    // The message was received, so this button replies, and the composer opens below the same
    // window.
    reader->ToolButton3->click();
    auto* writer = w->findChild<Tfmsgyaz*>();
    ASSERT_TRUE(writer);
    writer->Memo1->setPlainText("Tamam, orada olacağım.");
    vx::testing::shoot(writer, dir + "/msg-composer.png");
    delete w;
}

} // namespace
