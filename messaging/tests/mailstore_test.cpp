/*
 * Stores mails in the test database, changes or deletes them through the mail store functions, and
 * compares the tables with the expected rows. Most tests put a mail in the outbox with queued(),
 * call one store function on its id, and read the result back as text with the columns joined by
 * "|". The flags are "E" for yes and "H" for no. The folder numbers met here are -2 for the
 * outbox, -3 for sent mail and -5 for deleted items. Tables are dropped on purpose to make a write
 * fail halfway.
 */
#include "messaging/tests/mailfixture.h"

#include "core/db/dberror.h"

using namespace vx;
using vx::testing::MailTest;

namespace {

class MailStore : public MailTest {};

// Builds a body part: with ek and dosyaAdi left unset, the stored file name comes from the media
// type, Mesaj.txt or Mesaj.html.
MailParca text(const QString& type, const QString& body)
{
    MailParca p;
    p.mediaType = type;
    p.metin = body;
    return p;
}

// Builds an attachment: ek set to true keeps the given file name and leads to category 3 instead
// of a body category.
MailParca file(const QString& name, const QByteArray& bytes)
{
    MailParca p;
    p.ek = true;
    p.dosyaAdi = name;
    p.icerik = bytes;
    return p;
}

TEST_F(MailStore, AMailIsSplitIntoMessageAddressesAndParts)
{
    // Recipient type -1 is the sender's own row; the positive types are the people the mail goes
    // to. The odd letter case and the charset suffix in "Text/HTML; charset=utf-8" must not stop
    // the part from being taken as HTML.
    const double id = queued("satis@vorta.com.tr", "Teklif",
                             {{-1, "satis@vorta.com.tr", ""}, {1, "  ali@ornek.com ", "C001"}, {2, "   ", ""},
                              {3, "gizli@ornek.com", ""}},
                             {text("text/plain", "Düz metin"), text("Text/HTML; charset=utf-8", "<b>HTML</b>"),
                              file("fiyat.pdf", QByteArray("%PDF-1.4\0x", 10))});
    EXPECT_EQ(rows("SELECT FOLDERID, MAILACCOUNT, SUBJECT, CHARSET, ISYOURMAIL, WASSEND, ISDRAFT FROM MAILMESSAGE"),
              QStringList{"-2|satis@vorta.com.tr|Teklif|Windows-1254|E|H|H"});
    // The blank address gives no row; addresses are stored trimmed.
    EXPECT_EQ(rows("SELECT RECIPIENTTYPE, EMAILADDRESS, KODU, MAILMSGID, WASSEND FROM MAILMSGRCPTN ORDER BY RECIPIENTID"),
              (QStringList{"-1|satis@vorta.com.tr|||H", "1|ali@ornek.com|C001||H", "3|gizli@ornek.com|||H"}));
    // Parts read by file name (letter case aside): the HTML body comes before the plain one.
    EXPECT_EQ(rows("SELECT FILENAME, CATEGORY, FILESIZE FROM MAILMSGPART WHERE MAILID = :M ORDER BY FILENAME",
                   {{"M", id}}),
              (QStringList{"fiyat.pdf|3|10", "Mesaj.html|2|11", "Mesaj.txt|1|10"}));
    // The length 10 is passed because the data holds a zero byte: 8 characters, the zero and "x".
    // Without the length the array would end at the zero and the comparison would cover 8 bytes.
    EXPECT_EQ(value("SELECT FILECONTENT FROM MAILMSGPART WHERE FILENAME = 'fiyat.pdf'").toByteArray(),
              QByteArray("%PDF-1.4\0x", 10));
    // Text is stored as UTF-8 although CHARSET says Windows-1254: the 9 characters take 10 bytes,
    // since "ü" needs two, which is the FILESIZE checked above.
    EXPECT_EQ(QString::fromUtf8(value("SELECT FILECONTENT FROM MAILMSGPART WHERE CATEGORY = 1").toByteArray()),
              "Düz metin");
}

TEST_F(MailStore, AMailWithoutPartsKeepsItsBodyAsOnePlainPart)
{
    // The part list is empty, so the last argument becomes the content of one Mesaj.txt, with its
    // line break unchanged.
    queued("satis@vorta.com.tr", "Düz", {{1, "ali@ornek.com", ""}}, {}, "Satır 1\r\nSatır 2");
    EXPECT_EQ(rows("SELECT FILENAME, CATEGORY FROM MAILMSGPART"), QStringList{"Mesaj.txt|1"});
    EXPECT_EQ(QString::fromUtf8(value("SELECT FILECONTENT FROM MAILMSGPART").toByteArray()), "Satır 1\r\nSatır 2");
}

TEST_F(MailStore, TheInlineMarkStoresAnAttachmentAsInline)
{
    const double id = queued("satis@vorta.com.tr", "Logo", {{1, "ali@ornek.com", ""}});
    // The true argument makes the difference: the same kind of part passed through queued() gets
    // category 3, here it gets 9.
    MailParcaEkle(db(), file("logo.png", "PNG"), QString(), true, id);
    EXPECT_EQ(rows("SELECT CATEGORY FROM MAILMSGPART WHERE FILENAME = 'logo.png'"), QStringList{"9"});
}

// A part that cannot be written leaves neither the message nor its addresses.
TEST_F(MailStore, AFailedPartLeavesNoHalfMail)
{
    db().exec("DROP TABLE MAILMSGPART");
    EXPECT_THROW(queued("satis@vorta.com.tr", "Yarım", {{1, "ali@ornek.com", ""}}), DbError);
    EXPECT_EQ(count("MAILMESSAGE"), 0);
    EXPECT_EQ(count("MAILMSGRCPTN"), 0);
}

TEST_F(MailStore, DeleteForGoodRemovesTheWholeMailOrNothing)
{
    // Two mails are needed to show that the delete is limited to the given id and leaves the other
    // mail's rows alone.
    const double keep = queued("satis@vorta.com.tr", "Kalan", {{1, "a@ornek.com", ""}});
    const double gone = queued("satis@vorta.com.tr", "Giden", {{1, "b@ornek.com", ""}});
    mailKaliciSil(db(), gone);
    // QString::number() writes a double with six significant digits, so this comparison works for
    // ids below 1000000; that id would read "1e+06".
    EXPECT_EQ(rows("SELECT MAILID FROM MAILMESSAGE"), QStringList{QString::number(keep)});
    EXPECT_EQ(rows("SELECT DISTINCT MAILID FROM MAILMSGPART"), QStringList{QString::number(keep)});
    EXPECT_EQ(rows("SELECT DISTINCT MAILID FROM MAILMSGRCPTN"), QStringList{QString::number(keep)});

    // The last of the three statements fails: the error reaches the caller, the mail stays whole.
    db().exec("DROP TABLE MAILMSGRCPTN");
    EXPECT_THROW(mailKaliciSil(db(), keep), DbError);
    // The part count is 1 because a mail queued without parts still stores its body as one.
    EXPECT_EQ(count("MAILMESSAGE"), 1);
    EXPECT_EQ(count("MAILMSGPART"), 1);
}

TEST_F(MailStore, DeletingAFolderMovesItsMailToDeletedItems)
{
    insert("MAILFOLDER", {{"FOLDERID", 7}, {"PARENTFOLDERID", -1}, {"MAILACCOUNT", "satis@vorta.com.tr"},
                          {"FOLDERNAME", "Teklifler"}});
    const double id = queued("satis@vorta.com.tr", "Dosyalanan", {{1, "a@ornek.com", ""}});
    // queued() leaves the mail in the outbox, so it has to be moved into folder 7 before deleting
    // that folder can affect it.
    mailTasi(db(), id, 7);
    mailKlasorSil(db(), 7);
    EXPECT_EQ(count("MAILFOLDER"), 0);
    EXPECT_EQ(rows("SELECT FOLDERID FROM MAILMESSAGE"), QStringList{"-5"});
    EXPECT_EQ(mailKlasorAdi(MailKlasor::Silinen), "Silinmiş Öğeler");
}

TEST_F(MailStore, TheOutboxHoldsOnlyQueuedUnsentMail)
{
    const QString acc = "satis@vorta.com.tr";
    const double ready = queued(acc, "Hazır", {{1, "a@ornek.com", ""}});
    const double draft = queued(acc, "Taslak", {{1, "a@ornek.com", ""}});
    const double nullFlag = queued(acc, "Boş işaret", {{1, "a@ornek.com", ""}});
    const double other = queued("destek@vorta.com.tr", "Başka hesap", {{1, "a@ornek.com", ""}});
    // Each update spoils one condition: a draft is not to be sent, and a NULL in WASSEND does not
    // count as unsent.
    db().exec("UPDATE MAILMESSAGE SET ISDRAFT = 'E' WHERE MAILID = :M", {{"M", draft}});
    db().exec("UPDATE MAILMESSAGE SET WASSEND = NULL WHERE MAILID = :M", {{"M", nullFlag}});
    EXPECT_EQ(mailGidenKutusu(db(), acc), QList<double>{ready});
    EXPECT_EQ(mailGidenKutusu(db(), "destek@vorta.com.tr"), QList<double>{other});

    // The unread count is wider than the outbox list: it takes in the draft and the mail with the
    // NULL flag, but not the other account's mail. It then falls from 3 to 2 when the ready mail
    // leaves the folder, and to 1 when the draft is marked read.
    EXPECT_EQ(mailOkunmamisSayisi(db(), acc, MailKlasor::Giden), 3);
    mailGonderildiYap(db(), ready);
    EXPECT_EQ(rows("SELECT WASSEND, WASREAD, FOLDERID FROM MAILMESSAGE WHERE MAILID = :M", {{"M", ready}}),
              QStringList{"E|E|-3"});
    EXPECT_TRUE(mailGidenKutusu(db(), acc).isEmpty());
    EXPECT_EQ(mailOkunmamisSayisi(db(), acc, MailKlasor::Giden), 2);
    mailOkunduYap(db(), draft, true);
    EXPECT_EQ(mailOkunmamisSayisi(db(), acc, MailKlasor::Giden), 1);
}

TEST_F(MailStore, TheFolderListComputesSizeAttachmentAndSender)
{
    const QString acc = "satis@vorta.com.tr";
    // BOYUT is in units of 1024 bytes over all parts: 1 byte of text plus 2047 bytes of file give
    // 2048, shown as 2.000. The 0.007 of the other mail stands for 7 bytes.
    queued(acc, "Ekli", {{1, "a@ornek.com", ""}}, {text("text/plain", "x"), file("a.bin", QByteArray(2047, 'a'))});
    const double plain = queued(acc, "Eksiz", {{1, "a@ornek.com", ""}});
    // With FROMNAME blank the sender column is expected to show the address.
    db().exec("UPDATE MAILMESSAGE SET FROMNAME = '' WHERE MAILID = :M", {{"M", plain}});
    QStringList got;
    Query q(db(), mailListeSql());
    q.bind("MAILACCOUNT", acc).bind("FOLDERID", MailKlasor::Giden);
    q.exec();
    while (q.next())
        got << q.text("SUBJECT") + "|" + QString::number(q.value("BOYUT").toDouble(), 'f', 3) + "|" + q.text("EKVAR") +
                   "|" + q.text("GONDEREN");
    // Sorting here keeps the test independent of the order the list query returns.
    got.sort();
    EXPECT_EQ(got, (QStringList{"Ekli|2.000|E|" + acc, "Eksiz|0.007|H|" + acc}));
}

TEST_F(MailStore, AReceivedMailIsKnownByMessageIdElseByItsServerId)
{
    MailMesajBilgi m;
    m.MAILACCOUNT = "satis@vorta.com.tr";
    m.MAILMSGID = "<1@ornek.com>";
    mailKaydet(db(), m, {}, {});
    // The same record is stored a second time with no Message-ID, so this row can be found by its
    // server id alone.
    m.MAILMSGID.clear();
    m.POP3UIDL = "UID-7";
    mailKaydet(db(), m, {}, {});
    // A Message-ID decides by itself when there is one: the stored id matches despite the unknown
    // UID-9, and an unknown id is not found although UID-7 is stored. The server id counts when
    // the Message-ID is blank, and then within the same account.
    EXPECT_TRUE(mailKayitli(db(), m.MAILACCOUNT, "<1@ornek.com>", "UID-9"));
    EXPECT_FALSE(mailKayitli(db(), m.MAILACCOUNT, "<2@ornek.com>", "UID-7"));
    EXPECT_TRUE(mailKayitli(db(), m.MAILACCOUNT, "", "UID-7"));
    EXPECT_FALSE(mailKayitli(db(), "destek@vorta.com.tr", "", "UID-7"));
    EXPECT_FALSE(mailKayitli(db(), m.MAILACCOUNT, "", "UID-8"));
    // A composed mail's blank Message-ID never makes a received one look stored.
    queued(m.MAILACCOUNT, "Giden", {{1, "a@ornek.com", ""}});
    EXPECT_FALSE(mailKayitli(db(), m.MAILACCOUNT, "", ""));
}

TEST_F(MailStore, TheMailIsDoneWhenEveryRecipientHadItsCopy)
{
    const double id = queued("satis@vorta.com.tr", "İki alıcı",
                             {{-1, "satis@vorta.com.tr", ""}, {1, "a@ornek.com", ""}, {2, "b@ornek.com", ""}});
    // The sender row of type -1 is left out, as it gets no copy. It stays unsent and must not keep
    // the mail from being finished.
    const QStringList ids = rows("SELECT RECIPIENTID FROM MAILMSGRCPTN WHERE MAILID = :M AND RECIPIENTTYPE > 0 "
                                 "ORDER BY RECIPIENTID",
                                 {{"M", id}});
    ASSERT_EQ(ids.size(), 2);
    // The return value tells whether this was the last open recipient: false after the first of
    // two, true after the second.
    EXPECT_FALSE(mailAliciGonderildi(db(), ids[0].toDouble()));
    EXPECT_TRUE(mailAliciGonderildi(db(), ids[1].toDouble()));
}

} // namespace
