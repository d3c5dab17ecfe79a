#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/statementcache.h"
#include "core/db/transaction.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::TempFirm;

namespace {

const QString kFrom = QStringLiteral("SELECT KOD, ADI FROM CACHET WHERE KOD >= :K ORDER BY KOD");

class StatementCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().exec("CREATE TABLE CACHET (KOD VARCHAR(10) PRIMARY KEY, ADI VARCHAR(30))");
        for (const char* k : {"A", "B", "C", "D"})
            db().exec("INSERT INTO CACHET (KOD, ADI) VALUES (:K, :A)", {{"K", k}, {"A", QString("ad %1").arg(k)}});
    }
    Database& db() { return firm.db(); }
    int rows(Database& d) { return d.scalar("SELECT COUNT(*) FROM CACHET WHERE KOD >= :K", {{"K", ""}}).toInt(); }
    QStringList columnsOf(Query& q)
    {
        QStringList out;
        for (int i = 0; i < q.columnCount(); ++i) out << q.columnName(i);
        return out;
    }
    TempFirm firm;
};

} // namespace

TEST_F(StatementCacheTest, NestedQueryOfTheSameTextGetsAStatementOfItsOwn)
{
    Query outer(db(), kFrom);
    outer.bind("K", "");
    outer.exec();
    QStringList seen;
    QList<int> tails;
    while (outer.next()) {
        seen << outer.text("KOD");
        // The same text while the outer result is read: its rows must not change.
        Query inner(db(), kFrom);
        inner.bind("K", outer.text("KOD"));
        inner.exec();
        int n = 0;
        while (inner.next()) ++n;
        tails << n;
        EXPECT_EQ(db().scalar(kFrom, {{"K", "C"}}).toString(), "C");
    }
    EXPECT_EQ(seen, (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(tails, (QList<int>{4, 3, 2, 1}));
    // Two statements for the one text, both kept for the next use, plus the counting one.
    EXPECT_EQ(db().cachedStatements(), 4);
}

TEST_F(StatementCacheTest, IdleStatementHoldsNoSnapshotAndFailedOneStaysUsable)
{
    // Only the first row of a longer result is read, then another session writes.
    EXPECT_EQ(db().scalar(kFrom, {{"K", ""}}).toString(), "A");
    auto other = firm.connect();
    other->exec("INSERT INTO CACHET (KOD, ADI) VALUES ('E', 'ad E')");
    EXPECT_EQ(rows(db()), 5);
    EXPECT_EQ(db().scalar(kFrom, {{"K", "E"}}).toString(), "E");

    // A cached statement that fails under a tolerated failure runs again in the same transaction.
    const QString insert = QStringLiteral("INSERT INTO CACHET (KOD, ADI) VALUES (:K, :A)");
    Transaction tx(db());
    QString error;
    EXPECT_FALSE(db().tryExec(insert, {{"K", "A"}, {"A", "again"}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(db().tryExec(insert, {{"K", "F"}, {"A", "ad F"}}));
    tx.commit();
    EXPECT_EQ(rows(*other), 6);
    EXPECT_EQ(other->scalar("SELECT ADI FROM CACHET WHERE KOD = :K", {{"K", "A"}}).toString(), "ad A");
}

TEST_F(StatementCacheTest, TableAlteredUnderACachedStatement)
{
    const QString star = QStringLiteral("SELECT * FROM CACHET WHERE KOD = :K");
    auto other = firm.connect();
    {
        Query q(db(), star);
        q.bind("K", "B");
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(columnsOf(q), (QStringList{"KOD", "ADI"}));

        // Another session changes the table, as an upgrade does while the program runs.
        other->exec("ALTER TABLE CACHET ADD COLUMN NOTU VARCHAR(20)");
        other->exec("UPDATE CACHET SET NOTU = 'yeni' WHERE KOD = 'B'");
        q.exec(); // the same statement run again
        ASSERT_TRUE(q.next());
        EXPECT_EQ(columnsOf(q), (QStringList{"KOD", "ADI", "NOTU"}));
        EXPECT_EQ(q.text("NOTU"), "yeni");
    }
    EXPECT_EQ(db().scalar(star, {{"K", "B"}}).toString(), "B");

    // Inside a transaction the change may cost the transaction once (nothing of it is
    // kept), never a wrong result; the save repeated then goes through.
    other->exec("ALTER TABLE CACHET ADD COLUMN EK VARCHAR(5)");
    const auto save = [&] {
        Transaction tx(db());
        db().exec("INSERT INTO CACHET (KOD, ADI) VALUES (:K, :A)", {{"K", "G"}, {"A", "ad G"}});
        Query r(db(), star);
        r.bind("K", "G");
        r.exec();
        EXPECT_TRUE(r.next());
        EXPECT_EQ(r.columnCount(), 4);
        tx.commit();
    };
    try {
        save();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("Tablo yapısı değişmiş, işlemi tekrarlayınız")) << qPrintable(e.message());
        EXPECT_EQ(rows(*other), 4);
        save();
    }
    EXPECT_EQ(rows(*other), 5);

    // A change made on this connection drops its statements at once, in a transaction too.
    Transaction tx(db());
    db().exec("ALTER TABLE CACHET ADD COLUMN SON INTEGER");
    Query r(db(), star);
    r.bind("K", "G");
    r.exec();
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.columnCount(), 5);
    tx.commit();
}

// A list's read of all columns runs on its prepared statement again while the tables stay;
// a change of them, on this connection or another, gives the new columns at the next read.
TEST_F(StatementCacheTest, AReadOfAllColumnsIsPreparedOnceWhileTheTablesStay)
{
    const QString star = QStringLiteral("SELECT * FROM CACHET WHERE KOD = :K");
    const auto columnsRead = [&](const char* k) {
        Query q(db(), star);
        q.bind("K", k);
        q.exec();
        EXPECT_TRUE(q.next());
        return columnsOf(q);
    };
    columnsRead("A");
    const qint64 sent = db().statementsSent();
    for (const char* k : {"B", "C", "D"}) EXPECT_EQ(columnsRead(k), (QStringList{"KOD", "ADI"}));
    EXPECT_EQ(db().statementsSent() - sent, 3); // each run only executes

    db().exec("ALTER TABLE CACHET ADD COLUMN NOTU VARCHAR(20)");
    EXPECT_EQ(columnsRead("A"), (QStringList{"KOD", "ADI", "NOTU"}));
    auto other = firm.connect();
    other->exec("ALTER TABLE CACHET ADD COLUMN EK VARCHAR(5)");
    other->exec("UPDATE CACHET SET EK = 'x' WHERE KOD = 'B'");
    EXPECT_EQ(columnsRead("B"), (QStringList{"KOD", "ADI", "NOTU", "EK"}));
    EXPECT_EQ(db().scalar("SELECT EK FROM (SELECT * FROM CACHET WHERE KOD = :K) vx_q", {{"K", "B"}}).toString(), "x");
}

TEST_F(StatementCacheTest, SizeIsBoundedAndTheLeastRecentlyUsedGoes)
{
    ConnectionInfo info = firm.info();
    info.statementCacheSize = 3;
    Database small(info);
    small.open();
    const auto text = [](int i) { return QStringLiteral("SELECT ADI FROM CACHET WHERE KOD = :K AND %1 = %1").arg(i); };
    for (int i = 0; i < 10; ++i) EXPECT_EQ(small.scalar(text(i), {{"K", "C"}}).toString(), "ad C");
    EXPECT_EQ(small.cachedStatements(), 3);
    // Every text still runs, the ones that went prepared anew.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(small.scalar(text(i), {{"K", "D"}}).toString(), "ad D");
    EXPECT_EQ(small.cachedStatements(), 3);

    // The cache itself: a statement in use is never handed out again nor dropped.
    detail::StatementCache& cache = *small.statements();
    QSqlError e;
    const auto a = cache.take("SELECT 1 AS A", true, e);
    const auto b = cache.take("SELECT 2 AS B", true, e);
    const auto a2 = cache.take("SELECT 1 AS A", true, e);
    ASSERT_TRUE(a && b && a2);
    EXPECT_NE(a, a2);
    const auto c = cache.take("SELECT 3 AS C", true, e);
    const auto d = cache.take("SELECT 4 AS D", true, e);
    EXPECT_EQ(cache.size(), 5); // all in use: none may go
    for (const auto& s : {a, b, c, d, a2}) detail::StatementCache::give(s);
    EXPECT_EQ(cache.take("SELECT 4 AS D", true, e), d); // idle: the same one again
    detail::StatementCache::give(d);
    EXPECT_EQ(cache.take("SELECT 5 AS E", true, e)->text, "SELECT 5 AS E");
    EXPECT_EQ(cache.size(), 3);
    EXPECT_TRUE(a->dropped && b->dropped && !d->dropped);
    EXPECT_FALSE(cache.take("SELECT FROM WHERE", true, e));
    EXPECT_TRUE(e.isValid());
}

TEST_F(StatementCacheTest, ReconnectDropsTheStatements)
{
    Query kept(db(), kFrom);
    kept.bind("K", "C");
    kept.exec();
    ASSERT_TRUE(kept.next());
    EXPECT_GT(db().cachedStatements(), 0);
    db().close();
    EXPECT_EQ(db().cachedStatements(), 0);
    EXPECT_THROW(db().scalar(kFrom, {{"K", ""}}), DbError);
    db().open();
    EXPECT_EQ(db().cachedStatements(), 0);
    // A query made before the reconnect runs on the new connection.
    kept.bind("K", "D");
    kept.exec();
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.text("KOD"), "D");
    EXPECT_FALSE(kept.next());
    EXPECT_EQ(rows(db()), 4);
}

TEST_F(StatementCacheTest, TextWithANulIsRefusedAndNothingIsWritten)
{
    const QString nul = QStringLiteral("ab") + QChar(0) + QStringLiteral("c");
    const QString msg = QStringLiteral("Metinde NUL karakteri (kod 0) olamaz");
    struct Case {
        const char* what;
        std::function<void()> run;
        QString message;
    } cases[] = {
        {"bound", [&] { db().exec("INSERT INTO CACHET (KOD, ADI) VALUES ('N', :ADI)", {{"ADI", nul}}); },
         msg + ": ADI"},
        {"bound key", [&] { db().scalar(kFrom, {{"K", nul}}); }, msg + ": K"},
        {"quoted", [&] { db().exec("INSERT INTO CACHET (KOD, ADI) VALUES ('N', " + db().dialect().quoteLiteral(nul) + ")"); },
         msg},
        {"in the text", [&] { db().exec("INSERT INTO CACHET (KOD, ADI) VALUES ('N', '" + nul + "')"); }, msg},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
    }
    EXPECT_EQ(rows(db()), 4);
    // The connection goes on as before; a text without one is stored whole.
    db().exec("INSERT INTO CACHET (KOD, ADI) VALUES ('N', :ADI)", {{"ADI", "ab\tc"}});
    EXPECT_EQ(db().scalar("SELECT ADI FROM CACHET WHERE KOD = 'N'").toString(), "ab\tc");
}
