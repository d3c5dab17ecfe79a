// Lines typed into the stock documents' grids with the keys: what lands in the lines and
// what the grid shows while a line is being typed.
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "stockdocs/tests/irsaliyebelgesi.h"
#include "testing/linekeys.h"

#include <QApplication>

using namespace vx;
using vx::testing::typeLine;

namespace {

using vxtest_irsaliye::IrsaliyeBelgesi;

// A unit typed over the item's own one: the line counts in the typed unit's factor, also when
// the totals post the line before its checks (KOLI is 12 pieces of S1).
TEST_F(IrsaliyeBelgesi, ATypedUnitGivesTheLineItsFactor)
{
    Turetimhar* f = yeniFatura("04", "Satış", "C", 700);
    ASSERT_TRUE(f);
    DataGrid& g = *f->DBGrid2;
    ASSERT_TRUE(typeLine(g, {{"STOKKOD", "S1"}, {"MIKTAR", "2"}, {"BIRIM", "KOLI"}, {"FIYAT", "10"}}));
    ASSERT_TRUE(typeLine(g, {{"STOKKOD", "S1"}, {"BIRIM", "KOLI"}, {"MIKTAR", "3"}}));
    dialogs.clear();
    f->btnpost->click();
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList{}); // the unit is known: nothing asked
    EXPECT_EQ(rows("SELECT MIKTAR, BIRIM, BCARPAN FROM STOKHAR WHERE FISNO=700 ORDER BY MIKTAR"),
              (QStringList{"2|KOLI|12", "3|KOLI|12"}));

    irsAc(500);
    irs->resize(1000, 600);
    irs->show();
    ASSERT_TRUE(typeLine(*irs->DBGrid2, {{"STOKKOD", "S1"}, {"MIKTAR", "4"}, {"BIRIM", "KOLI"}, {"FIYAT", "25"}}));
    kaydedildi();
    EXPECT_EQ(rows("SELECT BIRIM, BCARPAN FROM STOKHAR WHERE IFISNO=500 AND MIKTAR=4"), QStringList{"KOLI|12"});
}

// Every typed line of a new invoice starts with the same defaults: the rate of its currency
// comes as its item code is left (the second line's once did not). The footer counts the
// line being typed.
TEST_F(IrsaliyeBelgesi, EachTypedLineGetsTheDefaultsOfTheFirst)
{
    Turetimhar* f = yeniFatura("04", "Satış", "C", 701);
    ASSERT_TRUE(f);
    DataGrid& g = *f->DBGrid2;
    const int kur = g.columnOf("DOVKUR");
    ASSERT_TRUE(typeLine(g, {{"STOKKOD", "S1"}, {"MIKTAR", "1"}, {"FIYAT", "10"}}));
    EXPECT_EQ(g.countText(), "1 kayıt");
    ASSERT_TRUE(typeLine(g, {{"STOKKOD", "S1"}, {"MIKTAR", "2"}, {"FIYAT", "20"}}));
    EXPECT_EQ(g.countText(), "2 kayıt");
    EXPECT_EQ(g.model()->index(1, kur).data().toString(), g.model()->index(0, kur).data().toString());
    QTest::keyClick(g.view(), Qt::Key_Insert);
    ASSERT_EQ(g.model()->rowCount(), 3);
    EXPECT_EQ(g.countText(), "3 kayıt"); // the new line is on the screen
    for (const auto& [alan, metin] : vx::testing::LineCells{{"STOKKOD", "S1"}, {"MIKTAR", "3"}, {"FIYAT", "1"}}) {
        ASSERT_TRUE(vx::testing::tabToCell(g, alan)) << alan;
        ASSERT_TRUE(vx::testing::typeIntoCell(g, metin)) << alan;
    }
    EXPECT_EQ(g.countText(), "3 kayıt");
    f->btnpost->click();
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT MIKTAR, DOVKOD, DOVKUR, KDV, BCARPAN, GC, DEPOKOD FROM STOKHAR WHERE FISNO=701 ORDER BY MIKTAR"),
              (QStringList{"1|TL|1|18|1|C|D1", "2|TL|1|18|1|C|D1", "3|TL|1|18|1|C|D1"}));
    EXPECT_EQ(g.countText(), "3 kayıt");
}

} // namespace
