// Work orders saved at the same moment by two workstations, each a process of its own on its
// own connection (the test binary runs itself as the child that saves).
#include "stock/tests/uretimfixture.h"

#include "core/ui/dialoghost.h"
#include "testing/childworkstations.h"
#include "testing/scripteddialoghost.h"

using namespace vxtest_uretim;

namespace {

const char kHazir[] = "VX-EMIR-HAZIR";
const char kSonuc[] = "VX-EMIR-SONUC:";

QString ortam(const char* ad)
{
    return qEnvironmentVariable(ad);
}

} // namespace

// The child: a new work order of recipe R5 for 5 units with consumption, receipt and sub work
// orders, number VX_EM_EVRAK, saved through the form once the file VX_EM_BASLA exists.
TEST(EmirCocuk, DISABLED_IsEmriKaydeder)
{
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_EM");
    Database baglanti(ci);
    baglanti.open();
    vx::testing::SessionScope scope(baglanti, "99", QDate(2024, 3, 15));
    scope.period(QDate(2024, 1, 1), QDate(2024, 12, 31));
    session().DovizKodlari[0] = QStringLiteral("TL");
    registerStockForms();
    vx::testing::ScriptedDialogHost host;
    Tfemir* f = emirAc(false, true, QString(), QStringLiteral("R5"), QString(), QString(), QString());
    ASSERT_TRUE(f);
    for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"TARIH", UretimTest::kTarih}, {"MIKTAR", 5}, {"DEPOKOD", "URT"}, {"EVRAKNO", ortam("VX_EM_EVRAK")},
             {"KULLANISLE", "E"}, {"URETISLE", "E"}, {"ALTEMIRISLE", "E"}})
        f->dSet.FieldByName(a).setValue(v);
    vx::testing::sayReady(kHazir);
    vx::testing::waitForStart(ortam("VX_EM_BASLA"));
    f->btnpost->click();
    QString sonuc = f->lastSave() == RecordCycle::Result::Done ? QStringLiteral("Done") : host.texts().join(" | ");
    vx::testing::sayResult(kSonuc, sonuc);
    delete f;
}

namespace {

class EmirEszamanli : public UretimTest {};

} // namespace

TEST_F(EmirEszamanli, TwoUsersDrawDistinctNumbersForWorkOrdersVouchersAndLines)
{
    kart("A", "ADET", 1, "TL");
    birim("A", "ADET", 1);
    recete(5, "R5", "P", {{"K1", 2}, {"A", 1}});
    recete(6, "RA", "A", {{"K2", 1}});
    vx::testing::ChildWorkstations w("VX_EM", "EmirCocuk.DISABLED_IsEmriKaydeder", kHazir, kSonuc);
    for (const char* evrak : {"E-1", "E-2"}) w.start(firm.info(), {{"EVRAK", evrak}});
    EXPECT_EQ(w.runTogether(), (QStringList{"Done", "Done"}));
    // Two work orders and a sub work order each; two consumption and two receipt vouchers.
    EXPECT_EQ(rows("SELECT EVRAKNO FROM EMIR ORDER BY EVRAKNO"), (QStringList{"E-1", "E-1-1", "E-2", "E-2-1"}));
    EXPECT_EQ(value("SELECT COUNT(DISTINCT UREFNO) FROM EMIR").toInt(), 4);
    EXPECT_EQ(count("STKFIS"), 4);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT FISNO) FROM STKFIS").toInt(), 4);
    EXPECT_EQ(count("STOKHAR"), 6);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR").toInt(), 6);
}
