/*
 * The tests build the layout list form over a temporary firm database and check which rows it
 * lists and what its edit button passes on. The design list is replaced by a recorder that writes
 * a request into calls as RKodu|Baslik|SecDiz. Rows have to be inserted before the form is
 * constructed, because the tests read its query straight away.
 */
#include "framework/datagrid.h"
#include "framework/listdizmas.h"
#include "framework/tests/fixture.h"

#include "core/u4liste.h"
#include "testing/sessionscope.h"

#include <QToolButton>

using namespace vx;

namespace {

class ListDizmasTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({"YRAPHAR", "YRAPHARM"});
        scope = std::make_unique<vx::testing::SessionScope>(firm->db(), "99");
        rapharmMaslisSeam() = [this](const RaporListesiArgs& a) { calls << a.RKodu + u'|' + a.Baslik + u'|' + a.SecDiz; };
    }
    void TearDown() override
    {
        // The session scope was built on firm->db(), so it has to go before the firm does.
        scope.reset();
        FrameworkTest::TearDown();
        firm.reset();
    }
    void layout(int no, const char* code, const char* rapno, const char* sectip, const char* title)
    {
        firm->db().exec("INSERT INTO YRAPHARM (RAPHARNO, PRJKOD, RKODU, RAPNO, SECTIP, SECDIZ, SADI) "
                        "VALUES (:N, 'Vortanix5', :K, :R, :T, 'L', :S)",
                        {{"N", no}, {"K", QString::fromLatin1(code)}, {"R", QString::fromLatin1(rapno)},
                         {"T", QString::fromLatin1(sectip)}, {"S", QString::fromUtf8(title)}});
    }
    std::unique_ptr<vx::testing::TempFirm> firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
};

} // namespace

TEST_F(ListDizmasTest, ListsTheDeliveredLayoutsAndOpensTheDesignList)
{
    layout(1, "L_B", "01", "M", "Bravo");
    layout(2, "L_A", "01", "M", "Alfa");
    layout(3, "L_A", "01", "C", "Kolon");
    layout(4, "L_C", "02", "M", "Charlie"); // not numbered "01"
    // This row has the same RAPNO and SECTIP as the listed ones but sits in YRAPHAR, so a list
    // that read that table too would show a third title.
    firm->db().exec("INSERT INTO YRAPHAR (RAPHARNO, PRJKOD, RKODU, RAPNO, SECTIP, SECDIZ, SADI) "
                    "VALUES (9, 'Vortanix5', 'L_X', '01', 'M', 'L', 'Firmanın')");
    Tflistdizmas f;
    EXPECT_EQ(f.windowTitle(), "Liste Dizaynı");
    QStringList titles;
    for (f.qry->First(); !f.qry->Eof(); f.qry->Next()) titles << f.qry->FieldByName("SADI").asString();
    EXPECT_EQ(titles, (QStringList{"Alfa", "Bravo"}));
    // Bravo is the second row, so the click proves that the button takes the current row and not
    // the first.
    f.qry->Locate("RKODU", "L_B");
    f.btnDuzelt->click();
    EXPECT_EQ(calls, QStringList{"L_B|Bravo|L"});
}

TEST_F(ListDizmasTest, AnEmptyListOpensTheDesignListWithoutACode)
{
    Tflistdizmas f;
    f.btnDuzeltClick();
    EXPECT_EQ(calls, QStringList{"||L"});
}
