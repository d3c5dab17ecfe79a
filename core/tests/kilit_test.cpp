/*
 * Tests the record locks that are kept as rows of YKILIT: taking, refusing, releasing, clearing at
 * login and racing for one. Each test gets its own temporary firm, session and open DataSet, whose
 * current record supplies the key, while refusals are read from the scripted dialog host. Two
 * users are mostly played on one thread by switching the session user between calls. The last test
 * instead runs two threads with a connection each and calls tryRecordLock directly, which returns
 * the refusal text where u4KayitKilitle shows it.
 */
#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/u4kilit.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

// The holder's code follows directly, so the trailing blank is part of the text compared.
const QString kRecordBusy = QStringLiteral("Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: ");
const QString kTableBusy = QStringLiteral("Dosya şu an kullanımdadır.\r\nKullanıcı kodu: ");
// Field order sets the order inside the key: KODU T0012 and SIRA 2 give "T0012;2".
const QStringList kKey{"KODU", "SIRA"};

class LockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"YKILIT"});
        record.addField("KODU", u'V', 20);
        record.addField("SIRA", u'F');
        record.Open();
        show("T0012", 2);
    }

    // Puts the record the form shows on the screen.
    void show(const QString& code, double sira)
    {
        // Appends instead of overwriting, so earlier records stay and a test can return to T0012
        // with First().
        record.Append();
        record.FieldByName("KODU").setValue(code);
        record.FieldByName("SIRA").setValue(sira);
        record.Post();
    }
    // The condition goes into the SQL as it stands, so the caller must write its own quotes.
    int locks(const QString& where = "1=1")
    {
        return firm.db().scalar("SELECT COUNT(*) FROM YKILIT WHERE " + where).toInt();
    }

    // Must be declared before scope, which takes firm.db() while the fixture is being constructed.
    TempFirm firm;
    SessionScope scope{firm.db(), "A1", QDate(2026, 3, 9)};
    ScriptedDialogHost host;
    DataSet record;
};

} // namespace

TEST_F(LockTest, LockedRecordRefusesOthersAndItsOwnHolder)
{
    ASSERT_TRUE(u4KayitKilitle("TEKLIF", record, kKey));
    EXPECT_TRUE(host.shown().isEmpty());
    EXPECT_EQ(firm.db().scalar("SELECT KNO || '|' || XWHERE FROM YKILIT WHERE DOSYA = 'TEKLIF'").toString(), "A1|T0012;2");

    scope.user("B2");
    EXPECT_FALSE(u4KayitKilitle("TEKLIF", record, kKey));
    EXPECT_EQ(host.lastText(), kRecordBusy + "A1");
    EXPECT_EQ(host.lastCaption(), "Uyarı");
    // T0013;2 collides with nothing, so B2 gets it. This is the second row in the final count.
    show("T0013", 2);
    EXPECT_TRUE(u4KayitKilitle("TEKLIF", record, kKey));

    // The holder on another workstation is refused by his own lock, with his own code.
    scope.user("A1");
    // Back on T0012;2, still held by A1 from the first step.
    record.First();
    host.clear();
    EXPECT_FALSE(u4KayitKilitle("TEKLIF", record, kKey));
    EXPECT_EQ(host.lastText(), kRecordBusy + "A1");
    EXPECT_EQ(locks(), 2);
}

TEST_F(LockTest, WholeTableLockRefusesEveryRecord)
{
    // A row whose XWHERE equals its DOSYA locks the whole table. It refuses T0012;2 although no
    // row carries that key, and with the file message instead of the record message.
    firm.db().exec("INSERT INTO YKILIT (DOSYA, KNO, TARIH, XWHERE) VALUES ('STKFIS', '5', :T, 'STKFIS')",
                   {{"T", QDate(2026, 3, 1)}});
    EXPECT_FALSE(u4KayitKilitle("STKFIS", record, kKey));
    EXPECT_EQ(host.lastText(), kTableBusy + "5");
    EXPECT_EQ(locks(), 1);
    EXPECT_TRUE(u4KayitKilitle("TEKLIF", record, kKey)); // other tables are free
}

TEST_F(LockTest, KeyDropsTrailingBlanksOnly)
{
    // SIRA stays 2 from SetUp, hence the ";2" in each key. A leading blank is significant: " AB"
    // and "AB" are different records.
    struct Case {
        const char* code;
        const char* key;
    } cases[] = {{"AB  ", "AB;2"}, {"AB", "AB;2"}, {" AB", " AB;2"}};
    for (const Case& c : cases) {
        record.Edit();
        record.FieldByName("KODU").setValue(c.code);
        record.Post();
        EXPECT_EQ(lockKey(record, kKey), c.key);
    }
    record.Edit();
    record.FieldByName("KODU").setValue("AB ");
    record.Post();
    ASSERT_TRUE(u4KayitKilitle("TEKLIF", record, kKey));
    record.Edit();
    record.FieldByName("KODU").setValue("AB");
    record.Post();
    scope.user("B2");
    EXPECT_FALSE(u4KayitKilitle("TEKLIF", record, kKey)); // the same record
}

TEST_F(LockTest, ReleaseMatchesTheLockAfterTheSessionDateMoved)
{
    ASSERT_TRUE(u4KayitKilitle("TEKLIF", record, kKey));
    // Taken under 9 March and released under 10 March, so the release must not depend on the
    // session date.
    scope.session().OturumTarihi = QDateTime(QDate(2026, 3, 10), QTime(0, 0)); // the clock passed midnight
    EXPECT_TRUE(u4KilitAc("TEKLIF", record, kKey));
    EXPECT_EQ(locks(), 0);
    EXPECT_TRUE(u4KilitAc("TEKLIF", record, kKey)); // gone already: still yes
    EXPECT_TRUE(u4KayitKilitle("", record, kKey));   // no table: nothing to lock
    EXPECT_EQ(locks(), 0);
}

TEST_F(LockTest, ReleaseLeavesOtherHoldersAlone)
{
    ASSERT_TRUE(u4KayitKilitle("TEKLIF", record, kKey));
    scope.user("B2");
    // The result is yes even though A1's row stays, so it does not tell whether a lock was
    // removed.
    EXPECT_TRUE(u4KilitAc("TEKLIF", record, kKey));
    EXPECT_EQ(locks(), 1);
}

TEST_F(LockTest, LoginClearsTheUsersLeftoverLocksOfThisWorkstationOnly)
{
    // Set before locking, so that the TEKLIF row carries MASA-1 and counts as this workstation's
    // own.
    scope.session().Istasyon = QStringLiteral("MASA-1");
    ASSERT_TRUE(u4KayitKilitle("TEKLIF", record, kKey));
    // Ages are counted back from the real clock, not from the session date, which is fixed.
    const QDateTime now = QDateTime::currentDateTime();
    // A1's rows go if they belong to MASA-1, name no workstation or are older than
    // kLockTimeoutHours. A ten-minute-old lock on MASA-2 may still be in use and must survive, as
    // must B2's row on this very workstation.
    const struct {
        const char* name;
        const char* user;
        const char* workstation; // nullptr: a row written before locks knew their workstation
        QDateTime taken;
        bool cleared;
    } rows[] = {
        {"another workstation of the user, live", "A1", "MASA-2", now.addSecs(-600), false},
        {"another workstation of the user, past the time-out", "A1", "MASA-2",
         now.addSecs(-3600LL * (kLockTimeoutHours + 1)), true},
        {"the user's own workstation, from a crash", "A1", "MASA-1", now.addSecs(-60), true},
        {"a row without its workstation", "A1", nullptr, QDateTime(), true},
        {"another user on this workstation", "B2", "MASA-1", now.addSecs(-60), false},
    };
    // Numbers the rows 1 to 5 in XWHERE. The checking loop restarts at 0 and walks the same order
    // to find each row again.
    int n = 0;
    for (const auto& r : rows)
        firm.db().exec("INSERT INTO YKILIT (DOSYA, KNO, TARIH, XWHERE, ISTASYON, ALINDI) VALUES ('CEKB', :K, :T, :X, :I, :A)",
                       {{"K", QString::fromLatin1(r.user)},
                        {"T", QDate(2026, 2, 1)},
                        {"X", QString::number(++n)},
                        {"I", r.workstation ? QVariant(QString::fromLatin1(r.workstation)) : QVariant()},
                        {"A", r.taken.isValid() ? QVariant(r.taken) : QVariant()}});
    EXPECT_TRUE(u4KilitleriTemizle());
    n = 0;
    for (const auto& r : rows)
        EXPECT_EQ(locks(QStringLiteral("DOSYA = 'CEKB' AND XWHERE = '%1'").arg(++n)), r.cleared ? 0 : 1) << r.name;
    EXPECT_EQ(locks("DOSYA = 'TEKLIF'"), 0); // this workstation's own lock
    EXPECT_TRUE(u4KayitKilitle("TEKLIF", record, kKey));
    EXPECT_EQ(firm.db().scalar("SELECT ISTASYON FROM YKILIT WHERE DOSYA = 'TEKLIF'").toString(), "MASA-1");
}

TEST_F(LockTest, LockRowThatCannotBeWrittenIsNoLock)
{
    // The new table demands a ZORUNLU value, so the lock row cannot be inserted. That failure must
    // come out as DbError and not pass for a taken lock or a busy record.
    firm.db().exec("DROP TABLE YKILIT");
    firm.db().exec("CREATE TABLE YKILIT (DOSYA VARCHAR(30) NOT NULL, KNO VARCHAR(10), TARIH TIMESTAMP, "
                   "XWHERE VARCHAR(255) NOT NULL, XWHERETAM TEXT, ZORUNLU INTEGER NOT NULL, PRIMARY KEY (DOSYA, XWHERE))");
    EXPECT_THROW(u4KayitKilitle("TEKLIF", record, kKey), DbError);
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(LockTest, KeysOfAnyLengthLock)
{
    const QString common = QString(250, u'k');
    const struct {
        const char* name;
        QString key;
    } cases[] = {
        {"255 characters, kept as they are", QString(255, u'a')},
        {"256 characters", QString(256, u'b')},
        {"long, differing from the next only at the end", common + "x-son"},
        {"long, differing from the previous only at the end", common + "y-son"},
        {"very long", QString(5000, u'ş')},
    };
    const QDateTime when(QDate(2026, 3, 9), QTime(0, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tryRecordLock(firm.db(), "TEKLIF", c.key, "A1", when), "");
        EXPECT_EQ(tryRecordLock(firm.db(), "TEKLIF", c.key, "B2", when), kRecordBusy + "A1");
        // XWHERETAM holds the full key whatever its length, so exactly one row must match it.
        EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM YKILIT WHERE XWHERETAM = :K", {{"K", c.key}}).toInt(), 1);
    }
    EXPECT_EQ(firm.db().scalar("SELECT XWHERE FROM YKILIT WHERE XWHERETAM = :K", {{"K", cases[0].key}}).toString(),
              cases[0].key);
    // Letter case is ignored with Turkish rules, as for short keys.
    EXPECT_EQ(tryRecordLock(firm.db(), "TEKLIF", QString(5000, u'Ş'), "B2", when), kRecordBusy + "A1");
    // One row for each of the five keys; the refused attempts, including the upper-case one, added
    // none.
    EXPECT_EQ(locks(), 5);

    // Through the record, and released again.
    DataSet wide;
    // A 400-character value gives a key beyond 255 characters, this time built from a record.
    wide.addField("ACIKLAMA", u'V', 400);
    wide.Open();
    wide.Append();
    wide.FieldByName("ACIKLAMA").setValue(QString(400, u'i'));
    wide.Post();
    ASSERT_TRUE(u4KayitKilitle("TEKLIF", wide, {"ACIKLAMA"}));
    scope.user("B2");
    EXPECT_FALSE(u4KayitKilitle("TEKLIF", wide, {"ACIKLAMA"}));
    EXPECT_EQ(host.lastText(), kRecordBusy + "A1");
    // Only the holder's own release removes the row, so the session must be A1 again.
    scope.user("A1");
    EXPECT_TRUE(u4KilitAc("TEKLIF", wide, {"ACIKLAMA"}));
    EXPECT_EQ(locks(), 5);
}

TEST_F(LockTest, TwoSessionsRacingForOneRecordEndWithOneLock)
{
    constexpr int kRounds = 40;
    const QString users[2] = {"A1", "B2"};
    // Each thread writes only its own index here and in errors, and the main thread reads after
    // the joins, so no mutex is needed.
    QString refusal[2][kRounds];
    std::string errors[2];
    // Holds both threads until each has its connection, so that their rounds overlap.
    std::latch ready(2);
    std::vector<std::thread> threads;
    for (int s = 0; s < 2; ++s) {
        threads.emplace_back([&, s]() {
            // An exception leaving a thread function would terminate the whole test program, so
            // the error is carried out as text.
            try {
                auto db = firm.connect();
                ready.arrive_and_wait();
                for (int r = 0; r < kRounds; ++r)
                    refusal[s][r] = tryRecordLock(*db, "TEKLIF", QStringLiteral("T%1").arg(r), users[s],
                                                  QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
            } catch (const DbError& e) {
                errors[s] = e.message().toStdString();
            }
        });
    }
    for (auto& t : threads) t.join();
    // Checked before the rounds: a thread that stopped early leaves blank refusals, which would
    // read as locks won.
    ASSERT_EQ(errors[0], "");
    ASSERT_EQ(errors[1], "");
    for (int r = 0; r < kRounds; ++r) {
        SCOPED_TRACE(r);
        const QString key = QStringLiteral("T%1").arg(r);
        const QString holder = firm.db().scalar("SELECT KNO FROM YKILIT WHERE XWHERE = :K", {{"K", key}}).toString();
        EXPECT_EQ(locks("XWHERE = '" + key + "'"), 1);
        // A blank refusal marks the winner. If both won, 0 is picked and the loser's text check
        // fails; if both were refused, 1 is picked and the next line fails.
        const int winner = refusal[0][r].isEmpty() ? 0 : 1;
        EXPECT_TRUE(refusal[winner][r].isEmpty());
        EXPECT_EQ(refusal[1 - winner][r], kRecordBusy + users[winner]);
        EXPECT_EQ(holder, users[winner]);
    }
}
