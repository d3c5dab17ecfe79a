// Qt's model checker over the grid's model of a dataset, while rows come and go.
#include "core/dataset/dbdataset.h"
#include "core/db/schema.h"
#include "core/u4liste.h"
#include "framework/datasetmodel.h"
#include "testing/statementcounter.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>

#include <functional>

using namespace vx;

namespace {

// Every complaint of the checker fails the test.
QStringList g_warnings;
void collect(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << msg;
}

// The turns of the event loop a windowed list's count waits for.
void settle(DataSetModel& model)
{
    for (int i = 0; i < 10 && !model.countExact(); ++i) QCoreApplication::processEvents();
}

void drive(DataSet& d, DataSetModel& model)
{
    d.First();
    d.Insert();
    d.FieldByName("KOD").setValue("0A");
    d.Post();
    d.Append();
    d.FieldByName("KOD").setValue("ZZ");
    d.Post();
    d.Edit();
    d.FieldByName("ADI").setValue("değişti");
    d.Post();
    d.setRecNo(3);
    d.Delete();
    d.First();
    d.Delete();
    settle(model);
    EXPECT_EQ(model.rowCount(), d.RecordCount());
    d.Refresh();
    d.DisableControls();
    d.Last();
    d.Delete();
    d.EnableControls();
    settle(model);
    EXPECT_EQ(model.rowCount(), d.RecordCount());
    d.Close();
    EXPECT_EQ(model.rowCount(), 0);
    d.Open();
    settle(model);
    EXPECT_EQ(model.rowCount(), d.RecordCount());
}

} // namespace

TEST(DataSetModel, QtModelTesterPassesWhileRowsComeAndGo)
{
    vx::testing::TempFirm firm;
    TableSchema t;
    t.name = "MODELT";
    t.columns = {{"KOD", u'V', 10, true}, {"ADI", u'V', 30, false}};
    t.indexes = {{"PK_MODELT", IndexSchema::Primary, {{"KOD", false}}}};
    createTable(firm.db(), t);
    for (int i = 0; i < 40; ++i)
        firm.db().exec("INSERT INTO MODELT (KOD, ADI) VALUES (:K, :A)", {{"K", QString("K%1").arg(i, 2, 10, QChar('0'))}, {"A", "ad"}});

    g_warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(collect);
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "in memory");
        TableDataSet d(&firm.db(), "MODELT");
        d.OrderBy = "KOD";
        d.Windowed = windowed;
        d.PageSize = 6;
        d.Open();
        DataSetModel model;
        model.setDataSet(&d);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        drive(d, model);
    }
    qInstallMessageHandler(before);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}

// A windowed list shows its first page without a count; the count comes on the next turn
// of the event loop, once. Before it, a locate, Ctrl+End and a new row work on the list.
TEST(DataSetModel, AWindowedListsCountComesAfterItsFirstPage)
{
    vx::testing::TempFirm firm;
    TableSchema t;
    t.name = "MODELC";
    t.columns = {{"KOD", u'V', 10, true}, {"ADI", u'V', 30, false}};
    t.indexes = {{"PK_MODELC", IndexSchema::Primary, {{"KOD", false}}}};
    createTable(firm.db(), t);
    for (int i = 0; i < 40; ++i)
        firm.db().exec("INSERT INTO MODELC (KOD, ADI) VALUES (:K, 'ad')", {{"K", QString("K%1").arg(i, 2, 10, QChar('0'))}});
    struct Case {
        const char* what;
        std::function<void(DataSet&, DataSetModel&)> before; // done while the count is pending
        int rowsBefore;      // the model's rows then
        bool exactThen;      // the count known then
        int counted;         // list counts taken by then
        QList<int> arrived;  // what countArrived said in the end
        int rows;            // the rows once the count has come
    } cases[] = {
        {"nothing", nullptr, 6, false, 0, {40}, 40},
        {"a locate far down", [](DataSet& d, DataSetModel&) { ASSERT_TRUE(d.Locate("KOD", "K30")); }, 31, false, 0, {40}, 40},
        {"the last record", [](DataSet& d, DataSetModel&) { d.Last(); }, 40, true, 1, {40}, 40},
        {"Ctrl+End", [](DataSet&, DataSetModel& m) { m.takeCount(); }, 40, true, 1, {40}, 40},
        {"a new row",
         [](DataSet& d, DataSetModel&) {
             d.Append();
             d.FieldByName("KOD").setValue("ZZ");
             d.Post();
         },
         41, true, 2, {41}, 41}, // Append counts first, the model again after
        {"a short list",
         [](DataSet& d, DataSetModel&) {
             d.Close();
             static_cast<TableDataSet&>(d).Filter = "KOD < 'K03'";
             d.Open();
         },
         3, true, 0, {}, 3},
    };
    // The list's own count, not a position counted for a locate.
    const QString listCount = QStringLiteral("COUNT(*) FROM \"MODELC\")");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firm.db().exec("DELETE FROM MODELC WHERE KOD = 'ZZ'");
        TableDataSet d(&firm.db(), "MODELC");
        d.OrderBy = "KOD";
        d.Windowed = true;
        d.PageSize = 6;
        d.Open();
        DataSetModel model;
        QList<int> arrived;
        QObject::connect(&model, &DataSetModel::countArrived, [&](int n) { arrived << n; });
        vx::testing::StatementCounter counter;
        model.setDataSet(&d);
        EXPECT_EQ(model.rowCount(), 6);
        EXPECT_FALSE(model.countExact());
        if (c.before) c.before(d, model);
        EXPECT_EQ(model.rowCount(), c.rowsBefore);
        EXPECT_EQ(model.countExact(), c.exactThen);
        EXPECT_EQ(counter.count(listCount), c.counted) << counter.statements().join('\n').toStdString();
        settle(model);
        EXPECT_TRUE(model.countExact());
        EXPECT_EQ(model.rowCount(), c.rows);
        EXPECT_EQ(d.RecordCount(), c.rows);
        EXPECT_EQ(counter.count(listCount), c.counted + (c.exactThen ? 0 : 1));
        EXPECT_EQ(arrived, c.arrived);
    }
}

// A line grid of 50 lines with two lookup columns: painting it twice reads each distinct
// key of each column once; a change of the lookup set reads them again.
TEST(DataSetModel, LookupColumnsReadEachKeyOnce)
{
    vx::testing::TempFirm firm;
    TableSchema t;
    t.name = "MODELD";
    t.columns = {{"KOD", u'V', 10, true}, {"ADI", u'V', 30, false}};
    t.indexes = {{"PK_MODELD", IndexSchema::Primary, {{"KOD", false}}}};
    createTable(firm.db(), t);
    for (int i = 1; i <= 6; ++i)
        firm.db().exec("INSERT INTO MODELD (KOD, ADI) VALUES (:K, :A)", {{"K", QString("D%1").arg(i)}, {"A", QString("Depo %1").arg(i)}});
    TableDataSet depots(&firm.db(), "MODELD");
    depots.OrderBy = "KOD";
    depots.Windowed = true;
    depots.Open();

    DataSet lines;
    lines.addField("SIRA", u'I');
    lines.addField("CIKIS", u'V', 10);
    lines.addField("GIRIS", u'V', 10);
    lines.addLookupField("CIKISADI", u'V', 30, "CIKIS", &depots, "KOD", "ADI");
    lines.addLookupField("GIRISADI", u'V', 30, "GIRIS", &depots, "KOD", "ADI");
    lines.Open();
    for (int i = 0; i < 50; ++i)
        lines.appendRow({i, QString("D%1").arg(i % 5 + 1), QString("D%1").arg(i % 3 + 1)}); // 5 and 3 distinct keys
    DataSetModel model;
    model.setDataSet(&lines);
    ASSERT_EQ(model.rowCount(), 50);
    auto paint = [&] {
        QStringList shown;
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c) shown << model.data(model.index(r, c)).toString();
        return shown;
    };
    vx::testing::StatementCounter counter;
    const QStringList first = paint();
    EXPECT_EQ(paint(), first);
    // Each key found once: its row read (and counted to its position) once.
    EXPECT_EQ(counter.count("FROM \"MODELD\" WHERE \"KOD\" = "), 5 + 3) << counter.statements().join('\n').toStdString();
    EXPECT_TRUE(first.contains("Depo 5"));
    EXPECT_TRUE(first.contains("Depo 3"));
    // A depot renamed and the set read again: the new name shows.
    firm.db().exec("UPDATE MODELD SET ADI = 'Yeni' WHERE KOD = 'D1'");
    depots.Refresh();
    counter.clear();
    EXPECT_TRUE(paint().contains("Yeni"));
    EXPECT_GT(counter.count("MODELD"), 0);
}

// The model lets go of a set destroyed under it: no detach by hand is needed.
TEST(DataSetModel, NoticesADestroyedDataSet)
{
    DataSetModel model;
    {
        DataSet d;
        d.addField("KOD", u'V', 10);
        d.Open();
        d.appendRow({QStringLiteral("A")});
        model.setDataSet(&d);
        EXPECT_EQ(model.rowCount(), 1);
    }
    EXPECT_EQ(model.dataSet(), nullptr);
    EXPECT_TRUE(model.data(model.index(0, 0)).toString().isEmpty());
    DataSet e;
    e.addField("KOD", u'V', 10);
    e.Open();
    model.setDataSet(&e); // no detach of the dead set
    EXPECT_EQ(model.rowCount(), 0);
}

// A list read again under the same columns changes its rows in place (no model reset, the
// cells show the new values, rows added or taken at the end); another shape resets the model.
// Qt's checker watches throughout.
TEST(DataSetModel, AListReadAgainInItsShapeChangesItsRowsInPlace)
{
    vx::testing::TempFirm firm;
    TableSchema t;
    t.name = "MODELY";
    t.columns = {{"KOD", u'V', 10, true}, {"ADI", u'V', 30, false}};
    t.indexes = {{"PK_MODELY", IndexSchema::Primary, {{"KOD", false}}}};
    createTable(firm.db(), t);
    for (int i = 0; i < 3; ++i)
        firm.db().exec("INSERT INTO MODELY (KOD, ADI) VALUES (:K, :A)", {{"K", QString("K%1").arg(i)}, {"A", QString("ad %1").arg(i)}});

    g_warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(collect);
    QueryDataSet d(&firm.db(), "SELECT KOD, ADI FROM MODELY ORDER BY KOD");
    d.Open();
    DataSetModel model;
    model.RefreshInPlace = true;
    model.setDataSet(&d);
    model.setColumns(QList<ModelColumn>{{"Kod", "KOD"}, {"Adı", "ADI"}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    int resets = 0, changed = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    const auto reread = [&] {
        d.DisableControls();
        d.Close();
        d.Open();
        d.EnableControls();
    };
    const auto shown = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r) out << model.cellText(r, 0) + "=" + model.cellText(r, 1);
        return out;
    };

    const struct {
        const char* ad;
        const char* sql;
        QStringList beklenen;
    } cases[] = {
        {"a value changed", "UPDATE MODELY SET ADI='yeni' WHERE KOD='K1'", {"K0=ad 0", "K1=yeni", "K2=ad 2"}},
        {"a row more", "INSERT INTO MODELY (KOD, ADI) VALUES ('K3', 'ad 3')", {"K0=ad 0", "K1=yeni", "K2=ad 2", "K3=ad 3"}},
        {"two rows fewer", "DELETE FROM MODELY WHERE KOD IN ('K0', 'K2')", {"K1=yeni", "K3=ad 3"}},
        {"all gone", "DELETE FROM MODELY", {}},
        {"rows again", "INSERT INTO MODELY (KOD, ADI) VALUES ('K9', 'ad 9')", {"K9=ad 9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        firm.db().exec(c.sql);
        reread();
        EXPECT_EQ(shown(), c.beklenen);
        EXPECT_EQ(resets, 0);
    }
    EXPECT_GT(changed, 0);

    // Another statement whose fields stand elsewhere: the model resets.
    d.DisableControls();
    d.Close();
    d.clearFields();
    d.SQL = "SELECT ADI, KOD FROM MODELY";
    d.Open();
    d.EnableControls();
    EXPECT_EQ(shown(), QStringList{"K9=ad 9"});
    EXPECT_EQ(resets, 1);

    // Without the switch a list read again resets its model.
    resets = 0;
    model.RefreshInPlace = false;
    reread();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(shown(), QStringList{"K9=ad 9"});
    qInstallMessageHandler(before);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}

// A layout column typed "I" shows a float field without decimals (reference numbers, days);
// other columns keep the field's format.
TEST(DataSetModel, ALayoutColumnTypedIShowsNoDecimals)
{
    DataSet d;
    d.addField("REFNO", u'F');
    d.addField("TUTAR", u'F').DisplayFormat = QStringLiteral(",0.00");
    d.addField("SIRA", u'F').DisplayFormat = QStringLiteral(",0.00");
    d.Open();
    d.appendRow({1.0, 1234.5, 12345.0});
    GridDef shape;
    for (const auto& [field, type] : {std::pair{"REFNO", "I"}, {"TUTAR", "F"}, {"SIRA", "I "}}) {
        GridColumnDef c;
        c.fieldName = c.caption = QString::fromLatin1(field);
        c.typeCode = QString::fromLatin1(type);
        shape.columns << c;
    }
    DataSetModel model;
    model.setDataSet(&d);
    model.setColumns(shape);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "1");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "1.234,50");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "12.345");
}
