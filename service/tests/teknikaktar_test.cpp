// System cards moved to another customer or number with what points at them: the group of a
// system and its sub-systems, the checks before anything is written, a shared reading header
// split, a failure or a lock leaving every table as it was, the short dialog, and the forms.
#include "service/teknikaktar.h"

#include "core/dataset/dataset.h"
#include "core/db/dialect.h"
#include "core/tests/businessfixture.h"
#include "core/u4kilit.h"
#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/fu4list.h"
#include "framework/u4menu.h"
#include "service/registerforms.h"
#include "service/tests/failingupdate.h"
#include "service/tests/fixture.h"
#include "service/tests/printers.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Messages are compared as whole texts, so a change of wording in the program has to be repeated
// here.
const QString kBaslat = QStringLiteral("İşlemi başlat?");
const QString kBitti = QStringLiteral("İşlem tamamlandı");
const QString kTekrar = QStringLiteral("Yeni sistem numaralarında tekrarlanan bilgi var, lütfen kontrol ediniz.");

// Gives each test the same small firm and a way to read it back as text. The constructor writes
// customers, systems and the records that point at them; the helpers turn tables into sorted lists
// of lines. Tests that expect a move compare those lines with the new keys, and tests that expect
// a refusal compare a snapshot taken before the call with one taken after it.
class TeknikAktarTest : public vx::testing::BusinessTest {
protected:
    TeknikAktarTest() : BusinessTest(vx::testing::serviceTables() + QStringList{"UYARI"})
    {
        // Only B has a full address and a BOLGEKOD. The tests look for these on the moved cards,
        // where BOLGEKOD turns up as ALANKOD.
        insert("KART", {{"KODU", "A"}, {"FIRMA", "Eski Sahip"}, {"ADRES", "Eski Cad. 1"}});
        insert("KART", {{"KODU", "B"}, {"FIRMA", "Yeni Sahip"}, {"ADRES", "Yeni Mah. 5"}, {"SEMT", "Alsancak"},
                        {"SEHIR", "İzmir"}, {"TELEFON", "0232 111"}, {"BOLGEKOD", "EGE"}});
        insert("KART", {{"KODU", "C"}, {"FIRMA", "Üçüncü"}});
        int n = 0;
        // 02 and 03 hang under 01, and 04 stands alone. The running number is AFIS and REFNO for
        // the records of the same system, so record 3 can still be recognised as that of old
        // system 03 after its key has changed.
        for (const auto& [sis, ust] : {std::pair{"01", ""}, {"02", "01"}, {"03", "01"}, {"04", ""}}) {
            ++n;
            insert("TEKNIKT", {{"KODU", "A"}, {"SISNO", sis}, {"USTSISNO", ust}, {"ADRES1", "Eski Cad. 1"}});
            insert("ARZ", {{"AFIS", n}, {"KODU", "A"}, {"SISNO", sis}});
            insert("NOTYAZT", {{"YAZIKODU", "A"}, {"SISNO", sis}, {"NOTNO", "000"}});
            insert("OTAKIP", {{"KODU", "A"}, {"SISNO", sis}, {"OMURKOD", "FLT"}});
            insert("UYARI", {{"REFNO", n}, {"KODU", "A"}, {"SISNO", sis}});
            insert("STOKHAR", {{"REFNO", n}, {"KODU", "A"}, {"SISNO", sis}, {"STOKKOD", "M1"}});
        }
        // A second holder of the number 01, so that the number alone does not identify a customer.
        insert("TEKNIKT", {{"KODU", "C"}, {"SISNO", "01"}});
        // One reading of three devices, one of a single device.
        insert("NUMARATORM", {{"FISNO", 1}, {"KODU", "A"}, {"TARIH", day(2024, 3, 1)}, {"DATAGIREN", "P1"}, {"AFIS", 1}});
        insert("NUMARATORM", {{"FISNO", 2}, {"KODU", "A"}, {"TARIH", day(2024, 3, 5)}, {"DATAGIREN", "P2"}, {"AFIS", 3}});
        // Header 1 mixes 01 and 02, which move with the group, with 04, which stays, so it has to
        // be split. Header 2 holds only 03 and can move as it is.
        for (const auto& [ref, fis, sis] : {std::tuple{1, 1, "01"}, {2, 1, "02"}, {3, 1, "04"}, {4, 2, "03"}})
            insert("NUMARATORH", {{"REFNO", ref}, {"FISNO", fis}, {"SISNO", sis}, {"NUM1", ref * 100}});
    }

    // A date may arrive as a date-time or as text, and both end up in the same form, such as
    // 15.03.2024. Null and empty values give an empty string.
    static QString gun(const QVariant& v)
    {
        if (v.isNull() || v.toString().isEmpty()) return QString();
        const QDateTime d = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
        return d.toString("dd.MM.yyyy");
    }
    // One line per card: nine text columns and then TRTARIH, joined by bars. COALESCE makes null
    // and empty look alike, so an untouched card reads "A|04||Eski Cad. 1||||||".
    QStringList kartlar()
    {
        Query q(db(), "select KODU, SISNO, COALESCE(USTSISNO,''), COALESCE(ADRES1,''), COALESCE(SEMT,''), "
                      "COALESCE(SEHIR,''), COALESCE(TELEFON,''), COALESCE(ALANKOD,''), COALESCE(OKODU,''), TRTARIH "
                      "from TEKNIKT order by KODU, SISNO");
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 9; ++i) cells << q.value(i).toString();
            out << cells.join(u'|') + u'|' + gun(q.value(9));
        }
        return out;
    }
    // The key every record of a system carries, table by table.
    QStringList kayitlar()
    {
        // ARZ, UYARI and STOKHAR are sorted by their own record number, so a line keeps its place
        // when its key changes. NOTYAZT and OTAKIP are sorted by the key itself, so their lines
        // move.
        return rows("select 'ARZ', AFIS, KODU, SISNO from ARZ order by AFIS")
               + rows("select 'NOTYAZT', YAZIKODU, SISNO from NOTYAZT order by YAZIKODU, SISNO")
               + rows("select 'OTAKIP', KODU, SISNO from OTAKIP order by KODU, SISNO")
               + rows("select 'UYARI', REFNO, KODU, SISNO from UYARI order by REFNO")
               + rows("select 'STOKHAR', REFNO, KODU, SISNO from STOKHAR order by REFNO");
    }
    // The join yields one line per reading line with its header's data repeated. A header without
    // lines does not appear here, so a test that cares about empty headers has to query NUMARATORM
    // directly.
    QStringList okumalar()
    {
        Query q(db(), "select M.FISNO, M.KODU, M.TARIH, M.DATAGIREN, M.AFIS, H.REFNO, H.SISNO from NUMARATORM M "
                      "join NUMARATORH H on H.FISNO=M.FISNO order by M.FISNO, H.REFNO");
        q.exec();
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toString(), gun(q.value(2)), q.value(3).toString())
                       .arg(q.value(4).toInt())
                       .arg(q.value(5).toInt())
                       .arg(q.value(6).toString());
        return out;
    }
    // Snapshot for the "nothing changed" checks. It includes the log and the lock table, so a
    // stray log entry or a lock left behind also makes two snapshots differ.
    QStringList durum()
    {
        return kartlar() + kayitlar() + okumalar() + rows("select DOSYA, TIP, XWHERE, XSET from LOGBILGI order by LOGID")
               + rows("select DOSYA, XWHERE, KNO from YKILIT order by DOSYA, XWHERE");
    }
    // Old customer and number, new customer and number, then the sub-systems as pairs of old and
    // new number: 01 becomes 05, 02 becomes 06 and 03 becomes 07.
    static SistemAktarimi grup()
    {
        return {"A", "01", "B", "05", {{"02", "06"}, {"03", "07"}}};
    }
};

TEST_F(TeknikAktarTest, ASystemMovesWithItsSubSystemsAndWhatPointsAtThem)
{
    // The answer has to be queued before the call, which asks its question while it runs.
    dialogs.answer(mrYes);
    EXPECT_TRUE(sistemKartAktar(grup()));
    EXPECT_EQ(dialogs.texts(), (QStringList{kBaslat, kBitti}));
    EXPECT_EQ(dialogs.shown().last().caption, "Uyarı");
    // The moved cards take the address, phone and region of B and keep the former customer A in
    // OKODU along with the transfer date. The sub-systems point at 05, the main system's new
    // number, and no longer at 01. Cards A/04 and C/01 are as before.
    EXPECT_EQ(kartlar(), (QStringList{
                             "A|04||Eski Cad. 1||||||",
                             "B|05||Yeni Mah. 5|Alsancak|İzmir|0232 111|EGE|A|15.03.2024",
                             "B|06|05|Yeni Mah. 5|Alsancak|İzmir|0232 111|EGE|A|15.03.2024",
                             "B|07|05|Yeni Mah. 5|Alsancak|İzmir|0232 111|EGE|A|15.03.2024",
                             "C|01||||||||",
                         }));
    // Record numbers stay and only the keys change: slip 2 goes from A/02 to B/06. The records of
    // 04 keep their key in each of the five tables.
    EXPECT_EQ(kayitlar(), (QStringList{
                              "ARZ|1|B|05", "ARZ|2|B|06", "ARZ|3|B|07", "ARZ|4|A|04",
                              "NOTYAZT|A|04", "NOTYAZT|B|05", "NOTYAZT|B|06", "NOTYAZT|B|07",
                              "OTAKIP|A|04", "OTAKIP|B|05", "OTAKIP|B|06", "OTAKIP|B|07",
                              "UYARI|1|B|05", "UYARI|2|B|06", "UYARI|3|B|07", "UYARI|4|A|04",
                              "STOKHAR|1|B|05", "STOKHAR|2|B|06", "STOKHAR|3|B|07", "STOKHAR|4|A|04",
                          }));
    // The shared reading stays with device 04; the moved lines go under new readings of the
    // new customer with the same date, entrant and slip.
    EXPECT_EQ(okumalar(), (QStringList{
                              "1|A|01.03.2024|P1|1|3|04",
                              "2|B|05.03.2024|P2|3|4|07",
                              "3|B|01.03.2024|P1|1|1|05",
                              "4|B|01.03.2024|P1|1|2|06",
                          }));
    // One log entry per moved card, with the old key in XWHERE and the new one in XSET. The slips,
    // notes and readings that moved along get no entries of their own.
    EXPECT_EQ(rows("select DOSYA, TIP, XWHERE, XSET, KULNO from LOGBILGI order by LOGID"),
              (QStringList{"TEKNIKT|S|A~01|B~05|7", "TEKNIKT|S|A~02|B~06|7", "TEKNIKT|S|A~03|B~07|7"}));
    // The locks taken for the transfer are gone once it has succeeded.
    EXPECT_EQ(count("YKILIT"), 0);
}

// A reading that holds only the moved system's lines goes with it whole, though its lines
// write the number in another case: no new reading is made, none is left empty.
TEST_F(TeknikAktarTest, AReadingOfTheSystemAloneMovesWholeWhateverTheCaseOfItsLines)
{
    insert("TEKNIKT", {{"KODU", "A"}, {"SISNO", "İ1"}});
    insert("NUMARATORM", {{"FISNO", 3}, {"KODU", "A"}, {"TARIH", day(2024, 3, 9)}, {"DATAGIREN", "P1"}, {"AFIS", 5}});
    insert("NUMARATORH", {{"REFNO", 5}, {"FISNO", 3}, {"SISNO", "i1"}, {"NUM1", 500}});
    dialogs.answer(mrYes);
    EXPECT_TRUE(sistemKartAktar({"A", "İ1", "B", "09", {}}));
    EXPECT_EQ(dialogs.texts(), (QStringList{kBaslat, kBitti}));
    // Read straight from the header table, because okumalar() would hide a header left without
    // lines. Header 3 keeps its number and changes only its customer.
    EXPECT_EQ(rows("select FISNO, KODU from NUMARATORM order by FISNO"), (QStringList{"1|A", "2|A", "3|B"}));
    // The lines are sorted by header, so the last one is that of header 3. It now carries the new
    // number 09 in place of i1.
    EXPECT_EQ(okumalar().last(), "3|B|09.03.2024|P1|5|5|09");
}

// A blank new number leaves that sub-system with its customer, top-level, and nothing of it moves.
TEST_F(TeknikAktarTest, ABlankNewNumberLeavesTheSubSystemBehindDetached)
{
    SistemAktarimi a = grup();
    // Index 1 is the pair for 03; 02 still moves to 06.
    a.AltSistemler[1].NEWSISNO = "";
    dialogs.answer(mrYes);
    EXPECT_TRUE(sistemKartAktar(a));
    // 03 stays with A, but its USTSISNO is now empty, since 01 no longer exists there.
    EXPECT_EQ(rows("select KODU, SISNO, COALESCE(USTSISNO,'') from TEKNIKT order by KODU, SISNO"),
              (QStringList{"A|03|", "A|04|", "B|05|", "B|06|05", "C|01|"}));
    EXPECT_EQ(rows("select KODU, SISNO from ARZ where AFIS=3"), QStringList{"A|03"});
    // Header 2 held only 03, so it stays with A too, line and all.
    EXPECT_EQ(okumalar().filter("|03"), QStringList{"2|A|05.03.2024|P2|3|4|03"});
    // Two cards moved, two entries: the detached 03 is not logged.
    EXPECT_EQ(count("LOGBILGI"), 2);
}

// Every check shows its message before anything is written; the first failing pair stops all.
TEST_F(TeknikAktarTest, EachCheckRefusesBeforeAnythingIsWritten)
{
    // With this card in place the unchanged group already collides on B/06. The cases before that
    // one show their own message instead, which proves that their checks run earlier; the last
    // case uses 08 to get past it and reach the question.
    insert("TEKNIKT", {{"KODU", "B"}, {"SISNO", "06"}});
    // Each case changes a fresh copy of the group, queues its answers and names the single message
    // that must appear.
    struct Case {
        const char* what;
        std::function<void(SistemAktarimi&)> change;
        QList<int> answers;
        QString message;
    };
    const Case cases[] = {
        {"a blank edit", [](SistemAktarimi& a) { a.YeniSisNo = " "; }, {}, "Eksik bilgi girdiniz"},
        {"an unknown customer", [](SistemAktarimi& a) { a.YeniKodu = "X"; }, {mrNo},
         "X\r\n\r\n Kod bulunamadı. Yeni Kayıt?"},
        {"a sub-system on the main number", [](SistemAktarimi& a) { a.AltSistemler[1].NEWSISNO = "05"; }, {}, kTekrar},
        {"two sub-systems on one number", [](SistemAktarimi& a) { a.AltSistemler[0].NEWSISNO = "07"; }, {}, kTekrar},
        {"the same customer onto an old number",
         [](SistemAktarimi& a) {
             // The main system and 02 get new numbers here, but 03 is to become 02, a number the
             // group is only just giving up. One such overlap is enough for a refusal when the
             // customer stays the same.
             a.YeniKodu = "A";
             a.YeniSisNo = "11";
             a.AltSistemler[0].NEWSISNO = "12";
             a.AltSistemler[1].NEWSISNO = "02";
         },
         {}, "Aynı müşteri üzerindeki aktarımlarda yeni ve eski sistem numaralarının tamamı farklı olmalı"},
        {"a missing card", [](SistemAktarimi& a) { a.AltSistemler[0].SISNO = "09"; }, {}, "Sistem bulunamadı"},
        {"a number the new customer uses", [](SistemAktarimi&) {}, {}, "Sistem mevcut"},
        {"the question answered Hayır",
         [](SistemAktarimi& a) { a.AltSistemler[0].NEWSISNO = "08"; }, {mrNo}, kBaslat},
    };
    // Taken after the extra card is inserted and shared by the cases, since none of them may
    // change anything.
    const QStringList once = durum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the texts of the previous case, so the comparison below sees only this one.
        dialogs.clear();
        for (int r : c.answers) dialogs.answer(r);
        SistemAktarimi a = grup();
        c.change(a);
        EXPECT_FALSE(sistemKartAktar(a));
        // Exactly one text: the first check that fails ends the call, and no later message
        // follows.
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        // A queued answer left over would mean that the expected question was never asked.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        EXPECT_EQ(durum(), once);
    }
}

// The last sub-system's stock movements refuse the update: the two cards already moved come back.
TEST_F(TeknikAktarTest, AFailingStatementLeavesEveryTableAsItWas)
{
    const QStringList once = durum();
    // 07 is the new number of 03, the last sub-system of the group, so the refusal comes late,
    // when there is already work to undo.
    vx::testing::FailingUpdate bozuk(db(), "STOKHAR", "SISNO", "07");
    dialogs.answer(mrYes);
    EXPECT_FALSE(sistemKartAktar(grup()));
    // Stops the test if the count is wrong, because the next check reads the last text.
    ASSERT_EQ(dialogs.texts().size(), 2);
    // Only the beginning is fixed; whatever the message adds after it is left open and printed if
    // the check fails.
    EXPECT_TRUE(dialogs.lastText().startsWith("Sistem kart aktarımı tamamlanamadı, hiçbir kayıt değiştirilmedi."))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(durum(), once);
    // Unchanged rows alone would not reveal a transaction that was left open.
    EXPECT_FALSE(db().inTransaction());
}

// A card or slip that another user has open for editing would write the old key back on save.
TEST_F(TeknikAktarTest, ALockedCardOrSlipRefusesTheTransfer)
{
    struct Case {
        const char *dosya, *anahtar;
    };
    // The card key is customer and number joined by a semicolon, the slip key is AFIS alone. Card
    // 02 and slip 3, which belongs to 03, are both on the sub-system side, so looking only at the
    // main system would not be enough.
    for (const Case& c : {Case{"TEKNIKT", "A;02"}, Case{"ARZ", "3"}}) {
        SCOPED_TRACE(c.dosya);
        // An empty result means the lock was obtained, here for user 8.
        ASSERT_EQ(tryRecordLock(db(), c.dosya, c.anahtar, "8", day(2024, 3, 15)), QString());
        // Taken with the foreign lock in place. An equal snapshot afterwards shows that this lock
        // survived and that the transfer left none of its own.
        const QStringList once = durum();
        dialogs.clear();
        dialogs.answer(mrYes);
        EXPECT_FALSE(sistemKartAktar(grup()));
        // The start question comes first; the lock is reported only after it has been answered
        // with yes.
        EXPECT_EQ(dialogs.texts(), (QStringList{kBaslat, "Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 8"}));
        EXPECT_EQ(durum(), once);
        // Removes user 8's lock, so the next case meets only its own.
        db().exec("delete from YKILIT");
    }
}

TEST_F(TeknikAktarTest, AnOpenContractIsToldAfterTheMove)
{
    // Contract 1 has H in KAPALI and covers 02, contract 2 has E and covers 01. Only one notice is
    // expected, so the closed contract does not count, and a contract on a sub-system is enough to
    // cause it.
    insert("BTAKIPM", {{"BTAKIPMNO", 1}, {"KODU", "A"}, {"KAPALI", "H"}});
    insert("BTAKIPM", {{"BTAKIPMNO", 2}, {"KODU", "A"}, {"KAPALI", "E"}});
    insert("BTAKIPMGH", {{"BTAKIPMGHNO", 1}, {"BTAKIPMNO", 1}, {"KODU", "A"}, {"SISNO", "02"}});
    insert("BTAKIPMGH", {{"BTAKIPMGHNO", 2}, {"BTAKIPMNO", 2}, {"KODU", "A"}, {"SISNO", "01"}});
    dialogs.answer(mrYes);
    EXPECT_TRUE(sistemKartAktar(grup()));
    EXPECT_EQ(dialogs.texts(),
              (QStringList{kBaslat, "A bakım anlaşması vardır. Gerekli düzeltmeleri bakım bölümünden yapınız", kBitti}));
    // The contract lines keep the old customer and numbers; the message asks the user to correct
    // them by hand.
    EXPECT_EQ(rows("select KODU, SISNO from BTAKIPMGH order by BTAKIPMGHNO"), (QStringList{"A|02", "A|01"}));
}

// Within one customer the numbers change and every reading stays under its own header.
TEST_F(TeknikAktarTest, RenumberingWithinTheCustomerKeepsTheReadings)
{
    dialogs.answer(mrYes);
    // None of the new numbers 11, 12 and 13 is among the old ones, as a transfer within one
    // customer requires.
    EXPECT_TRUE(sistemKartAktar({"A", "01", "A", "11", {{"02", "12"}, {"03", "13"}}}));
    EXPECT_EQ(rows("select KODU, SISNO, COALESCE(USTSISNO,''), COALESCE(OKODU,'') from TEKNIKT order by KODU, SISNO"),
              (QStringList{"A|04||", "A|11||A", "A|12|11|A", "A|13|11|A", "C|01||"}));
    // Header 1 keeps all three of its lines, including that of 04, which is not part of the move.
    // The customer does not change, so there is no reason to split it.
    EXPECT_EQ(okumalar(), (QStringList{"1|A|01.03.2024|P1|1|1|11", "1|A|01.03.2024|P1|1|2|12", "1|A|01.03.2024|P1|1|3|04",
                                       "2|A|05.03.2024|P2|3|4|13"}));
}

// The short dialog moves one card under its number: a number several customers hold must be
// picked from the list, and the new customer must not have that number already.
TEST_F(TeknikAktarTest, TheShortTransferMovesOneCardUnderItsNumber)
{
    // An empty kodu means the call has to find the owner from the number alone. done is the
    // expected result, and texts are the messages in order.
    struct Case {
        const char *kodu, *sisno, *yeni;
        QList<int> answers;
        QStringList texts;
        bool done;
    };
    // Gives B a 04 of its own, so the move of A/04 is refused.
    insert("TEKNIKT", {{"KODU", "B"}, {"SISNO", "04"}});
    // The order matters, because the last two cases really move cards and the others must find the
    // data untouched. The number 01 is ambiguous only while both A and C hold it, and the final
    // case takes it away from C by naming the customer.
    const Case cases[] = {
        {"", "01", "B", {},
         {"Bu sistem numarası birden fazla müşteride var (A, C). Lütfen sistemi listeden seçiniz."}, false},
        {"", "09", "B", {}, {"Müşteri kodu bulunamadı"}, false},
        {"A", "04", "B", {}, {"Sistem mevcut"}, false},
        {"", "", "B", {}, {"Eksik bilgi girdiniz"}, false},
        {"", "03", "B", {mrNo}, {kBaslat}, false},
        {"", "03", "B", {mrYes}, {kBaslat, kBitti}, true},
        {"C", "01", "B", {mrYes}, {kBaslat, kBitti}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kodu) + "/" + c.sisno);
        dialogs.clear();
        for (int r : c.answers) dialogs.answer(r);
        // Taken anew for each case, since an earlier one may have moved a card. It is compared
        // only when a refusal is expected.
        const QStringList once = durum();
        EXPECT_EQ(sistemKartTasi(c.kodu, c.sisno, c.yeni), c.done);
        EXPECT_EQ(dialogs.texts(), c.texts);
        if (!c.done) { EXPECT_EQ(durum(), once); }
    }
    // Its sub-systems and the other customer's "01" stay where they were.
    EXPECT_EQ(rows("select KODU, SISNO, COALESCE(USTSISNO,'') from TEKNIKT order by KODU, SISNO"),
              (QStringList{"A|01|", "A|02|01", "A|04|", "B|01|", "B|03|", "B|04|"}));
    // The slip follows its card and keeps its number, as in the full transfer.
    EXPECT_EQ(rows("select KODU, SISNO from ARZ where AFIS=3"), QStringList{"B|03"});
}

// Adds what the windows need on top of the same data: the registered forms and their stored
// designs.
class TeknikAktarFormTest : public TeknikAktarTest {
protected:
    TeknikAktarFormTest()
    {
        registerServiceForms();
        vx::testing::copyServiceDesigns(db());
    }

    // The lookup list as the user sees it: the rows it offers, and the one picked (none: cancel).
    void listeSec(QStringList& gosterilen, const QString& kodu, const QString& sisno)
    {
        // The handler runs later, when the list opens, so the wanted key is captured by value. The
        // result list is captured by reference and has to outlive that moment.
        dialogs.onModal("Tfu4list", [&gosterilen, kodu, sisno] {
            DataSet& q = fu4list->qry();
            gosterilen.clear();
            // The first pass records what is offered. The second stops on the wanted row and
            // leaves the cursor there, so that the button picks that row.
            for (q.First(); !q.Eof(); q.Next())
                gosterilen << q.FieldByName("KODU").asString() + '|' + q.FieldByName("SISNO").asString();
            for (q.First(); !q.Eof(); q.Next())
                if (q.FieldByName("KODU").asString() == kodu && q.FieldByName("SISNO").asString() == sisno) {
                    fu4list->ToolButton3Click();
                    return int(mrOk);
                }
            // Reached when no row matches: the list closes without a choice, and the caller's
            // checks then fail.
            return int(mrCancel);
        });
    }
};

TEST_F(TeknikAktarFormTest, TheFullDialogProposesTheSubSystemsAndMovesThemOnEnter)
{
    Tfteknikaktar f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Sistem Kart Aktarım");
    EXPECT_EQ(f.e_eskikod->maxLength(), 20);
    EXPECT_EQ(f.e_yenisis->maxLength(), 30);
    EXPECT_FALSE(f.e_yetser->isVisible());
    // The grid stays empty until an old system has been chosen.
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    EXPECT_EQ(f.btnAktar->text(), "     &Aktar     ");

    // The customer is entered before the list is opened, because the list is narrowed by it: C/01
    // must not be offered.
    f.e_eskikod->setText("A");
    QStringList listed;
    listeSec(listed, "A", "01");
    f.e_eskisisButtonClick();
    EXPECT_EQ(listed, (QStringList{"A|01", "A|04"})); // the old customer's top-level systems
    EXPECT_EQ(f.e_eskisis->text(), "01");
    // One row each for 02 and 03. A later check indexes into the rows, so a wrong count has to end
    // the test here.
    ASSERT_EQ(f.DBGrid1->rowCount(), 2);
    EXPECT_EQ(f.DBGrid1->item(1, 0)->text(), "03");
    // The new number starts as a copy of the old one. Only the second column can be edited, which
    // the two flag checks confirm.
    EXPECT_EQ(f.DBGrid1->item(1, 1)->text(), "03");
    EXPECT_FALSE(f.DBGrid1->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(f.DBGrid1->item(0, 1)->flags() & Qt::ItemIsEditable);

    f.e_yenikod->setText("B");
    f.e_yenisis->setText("05");
    // 02 becomes 06, and the blank in the second row leaves 03 behind.
    f.DBGrid1->item(0, 1)->setText("06");
    f.DBGrid1->item(1, 1)->setText("");
    dialogs.answer(mrYes);
    // The key goes to the form itself and not to the button, which shows that Enter starts the
    // transfer from the dialog.
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), (QStringList{kBaslat, kBitti}));
    EXPECT_EQ(rows("select KODU, SISNO, COALESCE(USTSISNO,'') from TEKNIKT order by KODU, SISNO"),
              (QStringList{"A|03|", "A|04|", "B|05|", "B|06|05", "C|01|"}));
    EXPECT_TRUE(f.isVisible()); // the dialog stays with its entries
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// The short dialog's list returns the customer with the number, whoever else has it too.
TEST_F(TeknikAktarFormTest, TheShortDialogTakesTheCustomerFromTheList)
{
    Tfteknikaktar2 f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Sistem Kart Aktarımı");
    EXPECT_FALSE(f.e_eskikod->isVisible());
    QStringList listed;
    listeSec(listed, "C", "01");
    f.e_eskisisButtonClick();
    // Only these two rows are asked for, one from each holder of 01; the rest of the list is left
    // open.
    EXPECT_TRUE(listed.contains("A|01") && listed.contains("C|01")) << listed.join(' ').toStdString(); // every customer's
    // The chosen row supplies C as the owner, which settles the ambiguity that the typed number 01
    // would leave.
    EXPECT_EQ(f.l_musteri->text(), "C");
    f.e_yenikod->setText("B");
    dialogs.answer(mrYes);
    f.btnAktar->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{kBaslat, kBitti}));
    // A still has its own 01; the one now under B came from C.
    EXPECT_EQ(rows("select KODU from TEKNIKT where SISNO='01' order by KODU"), (QStringList{"A", "B"}));
    // Typed by hand, the number names no customer until the transfer finds it.
    QTest::keyClicks(f.e_eskisis, "2");
    EXPECT_TRUE(f.e_eskikod->text().isEmpty());
    EXPECT_TRUE(f.l_musteri->text().isEmpty());
}

TEST_F(TeknikAktarFormTest, TheMenuOpensTheFullDialog)
{
    // Set inside the handler, so it stays false if the dialog never opens.
    bool seen = false;
    dialogs.onModal("Tfteknikaktar", [&] {
        seen = vx::testing::lastWindow<Tfteknikaktar>() != nullptr;
        return int(mrOk);
    });
    u4FormAc("Tfteknikaktar", true);
    EXPECT_TRUE(seen);
    // The short dialog is only checked for being declared under its name; it is not opened here.
    EXPECT_NE(declaredForm("Tfteknikaktar2"), nullptr);
}

} // namespace
