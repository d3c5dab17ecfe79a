/*
 * Checks how numbers are drawn from the counters in NOLAR and how document numbers are built from
 * them or from existing records. A draw takes the greater of the stored counter and the table's
 * maximum, adds one and stores the result, so both have to be set up for a case. Draws join the
 * caller's transaction and return with its rollback. The threaded tests give each session its own
 * connection and then look for duplicates, and the last test limits the statements a whole
 * document save may send.
 */
#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/u4alan.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/u4numara.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <mutex>
#include <set>
#include <thread>

using namespace vx;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

// The session's user and date feed the masked numbers: 5 March 2024 gives 240305, and user 7 is
// looked up in PERS for the region code. LOGBILGI serves as the plain numbered table for most
// counter tests.
class CounterTest : public ::testing::Test {
protected:
    void SetUp() override { firm.createTables({"NOLAR", "LOGBILGI", "PARL", "PERS", "TEKLIF", "SIPM"}); }

    // Inserts only, so the counter must not exist yet; a test that changes an existing one uses
    // UPDATE or empties NOLAR first.
    void setCounter(const QString& flag, double value)
    {
        firm.db().exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES (:F, :N)", {{"F", flag}, {"N", value}});
    }
    // A missing row reads as 0 here, the same as a stored 0. Where the difference matters, a test
    // asks scalar() for isValid() instead.
    double counter(const QString& flag)
    {
        return firm.db().scalar("SELECT FLAGNO FROM NOLAR WHERE FLAG = :F", {{"F", flag}}).toDouble();
    }
    void addLog(double id) { firm.db().exec("INSERT INTO LOGBILGI (LOGID) VALUES (:I)", {{"I", id}}); }
    void addQuotation(double no, const QString& evrakNo, const QString& kind = "Verilen")
    {
        firm.db().exec("INSERT INTO TEKLIF (FISNO, KODU, FISTURU, EVRAKNO) VALUES (:N, 'C1', :T, :E)",
                       {{"N", no}, {"T", kind}, {"E", evrakNo}});
    }
    void setParam(const QString& code, const QString& value)
    {
        firm.db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)", {{"K", code}, {"V", value}});
    }

    // Runs work(db, s) for s = 0 .. n-1, each session on its own connection in its own
    // thread, all starting together; the first database error any of them met, or empty.
    std::string inSessions(int n, const std::function<void(Database&, int)>& work)
    {
        std::vector<std::string> errors;
        std::mutex errorsMutex;
        // Each thread connects before it waits here, so the time a connection takes does not
        // stagger the start of the work.
        std::latch start(n);
        std::vector<std::thread> threads;
        for (int s = 0; s < n; ++s) {
            // The session number is captured by value because the loop goes on changing it. The
            // rest is captured by reference, which holds because the threads are joined before
            // this method returns.
            threads.emplace_back([&, s]() {
                try {
                    auto db = firm.connect();
                    start.arrive_and_wait();
                    work(*db, s);
                } catch (const DbError& e) {
                    std::lock_guard lock(errorsMutex);
                    errors.push_back(e.message().toStdString());
                }
            });
        }
        // Once all threads have ended, errors can be read without the lock.
        for (auto& t : threads) t.join();
        return errors.empty() ? std::string() : errors.front();
    }

    TempFirm firm;
    SessionScope scope{firm.db(), "7", QDate(2024, 3, 5)};
};

} // namespace

TEST_F(CounterTest, NextNumberIsTheGreaterOfTableMaximumAndStoredNumber)
{
    struct Case {
        const char* name;
        double stored; // < 0: no NOLAR row
        QList<double> rows;
        double expected;
    } cases[] = {
        {"no row, empty table", -1, {}, 1},
        {"table ahead of the counter", 20, {500, 3}, 501},
        {"counter ahead of the table (rows deleted)", 900, {10}, 901},
        {"both agree", 7, {7}, 8},
        {"fractional maximum is taken as a whole number", 0, {12.7}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firm.db().exec("DELETE FROM NOLAR");
        firm.db().exec("DELETE FROM LOGBILGI");
        // A negative value leaves the counter without a row, so the first draw has to create it.
        if (c.stored >= 0) setCounter("XREF", c.stored);
        for (double r : c.rows) addLog(r);
        EXPECT_EQ(u4NumaraAl("XREF", "LOGBILGI", "LOGID"), c.expected);
        EXPECT_EQ(counter("XREF"), c.expected);
        // Nothing was inserted into LOGBILGI after the first draw, so this step up can only come
        // from the stored counter.
        EXPECT_EQ(u4NumaraAl("XREF", "LOGBILGI", "LOGID"), c.expected + 1);
        EXPECT_EQ(counter("XREF"), c.expected + 1);
    }
}

TEST_F(CounterTest, NumberDrawnInARolledBackSaveIsGivenBack)
{
    {
        Transaction tx(firm.db());
        EXPECT_EQ(u4NumaraAlBag("XREF", "LOGBILGI", "LOGID", firm.db()), 1);
        EXPECT_EQ(u4NumaraAlBag("XREF", "LOGBILGI", "LOGID", firm.db()), 2);
    }
    // The block above ended without a commit, which rolls back. The counter row was created inside
    // it, so the row itself is gone, not merely set back to 0.
    EXPECT_FALSE(firm.db().scalar("SELECT FLAGNO FROM NOLAR WHERE FLAG = 'XREF'").isValid());
    {
        Transaction tx(firm.db());
        EXPECT_EQ(u4NumaraAlBag("XREF", "LOGBILGI", "LOGID", firm.db()), 1);
        tx.commit();
    }
    // A committed number is never handed out again, even when its row is gone.
    firm.db().exec("DELETE FROM LOGBILGI");
    EXPECT_EQ(u4NumaraAl("XREF", "LOGBILGI", "LOGID"), 2);
}

TEST_F(CounterTest, ErrorRaisesInsteadOfHandingOutZero)
{
    // Callers use the result as a key, so a failed draw must end in an exception carrying the
    // counter's own message rather than in a usable-looking number.
    try {
        u4NumaraAl("XREF", "NO_SUCH_TABLE", "REFNO");
        FAIL() << "no error raised";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("Otomatik numara artırım hatası")) << e.message().toStdString();
    }
    // The failed step left nothing behind: the counter starts afresh.
    EXPECT_EQ(u4NumaraAl("XREF", "LOGBILGI", "LOGID"), 1);
}

TEST_F(CounterTest, SixteenSessionsDrawDistinctConsecutiveNumbers)
{
    constexpr int kSessions = 16;
    constexpr int kDraws = 500;
    // Sized before the threads start, and each session appends only to its own inner list, so no
    // lock is needed.
    std::vector<std::vector<double>> drawn(kSessions);
    // All start with the counter row missing, so the first inserts race as well.
    const std::string error = inSessions(kSessions, [&](Database& db, int s) {
        // No rows are written, so the table's maximum never helps: the sessions are kept apart by
        // the counter row alone.
        for (int i = 0; i < kDraws; ++i) drawn[s].push_back(u4NumaraAlBag("SHREFNO", "LOGBILGI", "LOGID", db));
    });
    ASSERT_TRUE(error.empty()) << error;

    std::set<double> all;
    for (const auto& d : drawn) {
        EXPECT_EQ(d.size(), size_t(kDraws));
        EXPECT_TRUE(std::is_sorted(d.begin(), d.end())) << "one session's numbers only grow";
        all.insert(d.begin(), d.end());
    }
    // 16 sessions times 500 draws make 8000 distinct numbers. With 1 as the least and 8000 as the
    // greatest there is no room for a gap either.
    EXPECT_EQ(all.size(), size_t(kSessions * kDraws));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), kSessions * kDraws);
    EXPECT_EQ(counter("SHREFNO"), kSessions * kDraws);
}

TEST_F(CounterTest, MaskedDocumentNumbers)
{
    // KNO matches the session's user, which is how BK in a mask becomes IST.
    firm.db().exec("INSERT INTO PERS (PKODU, KNO, BOLGEKOD) VALUES ('P7', '7', 'IST')");
    struct Case {
        const char* mask;
        const char* expected;
    } cases[] = {
        {"YYAAGG-99", "240305-1"}, {"GGAAYY-99", "050324-1"}, {"YYAA-99", "2403-1"},
        {"YY-99", "24-1"},         {"YY.TT.BK-99", "24.TE.IST-1"}, {"BK-99", "IST-1"},
        {"BK.YYAA-99", "IST.2403-1"}, {"99", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // Leaves one format row at a time, since setParam only inserts. SIPM stays empty
        // throughout, so the running part is 1 in each case.
        firm.db().exec("DELETE FROM PARL");
        setParam("SIPEVRFMT", c.mask);
        EXPECT_EQ(u4MaskeliEvrakNo("SIPEVRFMT", "SIPM", "EVRAKNO"), c.expected);
    }
    EXPECT_EQ(u4MaskeliEvrakNo("", "SIPM", "EVRAKNO"), "1");
}

// The running part is the greatest number after the dash whatever stands before it, so February's
// 0017 leads to 2403-0018 although March has only reached 0003.
TEST_F(CounterTest, MaskedNumberContinuesOverMonthsAndPadsToTheWidth)
{
    setParam("TEKEVRFMT", "YYAA-99");
    // Pads the running part to four digits: 18 becomes 0018, while 123457 is already longer and
    // stays whole.
    setParam("TEKEVRCHRSAY", "4");
    addQuotation(1, "2402-0017");
    addQuotation(2, "2403-0003");
    addQuotation(3, "2403-12A"); // not all digits: passed over
    addQuotation(4, "ABC");
    EXPECT_EQ(u4MaskeliEvrakNo("TEKEVRFMT", "TEKLIF", "EVRAKNO"), "2403-0018");
    addQuotation(5, "25"); // no "-": the whole value counts
    EXPECT_EQ(u4MaskeliEvrakNo("TEKEVRFMT", "TEKLIF", "EVRAKNO"), "2403-0026");
    addQuotation(6, "2403-123456"); // longer than the width: not cut
    EXPECT_EQ(u4MaskeliEvrakNo("TEKEVRFMT", "TEKLIF", "EVRAKNO"), "2403-123457");
    // The width belongs to TEKLIF only.
    firm.db().exec("INSERT INTO SIPM (SIPNO, KODU, EVRAKNO) VALUES (1, 'C1', '2403-0003')");
    // The same format applied to another table takes 0003 as 3 and gives a plain 4.
    EXPECT_EQ(u4MaskeliEvrakNo("TEKEVRFMT", "SIPM", "EVRAKNO"), "2403-4");
}

TEST_F(CounterTest, RunningNumberOfAPrefix)
{
    EXPECT_EQ(u4EvrakSiraNo("IST-", "TEKLIF", ""), "1");
    addQuotation(1, "IST-7");
    addQuotation(2, "IST-12");
    addQuotation(3, "ANK-99");
    addQuotation(4, "IST-12B"); // not a number: passed over instead of failing the proposal
    // Another kind with a higher number: it counts when no condition is given, giving 41, and
    // drops out under FISTURU='Verilen', where 12 is the greatest. The comparison is by number,
    // since as text 7 would beat 12.
    addQuotation(5, "IST-40", "Alınan");
    EXPECT_EQ(u4EvrakSiraNo("IST-", "TEKLIF", ""), "41");
    EXPECT_EQ(u4EvrakSiraNo("IST-", "TEKLIF", "FISTURU='Verilen'"), "13");
    EXPECT_EQ(u4EvrakSiraNo("IZM-", "TEKLIF", ""), "1");
    EXPECT_THROW(u4EvrakSiraNo("IST-", "NO_SUCH_TABLE", ""), DbError);
    // A condition with OR stays inside its parentheses.
    EXPECT_EQ(u4EvrakSiraNo("IST-", "TEKLIF", "FISTURU='Verilen' OR FISTURU='Yok'"), "13");
}

// The prefix may hold characters that LIKE treats as wildcards, and they must stand for
// themselves. Read as a wildcard, the underscore in A_- would let in AB-41 and give 42 instead of
// 8. For the bare prefix X the 7 comes from XY-6, so the number is read after the dash, not
// straight after the prefix.
TEST_F(CounterTest, PrefixIsMatchedAsWritten)
{
    const char* numbers[] = {"AB-41", "A_-7", "5%-3", "55-9", "X\\-2", "X-5", "XY-6", "a_-3"};
    int key = 0;
    for (const char* n : numbers) addQuotation(++key, n);
    const struct {
        const char* prefix;
        const char* next;
    } cases[] = {
        {"A_-", "8"},  // not AB-41; the letter case is ignored as everywhere
        {"5%-", "4"},  // not 55-9
        {"X\\-", "3"}, // the escape character itself
        {"X", "7"},
        {"Q_", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(u4EvrakSiraNo(c.prefix, "TEKLIF", ""), c.next) << c.prefix;
}

// A number counts as taken only if a record of the same kind with another key holds it. Key 9
// belongs to no row, so it acts as a new document, while key 1 is the owner of A-0001 and may keep
// it.
TEST_F(CounterTest, DuplicateDocumentNumberCheck)
{
    addQuotation(1, "A-0001");
    addQuotation(2, "XXXXXXXXXX01");
    addQuotation(3, "XXXXXXXXXX01");
    struct Case {
        const char* evrakNo;
        const char* kind;
        double key;
        bool duplicate;
    } cases[] = {
        {"A-0001", "Verilen", 9, true},        // another document has it
        {"A-0001", "Verilen", 1, false},       // the document itself
        {"A-0001", "Alınan", 9, false},        // another kind
        {"A-0002", "Verilen", 9, false},       // free
        {"", "Verilen", 9, false},             // blank
        {"XXXXXXXXXX01", "Verilen", 9, false}, // placeholder, even though it exists
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.evrakNo);
        EXPECT_EQ(u4EvrakNoKontrol(firm.db(), c.evrakNo, c.kind, "TEKLIF", "FISNO", c.key), c.duplicate);
    }
}

TEST_F(CounterTest, DrawIsOneStatementAndABlockFollowsTheSameRules)
{
    Database& db = firm.db();
    setCounter("XREF", 20);
    addLog(500);
    // The table's 500 beats the stored 20. This draw also gets the statement prepared, which keeps
    // that cost out of the counts below.
    EXPECT_EQ(u4NumaraAl("XREF", "LOGBILGI", "LOGID"), 501);
    // Once its statement is prepared, a draw is one statement inside a save and outside one.
    for (int inSave = 0; inSave < 2; ++inSave) {
        Transaction tx(db, Transaction::Join);
        const qint64 before = db.statementsSent();
        EXPECT_EQ(u4NumaraAlBag("XREF", "LOGBILGI", "LOGID", db), 502) << "the rolled-back draw gave its number back";
        EXPECT_EQ(db.statementsSent() - before, 1);
        if (inSave) tx.commit();
        else tx.rollback();
    }
    // A block of three is what three draws would give: the table's maximum and the
    // counter both count, and the counter holds the last number.
    struct Case {
        const char* name;
        double stored;
        double tableMax;
        double first;
    } cases[] = {
        {"counter ahead", 502, 10, 503},
        {"table ahead", 502, 900.4, 901},
    };
    // A block returns its first number and stores its last. From 502 it covers 503 to 505 and the
    // next single draw gives 506; with 900.4 in the table it covers 901 to 903, followed by 904.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec("UPDATE NOLAR SET FLAGNO = :N WHERE FLAG = 'XREF'", {{"N", c.stored}});
        db.exec("DELETE FROM LOGBILGI");
        addLog(c.tableMax);
        EXPECT_EQ(drawNumbers("XREF", "LOGBILGI", "LOGID", 3, db), c.first);
        EXPECT_EQ(counter("XREF"), c.first + 2);
        EXPECT_EQ(u4NumaraAl("XREF", "LOGBILGI", "LOGID"), c.first + 3);
    }
    // A count of zero is an error here, unlike a NumberBlock of size zero, which draws nothing.
    EXPECT_THROW(drawNumbers("XREF", "LOGBILGI", "LOGID", 0, db), DbError);
}

TEST_F(CounterTest, ABlockHandsOutItsNumbersBeforeTheCounterDrawsAgain)
{
    Database& db = firm.db();
    {
        Transaction tx(db);
        // While the block is in scope, single draws on the same counter are served from it and
        // leave NOLAR untouched. That is why the counter already reads 3 before the first number
        // is used and still does after the third.
        const NumberBlock block("XREF", "LOGBILGI", "LOGID", 3, db);
        EXPECT_EQ(counter("XREF"), 3); // the whole block drawn at once
        std::vector<double> got;
        for (int i = 0; i < 3; ++i) got.push_back(u4NumaraAl("XREF", "LOGBILGI", "LOGID"));
        EXPECT_EQ(got, (std::vector<double>{1, 2, 3}));
        EXPECT_EQ(counter("XREF"), 3);
        // Spent, the block leaves the counter to draw; another counter never takes from it.
        EXPECT_EQ(u4NumaraAl("XREF", "LOGBILGI", "LOGID"), 4);
        EXPECT_EQ(u4NumaraAl("YREF", "LOGBILGI", "LOGID"), 1);
        tx.commit();
    }
    // Gone with its scope; a rolled-back save gives its block back.
    EXPECT_EQ(u4NumaraAl("XREF", "LOGBILGI", "LOGID"), 5);
    {
        Transaction tx(db);
        // Takes 6 to 15 in one go, though just one is used. The transaction ends uncommitted, so
        // the counter falls back to 5 and the next draw gives 6 again.
        const NumberBlock block("XREF", "LOGBILGI", "LOGID", 10, db);
        EXPECT_EQ(u4NumaraAl("XREF", "LOGBILGI", "LOGID"), 6);
    }
    EXPECT_EQ(u4NumaraAl("XREF", "LOGBILGI", "LOGID"), 6);
    // An empty block draws nothing.
    const NumberBlock none("XREF", "LOGBILGI", "LOGID", 0, db);
    EXPECT_EQ(counter("XREF"), 6);
}

TEST_F(CounterTest, SixteenSessionsSavingRowsWithSingleAndBlockDrawsNeverClash)
{
    constexpr int kSessions = 16;
    constexpr int kSaves = 60;
    // Each save draws inside its transaction and writes its rows under the numbers, so the
    // table's key refuses any number handed out twice.
    const std::string error = inSessions(kSessions, [&](Database& db, int s) {
        for (int i = 0; i < kSaves; ++i) {
            Transaction tx(db);
            // Cycles through 1, 2 and 3, shifted by session, so single draws and blocks of both
            // sizes meet on the same counter.
            const int count = (s + i) % 3 + 1;
            const double first = count == 1 ? u4NumaraAlBag("LOGID", "LOGBILGI", "LOGID", db)
                                            : drawNumbers("LOGID", "LOGBILGI", "LOGID", count, db);
            for (int k = 0; k < count; ++k) db.exec("INSERT INTO LOGBILGI (LOGID) VALUES (:I)", {{"I", first + k}});
            tx.commit();
        }
    });
    ASSERT_TRUE(error.empty()) << error;
    // Works out the rows from the same formula: 60 saves are twenty rounds of 1 + 2 + 3, or 120
    // rows a session and 1920 in all. As many distinct keys between 1 and that total mean no
    // number was lost.
    int rows = 0;
    for (int s = 0; s < kSessions; ++s)
        for (int i = 0; i < kSaves; ++i) rows += (s + i) % 3 + 1;
    Database& db = firm.db();
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT LOGID) FROM LOGBILGI").toInt(), rows);
    EXPECT_EQ(db.scalar("SELECT MIN(LOGID) FROM LOGBILGI").toDouble(), 1);
    EXPECT_EQ(db.scalar("SELECT MAX(LOGID) FROM LOGBILGI").toDouble(), rows);
    EXPECT_EQ(counter("LOGID"), rows);
}

TEST_F(CounterTest, DrawsOnTheirOwnAndDrawsInsideSavesShareOneCounter)
{
    constexpr int kSessions = 16;
    constexpr int kRounds = 40;
    // Even sessions draw on their own; odd ones draw twice inside a save that writes rows
    // under both numbers, so a save holds the counter while the others wait for it.
    std::vector<std::vector<double>> drawn(kSessions);
    const std::string error = inSessions(kSessions, [&](Database& db, int s) {
        for (int i = 0; i < kRounds; ++i) {
            if (s % 2 == 0) {
                // A lone draw writes no row, so the counter is the only record of it, and the
                // table's maximum can lag behind.
                drawn[s].push_back(u4NumaraAlBag("LOGID", "LOGBILGI", "LOGID", db));
                continue;
            }
            Transaction tx(db);
            for (int k = 0; k < 2; ++k) {
                const double n = u4NumaraAlBag("LOGID", "LOGBILGI", "LOGID", db);
                db.exec("INSERT INTO LOGBILGI (LOGID) VALUES (:I)", {{"I", n}});
                drawn[s].push_back(n);
            }
            tx.commit();
        }
    });
    ASSERT_TRUE(error.empty()) << error;
    std::set<double> all;
    size_t total = 0;
    for (const auto& d : drawn) {
        total += d.size();
        all.insert(d.begin(), d.end());
    }
    // Eight even sessions draw once a round and eight odd ones twice, so 8 times 40 times 3 makes
    // 960 numbers. Only the odd sessions write rows, which leaves 640 in the table.
    EXPECT_EQ(total, size_t(kSessions / 2 * kRounds * 3));
    EXPECT_EQ(all.size(), total) << "a number was handed out twice";
    EXPECT_EQ(counter("LOGID"), *all.rbegin());
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM LOGBILGI").toInt(), kSessions / 2 * kRounds * 2);
}

TEST(DocumentSave, FiftyLinesEachDrawingItsNumberTakeAtMostSixtyStatements)
{
    TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "ODEMEPLNM", "ODEMEPLNH"});
    Database& db = firm.db();
    constexpr int kLines = 50;
    // A payment plan saved as a document form saves it: the lines in cached updates,
    // written with their numbers in the header's after-post, in one transaction.
    const auto save = [&](int doc) {
        TableDataSet header(&db, QStringLiteral("ODEMEPLNM"));
        TableDataSet lines(&db, QStringLiteral("ODEMEPLNH"));
        u4AlanlariYapBag(header.TableName, header, db);
        u4AlanlariYapBag(lines.TableName, lines, db);
        // A condition that is never true opens both sets empty, so lines saved by an earlier call
        // are not read in and cannot affect the count.
        header.Filter = QStringLiteral("1=0");
        lines.Filter = QStringLiteral("1=0");
        // Posted lines stay in memory until ApplyUpdates, so Post in the loop sends no insert of
        // its own.
        lines.CachedUpdates = true;
        header.Open();
        lines.Open();
        header.Append();
        header.FieldByName("ODMFISNO").setValue(doc);
        // Runs from within header.Post(), so the number draws and the lines fall inside the
        // transaction opened around it and are committed with the header.
        header.AfterPost = [&](DataSet&) {
            for (int i = 0; i < kLines; ++i) {
                lines.Append();
                lines.FieldByName("ODMREFNO").setValue(u4NumaraAlBag("ODMREFNO", "ODEMEPLNH", "ODMREFNO", db));
                lines.FieldByName("ODMFISNO").setValue(doc);
                lines.FieldByName("VADE").setValue(QDate(2026, 1, 1).addMonths(i));
                lines.FieldByName("DOVKOD").setValue(QStringLiteral("TL"));
                lines.FieldByName("TUTAR").setValue(100.0 + i);
                lines.Post();
            }
            lines.ApplyUpdates();
        };
        // Taken after both sets are open, so the count covers the transaction, the header, the
        // draws and the lines, but not the opening.
        const qint64 before = db.statementsSent();
        Transaction t(db, Transaction::Join);
        header.Post();
        t.commit();
        return db.statementsSent() - before;
    };
    save(1); // the first save prepares its statements
    // At one statement a draw, fifty lines use up 50 of the 60. The ten left must cover everything
    // else, so inserting each line with a statement of its own would break the limit.
    EXPECT_LE(save(2), 60);
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT ODMREFNO) FROM ODEMEPLNH").toInt(), 2 * kLines);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ODEMEPLNH WHERE ODMFISNO = 2").toInt(), kLines);
    EXPECT_EQ(db.scalar("SELECT FLAGNO FROM NOLAR WHERE FLAG = 'ODMREFNO'").toInt(), 2 * kLines);
}
