/*
 * Exercises the posting of cash movements and their deletion against a database with the tables
 * KASAH, NOLAR and CARIHAR. A posting draws a number, deletes the earlier movement of the same
 * source unless told to keep it, and writes one KASAH row whose link column depends on the kind.
 * Both functions refuse to work outside a transaction. The later tests make the insert fail
 * through a unique index and check how far the undo reaches: the posting alone, the JoinedWrite
 * around it, or the whole save.
 */
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/joinedwrite.h"
#include "core/u4kasa.h"
#include "core/tests/businessfixture.h"

using namespace vx;

namespace {

// Has a time of day, so the lookup by HTARIH in the first test also proves that the time is kept.
const QDateTime kWhen(QDate(2024, 3, 15), QTime(10, 30, 0));

class CashPostingTest : public vx::testing::BusinessTest {
protected:
    // DOVKOD1 is the currency a posting falls back on when it is given none.
    CashPostingTest() : BusinessTest({"KASAH", "NOLAR", "CARIHAR"}) { param("DOVKOD1", "TL"); }

    // An empty or blank keep replaces the source's earlier movement, H keeps it. CEVRAK is E-1 in
    // each call, so two calls with the same text collide on the unique index that some tests
    // create.
    int post(const QString& kind, double source, const QString& keep = QString(), const QString& box = "K1",
             const QString& currency = "D", const QString& text = "Tahsilat")
    {
        return u4KasaHareketEkle(box, kind, "C1", source, kWhen, "B", 10, 300, currency, "N", "E-1", text, "M1", "O1",
                                 keep, 5, "OZ1", "OZ2", "Y1", "02");
    }
    // The column is placed in the SQL text because a name cannot be bound; it comes from literals
    // in these tests. The source number is bound.
    int movements(const QString& column, double source)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM KASAH WHERE %1=:N").arg(column), {{"N", source}}).toInt();
    }
};

TEST_F(CashPostingTest, RowCarriesTheSourceInItsLinkColumnAndTheDefaults)
{
    Transaction t(db());
    // The blank box, the empty currency and the 60 characters of text should come out as KASA, TL
    // and a text cut to 50.
    const int krefno = post("M", 42, "", "  ", "", QString(60, u'x'));
    EXPECT_GT(krefno, 0);
    Query q(db(), "SELECT * FROM KASAH WHERE KREFNO=:K");
    q.bind("K", krefno);
    q.exec();
    ASSERT_TRUE(q.next());
    // Kind M fills MSREFNO and leaves the other two links at 0, not NULL. Its KA is K, not the
    // letter of the kind.
    const std::pair<const char*, QVariant> expected[] = {
        {"CREFNO", 0},          {"BREFNO", 0},         {"MSREFNO", 42},     {"KASAKOD", "KASA"}, {"KA", "K"},
        {"KODU", "C1"},         {"BA", "B"},           {"TUTAR", 10},       {"TUTARTL", 300},    {"DOVKOD", "TL"},
        {"ICINSI", "N"},        {"CEVRAK", "E-1"},     {"CACIKLAMA", QString(50, u'x')},           {"MASKOD", "M1"},
        {"OKULKODU", "O1"},     {"OZELKOD", "OZ1"},    {"OZELKOD2", "OZ2"}, {"YETKIKODU", "Y1"}, {"ISLEMTUR", "02"},
        {"PRJNO", 5},
    };
    // Compared as text, so an integer here equals a floating value from the column: 10 on both
    // sides.
    for (const auto& [column, v] : expected) EXPECT_EQ(q.value(column).toString(), v.toString()) << column;
    EXPECT_EQ(value("SELECT COUNT(*) FROM KASAH WHERE HTARIH=:T AND KREFNO=:K", {{"T", kWhen}, {"K", krefno}}).toInt(), 1);
    t.commit();
    // The counter holds the number just given out.
    EXPECT_EQ(value("SELECT FLAGNO FROM NOLAR WHERE FLAG='KREFNO'").toInt(), krefno);
}

TEST_F(CashPostingTest, KindsAndTheReplaceOrKeepRule)
{
    struct Case {
        const char* name;
        const char* kind;
        const char* column;
        const char* ka;
        const char* keep;
        // Movements of source 7 after it was posted twice: 1 when the second replaces the first, 2
        // when both stay.
        int afterTwo;
    } cases[] = {
        {"account movement, replaced", "C", "CREFNO", "C", "", 1},
        {"account movement, kept", "C", "CREFNO", "C", "H", 2},
        {"bank slip, replaced", "B", "BREFNO", "B", "  ", 1},
        {"bank slip, kept", "B", "BREFNO", "B", "H", 2},
        {"expense, replaced", "M", "MSREFNO", "K", "", 1},
        {"expense, kept", "M", "MSREFNO", "K", "H", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transaction t(db());
        // The previous case was committed, so its rows have to go before counting starts again.
        db().exec("DELETE FROM KASAH");
        post(c.kind, 7, c.keep);
        post(c.kind, 8, c.keep); // another source keeps its movement either way
        const int second = post(c.kind, 7, c.keep);
        EXPECT_EQ(movements(c.column, 7), c.afterTwo);
        EXPECT_EQ(movements(c.column, 8), 1);
        EXPECT_EQ(value("SELECT KA FROM KASAH WHERE KREFNO=:K", {{"K", second}}).toString(), c.ka);
        // Deletes by source whatever the posting rule was, so two kept movements go together while
        // source 8 stays.
        u4KasaHareketSil(c.kind, 7);
        EXPECT_EQ(movements(c.column, 7), 0);
        EXPECT_EQ(movements(c.column, 8), 1);
        t.commit();
    }
}

TEST_F(CashPostingTest, DeleteByKind)
{
    Transaction t(db());
    post("C", 3);
    post("B", 3);
    post("M", 3);
    // Neither source 0 nor an unknown kind may delete anything. Unused link columns hold 0, so a
    // delete by CREFNO=0 would take the expense row as well.
    u4KasaHareketSil("C", 0);
    u4KasaHareketSil("X", 3);
    EXPECT_EQ(count("KASAH"), 3);
    // CH names the account movement just as C does.
    u4KasaHareketSil("CH", 3);
    EXPECT_EQ(movements("CREFNO", 3), 0);
    u4KasaHareketSil("B", 3);
    EXPECT_EQ(movements("BREFNO", 3), 0);
    u4KasaHareketSil("M", 3);
    EXPECT_EQ(count("KASAH"), 0);
}

TEST_F(CashPostingTest, OutsideATransactionNothingIsWritten)
{
    EXPECT_THROW(post("C", 1), DbError);
    EXPECT_THROW(u4KasaHareketSil("C", 1), DbError);
    EXPECT_EQ(count("KASAH"), 0);
    // The refused calls must not have opened a transaction of their own.
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(CashPostingTest, AFailedPostingRollsTheWholeDocumentSaveBack)
{
    // The earlier save of the document and its posting.
    {
        Transaction t(db());
        insert("CARIHAR", {{"CREFNO", 7}, {"KODU", "C1"}, {"BA", "B"}, {"TUTARTL", 100}});
        post("C", 7, "", "K1", "TL", "Eski");
        t.commit();
    }
    // A row with the same document number and description makes the new posting's insert fail.
    db().exec("CREATE UNIQUE INDEX UQ_TEST_KASAH_CEVRAK ON KASAH (CEVRAK, CACIKLAMA)");
    {
        Transaction t(db());
        // Holds the pair E-1 and Yeni that the new posting will try to write. Its CREFNO is 0, so
        // replacing the movement of source 7 does not remove it.
        insert("KASAH", {{"KREFNO", 900}, {"CREFNO", 0}, {"CEVRAK", "E-1"}, {"CACIKLAMA", "Yeni"}});
        t.commit();
    }
    QString error;
    try {
        // Lives inside the try block: the exception destroys it without a commit, which rolls
        // back, so the database is already restored when the handler runs.
        Transaction t(db());
        db().exec("UPDATE CARIHAR SET TUTARTL=250 WHERE CREFNO=7");
        insert("CARIHAR", {{"CREFNO", 8}, {"KODU", "C1"}, {"BA", "B"}, {"TUTARTL", 5}});
        post("C", 7, "", "K1", "TL", "Yeni");
        ADD_FAILURE() << "the posting did not fail";
        t.commit();
    } catch (const DbError& e) {
        error = e.message();
    }
    EXPECT_TRUE(error.startsWith("Kasa kaydında hata oluştu")) << error.toStdString();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count("CARIHAR"), 1);
    EXPECT_EQ(value("SELECT TUTARTL FROM CARIHAR WHERE CREFNO=7").toDouble(), 100);
    // The earlier posting, deleted by the failed one, is back; the new one is not there.
    EXPECT_EQ(value("SELECT CACIKLAMA FROM KASAH WHERE CREFNO=7").toString(), "Eski");
    // The Eski movement and the blocking row 900.
    EXPECT_EQ(count("KASAH"), 2);
}

TEST_F(CashPostingTest, AFailedPostingLeavesTheCallersTransactionUsable)
{
    db().exec("CREATE UNIQUE INDEX UQ_TEST_KASAH_CEVRAK ON KASAH (CEVRAK, CACIKLAMA)");
    Transaction t(db());
    post("C", 1);
    // Source 2 differs from source 1, but both carry E-1 and Tahsilat, so the index refuses it.
    // The third posting has another text and is committed together with the first.
    EXPECT_THROW(post("C", 2), DbError);
    post("C", 3, "", "K1", "D", "Başka");
    t.commit();
    EXPECT_EQ(count("KASAH"), 2);
}

// A posting inside another shared routine's writes: its failure takes the routine's
// rows with it, and the save goes on with what it wrote before and after.
TEST_F(CashPostingTest, AFailedPostingInsideAnotherRoutineUndoesBothAndTheSaveGoesOn)
{
    db().exec("CREATE UNIQUE INDEX UQ_TEST_KASAH_CEVRAK ON KASAH (CEVRAK, CACIKLAMA)");
    Transaction t(db());
    post("C", 1);
    // When post throws, done() is not reached, so the JoinedWrite undoes the CARIHAR insert on
    // destruction while the caller's transaction stays open.
    const auto routine = [this] {
        JoinedWrite write(db(), "deneme");
        db().exec("INSERT INTO CARIHAR (CREFNO, KODU) VALUES (7, 'C1')");
        post("C", 2, "E");
        write.done();
    };
    EXPECT_THROW(routine(), DbError);
    EXPECT_EQ(count("CARIHAR"), 0);
    post("C", 3, "", "K1", "D", "Başka");
    {
        JoinedWrite write(db(), "deneme");
        db().exec("INSERT INTO CARIHAR (CREFNO, KODU) VALUES (8, 'C1')");
        write.done();
    }
    t.commit();
    // Sources 1 and 3; source 2 was undone with its routine.
    EXPECT_EQ(count("KASAH"), 2);
    EXPECT_EQ(count("CARIHAR"), 1);
}

} // namespace
