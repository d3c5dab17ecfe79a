// Notices to links, the save and delete sequences with their transactions, and the
// dataset features widgets and forms stand on.
#include "core/dataset/datasource.h"
#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"
#include "core/db/dberror.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/ui/dialoghost.h"
#include "testing/statementcounter.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::TempFirm;

namespace {

// Gives notices a readable name for the expected lists. The switch has no default, so a compiler
// that warns about unhandled enumerators can point out a kind added later.
const char* kindName(DataEvent k)
{
    switch (k) {
    case DataEvent::Opened: return "Opened";
    case DataEvent::Closed: return "Closed";
    case DataEvent::Reset: return "Reset";
    case DataEvent::Scrolled: return "Scrolled";
    case DataEvent::StateChanged: return "StateChanged";
    case DataEvent::FieldChanged: return "FieldChanged";
    case DataEvent::RecordChanged: return "RecordChanged";
    case DataEvent::RowsInserted: return "RowsInserted";
    case DataEvent::RowsRemoved: return "RowsRemoved";
    case DataEvent::RowChanged: return "RowChanged";
    case DataEvent::UpdateRecord: return "UpdateRecord";
    case DataEvent::FieldsChanged: return "FieldsChanged";
    }
    return "?";
}

// Writes down every notice a link hears: "RowsInserted 2+1", "FieldChanged ADI".
struct Recorder : DataLink {
    QStringList seen;
    void dataEvent(DataSet&, const DataChange& c) override
    {
        // A field name takes precedence over the row range. A notice with neither a field nor a
        // positive count is written as its bare kind, such as "Scrolled".
        QString s = QString::fromLatin1(kindName(c.kind));
        if (c.field) s += ' ' + c.field->FieldName;
        else if (c.count > 0) s += QString(" %1+%2").arg(c.row).arg(c.count);
        seen << s;
    }
    // Empties the list while returning it, so the next check sees just the notices that came after
    // this call.
    QStringList take() { return std::exchange(seen, {}); }
};

// Gives each test its own firm with a KARTT table of three rows: A, B and C, with ADI "ad A" to
// "ad C" and TUTAR 1. The helpers adi() and rows() read the database directly, so a test can
// compare what is stored with what the dataset holds.
class DataLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableSchema t;
        t.name = "KARTT";
        t.columns = {{"KOD", u'V', 10, true}, {"ADI", u'V', 30, false}, {"TUTAR", u'F', 0, false}};
        t.indexes = {{"PK_KARTT", IndexSchema::Primary, {{"KOD", false}}}};
        createTable(db(), t);
        for (const char* k : {"A", "B", "C"})
            db().exec("INSERT INTO KARTT (KOD, ADI, TUTAR) VALUES (:K, :A, 1)", {{"K", k}, {"A", QString("ad ") + k}});
    }
    Database& db() { return firm.db(); }
    // Returns "<yok>" when there is no such row, which keeps a missing row apart from a NULL ADI,
    // read as an empty text.
    QString adi(const QString& kod)
    {
        const QVariant v = db().scalar("SELECT ADI FROM KARTT WHERE KOD = :K", {{"K", kod}});
        return v.isValid() ? v.toString() : QString("<yok>");
    }
    int rows() { return db().scalar("SELECT COUNT(*) FROM KARTT").toInt(); }

    TempFirm firm;
};

} // namespace

// Runs through the life of a dataset in order, emptying the recorder after each step. Later steps
// build on earlier ones: the cancelled edit must fall back to "yeni", and the deletion starts from
// the four rows left by the append.
TEST_F(DataLinkTest, NoticesOfEditPostCancelInsertAndDelete)
{
    TableDataSet t(&db(), "KARTT");
    t.OrderBy = "KOD";
    Recorder rec;
    // Linked before Open(), otherwise the Opened notice would be missed.
    t.addLink(&rec);
    t.Open();
    EXPECT_EQ(rec.take(), QStringList{"Opened"});

    t.Edit();
    t.FieldByName("ADI").setValue("yeni");
    t.Post();
    // UpdateRecord comes before the state changes back, and the row notice comes last. "0+1" means
    // one row starting at index 0, which is A.
    EXPECT_EQ(rec.take(), (QStringList{"StateChanged", "FieldChanged ADI", "UpdateRecord", "StateChanged", "RowChanged 0+1"}));

    t.Edit();
    t.FieldByName("ADI").setValue("vazgeç");
    t.Cancel();
    // Cancel() sends no UpdateRecord; RecordChanged tells links that the values went back.
    EXPECT_EQ(rec.take(), (QStringList{"StateChanged", "FieldChanged ADI", "StateChanged", "RecordChanged"}));
    EXPECT_EQ(t.FieldByName("ADI").asString(), "yeni");

    t.Append();
    t.FieldByName("KOD").setValue("D");
    t.Post();
    // The new row lands at index 3, after A, B and C.
    EXPECT_EQ(rec.take(), (QStringList{"StateChanged", "RecordChanged", "FieldChanged KOD", "UpdateRecord", "StateChanged",
                                       "RowsInserted 3+1"}));

    t.First();
    t.Next();
    t.Delete();
    // First() and Next() give one Scrolled each. B is then removed at index 1, and the last
    // Scrolled announces the record that becomes current.
    EXPECT_EQ(rec.take(), (QStringList{"Scrolled", "Scrolled", "RowsRemoved 1+1", "Scrolled"}));
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(adi("B"), "<yok>");

    t.Close();
    EXPECT_EQ(rec.take(), QStringList{"Closed"});
}

TEST_F(DataLinkTest, RowNoticesWaitForTheCommitAndARolledBackSaveAnnouncesNothing)
{
    // Each half posts inside a transaction the test holds open: the first half commits it, the
    // second rolls it back. Row notices describe stored rows, so they have to wait for the outer
    // outcome.
    TableDataSet t(&db(), "KARTT");
    t.OrderBy = "KOD";
    t.Open();
    Recorder rec;
    t.addLink(&rec);
    {
        Transaction tx(db());
        t.Edit();
        t.FieldByName("ADI").setValue("kalıcı");
        t.Post();
        // Looks at the list without emptying it, so the check after the commit still sees the
        // whole sequence.
        EXPECT_FALSE(rec.seen.contains("RowChanged 0+1"));
        tx.commit();
    }
    EXPECT_TRUE(rec.take().endsWith("RowChanged 0+1"));
    EXPECT_EQ(adi("A"), "kalıcı");

    t.Last();
    // Discards the notices of moving to C, so that what follows comes from the rolled-back work
    // alone.
    rec.take();
    {
        Transaction tx(db());
        t.Edit();
        t.FieldByName("ADI").setValue("geri alınacak");
        t.Post();
        // A second save in the same transaction, so the rollback has to undo an insert and, before
        // it, an update.
        t.Append();
        t.FieldByName("KOD").setValue("Z");
        t.Post();
        tx.rollback();
    }
    const QStringList seen = rec.take();
    // The prefix "Row" covers RowsInserted, RowsRemoved and RowChanged but not RecordChanged,
    // which may still appear.
    for (const QString& s : seen) EXPECT_FALSE(s.startsWith("Row")) << s.toStdString();
    // The rollback took both saves back: the first record is edited again with its values.
    EXPECT_EQ(t.State(), DataSetState::Edit);
    EXPECT_EQ(t.FieldByName("KOD").asString(), "C");
    EXPECT_EQ(t.FieldByName("ADI").asString(), "geri alınacak");
    // The old value must be the stored "ad C" again, not the text that was rolled back, since the
    // record counts as unsaved.
    EXPECT_EQ(t.FieldByName("ADI").oldValue().toString(), "ad C");
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(adi("C"), "ad C");
    EXPECT_EQ(adi("Z"), "<yok>");
    t.Post(); // saving again now writes
    EXPECT_EQ(adi("C"), "geri alınacak");
}

// Lets handlers throw at different points of a save or delete and checks three places after each:
// the dataset's state, its values and the database. A failed step must leave the record as the
// user had it, ready for another try or a Cancel().
TEST_F(DataLinkTest, FailedOrRolledBackWritesReturnToEditingWithTheValues)
{
    TableDataSet t(&db(), "KARTT");
    t.OrderBy = "KOD";
    t.Open();
    bool failAfterPost = true;
    // The flag is captured by reference, so clearing it later turns the failure off while the
    // handler stays in place.
    t.AfterPost = [&](DataSet&) {
        if (failAfterPost) throw DbError("bağlı kayıt yazılamadı");
    };
    // The write and AfterPost are one step: the failure undoes the write as well.
    t.Edit();
    t.FieldByName("ADI").setValue("değişti");
    EXPECT_THROW(t.Post(), DbError);
    EXPECT_EQ(t.State(), DataSetState::Edit);
    EXPECT_EQ(t.FieldByName("ADI").asString(), "değişti");
    EXPECT_EQ(t.FieldByName("ADI").oldValue().toString(), "ad A");
    EXPECT_EQ(adi("A"), "ad A");
    t.Cancel();
    EXPECT_EQ(t.FieldByName("ADI").asString(), "ad A");

    t.Append();
    t.FieldByName("KOD").setValue("Y");
    EXPECT_THROW(t.Post(), DbError);
    // A failed insert goes back to Insert, not Edit, because there is still no stored row to
    // update. The count stays at the three existing rows.
    EXPECT_EQ(t.State(), DataSetState::Insert);
    EXPECT_EQ(t.FieldByName("KOD").asString(), "Y");
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(rows(), 3);
    t.Cancel();
    failAfterPost = false;

    // A refused delete keeps the row and the edit that was open.
    t.Edit();
    t.FieldByName("ADI").setValue("silinmeden önce");
    // Abort() surfaces as SilentAbort. It is raised before the deletion begins, while the record
    // is still being edited, so the unsaved text must survive.
    t.BeforeDelete = [](DataSet&) { Abort(); };
    EXPECT_THROW(t.Delete(), SilentAbort);
    EXPECT_EQ(t.State(), DataSetState::Edit);
    EXPECT_EQ(t.FieldByName("ADI").asString(), "silinmeden önce");
    t.Cancel();
    // A failure after the delete took place puts the row back.
    t.BeforeDelete = nullptr;
    // BeforeDelete had to be cleared first, or the deletion would stop there and this handler
    // would not be reached.
    t.AfterDelete = [](DataSet&) { throw DbError("hareketler silinemedi"); };
    t.Last();
    EXPECT_THROW(t.Delete(), DbError);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.FieldByName("KOD").asString(), "C");
    EXPECT_EQ(rows(), 3);
    // A rolled-back enclosing transaction puts a deleted row back in the set.
    t.AfterDelete = nullptr;
    {
        // This scope has no commit, so its end rolls back. Inside it the set already counts 2
        // rows; afterwards C is back and current again.
        Transaction tx(db());
        t.Delete();
        EXPECT_EQ(t.RecordCount(), 2);
    }
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.FieldByName("KOD").asString(), "C");
    EXPECT_EQ(rows(), 3);
}

// Contrasts two kinds of nested scope. A plain inner Transaction can be undone on its own, while
// one opened with Join shares the fate of the transaction already open, for commit and rollback
// alike.
TEST_F(DataLinkTest, AJoiningScopeCommitsTheOpenTransactionAndHooksFollowIt)
{
    QStringList log;
    {
        Transaction outer(db());
        db().exec("UPDATE KARTT SET ADI = 'dış' WHERE KOD = 'A'");
        db().afterCommit([&] { log << "commit"; });
        {
            Transaction inner(db()); // a savepoint: its rollback runs only its own hooks
            db().onRollback([&] { log << "inner rollback"; });
            // This hook is dropped with the savepoint, which is why "inner commit" is missing from
            // the log.
            db().afterCommit([&] { log << "inner commit"; });
        }
        Transaction save(db(), Transaction::Join);
        db().exec("UPDATE KARTT SET ADI = 'kayıt' WHERE KOD = 'B'");
        // Commits the update of A made by the outer scope together with that of B, and runs the
        // outer commit hook at this point.
        save.commit();
        EXPECT_FALSE(db().inTransaction());
        outer.commit(); // already committed by the save: nothing more
    }
    // The inner rollback is logged first because its scope closed before the joined save
    // committed.
    EXPECT_EQ(log, (QStringList{"inner rollback", "commit"}));
    EXPECT_EQ(adi("A"), "dış");
    EXPECT_EQ(adi("B"), "kayıt");
    log.clear();
    {
        Transaction outer(db());
        db().exec("UPDATE KARTT SET ADI = 'boşa' WHERE KOD = 'A'");
        db().onRollback([&] { log << "rollback"; });
        // Destroyed before outer, as locals go in reverse order, so its rollback comes first. The
        // hook still runs once, though outer ends without a commit as well.
        Transaction save(db(), Transaction::Join);
        // Leaving without a commit rolls back the whole transaction, the caller's work too.
    }
    EXPECT_EQ(log, QStringList{"rollback"});
    EXPECT_EQ(adi("A"), "dış");
}

// Separates two audiences of a dataset: links, silenced by DisableControls(), and handlers such as
// AfterScroll, silenced by suspendEvents(). Each switch must leave the other side working.
TEST_F(DataLinkTest, DisableControlsSilencesLinksAndEnableSendsOneReset)
{
    TableDataSet t(&db(), "KARTT");
    t.Open();
    Recorder rec;
    t.addLink(&rec);
    int scrolls = 0;
    t.AfterScroll = [&](DataSet&) { ++scrolls; };
    t.DisableControls();
    // Disabling is counted: two calls need two EnableControls(), and only the second of those
    // sends the Reset.
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
    }
    t.EnableControls();
    EXPECT_TRUE(rec.seen.isEmpty());
    t.EnableControls();
    EXPECT_EQ(rec.take(), QStringList{"Reset"});
    // The loop makes four calls, one First() and three Next(), and three of them raise
    // AfterScroll.
    EXPECT_EQ(scrolls, 3); // business events went on
    // Reading rows moves nothing.
    t.First();
    scrolls = 0;
    rec.take();
    // rowValue() counts rows from 0, so 2 is C, while RecNo() counts from 1 and still shows the
    // first record.
    EXPECT_EQ(t.rowValue(2, t.FieldByName("KOD")).toString(), "C");
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(scrolls, 0);
    EXPECT_TRUE(rec.seen.isEmpty());
    {
        // The returned object holds the suspension, so it must be kept in a variable until the end
        // of the block.
        auto quiet = t.suspendEvents(); // business events only: links still hear
        t.Next();
    }
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(rec.take(), QStringList{"Scrolled"});
}

// Feeds text into typed fields and checks that it is either converted or refused as a whole.
// Numbers use a comma for decimals and a dot for thousands, so "1.234,5" becomes 1234.5; spaces
// around " 7 " are ignored, and empty text is accepted as NULL. "31.31.2026" names no real month
// and is refused.
TEST(DataSetValues, ANumberOrDateThatIsNoneIsRefusedNotStored)
{
    struct Case {
        QChar type;
        const char* input;
        bool refused;
        QVariant stored;
    } cases[] = {{u'I', "12x", true, {}},        {u'F', "12x", true, {}},         {u'F', "12,5", false, 12.5},
                 {u'F', "1.234,5", false, 1234.5}, {u'I', " 7 ", false, qlonglong(7)}, {u'I', "", false, {}},
                 {u'D', "31.31.2026", true, {}}, {u'D', "2026-12-19", false, QDateTime(QDate(2026, 12, 19), QTime(0, 0))},
                 {u'V', "12x", false, "12x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.type).arg(c.input).toStdString());
        MemDataSet d;
        Field& f = d.addField("DEGER", c.type, 10);
        f.DisplayLabel = "Tutar";
        int validated = 0;
        f.OnValidate = [&](Field&) { ++validated; };
        d.Open();
        d.Append();
        f.setValue(QVariant()); // a value that stays when the input is refused
        // Reset because setting NULL just above may itself have run OnValidate.
        validated = 0;
        if (c.refused) {
            // A try block instead of EXPECT_THROW, so that the message can be compared. It must
            // name the field by its DisplayLabel, not by DEGER.
            try {
                f.setValue(QString::fromUtf8(c.input));
                ADD_FAILURE() << "accepted";
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), QString("\"%1\" geçerli bir %2 değil: Tutar")
                                           .arg(QString::fromUtf8(c.input), c.type == u'D' ? "tarih" : "sayı"));
            }
            EXPECT_TRUE(f.isNull());
            // The refusal comes before OnValidate, so a validator does not see text that failed to
            // convert.
            EXPECT_EQ(validated, 0);
        } else {
            f.setValue(QString::fromUtf8(c.input));
            EXPECT_EQ(f.value(), c.stored);
            EXPECT_EQ(validated, 1);
        }
    }
}

// Walks one in-memory dataset through several features in turn. The steps share its rows, so a
// change to an early one shifts the counts and positions expected later.
TEST(DataSetFeatures, CalculatedAndLookupFieldsFilterBookmarksAndDataSource)
{
    MemDataSet groups;
    groups.addField("GRUP", u'V', 5);
    groups.addField("GRUPADI", u'V', 20);
    groups.Open();
    groups.appendRow({"G1", "Gıda"});
    groups.appendRow({"G2", "İçecek"});

    MemDataSet d;
    d.addField("KOD", u'V', 5);
    d.addField("GRUP", u'V', 5);
    d.addField("MIKTAR", u'F');
    d.addField("FIYAT", u'F');
    d.addCalcField("TUTAR", u'F');
    // Takes GRUP of this dataset, finds the same GRUP in groups and shows its GRUPADI. The dataset
    // is passed by address, so groups is declared first and outlives d.
    d.addLookupField("GRUPADI", u'V', 20, "GRUP", &groups, "GRUP", "GRUPADI");
    d.KeyFields = {"KOD"};
    int calcs = 0;
    d.OnCalcFields = [&](DataSet& s) {
        ++calcs;
        s.FieldByName("TUTAR").setValue(s.FieldByName("MIKTAR").asFloat() * s.FieldByName("FIYAT").asFloat());
    };
    d.Open();
    d.appendRow({"A", "G1", 2, 10});
    d.appendRow({"B", "G2", 3, 5});
    d.appendRow({"C", "G1", 1, 1});
    // appendRow() left the first row current, so this is A: 2 * 10. The reads with rowValue(1)
    // below get B, 3 * 5, without moving to it.
    EXPECT_EQ(d.FieldByName("TUTAR").asFloat(), 20);
    EXPECT_EQ(d.FieldByName("GRUPADI").asString(), "Gıda");
    EXPECT_EQ(d.rowValue(1, d.FieldByName("TUTAR")).toDouble(), 15);
    EXPECT_EQ(d.rowValue(1, d.FieldByName("GRUPADI")).toString(), "İçecek");
    d.Edit();
    d.FieldByName("MIKTAR").setValue(4); // a calculated field follows the record being edited
    // 4 * 10, computed from the unsaved value before Post().
    EXPECT_EQ(d.FieldByName("TUTAR").asFloat(), 40);
    // Outside OnCalcFields a calculated field refuses to be written.
    EXPECT_THROW(d.FieldByName("TUTAR").setValue(1), DbError);
    d.Post();
    // 4 + 3 + 1, with the edited amount of A.
    EXPECT_EQ(d.sums({"MIKTAR"}).value(0).toDouble(), 8);

    // The bookmark finds its row by key even after rows were added before it.
    d.Last();
    // Taken on C at record 3. The insert before A moves C to record 4, so a bookmark that kept
    // only the position would land on B.
    const DataSet::Bookmark b = d.GetBookmark();
    d.First();
    d.Insert();
    d.FieldByName("KOD").setValue("0");
    d.Post();
    ASSERT_TRUE(d.GotoBookmark(b));
    EXPECT_EQ(d.FieldByName("KOD").asString(), "C");
    EXPECT_EQ(d.RecNo(), 4);

    // The row added as "0" has no GRUP and is filtered out along with B, leaving A and C.
    d.OnFilterRecord = [](DataSet& s) { return s.FieldByName("GRUP").asString() == "G1"; };
    d.setFiltered(true);
    EXPECT_EQ(d.RecordCount(), 2);
    QStringList kods;
    for (d.First(); !d.Eof(); d.Next()) kods << d.FieldByName("KOD").asString();
    EXPECT_EQ(kods, (QStringList{"A", "C"}));
    d.setFiltered(false);
    EXPECT_EQ(d.RecordCount(), 4);

    DataSource src(&d);
    src.AutoEdit = false;
    QStringList states;
    // Records the state as its enum number: 2 once editing starts and 1 after Cancel(). The
    // refused Edit() adds nothing, and reordering DataSetState would change these texts.
    src.OnStateChange = [&](DataSource& s) { states << QString::number(int(s.State())); };
    EXPECT_FALSE(src.Edit());
    src.AutoEdit = true;
    EXPECT_TRUE(src.Edit());
    d.Cancel();
    EXPECT_EQ(states, (QStringList{"2", "1"}));
    Recorder rec;
    src.addLink(&rec);
    MemDataSet other;
    other.Open();
    // The link hears a single Reset for the change of dataset, then the row added to the new one
    // at index 0.
    src.setDataSet(&other); // the source's links follow it
    other.appendRow({});
    EXPECT_EQ(rec.take(), (QStringList{"Reset", "RowsInserted 0+1"}));
}

// With CachedUpdates on, Post() and Delete() change only the dataset, and ApplyUpdates() writes
// what was kept. The same changes are applied twice here, first in a transaction that is rolled
// back and then in one that commits, so a rollback must not lose them.
TEST_F(DataLinkTest, CachedUpdatesAreWrittenInTheCallersTransaction)
{
    TableDataSet t(&db(), "KARTT");
    t.OrderBy = "KOD";
    t.CachedUpdates = true;
    t.Open();
    t.Edit();
    t.FieldByName("ADI").setValue("önbellek");
    t.Post();
    t.Append();
    t.FieldByName("KOD").setValue("E");
    t.Post();
    t.First();
    t.Next();
    // The cursor is on B. The kept changes are now an update of A, an insert of E and a deletion
    // of B.
    t.Delete();
    EXPECT_EQ(adi("A"), "ad A");
    EXPECT_TRUE(t.UpdatesPending());
    {
        Transaction tx(db());
        t.ApplyUpdates();
        // Read over the same connection, so the uncommitted write is visible.
        EXPECT_EQ(adi("A"), "önbellek");
    } // rolled back: the changes are still pending
    EXPECT_EQ(adi("A"), "ad A");
    EXPECT_TRUE(t.UpdatesPending());
    {
        Transaction tx(db());
        t.ApplyUpdates();
        tx.commit();
    }
    EXPECT_FALSE(t.UpdatesPending());
    EXPECT_EQ(adi("A"), "önbellek");
    // E was posted without an ADI, so its row exists and reads as empty, not as "<yok>".
    EXPECT_EQ(adi("E"), "");
    EXPECT_EQ(adi("B"), "<yok>");
    t.Edit();
    t.FieldByName("ADI").setValue("bırakılacak");
    t.Post();
    // Drops the change posted since the last write. The value already applied to A is not undone.
    t.CancelUpdates();
    t.First();
    EXPECT_EQ(t.FieldByName("ADI").asString(), "önbellek");
}

// Cached changes of one row between two writes are written as one: an insert with its
// last values, an update from the values read to the last ones, a row inserted and
// deleted again not at all. A post refused after its change was kept takes it back.
TEST_F(DataLinkTest, ARowChangedAgainBeforeTheWriteIsWrittenOnce)
{
    TableDataSet t(&db(), "KARTT");
    t.OrderBy = "KOD";
    t.CachedUpdates = true;
    t.Open();
    // Edits whichever row is current, so the caller must place the cursor first.
    auto post = [&](const char* adi) {
        t.Edit();
        t.FieldByName("ADI").setValue(QString::fromUtf8(adi));
        t.Post();
    };
    ASSERT_TRUE(t.Locate("KOD", "A"));
    // Three posts on A that must end as one update holding "üç".
    for (const char* a : {"bir", "iki", "üç"}) post(a);
    t.Append();
    t.FieldByName("KOD").setValue("E");
    t.FieldByName("ADI").setValue("yeni");
    t.Post();
    // The append left E current, so this corrects a row that has not been written yet and must
    // become part of its insert.
    post("yeni, düzeltildi");
    t.Append();
    t.FieldByName("KOD").setValue("F");
    t.Post();
    // Removes F again before it was written, so neither an insert nor a delete may reach the
    // database for it.
    t.Delete();
    // The handler throws after the change was kept. Undoing it must restore the earlier kept
    // change and not discard it: E stays "yeni, düzeltildi" and A stays "üç".
    t.AfterPost = [](DataSet&) { throw DbError("reddedildi"); };
    for (const char* kod : {"E", "A"}) {
        SCOPED_TRACE(kod);
        ASSERT_TRUE(t.Locate("KOD", kod));
        t.Edit();
        t.FieldByName("ADI").setValue("olmayacak");
        EXPECT_THROW(t.Post(), DbError);
        EXPECT_EQ(t.State(), DataSetState::Edit);
        t.Cancel();
    }
    t.AfterPost = nullptr;
    EXPECT_EQ(adi("A"), "ad A");
    // Created just before ApplyUpdates(), so the inserts of SetUp() are not counted. The one
    // INSERT belongs to E and the one UPDATE to A.
    vx::testing::StatementCounter counter;
    t.ApplyUpdates();
    EXPECT_EQ(counter.count("INSERT INTO"), 1) << counter.statements().join('\n').toStdString();
    EXPECT_EQ(counter.count("UPDATE"), 1) << counter.statements().join('\n').toStdString();
    EXPECT_EQ(adi("A"), "üç");
    EXPECT_EQ(adi("E"), "yeni, düzeltildi");
    EXPECT_EQ(adi("F"), "<yok>");
    EXPECT_EQ(adi("B"), "ad B");
    EXPECT_FALSE(t.UpdatesPending());
}

// Moves the master through rows with two, no and one detail rows, so a detail that failed to
// refresh would show the count of the previous row.
TEST_F(DataLinkTest, TheDetailFollowsTheMastersRow)
{
    db().exec("CREATE TABLE HAREKET (KOD VARCHAR(10), SIRA INTEGER)");
    const std::pair<const char*, int> moves[] = {{"A", 1}, {"A", 2}, {"C", 1}};
    for (const auto& [k, n] : moves) db().exec("INSERT INTO HAREKET (KOD, SIRA) VALUES (:K, :S)", {{"K", k}, {"S", n}});
    TableDataSet master(&db(), "KARTT");
    master.OrderBy = "KOD";
    QueryDataSet detail(&db(), "SELECT SIRA FROM HAREKET WHERE KOD = :KOD ORDER BY SIRA");
    MasterDetailLink link(master, detail, {{"KOD", "KOD"}});
    // Opening the master fills the detail through the link; the test does not open the detail
    // itself.
    master.Open();
    EXPECT_EQ(detail.RecordCount(), 2);
    master.Next();
    EXPECT_TRUE(detail.IsEmpty());
    master.Next();
    EXPECT_EQ(detail.RecordCount(), 1);
    master.Append(); // a new master record has no detail rows
    EXPECT_TRUE(detail.IsEmpty());
    // Cancelling the new record returns to C, and its single detail row must come back.
    master.Cancel();
    EXPECT_EQ(detail.RecordCount(), 1);
    master.Close();
    // Closing the master closes the detail too, instead of leaving it open and empty.
    EXPECT_FALSE(detail.Active());
}
