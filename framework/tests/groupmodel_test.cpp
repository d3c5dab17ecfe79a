// A large opened group of a grouped list: read by a window of its own, its count, sums and
// records exact, on both engines.
#include "fixture.h"

#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/groupmodel.h"
#include "testing/statementcounter.h"

#include <algorithm>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QTreeView>

using namespace vx;

namespace {

// 9,000 depots: place D for two thirds (odd codes and every third one), S for the rest.
constexpr int kRows = 9000;

class GroupModelTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        firm = std::make_unique<vx::testing::TempFirm>();
        TableSchema t;
        t.name = "GRUPT";
        t.columns = {{"KODU", u'V', 10, true}, {"ADI", u'V', 40}, {"YER", u'V', 2}, {"TUTAR", u'F'}};
        t.indexes = {{"PK_GRUPT", IndexSchema::Primary, {{"KODU", false}}}};
        createTable(db(), t);
        db().exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                                 "INSERT INTO GRUPT (KODU, ADI, YER, TUTAR) "
                                 "SELECT 'K' || CAST(100000 + I AS VARCHAR(10)), 'Depo ' || CAST(I AS VARCHAR(10)), "
                                 "CASE WHEN I % 3 = 2 THEN 'S' ELSE 'D' END, (I % 50) * 0.5 FROM N")
                      .arg(kRows - 1));
        set = std::make_unique<TableDataSet>(&db(), "GRUPT");
        set->Windowed = true;
        set->OrderBy = "ADI";
        set->Open();
        GridDef s;
        for (const char* f : {"KODU", "ADI", "YER", "TUTAR"}) {
            GridColumnDef c;
            c.caption = QString::fromLatin1(f);
            c.fieldName = f;
            c.totalled = QByteArray(f) == "TUTAR";
            s.columns << c;
        }
        grid = std::make_unique<DataGrid>();
        grid->resize(900, 600);
        grid->setGridDef(s);
        grid->setDataSet(set.get());
        grid->show();
        ASSERT_TRUE(grid->groupBy("YER"));
        groups = grid->groupModel();
        ASSERT_EQ(groups->rowCount(), 2);
        place = groups->index(0, 0);
        ASSERT_EQ(groups->groups()[0].value.toString(), "D");
    }
    void TearDown() override
    {
        grid.reset();
        set.reset();
        firm.reset();
        FrameworkTest::TearDown();
    }
    Database& db() { return firm->db(); }
    // The group's records as one plain statement gives them, in the list's order: "KODU|ADI".
    QStringList expected(const QString& place)
    {
        Query q(db(), "SELECT KODU, ADI FROM GRUPT WHERE YER = :Y ORDER BY ADI, KODU");
        q.bind("Y", place);
        q.exec();
        QStringList out;
        while (q.next()) out << q.value(0).toString() + u'|' + q.value(1).toString();
        return out;
    }
    QString record(const QModelIndex& r) const
    {
        return groups->index(r.row(), 0, r.parent()).data().toString() + u'|' + groups->index(r.row(), 1, r.parent()).data().toString();
    }

    std::unique_ptr<vx::testing::TempFirm> firm;
    std::unique_ptr<TableDataSet> set;
    std::unique_ptr<DataGrid> grid;
    GroupModel* groups = nullptr;
    QModelIndex place;
};

} // namespace

TEST_F(GroupModelTest, ALargeGroupIsReadByAWindowWithItsCountSumsAndRecordsExact)
{
    const QStringList want = expected("D");
    ASSERT_EQ(want.size(), 6000);
    const double sum = db().scalar("SELECT SUM(TUTAR) FROM GRUPT WHERE YER = 'D'").toDouble();
    EXPECT_EQ(place.data().toString(), "YER : D (6.000 kayıt)    TUTAR: " + QLocale(QLocale::Turkish).toString(sum, 'f', 2));
    grid->groupView()->expand(place);
    ASSERT_EQ(groups->rowCount(place), 6000);
    // Every record in list order, end to end and back, through a window of the group's own.
    struct Walk {
        const char* name;
        bool backward;
    };
    for (const Walk& w : {Walk{"forward", false}, Walk{"backward", true}}) {
        SCOPED_TRACE(w.name);
        QStringList got;
        int most = 0;
        for (int i = 0; i < 6000; ++i) {
            const int r = w.backward ? 5999 - i : i;
            got << record(groups->index(r, 0, place));
            most = std::max(most, groups->groupRecords(place)->rowsHeld());
        }
        if (w.backward) std::reverse(got.begin(), got.end());
        EXPECT_EQ(got, want);
        EXPECT_LE(most, GroupModel::kGroupWindowRows + 100);
        EXPECT_GE(most, 100); // a window of pages, not row by row
    }
    EXPECT_EQ(groups->groups()[0].count, 6000);
    EXPECT_EQ(place.data().toString(), "YER : D (6.000 kayıt)    TUTAR: " + QLocale(QLocale::Turkish).toString(sum, 'f', 2));
}

TEST_F(GroupModelTest, CtrlEndInAnOpenedGroupReadsItsLastPageOnly)
{
    QTreeView* tree = grid->groupView();
    const QModelIndex other = groups->index(1, 0);
    // The last group opened: Ctrl+End lands on its last record.
    const QStringList want = expected("S");
    ASSERT_EQ(want.size(), 3000);
    tree->expand(other);
    tree->setFocus();
    tree->setCurrentIndex(groups->index(0, 0, other));
    EXPECT_EQ(record(tree->currentIndex()), want.first());
    ASSERT_NE(groups->groupRecords(other), nullptr);
    vx::testing::StatementCounter statements;
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(tree, &end);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->currentIndex().parent(), other);
    EXPECT_EQ(tree->currentIndex().row(), 2999);
    EXPECT_EQ(record(tree->currentIndex()), want.last());
    // The screen at the end and the rows above it: a page or two, not the group.
    EXPECT_LE(statements.count("GRUPT"), 4);
    EXPECT_LE(groups->groupRecords(other)->rowsHeld(), 300);
    // A record just above the screen is read by its neighbours' keys and is the right one.
    EXPECT_EQ(record(groups->index(2700, 0, other)), want[2700]);
    EXPECT_EQ(record(groups->index(1500, 0, other)), want[1500]);
    // Collapsed, its records are given back; opened again, they are read again exactly.
    tree->collapse(other);
    EXPECT_EQ(groups->groupRecords(other), nullptr);
    tree->expand(other);
    EXPECT_EQ(record(groups->index(0, 0, other)), want.first());
    EXPECT_EQ(record(groups->index(2999, 0, other)), want.last());
}
