/*
 * Follows one path across two windows: activating a row in the systems list of the account card
 * must open the system card of exactly that row. The fixture creates the tables, copies the
 * delivered designs and registers the forms that both windows need. The test then inserts one
 * customer with two systems, moves the list to the second and reads the dataset of the window that
 * appeared. Teardown deletes both kinds of window.
 */
#include "accounts/carikart2.h"
#include "accounts/registerforms.h"
#include "accounts/sublist.h"
#include "admin/registerforms.h"
#include "core/tests/businessfixture.h"
#include "framework/datagrid.h"
#include "service/registerforms.h"
#include "service/teknikt.h"
#include "service/tests/fixture.h"

#include <QApplication>
#include <QPointer>

using namespace vx;

namespace {

class AccountCardSystems : public vx::testing::BusinessTest {
protected:
    AccountCardSystems()
        : BusinessTest(vx::testing::serviceTables()
                       + QStringList{"KOY", "KARTISK", "MHMASRAF", "CARIHAR", "TEKLIF", "GORUSMELER", "GORUSMEKISIT",
                                     "NOTYAZ", "KARTSEKTOR", "KARTPAZURUN", "PAZPRJH", "KARTTELEFON", "KARTADRES",
                                     "KARTYETKILI", "FIRSAT", "SIPM", "SIKAYET", "KARTSORU"})
    {
        vx::testing::copyServiceDesigns(db());
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0300'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_KART'");
        scope.user("99");
        registerAccountsForms();
        registerCodeTableForms();
        registerServiceForms();
    }
    ~AccountCardSystems() override
    {
        // Collected first and deleted afterwards, because deleting one window may take others with
        // it. Their QPointer is null by then, and deleting null does nothing.
        QList<QPointer<QWidget>> forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tfteknikt*>(w) || qobject_cast<Tfcarikart2*>(w)) forms << w;
        for (const QPointer<QWidget>& w : forms) delete w.data(); // a card owns the windows it opened
        resetSeams();
    }
};

// The account card's systems list opens the card of the row, with the account card as caller.
TEST_F(AccountCardSystems, SystemsListOpensTheSystemCard)
{
    insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"SERINO", "SN-1"}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S2"}, {"SERINO", "SN-2"}});
    Tfcarikart2* card = carikart2Ac(oneRecord("KODU", "C1", {.ek = {{"kartTipi", "K"}, {"ckpFiltre", true}}}));
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->teknikt->data);
    // S2 is the second of two rows, so a card that merely opened the first system would show S1
    // and SN-1.
    ASSERT_TRUE(card->teknikt->data->Locate("SISNO", "S2"));
    emit card->teknikt->grid->activated();
    Tfteknikt* system = vx::testing::lastWindow<Tfteknikt>();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->dSet.FieldByName("SISNO").asString(), "S2");
    EXPECT_EQ(system->dSet.FieldByName("SERINO").asString(), "SN-2");
    // FIRMA was inserted in KART alone, so this value shows that the card also looked up its
    // customer.
    EXPECT_EQ(system->dSet.FieldByName("FIRMA").asString(), "Birinci Ltd.");
    EXPECT_EQ(system->CagiranForm, card);
    EXPECT_FALSE(system->PageControl1->isTabVisible(system->PageControl1->indexOf(system->TabSheet2)));
}

} // namespace
