// The windowed store read against a plain query of the same rows, on both engines.
#include "core/dataset/dbdataset.h"
#include "core/dataset/keysetrows.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"
#include "testing/statementcounter.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace vx;
using vx::testing::TempFirm;

namespace {

// At 7 rows a page this makes 428 full pages and one of 4, so reading through the list instead of
// seeking would show in the statement counts.
constexpr int kRows = 3000;
// Far shorter than a block of 40 equal names, so page borders fall inside such runs and the key
// columns have to settle the order there.
constexpr int kPage = 7;

// Names with long runs of equal values (longer than a page), NULLs and every kind of i.
const char* const kNames[] = {"Ankara", "ılgaz", "Irmak", "istanbul", "İzmir", "ığdır", "Iğdır", "çorum", "Çanakkale",
                              "zonguldak", "Ödemiş", "ordu", "Işık", "iğne", "Ilıca", "Ankara"};

// Fills one table with the same rows for each test and describes a list over it in two forms:
// shape() for the windowed store and plain() for a query that reads the rows in one go. The text()
// helpers bring both to one format, so a test can compare them position by position.
class KeysetRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableSchema t;
        t.name = "LISTE";
        t.columns = {{"K1", u'V', 10, true}, {"K2", u'I', 0, true}, {"AD", u'V', 30, false}, {"TUTAR", u'F', 0, false}};
        t.indexes = {{"PK_LISTE", IndexSchema::Primary, {{"K1", false}, {"K2", false}}},
                     {"IX_LISTE_AD", IndexSchema::Plain, {{"AD", false}}}};
        createTable(db(), t);
        Transaction tx(db());
        Query ins(db(), "INSERT INTO LISTE (K1, K2, AD, TUTAR) VALUES (:K1, :K2, :AD, :T)");
        // The fixed seed puts the NULLs in the same rows on each run, so a failure can be
        // repeated.
        QRandomGenerator rnd(11);
        for (int i = 0; i < kRows; ++i) {
            // 0 gives a NULL name and 1 a NULL amount, about one row in twenty for each, and never
            // both in the same row.
            const int pick = int(rnd.bounded(20));
            // Runs of equal names: blocks of 40 rows share a name, some rows have none.
            const QVariant ad = pick == 0 ? QVariant() : QVariant(QString::fromUtf8(kNames[(i / 40) % 16]));
            // K1 cycles through G0, G1 and G2, so a filter on it leaves 1000 rows. The amount is
            // half of K2, which makes it different in each row that has one.
            ins.bind("K1", QString("G%1").arg(i % 3)).bind("K2", i).bind("AD", ad).bind("T", pick == 1 ? QVariant() : QVariant(i * 0.5));
            ins.exec();
        }
        tx.commit();
        // The same order as the columns in shape(): field 2 is AD and field 3 is TUTAR, the
        // positions the tests pass to value(), findPrefix and sums.
        layout.addField("K1", u'V', 10);
        layout.addField("K2", u'I');
        layout.addField("AD", u'V', 30);
        layout.addField("TUTAR", u'F');
    }

    Database& db() { return firm.db(); }

    // An empty sort means the order of the key alone. The key columns make the order total:
    // without them, rows of equal name could change places between two page reads.
    KeysetQuery shape(const QString& sort, bool desc = false)
    {
        KeysetQuery s;
        s.table = "LISTE";
        s.columns = {"K1", "K2", "AD", "TUTAR"};
        s.sortColumn = sort;
        s.descending = desc;
        s.keyColumns = {"K1", "K2"};
        s.pageSize = kPage;
        return s;
    }

    // The rows as a plain query returns them: "K1/K2/AD".
    QStringList plain(const KeysetQuery& s)
    {
        // Also applied to the key columns, so the descending list is the exact reverse of the
        // ascending one, ties included.
        const QString dir = s.descending ? " DESC" : "";
        QStringList order;
        if (!s.sortColumn.isEmpty()) order << s.sortColumn + dir;
        // With K2 as the sort column it stands in the order twice; the second mention changes
        // nothing.
        order << "K1" + dir << "K2" + dir;
        QString sql = "SELECT K1, K2, AD FROM LISTE";
        if (!s.where.isEmpty()) sql += " WHERE " + s.where;
        sql += " ORDER BY " + order.join(", ");
        // A limit of 0 or less means the whole list.
        if (s.limit > 0) sql += QString(" LIMIT %1").arg(s.limit);
        Query q(db(), sql);
        q.bind(s.params);
        q.exec();
        QStringList out;
        while (q.next()) out << text(q.value(0), q.value(1), q.value(2));
        return out;
    }
    // A NULL name is written as <null>, so it cannot pass for an empty text. The amount is left
    // out, since K1 and K2 already name the row.
    static QString text(const QVariant& k1, const QVariant& k2, const QVariant& ad)
    {
        return QString("%1/%2/%3").arg(k1.toString()).arg(k2.toLongLong()).arg(ad.isNull() ? "<null>" : ad.toString());
    }
    static QString text(const DataRow& r) { return text(r.value(0), r.value(1), r.value(2)); }

    TempFirm firm;
    // Supplies the field definitions handed to KeysetRows; no rows are put into it here.
    DataSet layout;
};

} // namespace

TEST_F(KeysetRowsTest, RandomAccessForwardAndBackwardMatchThePlainQuery)
{
    struct Case {
        const char* sort;
        bool desc;
        const char* where;
    } cases[] = {{"AD", false, ""}, {"AD", true, ""}, {"TUTAR", false, ""}, {"TUTAR", true, "TUTAR IS NULL OR TUTAR > :MIN"},
                 {"", false, ""}, {"K2", false, "K1 = :K1"}, {"AD", false, "K1 = :K1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.sort).arg(c.desc).arg(c.where).toStdString());
        KeysetQuery s = shape(c.sort, c.desc);
        s.where = c.where;
        // Lets through the rows with K2 above 1400, the first possible amount being 700.5, and
        // those with no amount, so the list holds NULLs and values together.
        if (s.where.contains(":MIN")) s.params = {{"MIN", 700.0}};
        if (s.where.contains(":K1")) s.params = {{"K1", "G1"}};
        const QStringList want = plain(s);
        // The filter has to leave more than ten pages, or the random jumps would hardly get away
        // from the rows already held.
        ASSERT_GT(want.size(), 10 * kPage);
        KeysetRows rows(db(), layout, s);
        ASSERT_EQ(rows.count(), want.size());
        QRandomGenerator rnd(7);
        for (int n = 0; n < 300; ++n) {
            // A jump may land before, inside or far beyond the pages held; the row has to be the
            // same however it is reached.
            const int i = int(rnd.bounded(want.size()));
            ASSERT_EQ(text(rows.row(i)), want[i]) << "row " << i;
        }
        // Backward from the end (the last page by the reversed order), forward from the start.
        KeysetRows back(db(), layout, s);
        for (int i = int(want.size()) - 1; i >= 0; --i) ASSERT_EQ(text(back.row(i)), want[i]) << "row " << i;
        KeysetRows fwd(db(), layout, s);
        // Declared outside the loop, as its last value is the number of rows found by reading on
        // until hasRow says no.
        int i = 0;
        for (; fwd.hasRow(i); ++i) ASSERT_EQ(text(fwd.row(i)), want[i]) << "row " << i;
        EXPECT_EQ(i, want.size());
        // The count was taken once, and never by the forward reader, which found the end itself.
        EXPECT_EQ(rows.countsRun(), 1);
        EXPECT_EQ(fwd.countsRun(), 0);
    }
}

TEST_F(KeysetRowsTest, NullsSortFirstAndPagesCostOneStatement)
{
    // NULL names rank lowest: at the top of the ascending list and at the bottom of the descending
    // one.
    KeysetRows rows(db(), layout, shape("AD"));
    EXPECT_TRUE(rows.row(0).value(2).isNull());
    // Row 0 has been read already and its statement brought rows 0 to 6, so this loop adds none.
    for (int i = 0; i < kPage; ++i) rows.row(i);
    EXPECT_EQ(rows.statementsRun(), 1);
    rows.row(kPage); // the next page, after the last row read
    EXPECT_EQ(rows.statementsRun(), 2);
    rows.row(3); // already read
    EXPECT_EQ(rows.statementsRun(), 2);
    KeysetRows desc(db(), layout, shape("AD", true));
    EXPECT_TRUE(desc.row(desc.count() - 1).value(2).isNull());
    EXPECT_FALSE(desc.row(0).value(2).isNull());
}

TEST_F(KeysetRowsTest, PrefixSearchFindsTheFirstRowUnderTurkishRules)
{
    for (bool desc : {false, true}) {
        const KeysetQuery s = shape("AD", desc);
        const QStringList want = plain(s);
        // The dotted and dotless letters are given in both cases, and zzz matches no name.
        for (const char* prefix : {"ı", "I", "i", "İ", "İz", "ığ", "Iğ", "iğ", "Ank", "ç", "Ö", "zzz", "Ilı"}) {
            const QString p = QString::fromUtf8(prefix);
            SCOPED_TRACE((p + (desc ? " desc" : " asc")).toStdString());
            int expected = -1;
            for (int i = 0; i < want.size() && expected < 0; ++i)
                if (turkishUpper(want[i].section('/', 2)).startsWith(turkishUpper(p)) && !want[i].endsWith("<null>"))
                    expected = i;
            KeysetRows rows(db(), layout, s);
            // Searches field 2, AD. The position is that of the first match in list order, so a
            // descending list gives the highest matching name; no match gives -1.
            const int got = rows.findPrefix(2, p);
            EXPECT_EQ(got, expected);
            if (got >= 0) { EXPECT_EQ(text(rows.row(got)), want[got]); }
        }
    }
}

TEST_F(KeysetRowsTest, LocateByKeyAfterRowsWereInsertedBeforeIt)
{
    for (bool desc : {false, true}) {
        SCOPED_TRACE(desc ? "desc" : "asc");
        const KeysetQuery s = shape("AD", desc);
        KeysetRows rows(db(), layout, s);
        const QStringList before = plain(s);
        // Row 1500 of 3000, so there are rows to read on both sides of it.
        const int at = int(before.size()) / 2;
        // Held as a copy, because the store is reset before the values are needed again.
        const DataRow target = rows.row(at);
        // The first list names the fields, here K1 and K2, and the second gives their values.
        EXPECT_EQ(rows.locateKey({0, 1}, {target[0], target[1]}), at);
        // Rows that sort before it in either direction: NULL and lowest names, highest names.
        for (int k = 0; k < 5; ++k)
            db().exec("INSERT INTO LISTE (K1, K2, AD) VALUES ('N', :K, :AD)",
                      {{"K", 90000 + k}, {"AD", desc ? QVariant("ZZZ") : (k % 2 ? QVariant() : QVariant("AAA"))}});
        // The new rows were written past the store, so it has to forget what it holds before it is
        // asked for the position again.
        rows.reset();
        const QStringList after = plain(s);
        const int now = rows.locateKey({0, 1}, {target[0], target[1]});
        // Five rows now stand above it, so 1500 becomes 1505.
        EXPECT_EQ(now, at + 5);
        EXPECT_EQ(after.indexOf(text(target)), now);
        EXPECT_EQ(text(rows.row(now)), text(target));
        EXPECT_EQ(text(rows.row(now - 1)), after[now - 1]); // the page above is read backward from it
        // A key that is not in the table gives -1.
        EXPECT_EQ(rows.locateKey({0, 1}, {"YOK", 1}), -1);
        // Puts the table back to its 3000 rows for the descending pass.
        db().exec("DELETE FROM LISTE WHERE K1 = 'N'");
    }
}

TEST_F(KeysetRowsTest, SorguTopLimitsTheRowsAndTheCount)
{
    KeysetQuery s = shape("AD");
    // The limit counts rows in list order, so it has to cut the list at the same place as the
    // LIMIT in plain().
    s.limit = 50;
    const QStringList want = plain(s);
    ASSERT_EQ(want.size(), 50);
    KeysetRows rows(db(), layout, s);
    EXPECT_EQ(rows.count(), 50);
    EXPECT_EQ(text(rows.row(49)), want[49]);
    EXPECT_FALSE(rows.hasRow(50));
    EXPECT_EQ(rows.findPrefix(2, "zon"), -1); // beyond the limit
    KeysetRows walk(db(), layout, s);
    // Walks by hasRow without asking for the count, so the limit also has to stop a reader that
    // finds the end by itself.
    int n = 0;
    while (walk.hasRow(n)) ++n;
    EXPECT_EQ(n, 50);
    // A limit above the number of rows does not raise the count: 6000 asked, 3000 given.
    s.limit = kRows * 2;
    EXPECT_EQ(KeysetRows(db(), layout, s).count(), kRows);
}

TEST_F(KeysetRowsTest, FooterSumsAreOneAggregateOfTheListsRows)
{
    KeysetQuery s = shape("AD");
    s.where = "K1 = :K1";
    s.params = {{"K1", "G2"}};
    const double want = db().scalar("SELECT SUM(TUTAR) FROM LISTE WHERE K1 = 'G2'").toDouble();
    KeysetRows rows(db(), layout, s);
    // Field 3 is TUTAR, and the result has one sum for the one field asked. SUM passes over the
    // NULL amounts.
    const QVariantList got = rows.sums({3});
    ASSERT_EQ(got.size(), 1);
    EXPECT_DOUBLE_EQ(got[0].toDouble(), want);
    // Neither a page nor a count was needed; the sum is a statement of its own.
    EXPECT_EQ(rows.statementsRun(), 1);
    // The sum now has to cover the first ten rows of the order. A LIMIT beside the SUM would not
    // do that, as it would apply to the single result row.
    s.limit = 10;
    double top = 0;
    KeysetRows limited(db(), layout, s);
    // A NULL amount converts to 0 here, which agrees with SUM leaving it out.
    for (int i = 0; i < 10; ++i) top += limited.row(i).value(3).toDouble();
    EXPECT_DOUBLE_EQ(limited.sums({3})[0].toDouble(), top);
}

TEST_F(KeysetRowsTest, WindowedTableDataSetSavesAndFindsTheRowByItsKey)
{
    TableDataSet t(&db(), "LISTE");
    t.Windowed = true;
    t.OrderBy = "AD";
    t.PageSize = kPage;
    t.Open();
    EXPECT_EQ(t.RecordCount(), kRows);
    t.Append();
    // The generated rows use G0 to G2, so Y marks the new row and lets it be counted alone later.
    t.FieldByName("K1").setValue("Y");
    t.FieldByName("K2").setValue(1);
    t.FieldByName("AD").setValue("istanbul");
    t.Post();
    // Read after the Post, so the new row is in it.
    const QStringList want = plain(shape("AD"));
    // RecNo counts from 1 and the list from 0. The cursor has to stand on the posted row at its
    // place in the order, not at the end where it was appended.
    EXPECT_EQ(t.RecNo() - 1, want.indexOf("Y/1/istanbul"));
    EXPECT_EQ(t.FieldByName("AD").asString(), "istanbul");
    EXPECT_EQ(t.RecordCount(), kRows + 1);
    t.Edit();
    t.FieldByName("AD").setValue("Ödemiş"); // moves in the order
    t.Post();
    // The key is unchanged while the name sorts elsewhere, so the cursor has to follow the row by
    // its key.
    EXPECT_EQ(t.RecNo() - 1, plain(shape("AD")).indexOf("Y/1/Ödemiş"));
    t.Delete();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LISTE WHERE K1 = 'Y'").toInt(), 0);
    EXPECT_EQ(t.RecordCount(), kRows);
    t.Last();
    // Asked of a dataset that was never opened, so the key comes from the table's definition and
    // not from rows read.
    EXPECT_EQ(TableDataSet(&db(), "LISTE").keyFields(), (QStringList{"K1", "K2"}));
    EXPECT_EQ(QString("%1/%2/%3").arg(t.FieldByName("K1").asString()).arg(t.FieldByName("K2").asInteger()).arg(t.FieldByName("AD").asString()),
              plain(shape("AD")).last());
}

TEST_F(KeysetRowsTest, QueryDataSetReadsInChunksBothWays)
{
    // The closing semicolon belongs to the test: the dataset has to accept such a statement
    // although it reads the result in pieces.
    QueryDataSet q(&db(), "SELECT K1, K2, AD FROM LISTE WHERE K1 = :K1 ORDER BY AD, K1, K2;");
    q.setParam("K1", "G0");
    // 7 rows at a time out of 1000, so the walk crosses many chunk borders.
    q.ChunkSize = kPage;
    q.Open();
    KeysetQuery s = shape("AD");
    s.where = "K1 = 'G0'";
    const QStringList want = plain(s);
    QStringList seen;
    for (; !q.Eof(); q.Next()) seen << text(q.FieldByName("K1").value(), q.FieldByName("K2").value(), q.FieldByName("AD").value());
    EXPECT_EQ(seen, want);
    EXPECT_EQ(q.RecordCount(), want.size());
    // Last and then Prior has to land on the row before the last, size - 2 counted from 0.
    q.Last();
    q.Prior();
    EXPECT_EQ(text(q.FieldByName("K1").value(), q.FieldByName("K2").value(), q.FieldByName("AD").value()), want[want.size() - 2]);
    // Read by row and field number, with the cursor near the other end of the list.
    EXPECT_EQ(text(q.rowValue(5, 0), q.rowValue(5, 1), q.rowValue(5, 2)), want[5]);
}

// Locate with partial or case-insensitive options, or by fields that are not the key, on a
// windowed set: one search on the server, never a walk through its pages.
TEST_F(KeysetRowsTest, LocateWithOptionsIsOneSearchNotAWalk)
{
    // Sorted by K2, which is unique and runs from 0, so a row's position in this list equals its
    // K2.
    const QStringList order = plain(shape("K2"));
    // The expected position by a walk over the plain rows, or -1 when no name matches.
    auto firstWith = [&](const std::function<bool(const QString&)>& match) {
        for (int i = 0; i < order.size(); ++i)
            if (match(order[i].section(u'/', 2))) return i;
        return -1;
    };
    // Each match function says in C++ what the search on the server should accept. ILGAZ without
    // regard to case finds ılgaz, as the dotless ı folds to I; ığ with exact case finds ığdır but
    // not Iğdır.
    const struct {
        const char* name;
        QString text;
        int options;
        std::function<bool(const QString&)> match;
    } cases[] = {
        {"partial, Turkish case", "İZM", loPartialKey | loCaseInsensitive,
         [](const QString& s) { return turkishUpper(s).startsWith("İZM"); }},
        {"whole, Turkish case", "ILGAZ", loCaseInsensitive, [](const QString& s) { return turkishUpper(s) == "ILGAZ"; }},
        {"whole, exact case", "Iğdır", loNone, [](const QString& s) { return s == "Iğdır"; }},
        {"partial, exact case", "ığ", loPartialKey, [](const QString& s) { return s.startsWith("ığ"); }},
        {"no such text", "Yok", loPartialKey | loCaseInsensitive, [](const QString&) { return false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableDataSet t(&db(), "LISTE");
        t.Windowed = true;
        t.OrderBy = "K2";
        t.PageSize = kPage;
        t.Open();
        const int want = firstWith(c.match);
        // Created after Open, so the statements of opening are not counted against the search.
        vx::testing::StatementCounter counter;
        // Locate has to report failure for the text that is in no row; the position is checked
        // just for the others.
        EXPECT_EQ(t.Locate("AD", c.text, c.options), want >= 0);
        if (want >= 0) {
            EXPECT_EQ(t.RecNo() - 1, want);
            EXPECT_EQ(t.FieldByName("AD").asString(), order[want].section(u'/', 2));
        }
        // The search, the row's position and its page.
        EXPECT_LE(counter.count(), 3) << counter.statements().join('\n').toStdString();
    }
    // A field that is not the key, through the locate by values.
    TableDataSet t(&db(), "LISTE");
    t.Windowed = true;
    t.OrderBy = "AD";
    t.PageSize = kPage;
    t.Open();
    // A row well down the K2 range that has an amount. Amounts are half of K2 and do not repeat,
    // so the amount leads back to this one row.
    Query pick(db(), "SELECT K2, TUTAR FROM LISTE WHERE TUTAR IS NOT NULL AND K2 > 2000 ORDER BY K2 LIMIT 1");
    pick.exec();
    ASSERT_TRUE(pick.next());
    const qlonglong k2 = pick.value(0).toLongLong();
    const double amount = pick.value(1).toDouble();
    vx::testing::StatementCounter counter;
    ASSERT_TRUE(t.Locate("TUTAR", amount));
    EXPECT_EQ(t.FieldByName("K2").asInteger(), k2);
    EXPECT_LE(counter.count(), 3) << counter.statements().join('\n').toStdString();
    // A calculated field cannot be searched on the server: refused, not walked.
    TableDataSet c(&db(), "LISTE");
    c.Windowed = true;
    c.OrderBy = "K2";
    c.PageSize = kPage;
    c.addField("K1", u'V', 10);
    c.addField("K2", u'I');
    c.addField("AD", u'V', 30);
    c.addField("TUTAR", u'F');
    c.addCalcField("CIFT", u'F');
    c.OnCalcFields = [](DataSet& d) { d.FieldByName("CIFT").setValue(d.FieldByName("TUTAR").asFloat() * 2); };
    c.Open();
    // 4.0 would belong to an amount of 2, a value a walk through the rows could compute and
    // compare.
    EXPECT_ANY_THROW(c.Locate("CIFT", 4.0, loCaseInsensitive));
}

// A first search of a list that has not counted yet: its rows come from the one found on,
// with no count; the count then moves them to their true places.
TEST_F(KeysetRowsTest, AFirstSearchShowsItsRowsBeforeTheRowsAboveThemAreCounted)
{
    for (bool desc : {false, true}) {
        const KeysetQuery s = shape("AD", desc);
        const QStringList want = plain(s);
        for (const char* prefix : {"iğ", "Ö", "Ank", "zon", "zzz"}) {
            const QString p = QString::fromUtf8(prefix);
            SCOPED_TRACE((p + (desc ? " desc" : " asc")).toStdString());
            int expected = -1;
            for (int i = 0; i < want.size() && expected < 0; ++i)
                if (!want[i].endsWith("<null>") && turkishUpper(want[i].section('/', 2)).startsWith(turkishUpper(p))) expected = i;
            KeysetRows rows(db(), layout, s);
            // Adds up the shifts the store reports; the total has to be the true position of the
            // row found.
            int moved = 0;
            rows.Moved = [&](int by) { moved += by; };
            const int got = rows.findPrefixFirst(2, p);
            if (expected < 0) {
                EXPECT_EQ(got, -1);
                EXPECT_EQ(text(rows.row(0)), want[0]); // the list as it was
                continue;
            }
            // The row found is numbered 0 for now, because nobody has asked how many rows stand
            // above it.
            ASSERT_EQ(got, 0);
            EXPECT_EQ(rows.countsRun(), 0);
            // Rows from the one found, across a page.
            for (int k = 0; k < kPage + 3 && expected + k < want.size(); ++k) EXPECT_EQ(text(rows.row(k)), want[expected + k]);
            // Reading on past the end of a page must not start the count either.
            EXPECT_EQ(rows.countsRun(), 0);
            // Asking for the count gives the rows their true numbers: the row at 0 moves to
            // expected, and Moved reports that distance.
            EXPECT_EQ(rows.count(), want.size());
            EXPECT_EQ(moved, expected);
            EXPECT_EQ(text(rows.row(expected)), want[expected]);
            // The row just above the one found can be read now that the numbering starts at the
            // top of the list.
            if (expected > 0) { EXPECT_EQ(text(rows.row(expected - 1)), want[expected - 1]); }
            EXPECT_EQ(rows.findPrefixFirst(2, p), RowStore::kWalk); // counted: the plain search
            // A row far from those held is counted first, then read where the caller meant it.
            const int k = std::min<int>(kPage * 5, int(want.size()) - 1 - expected);
            // The target is 35 rows on, or the last row if that comes sooner. Nearer than 14 rows
            // it would lie too close to the rows held, so the case is left out.
            if (k < 2 * kPage) continue;
            KeysetRows far(db(), layout, s);
            far.findPrefixFirst(2, p);
            // The count runs inside this call and shifts the numbering, yet k still means the row
            // k places after the one found.
            EXPECT_EQ(text(far.row(k)), want[expected + k]);
            // With the count done, the same row answers to its true number.
            EXPECT_EQ(text(far.row(expected + k)), want[expected + k]);
        }
    }
}

// The cursor of a windowed dataset stays on the record found when the count moves it.
TEST_F(KeysetRowsTest, TheCursorKeepsTheRecordAFirstSearchFoundThroughTheCount)
{
    const QStringList want = plain(shape("AD"));
    int expected = -1;
    for (int i = 0; i < want.size() && expected < 0; ++i)
        if (want[i].section('/', 2).startsWith(QString::fromUtf8("Ö"))) expected = i;
    // The row has to lie beyond the first page, which would otherwise hold it without a search.
    ASSERT_GT(expected, kPage);
    TableDataSet t(&db(), "LISTE");
    t.Windowed = true;
    t.OrderBy = "AD";
    t.PageSize = kPage;
    t.Open();
    int scrolled = 0;
    // Attached after Open, so a scroll caused by opening is not counted.
    t.AfterScroll = [&](DataSet&) { ++scrolled; };
    // The small ö has to find Ödemiş; the position is 0 as long as nothing is counted.
    EXPECT_EQ(t.findPrefixFirst("AD", QString::fromUtf8("ö")), 0);
    EXPECT_EQ(t.RecNo(), 1);
    const QString found = QString("%1/%2/%3").arg(t.FieldByName("K1").asString()).arg(t.FieldByName("K2").asInteger()).arg(t.FieldByName("AD").asString());
    EXPECT_EQ(found, want[expected]);
    // Asking for the number of records brings on the count. RecNo goes from 1 to expected + 1
    // while the fields keep showing the same record.
    EXPECT_EQ(t.RecordCount(), kRows);
    EXPECT_EQ(t.RecNo() - 1, expected);
    EXPECT_EQ(QString("%1/%2/%3").arg(t.FieldByName("K1").asString()).arg(t.FieldByName("K2").asInteger()).arg(t.FieldByName("AD").asString()), found);
    // Reads the row above by its number, leaving the cursor where it is. Part 1 of the K1/K2/AD
    // text is K2.
    EXPECT_EQ(t.rowValue(expected - 1, t.FieldByName("K2")).toInt(), want[expected - 1].section('/', 1, 1).toInt());
    t.Next();
    EXPECT_EQ(t.RecNo() - 1, expected + 1);
    EXPECT_EQ(t.FieldByName("K2").asInteger(), want[expected + 1].section('/', 1, 1).toInt());
    EXPECT_EQ(scrolled, 1); // the count moved no record
}

TEST_F(KeysetRowsTest, AWindowedListHoldsAtMostItsCacheRowsWhileEveryRowIsRead)
{
    // The order as the dataset takes it, beside the sort column and direction that give plain()
    // the same list.
    struct Case {
        const char* order;
        const char* sort;
        bool desc;
    };
    for (const Case& c : {Case{"AD", "AD", false}, Case{"AD DESC", "AD", true}, Case{"", "", false}}) {
        SCOPED_TRACE(c.order);
        TableDataSet t(&db(), "LISTE");
        t.Windowed = true;
        t.OrderBy = c.order;
        t.PageSize = kPage;
        // Room for eight pages of 7 and four rows more, against a list of 3000, so pages have to
        // be given up during the walk.
        t.CacheRows = 60;
        t.Open();
        const auto current = [&] {
            return text(t.FieldByName("K1").value(), t.FieldByName("K2").value(), t.FieldByName("AD").value());
        };
        QStringList forward, backward;
        // The largest number of rows held at once, sampled after each row in both directions.
        int most = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            forward << current();
            most = std::max(most, t.rowsHeld());
        }
        // The way back needs rows that were given up on the way forward, so they are read again.
        // Prepending puts them in list order for the comparison.
        for (t.Last(); !t.Bof(); t.Prior()) {
            backward.prepend(current());
            most = std::max(most, t.rowsHeld());
        }
        const QStringList want = plain(shape(c.sort, c.desc));
        EXPECT_EQ(forward, want);
        EXPECT_EQ(backward, want);
        EXPECT_EQ(t.RecordCount(), kRows);
        EXPECT_LE(most, 60);
        EXPECT_GE(most, 2 * kPage); // pages are kept, not one row
    }
}
