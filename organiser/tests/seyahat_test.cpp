/*
 * Drives the trip form and the document log form through their own click handlers and datasets,
 * over a fixture database that is read back with SQL. A test puts rows straight into the tables,
 * opens a form with trips() or logs(), sets fields and then saves with post() or deletes with
 * remove(). Both return the dialog texts shown, so an empty list means a save went through without
 * a message. The last two tests add a second connection to make two saves compete for one document
 * number.
 */
#include "organiser/evrakt.h"
#include "organiser/seyahat.h"
#include "organiser/tests/ofisfixture.h"

#include "core/db/rowlock.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"

#include <QToolButton>

#include <chrono>
#include <latch>
#include <thread>

using namespace vx;
using namespace vx::testing;

namespace {

class SeyahatTest : public OfisTest {
protected:
    // Both cards exist before a test body runs, so trips on C1 and log entries on C2 point at real
    // KART rows. The names differ, which lets a test tell which card a form has looked up.
    SeyahatTest()
    {
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Acar Ticaret"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Deniz Lojistik"}});
    }
    // The row bypasses the form, so nothing draws a REFNO, completes the number or checks the
    // date. Tests rely on this to plant exact numbers and dates that the form itself would refuse.
    void trip(int refno, const QString& evrakno, const QDateTime& bastarih = day(2024, 3, 1), const QString& kodu = "C1")
    {
        insert("SEYAHAT", {{"REFNO", refno}, {"KODU", kodu}, {"BASTARIH", bastarih}, {"GIDILENYER", "Ankara"},
                           {"EVRAKNO", evrakno}, {"YOLTUTAR", 100}, {"TOPTUTAR", 100}});
    }
    void logEntry(int refno, const QString& evrakno)
    {
        insert("EVRAKT", {{"REFNO", refno}, {"TARIH", day(2024, 2, 5)}, {"KODU", "C2"}, {"KONU", "Fatura"},
                          {"EVRAKNO", evrakno}});
    }
    // With yeni set, the form comes back already holding a new, unsaved row; otherwise it is left
    // as it opened.
    Tfseyahat* trips(bool yeni = false)
    {
        Tfseyahat* f = keep(seyahatAc());
        if (yeni) f->btnyeniClick();
        return f;
    }
    Tfevrakt* logs(bool yeni = false)
    {
        Tfevrakt* f = keep(evraktAc());
        if (yeni) f->btnyeniClick();
        return f;
    }
    // The first row of the list on the entry page, being edited.
    static void editFirst(TfBaseFormDBM& f)
    {
        f.DBGrid1DblClick();
        // The double click may leave the dataset browsing or already editing, so the edit button
        // is pressed just in the first case.
        if (f.dSet.State() == DataSetState::Browse) f.btneditClick();
    }
    QStringList remove(TfBaseFormDBM& f)
    {
        // Earlier messages are dropped so that the returned list belongs to this deletion alone.
        // The queued mrYes answers the confirmation question.
        dialogs.clear();
        dialogs.answer(mrYes);
        try {
            // A refused deletion leaves the handler by SilentAbort. Swallowing it here lets the
            // caller still compare the texts shown before the abort; other exceptions go through
            // and fail the test.
            f.btniptalClick();
        } catch (const SilentAbort&) {
        }
        return dialogs.texts();
    }
    static void set(TfBaseFormDBM& f, const char* field, const QVariant& v)
    {
        f.dSet.FieldByName(QLatin1String(field)).setValue(v);
    }
    static QString text(TfBaseFormDBM& f, const char* field) { return f.dSet.FieldByName(QLatin1String(field)).asString(); }
};

TEST_F(SeyahatTest, NewRowsTakeTheirNumbersAndTheSessionDate)
{
    // The existing REFNO 4 makes the next trip number 5, which shows that numbering continues from
    // the table rather than starting at 1.
    trip(4, "A-1");
    Tfseyahat* s = trips(true);
    ASSERT_EQ(s->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(s->dSet.FieldByName("REFNO").asInteger(), 5);
    EXPECT_EQ(s->dSet.FieldByName("BASTARIH").asDateTime(), day(2024, 3, 15));
    EXPECT_EQ(s->windowTitle(), "Seyahat Takibi");

    Tfevrakt* e = logs(true);
    // The log numbers its rows apart from the trips: its table is empty, so it starts at 1
    // although a trip has already drawn 5.
    EXPECT_EQ(e->dSet.FieldByName("REFNO").asInteger(), 1);
    EXPECT_EQ(e->dSet.FieldByName("TARIH").asDateTime(), day(2024, 3, 15));
    EXPECT_FALSE(e->dSet.FieldByName("SAAT").isNull());
    EXPECT_EQ(e->geometry(), QRect(190, 30, 600, 460));
    EXPECT_EQ(e->windowTitle(), "Evrak Takibi");
}

// The six amounts and days each rework both totals.
TEST_F(SeyahatTest, TripTotalsFollowEveryAmountAndDayChange)
{
    // The cases build on one another in a single record, so their order matters. The costs add up
    // as 250 + 40.5 + 300 + 9.5 = 600, and KAZANC is GUN times GUNLUKUCR: 3 x 1200 = 3600, then 2
    // x 1200 = 2400. Clearing YOLTUTAR at the end takes 250 off the costs and leaves the earnings
    // alone.
    struct Case {
        const char* field;
        double value;
        double toptutar, kazanc;
    } cases[] = {
        {"YOLTUTAR", 250, 250, 0},   {"YEMEKTUTAR", 40.5, 290.5, 0}, {"OTELTUTAR", 300, 590.5, 0},
        {"DIGER", 9.5, 600, 0},      {"GUN", 3, 600, 0},             {"GUNLUKUCR", 1200, 600, 3600},
        {"GUN", 2, 600, 2400},       {"YOLTUTAR", 0, 350, 2400},
    };
    Tfseyahat* f = trips(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + std::to_string(c.value));
        set(*f, c.field, c.value);
        EXPECT_DOUBLE_EQ(f->dSet.FieldByName("TOPTUTAR").asFloat(), c.toptutar);
        EXPECT_DOUBLE_EQ(f->dSet.FieldByName("KAZANC").asFloat(), c.kazanc);
    }
    set(*f, "KODU", QStringLiteral("C1"));
    EXPECT_EQ(post(*f), QStringList());
    // Reads the stored row, since the checks in the loop saw just the values in the dataset.
    EXPECT_EQ(rows("SELECT TOPTUTAR, KAZANC FROM SEYAHAT"), QStringList{"350|2400"});
}

TEST_F(SeyahatTest, ChangingOnlyTheDaysRewritesTheCostTotalToo)
{
    // TOPTUTAR starts at 999, which does not match its parts. Setting GUN to 4 must bring it to 10
    // + 20 + 30 + 40 = 100 and KAZANC to 4 x 50 = 200, so a day change reworks both totals.
    insert("SEYAHAT", {{"REFNO", 1}, {"KODU", "C1"}, {"BASTARIH", day(2024, 3, 1)}, {"YOLTUTAR", 10}, {"YEMEKTUTAR", 20},
                       {"OTELTUTAR", 30}, {"DIGER", 40}, {"TOPTUTAR", 999}, {"GUNLUKUCR", 50}});
    Tfseyahat* f = trips();
    editFirst(*f);
    set(*f, "GUN", 4);
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(rows("SELECT TOPTUTAR, KAZANC FROM SEYAHAT"), QStringList{"100|200"});
}

// A prefix ending in "-" is completed from the form's own table; anything else stays.
TEST_F(SeyahatTest, APrefixIsCompletedFromTheFormsTable)
{
    // ABD-9 and XABC-20 are decoys: the first differs in its last letter, the second merely
    // contains ABC-. If either counted, "ABC-" would give 10 or 21 instead of 8.
    trip(1, "ABC-7");
    trip(2, "ABC-3");
    trip(3, "ABD-9");
    trip(4, "XABC-20");
    trip(5, "İZM-4");
    logEntry(1, "ABC-41");
    // The two result columns differ because each form looks in its own table: the highest ABC
    // number is 7 among the trips and 41 in the log. Surrounding blanks are dropped, and the typed
    // letter case is kept even though matching ignores it. A lone "-" gives a bare number one
    // above the highest in the table, 20 + 1 for trips and 41 + 1 for the log.
    struct Case {
        const char* typed;
        const char* trip; // what the trip keeps
        const char* log;  // what the log entry keeps
    } cases[] = {
        {"ABC-", "ABC-8", "ABC-42"},
        {"  ABC-  ", "ABC-8", "ABC-42"},
        {"ABC-8", "ABC-8", "ABC-8"},
        {"abc-", "abc-8", "abc-42"},
        {"YENI-", "YENI-1", "YENI-1"},
        // Turkish letter case: "i" is the small "İ", "I" another letter.
        {"izm-", "izm-5", "izm-1"},
        {"IZM-", "IZM-1", "IZM-1"},
        {"-", "21", "42"},
        {"ABC", "ABC", "ABC"},
        // As wide as the field: taken as a whole number.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ123-", "ABCDEFGHIJKLMNOPQRSTUVWXYZ123-", "ABCDEFGHIJKLMNOPQRSTUVWXYZ123-"},
    };
    // Neither form is saved during the loop, so a completed number does not enter the table and
    // raise the result of a later case.
    Tfseyahat* s = trips(true);
    Tfevrakt* e = logs(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        set(*s, "EVRAKNO", QString::fromUtf8(c.typed));
        EXPECT_EQ(text(*s, "EVRAKNO"), QString::fromUtf8(c.trip));
        set(*e, "EVRAKNO", QString::fromUtf8(c.typed));
        EXPECT_EQ(text(*e, "EVRAKNO"), QString::fromUtf8(c.log));
    }
}

TEST_F(SeyahatTest, SavesStampTheUserAndTheClock)
{
    // The second of slack keeps the comparison true if the stored time has lost its fraction.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Tfseyahat* f = trips(true);
    set(*f, "KODU", QStringLiteral("C2"));
    // Setting KODU alone fills FIRMA from the card, before any save.
    EXPECT_EQ(text(*f, "FIRMA"), "Deniz Lojistik");
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(rows("SELECT RECINSUSER, RECUPDUSER FROM SEYAHAT"), QStringList{"7|NULL"});
    EXPECT_GE(value("SELECT RECINSTAR FROM SEYAHAT").toDateTime(), before);

    // A different user makes the two stamps distinguishable: "7|8" shows that an edit fills
    // RECUPDUSER and leaves RECINSUSER as it was.
    scope.user("8");
    Tfseyahat* g = trips();
    editFirst(*g);
    set(*g, "GIDILENYER", QStringLiteral("İzmir"));
    EXPECT_EQ(post(*g), QStringList());
    EXPECT_EQ(rows("SELECT RECINSUSER, RECUPDUSER, GIDILENYER FROM SEYAHAT"), QStringList{"7|8|İzmir"});
    EXPECT_FALSE(value("SELECT RECUPDTAR FROM SEYAHAT").isNull());

    Tfevrakt* e = logs(true);
    set(*e, "KONU", QStringLiteral("Sözleşme"));
    EXPECT_EQ(post(*e), QStringList());
    EXPECT_EQ(rows("SELECT RECINSUSER, KONU FROM EVRAKT"), QStringList{"8|Sözleşme"});
}

TEST_F(SeyahatTest, ATripOutsideThePeriodIsNeitherSavedNorDeleted)
{
    Tfseyahat* f = trips(true);
    set(*f, "BASTARIH", day(2023, 12, 31));
    EXPECT_EQ(post(*f), (QStringList{kDonemDisi, kFailed}));
    EXPECT_EQ(count("SEYAHAT"), 0);
    delete f;

    // Inserted directly because, as the first half shows, the form would not save a date outside
    // the period.
    trip(1, "A-1", day(2023, 6, 1));
    Tfseyahat* g = trips();
    g->DBGrid1DblClick();
    // The question comes first and the period check after the yes. The refused deletion must leave
    // the trip in place and write no LOGBILGI row.
    EXPECT_EQ(remove(*g), (QStringList{"Kayıt silinecek?", kDonemDisi}));
    EXPECT_EQ(count("SEYAHAT"), 1);
    EXPECT_EQ(count("LOGBILGI"), 0);
}

TEST_F(SeyahatTest, ARequiredFieldOfTheDictionaryStopsTheSave)
{
    // The change to the dictionary is made before the form opens. NOTNULL is a keyword in some SQL
    // dialects, hence the quoting by the connection's own dialect.
    db().exec("UPDATE YSAHA SET " + db().dialect().quoteIdent("NOTNULL") + "='E' WHERE DOSYA='SEYAHAT' AND SADI='GIDILENYER'");
    Tfseyahat* f = trips(true);
    EXPECT_EQ(post(*f), (QStringList{"Gidilen Yer alanı boş geçilemez", kFailed}));
    EXPECT_EQ(count("SEYAHAT"), 0);
    set(*f, "GIDILENYER", QStringLiteral("Bursa"));
    // The same form saves once the field is filled, so the refusal must have left the new row open
    // for editing.
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(count("SEYAHAT"), 1);
}

TEST_F(SeyahatTest, DeletingATripTakesItsDocumentsAndLeavesAnAuditRow)
{
    trip(1, "ABC-7", day(2024, 3, 2));
    trip(2, "ABC-8");
    insert("BELGE", {{"DOCNO", 1}, {"SEYAHATNO", 1}, {"KODU", "C1"}});
    insert("BELGE", {{"DOCNO", 2}, {"SEYAHATNO", 2}, {"KODU", "C1"}});
    // This document has the same number 1, but in EGITIMNO. It must survive, which shows that the
    // deletion matches on SEYAHATNO.
    insert("BELGE", {{"DOCNO", 3}, {"EGITIMNO", 1}});
    Tfseyahat* f = trips();
    f->DBGrid1DblClick();
    // The remaining checks are about trip 1, so the test stops here if the list's first row is
    // another trip.
    ASSERT_EQ(f->dSet.FieldByName("REFNO").asInteger(), 1);
    EXPECT_EQ(remove(*f), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(rows("SELECT REFNO FROM SEYAHAT"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT DOCNO FROM BELGE ORDER BY DOCNO"), (QStringList{"2", "3"}));
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"),
              QStringList{"SEYAHAT|D|REFNO=1|Kodu: C1,Tarih: 02.03.2024,Gidilen Yer: Ankara,EvrakNo: ABC-7"});
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(SeyahatTest, DeletingALogEntryRemovesNothingElse)
{
    logEntry(1, "G-12");
    // SEYAHATNO equals the log entry's REFNO on purpose: a log deletion that used the trip's rule
    // would take this document with it.
    insert("BELGE", {{"DOCNO", 1}, {"SEYAHATNO", 1}, {"KODU", "C2"}});
    Tfevrakt* f = logs();
    f->DBGrid1DblClick();
    EXPECT_EQ(remove(*f), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(count("EVRAKT"), 0);
    EXPECT_EQ(count("BELGE"), 1);
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"),
              QStringList{"EVRAKT|D|REFNO=1|Kodu: C2,Tarih: 05.02.2024,Konu: Fatura,EvrakNo: G-12"});
}

// Two users complete one prefix at the same moment, each on a connection of their own:
// the second save finds the number taken and draws the next one.
TEST_F(SeyahatTest, TwoUsersCompletingOnePrefixGetTwoNumbers)
{
    logEntry(1, "ABC-7");
    auto other = firm.connect();
    Tfevrakt* a = logs(true);
    set(*a, "EVRAKNO", QStringLiteral("ABC-"));
    Tfevrakt* b = nullptr;
    {
        // While swap lives, forms work on the second connection. The inner scope gives the first
        // one back before a is saved, and b needs a new swap for its own save.
        ConnectionSwap swap(other.get());
        b = keep(evraktAc());
        b->btnyeniClick();
        set(*b, "EVRAKNO", QStringLiteral("ABC-"));
    }
    // Completing a prefix reserves nothing: neither row is saved yet, so both forms count from
    // ABC-7 and arrive at ABC-8.
    EXPECT_EQ(text(*a, "EVRAKNO"), "ABC-8");
    EXPECT_EQ(text(*b, "EVRAKNO"), "ABC-8");
    EXPECT_EQ(post(*a), QStringList());
    {
        ConnectionSwap swap(other.get());
        EXPECT_EQ(post(*b), QStringList{"ABC-8 evrak numarası başka bir kullanıcı tarafından kullanıldı.\r\n"
                                        "Kayıt ABC-9 evrak numarası ile yapıldı."});
    }
    EXPECT_EQ(text(*b, "EVRAKNO"), "ABC-9");
    EXPECT_EQ(rows("SELECT EVRAKNO FROM EVRAKT ORDER BY REFNO"), (QStringList{"ABC-7", "ABC-8", "ABC-9"}));

    // A number typed whole is the user's own: it is kept even when another row has it.
    Tfevrakt* c = logs(true);
    set(*c, "EVRAKNO", QStringLiteral("ABC-9"));
    EXPECT_EQ(post(*c), QStringList());
    EXPECT_EQ(value("SELECT COUNT(*) FROM EVRAKT WHERE EVRAKNO='ABC-9'").toInt(), 2);
}

// Another user's save holds its transaction open with the same number in it while this one
// saves: this save waits for it, then finds the number taken.
TEST_F(SeyahatTest, ASaveWaitsForAnotherUsersOpenSaveOfTheSameNumber)
{
    logEntry(1, "ABC-7");
    Tfevrakt* a = logs(true);
    set(*a, "EVRAKNO", QStringLiteral("ABC-"));
    ASSERT_EQ(text(*a, "EVRAKNO"), "ABC-8");
    // Holds the main thread back until the other transaction has its row in, so that the two saves
    // really overlap.
    std::latch inside(1);
    std::string error;
    std::thread other([&] {
        try {
            auto conn = firm.connect();
            Transaction t(*conn);
            // Locking the EVRAKTREFNO row of NOLAR is what the save under test runs into; it
            // cannot go on until this transaction commits.
            conn->scalar("select FLAGNO from NOLAR where FLAG='EVRAKTREFNO'" + rowLockClause(conn->dialect()));
            conn->exec("INSERT INTO EVRAKT (REFNO, EVRAKNO) VALUES (90, 'ABC-8')");
            inside.count_down();
            // Keeps the transaction open long enough for post(*a) to start while ABC-8 is still
            // uncommitted.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            t.commit();
        } catch (const std::exception& e) {
            // A failure before the insert has to release the latch too, or inside.wait() would
            // block for good.
            error = e.what();
            inside.count_down();
        }
    });
    inside.wait();
    const QStringList said = post(*a);
    // The join comes before any ASSERT, because leaving the test with a joinable thread would
    // terminate the program. It also makes reading error free of a race.
    other.join();
    ASSERT_EQ(error, "");
    EXPECT_EQ(said, QStringList{"ABC-8 evrak numarası başka bir kullanıcı tarafından kullanıldı.\r\n"
                                "Kayıt ABC-9 evrak numarası ile yapıldı."});
    EXPECT_EQ(rows("SELECT EVRAKNO FROM EVRAKT ORDER BY EVRAKNO"), (QStringList{"ABC-7", "ABC-8", "ABC-9"}));
}

} // namespace
