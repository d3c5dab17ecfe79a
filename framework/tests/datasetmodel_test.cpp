// Qt's model checker over the least table model a dataset's notices can drive, while rows
// come and go: what the grid's model is built on.
#include "core/dataset/dbdataset.h"
#include "core/db/schema.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAbstractTableModel>

using namespace vx;

namespace {

class MinimalModel : public QAbstractTableModel, public DataLink {
public:
    explicit MinimalModel(DataSet& d) : m_set(d)
    {
        d.addLink(this);
        m_rows = d.Active() ? d.RecordCount() : 0;
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_set.fieldCount(); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid()) return {};
        int row = i.row();
        // Between begin and end of a change the model still shows the rows as they were.
        if (m_pending > 0 && row >= m_at) row += m_pending;
        if (m_pending < 0 && row >= m_at) {
            if (row < m_at - m_pending) return QStringLiteral("(silindi)");
            row += m_pending;
        }
        return m_set.rowValue(row, i.column()).toString();
    }
    // The dataset has already changed when the notice comes: the model keeps its own count.
    void dataEvent(DataSet& d, const DataChange& c) override
    {
        switch (c.kind) {
        case DataEvent::RowsInserted:
            m_at = c.row;
            m_pending = c.count;
            beginInsertRows({}, c.row, c.row + c.count - 1);
            m_pending = 0;
            m_rows += c.count;
            endInsertRows();
            break;
        case DataEvent::RowsRemoved:
            m_at = c.row;
            m_pending = -c.count;
            beginRemoveRows({}, c.row, c.row + c.count - 1);
            m_pending = 0;
            m_rows -= c.count;
            endRemoveRows();
            break;
        case DataEvent::RowChanged:
            emit dataChanged(index(c.row, 0), index(c.row + c.count - 1, columnCount() - 1));
            break;
        case DataEvent::Opened:
        case DataEvent::Closed:
        case DataEvent::Reset:
        case DataEvent::FieldsChanged:
            beginResetModel();
            m_rows = d.Active() ? d.RecordCount() : 0;
            endResetModel();
            break;
        default: break;
        }
    }
    int rows() const { return m_rows; }

private:
    DataSet& m_set;
    int m_rows = 0;
    int m_at = 0;
    int m_pending = 0; // rows the dataset has and the model not yet (negative: the reverse)
};

// Every complaint of the checker fails the test.
QStringList g_warnings;
void collect(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << msg;
}

void drive(DataSet& d, MinimalModel& model)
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
    EXPECT_EQ(model.rows(), d.RecordCount());
    d.Refresh();
    d.DisableControls();
    d.Last();
    d.Delete();
    d.EnableControls();
    EXPECT_EQ(model.rows(), d.RecordCount());
    d.Close();
    EXPECT_EQ(model.rows(), 0);
    d.Open();
    EXPECT_EQ(model.rows(), d.RecordCount());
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
        MinimalModel model(d);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        drive(d, model);
    }
    qInstallMessageHandler(before);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}
