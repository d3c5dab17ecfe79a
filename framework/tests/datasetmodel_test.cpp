// Qt's model checker over the grid's model of a dataset, while rows come and go.
#include "core/dataset/dbdataset.h"
#include "core/db/schema.h"
#include "framework/datasetmodel.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

using namespace vx;

namespace {

// Every complaint of the checker fails the test.
QStringList g_warnings;
void collect(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << msg;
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
    EXPECT_EQ(model.rowCount(), d.RecordCount());
    d.Refresh();
    d.DisableControls();
    d.Last();
    d.Delete();
    d.EnableControls();
    EXPECT_EQ(model.rowCount(), d.RecordCount());
    d.Close();
    EXPECT_EQ(model.rowCount(), 0);
    d.Open();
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
