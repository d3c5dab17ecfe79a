/*
 * Drives the dataset classes through their public calls and checks record states, event order,
 * field conversion, searching and writing. The in-memory tests take their fields and rows from
 * calls such as fillMemory and need no database. The table tests run in a TempFirm, where a record
 * edited in the dataset reaches PARL2 on Post and is then counted with separate SQL, so the
 * dataset and the table are checked apart. Refusals travel as exceptions: SilentAbort when a
 * handler calls Abort, DbError for a misuse or a failed write.
 */
#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/ui/dialoghost.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::TempFirm;

namespace {

// Records the order in which a dataset's events fire.
struct EventLog {
    QStringList seen;
    void attach(DataSet& d)
    {
        // Builds one handler per event name. Each handler keeps a pointer to this log, so the log
        // must stay alive and at the same address for as long as the dataset can fire.
        auto rec = [this](const char* n) { return [this, n](DataSet&) { seen << QString::fromLatin1(n); }; };
        d.BeforeEdit = rec("BeforeEdit");
        d.OnNewRecord = rec("NewRecord");
        d.BeforePost = rec("BeforePost");
        d.AfterPost = rec("AfterPost");
        d.BeforeCancel = rec("BeforeCancel");
        d.AfterCancel = rec("AfterCancel");
        d.BeforeDelete = rec("BeforeDelete");
        d.AfterDelete = rec("AfterDelete");
        d.AfterScroll = rec("AfterScroll");
    }
};

// Fields have to be declared before Open. The three rows get TUTAR 10, 20 and 40, because t
// doubles after each row, and the tests below search by these values.
void fillMemory(DataSet& d)
{
    d.addField("KOD", u'V', 5);
    d.addField("ADI", u'V', 20);
    d.addField("TUTAR", u'F');
    d.Open();
    // The names hold a dotted İ and a dotless ı on purpose: the Locate test depends on how these
    // letters fold.
    const char* rows[][2] = {{"A1", "Ankara"}, {"B2", "İzmir"}, {"C3", "ılgaz"}};
    double t = 10;
    for (auto& r : rows) {
        d.Append();
        d.FieldByName("KOD").setValue(QString::fromUtf8(r[0]));
        d.FieldByName("ADI").setValue(QString::fromUtf8(r[1]));
        d.FieldByName("TUTAR").setValue(t);
        t *= 2;
        d.Post();
    }
}

} // namespace

TEST(MemDataSet, RecordStatesAndEventOrder)
{
    MemDataSet d;
    fillMemory(d);
    EventLog log;
    // Attached after the rows are filled, so the appends and posts of the setup stay out of the
    // expected list.
    log.attach(d);
    d.First();
    EXPECT_EQ(d.RecNo(), 1);
    d.Edit();
    EXPECT_EQ(d.State(), DataSetState::Edit);
    d.FieldByName("ADI").setValue("Adana");
    d.Post();
    EXPECT_EQ(d.State(), DataSetState::Browse);
    d.Append();
    d.FieldByName("KOD").setValue("D4");
    d.Cancel();
    EXPECT_EQ(d.RecordCount(), 3);
    d.Last();
    d.Delete();
    EXPECT_EQ(d.RecordCount(), 2);
    // First gives the opening AfterScroll, Edit and Post the next three. Append fires only
    // NewRecord, without BeforeEdit. A single AfterScroll stands between the cancel and the
    // delete, and Delete ends with a scroll because the cursor lands on another record.
    EXPECT_EQ(log.seen, (QStringList{"AfterScroll", "BeforeEdit", "BeforePost", "AfterPost", "NewRecord", "BeforeCancel",
                                     "AfterCancel", "AfterScroll", "BeforeDelete", "AfterDelete", "AfterScroll"}));
    // Moves only after the log has been compared, since a scroll here could add an entry.
    d.First();
    EXPECT_EQ(d.FieldByName("ADI").asString(), "Adana");
}

TEST(MemDataSet, RefusedBeforePostKeepsTheEditAndCancelRestores)
{
    MemDataSet d;
    fillMemory(d);
    // Set after fillMemory, whose own posts would otherwise be refused too.
    d.BeforePost = [](DataSet&) { Abort(); };
    d.First();
    d.Edit();
    d.FieldByName("ADI").setValue("Yeni");
    EXPECT_THROW(d.Post(), SilentAbort);
    EXPECT_EQ(d.State(), DataSetState::Edit);
    // oldValue still gives the text from before the edit, although the field itself now holds
    // "Yeni"; Cancel goes back to that text.
    EXPECT_EQ(d.FieldByName("ADI").oldValue().toString(), "Ankara");
    d.Cancel();
    EXPECT_EQ(d.FieldByName("ADI").asString(), "Ankara");
}

TEST(MemDataSet, RefusedFieldChangeRestoresTheOldValue)
{
    MemDataSet d;
    fillMemory(d);
    Field& kod = d.FieldByName("KOD");
    int changes = 0;
    // The handler runs when the field already shows the new value, which is why it can compare
    // asString with "B2". Throwing from it makes setValue put the former value back.
    kod.OnChange = [&](Field& f) {
        ++changes;
        if (f.asString() == "B2") Abort();
    };
    d.First();
    d.Edit();
    EXPECT_THROW(kod.setValue("B2"), SilentAbort);
    EXPECT_EQ(kod.asString(), "A1");
    kod.setValue("Z9");
    EXPECT_EQ(kod.asString(), "Z9");
    // The refused B2 counts as one change and Z9 as the second; putting A1 back did not call the
    // handler.
    EXPECT_EQ(changes, 2);
    {
        // The returned object is held in a named variable around the write. With events on, the
        // handler would refuse B2 and the count would reach 3.
        auto quiet = d.suspendEvents();
        kod.setValue("B2"); // loading: no handler runs
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(kod.asString(), "B2");
}

TEST(MemDataSet, FieldValuesFollowTheirType)
{
    MemDataSet d;
    d.addField("KOD", u'V', 3);
    d.addField("ADET", u'I');
    d.addField("TUTAR", u'F');
    d.addField("TARIH", u'D');
    d.Open();
    d.Append();
    // Longer than the declared size of 3, so the text is cut to "ABC" instead of being refused.
    d.FieldByName("KOD").setValue("ABCDEF");
    d.FieldByName("ADET").setValue("12");
    // Text given to a number field may use the decimal comma: this becomes 1234.5.
    d.FieldByName("TUTAR").setValue("1234,5");
    d.FieldByName("TARIH").setValue("2026-12-19 08:30:00");
    // The format is written with a comma for grouping and a point for decimals, but the output
    // uses Turkish separators: 1234.5 shows as 1.234,50.
    d.FieldByName("TUTAR").DisplayFormat = ",0.00";
    EXPECT_EQ(d.FieldByName("KOD").asString(), "ABC");
    EXPECT_EQ(d.FieldByName("ADET").asInteger(), 12);
    EXPECT_DOUBLE_EQ(d.FieldByName("TUTAR").asFloat(), 1234.5);
    EXPECT_EQ(d.FieldByName("TUTAR").displayText(), "1.234,50");
    d.FieldByName("TUTAR").DisplayFormat = ",0.0 KB"; // text after the places stays
    EXPECT_EQ(d.FieldByName("TUTAR").displayText(), "1.234,5 KB");
    d.FieldByName("TUTAR").DisplayFormat = "#,##0.";
    // No places after the point: 1234.5 rounds up to 1235, where rounding half to even would give
    // 1234.
    EXPECT_EQ(d.FieldByName("TUTAR").displayText(), "1.235");
    EXPECT_EQ(d.FieldByName("TARIH").asDateTime(), QDateTime(QDate(2026, 12, 19), QTime(8, 30)));
    EXPECT_THROW(d.FieldByName("YOK"), DbError);
}

TEST(MemDataSet, LocateMovesTheCursor)
{
    MemDataSet d;
    fillMemory(d);
    EXPECT_TRUE(d.Locate("KOD", "B2"));
    EXPECT_EQ(d.RecNo(), 2);
    // Without options the comparison is exact, so "izmir" does not find "İzmir".
    EXPECT_FALSE(d.Locate("ADI", "izmir"));
    EXPECT_TRUE(d.Locate("ADI", "İZMİR", loCaseInsensitive));
    // ILG folds to "ılg" by the Turkish rule and is a prefix of "ılgaz". A plain fold to "ilg"
    // would miss it.
    EXPECT_TRUE(d.Locate("ADI", "ILG", loCaseInsensitive | loPartialKey));
    EXPECT_EQ(d.FieldByName("KOD").asString(), "C3");
    // Several fields are joined by semicolons and the values follow in the same order. The integer
    // 10 matches the stored 10.0.
    EXPECT_TRUE(d.Locate("KOD;TUTAR", QVariantList{"A1", 10}));
    EXPECT_EQ(d.RecNo(), 1);
}

TEST(MemDataSet, EditOnAnEmptySetAppends)
{
    MemDataSet d;
    d.addField("KOD", u'V', 5);
    d.Open();
    // There is no record to edit, so Edit starts a new one and the state becomes Insert.
    d.Edit();
    EXPECT_EQ(d.State(), DataSetState::Insert);
    d.FieldByName("KOD").setValue("X");
    d.Post();
    EXPECT_EQ(d.RecordCount(), 1);
}

// Gives each test a new firm, since the test framework constructs the fixture afresh for every
// test; rows written by one test are not seen by the next.
class TableDataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "PARL2"});
    }
    // Counts rows in the table itself and not in the dataset. The condition is pasted into the SQL
    // as it stands; the default 1=1 counts the whole table.
    int count(const QString& where = "1=1")
    {
        return firm.db().scalar("SELECT COUNT(*) FROM PARL2 WHERE " + where).toInt();
    }
    TempFirm firm;
};

TEST_F(TableDataSetTest, WritesByTheDictionaryKey)
{
    TableDataSet t(&firm.db(), "PARL2");
    t.Open();
    EXPECT_EQ(t.keyFields(), (QStringList{"KNO", "PARGRP", "PARKOD"}));
    for (const char* kod : {"A", "B"}) {
        t.Append();
        t.FieldByName("KNO").setValue("99");
        t.FieldByName("PARGRP").setValue("G");
        t.FieldByName("PARKOD").setValue(QString::fromLatin1(kod));
        t.FieldByName("PARDATA").setValue("ilk");
        t.Post();
    }
    EXPECT_EQ(count(), 2);
    // An assertion that ends the test: with the cursor elsewhere, the edit below would change
    // another row.
    ASSERT_TRUE(t.Locate("PARKOD", "A"));
    t.Edit();
    t.FieldByName("PARKOD").setValue("C"); // a key change updates the row found by its old key
    t.FieldByName("PARDATA").setValue("son");
    t.Post();
    EXPECT_EQ(count("PARKOD = 'C' AND PARDATA = 'son'"), 1);
    // Together with the check above this tells an update from an insert, which would have left A
    // behind.
    EXPECT_EQ(count("PARKOD = 'A'"), 0);
    ASSERT_TRUE(t.Locate("PARKOD", "B"));
    t.Delete();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(TableDataSetTest, FilterAndOrderAndRefresh)
{
    Database& db = firm.db();
    // Inserted out of order, so "a" can come first only through OrderBy.
    for (const char* k : {"b", "a", "c"})
        db.exec("INSERT INTO PARL2 (KNO, PARGRP, PARKOD) VALUES ('1', 'G', :K)", {{"K", QString::fromLatin1(k)}});
    db.exec("INSERT INTO PARL2 (KNO, PARGRP, PARKOD) VALUES ('2', 'G', 'z')");
    TableDataSet t(&db, "PARL2");
    t.Filter = "KNO = :KNO";
    t.FilterParams = {{"KNO", "1"}};
    t.OrderBy = "PARKOD";
    t.Open();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.FieldByName("PARKOD").asString(), "a");
    t.Next();
    // The new key sorts before "a" and pushes "b" from position 2 to 3. A refresh that kept only
    // the position would land on "a".
    db.exec("INSERT INTO PARL2 (KNO, PARGRP, PARKOD) VALUES ('1', 'G', '0')");
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.FieldByName("PARKOD").asString(), "b"); // the cursor stays on its record
}

TEST_F(TableDataSetTest, FailedWriteLeavesTheRecordInEditAndTheTableUnchanged)
{
    firm.db().exec("INSERT INTO PARL2 (KNO, PARGRP, PARKOD) VALUES ('99', 'G', 'A')");
    TableDataSet t(&firm.db(), "PARL2");
    t.Open();
    t.Append();
    t.FieldByName("KNO").setValue("99");
    t.FieldByName("PARGRP").setValue("g");
    t.FieldByName("PARKOD").setValue("a"); // same key, other letter case
    EXPECT_THROW(t.Post(), DbError);
    // The refused record stays open with its values, so the block below only corrects PARKOD and
    // posts again.
    EXPECT_EQ(t.State(), DataSetState::Insert);
    EXPECT_EQ(count(), 1);
    // Inside the caller's transaction a failed write rolls back with it.
    {
        // The second Post succeeds, but the scope ends without a commit, so its row disappears and
        // the count stays 1.
        Transaction tx(firm.db());
        t.FieldByName("PARKOD").setValue("B");
        t.Post();
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(TableDataSetTest, QueryDataSetReadsAndLocatesButNeverWrites)
{
    Database& db = firm.db();
    for (int i = 1; i <= 5; ++i)
        db.exec("INSERT INTO PARL2 (KNO, PARGRP, PARKOD, PARDATA) VALUES ('1', 'G', :K, :D)",
                {{"K", QString("K%1").arg(i)}, {"D", QString::number(i * 10)}});
    QueryDataSet q(&db, "SELECT PARKOD, PARDATA FROM PARL2 WHERE KNO = :KNO ORDER BY PARKOD DESC");
    q.setParam("KNO", "1");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 5);
    // Field names are found whatever their letter case.
    EXPECT_EQ(q.FieldByName("parkod").asString(), "K5");
    EXPECT_TRUE(q.Locate("PARDATA", "20"));
    EXPECT_EQ(q.FieldByName("PARKOD").asString(), "K2");
    EXPECT_THROW(q.Edit(), DbError);
    EXPECT_THROW(q.Delete(), DbError);

    QueryDataSet u(&db, "SELECT PARKOD FROM PARL2 ORDER BY PARKOD");
    // Set before Open, as it decides how the rows are read; the loop then only moves forward until
    // Eof.
    u.Unidirectional = true;
    u.Open();
    QStringList seen;
    while (!u.Eof()) {
        seen << u.FieldByName("PARKOD").asString();
        u.Next();
    }
    EXPECT_EQ(seen, (QStringList{"K1", "K2", "K3", "K4", "K5"}));
}

// A report's or list's own statement cannot write, read whole, in chunks or streamed; the
// connection is left without a transaction, and a read inside the caller's transaction still works.
TEST_F(TableDataSetTest, AQueryDataSetsStatementCannotWrite)
{
    Database& db = firm.db();
    for (int i = 1; i <= 3; ++i)
        db.exec("INSERT INTO PARL2 (KNO, PARGRP, PARKOD, PARDATA) VALUES ('1', 'G', :K, 'x')", {{"K", QString("K%1").arg(i)}});
    const bool pg = db.engine() == Engine::PostgreSQL;
    // SQLite writes with RETURNING; PostgreSQL also from a WITH clause of a SELECT.
    const QStringList writes =
        pg ? QStringList{"WITH d AS (DELETE FROM PARL2 WHERE PARKOD='K1' RETURNING PARKOD) SELECT PARKOD FROM d",
                         "DELETE FROM PARL2 WHERE PARKOD='K1' RETURNING PARKOD"}
           : QStringList{"DELETE FROM PARL2 WHERE PARKOD='K1' RETURNING PARKOD",
                         "UPDATE PARL2 SET PARDATA='y' RETURNING PARKOD"};
    for (const QString& sql : writes) {
        // Both ways of reading are tried with each statement, since the refusal has to hold for
        // either.
        for (const bool streamed : {true, false}) {
            SCOPED_TRACE(sql.toStdString() + (streamed ? " streamed" : " in chunks"));
            QueryDataSet q(&db, sql);
            q.Unidirectional = streamed;
            EXPECT_THROW(q.Open(), DbError);
            EXPECT_EQ(count(), 3);
            EXPECT_EQ(count("PARDATA='y'"), 0);
        }
    }
    // Nothing is left open: a write of the program's own goes through and stays.
    {
        Transaction tr(db);
        db.exec("UPDATE PARL2 SET PARDATA='z' WHERE PARKOD='K3'");
        // Reads on the caller's connection and must see the row changed just above, which is not
        // yet committed.
        QueryDataSet inside(&db, "SELECT PARKOD FROM PARL2 WHERE PARDATA='z'");
        inside.Open();
        EXPECT_EQ(inside.RecordCount(), 1) << "the caller's own transaction is read";
        tr.commit();
    }
    EXPECT_EQ(count("PARDATA='z'"), 1);
    // A streamed read to its end, then a write on the same connection.
    QueryDataSet u(&db, "SELECT PARKOD FROM PARL2 ORDER BY PARKOD");
    u.Unidirectional = true;
    u.Open();
    int n = 0;
    for (; !u.Eof(); u.Next()) ++n;
    EXPECT_EQ(n, 3);
    db.exec("DELETE FROM PARL2 WHERE PARKOD='K2'");
    EXPECT_EQ(count(), 2);
}
