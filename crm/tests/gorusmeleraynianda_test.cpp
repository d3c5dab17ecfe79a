// Activities with products created by two workstations at once, each in its own process on
// its own connection. The test binary runs itself as the child that works.
#include "crm/tests/aktivitefirmasi.h"
#include "testing/childworkstations.h"

using namespace vx;
using vx::testing::day;

namespace {

const char kHazir[] = "VX-AKT-HAZIR";
const char kSonuc[] = "VX-AKT-SONUC:";

QString ortam(const char* ad)
{
    return qEnvironmentVariable(ad);
}

} // namespace

// The child: waits for the file VX_AK_BASLA, then opens a new activity of C1, adds three
// products and saves. Run only by the test below.
TEST(AktiviteCocuk, DISABLED_Calisir)
{
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_AK");
    Database baglanti(ci);
    baglanti.open();
    vx::testing::SessionScope scope(baglanti, ortam("VX_AK_KULLANICI"), QDate(2024, 3, 15));
    session().DonemBaslangic = day(2024, 1, 1);
    session().DonemBitis = day(2024, 12, 31);
    registerCrmForms();
    vx::testing::ScriptedDialogHost host;
    vx::testing::sayReady(kHazir);
    vx::testing::waitForStart(ortam("VX_AK_BASLA"));
    QString sonuc;
    Tfgorusmeler* f = gorusmelerAc(false, true, QString(), 0, QString(), QString(), QString(), nullptr, 0, 0, 0, 0, 0,
                                   0, QString(), QStringLiteral("C1"));
    if (!f) {
        sonuc = host.texts().join(" | ");
    } else {
        for (const char* kod : {"S1", "S2", "S1"}) {
            f->promosyon.Append();
            f->promosyon.FieldByName("URUN").setValue(QString::fromLatin1(kod));
            f->promosyon.Post();
        }
        f->btnpost->click();
        sonuc = f->lastSave() == RecordCycle::Result::Done
                    ? QStringLiteral("Done ") + QString::number(f->gorusmeler.FieldByName("GORUSNO").asFloat(), 'f', 0)
                    : host.texts().join(" | ");
        delete f;
    }
    vx::testing::sayResult(kSonuc, sonuc);
}

namespace {

class AktiviteAyniAnda : public vxtest_aktivite::AktiviteFirmasi {};

} // namespace

TEST_F(AktiviteAyniAnda, TwoUsersCreatingActivitiesWithProductsGetDistinctNumbers)
{
    for (const char* y : {"INS", "UPD"})
        insert("YETKIH", {{"KNO", "98"}, {"MODUL", "M_PZR_AKTBILGI"}, {"YETKIKODU", y}, {"YETKI", "E"}});
    vx::testing::ChildWorkstations w("VX_AK", "AktiviteCocuk.DISABLED_Calisir", kHazir, kSonuc);
    for (const char* kullanici : {"99", "98"}) w.start(firm.info(), {{"KULLANICI", kullanici}});
    QStringList r = w.runTogether();
    r.sort();
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].startsWith("Done ") && r[1].startsWith("Done ")) << r.join(" || ").toStdString();
    EXPECT_NE(r[0], r[1]);
    EXPECT_EQ(count("GORUSMELER"), 3);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT GORUSNO) FROM GORUSMELER").toInt(), 3);
    EXPECT_EQ(count("STOKHAR_PRM"), 2 + 6);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR_PRM").toInt(), 8);
    for (const QString& s : r) {
        const double no = s.mid(5).toDouble();
        EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR_PRM WHERE PRMREFNO=:N", {{"N", no}}).toInt(), 3) << s.toStdString();
    }
}
