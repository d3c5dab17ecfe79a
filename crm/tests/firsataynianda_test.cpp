// Opportunities saved by two workstations at once, each in its own process on its own
// connection. The test binary runs itself as the child that works.
#include "crm/tests/firsatdeneme.h"
#include "testing/childworkstations.h"

using namespace vx;
using vx::testing::day;

namespace {

// Parent and child share both marks: the child prints them through sayReady and sayResult, and the
// parent hands the same constants to ChildWorkstations.
const char kHazir[] = "VX-FRS-HAZIR";
const char kSonuc[] = "VX-FRS-SONUC:";

} // namespace

// The child: waits for the file VX_FR_BASLA, then opens a new opportunity of C1, adds three
// lines and saves. Run only by the test below.
TEST(FirsatCocuk, DISABLED_Calisir)
{
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_FR");
    Database baglanti(ci);
    baglanti.open();
    vx::testing::SessionScope scope(baglanti, qEnvironmentVariable("VX_FR_KULLANICI"), QDate(2024, 3, 15));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    registerCrmForms();
    vx::testing::ScriptedDialogHost host;
    // Connection, session and form registration are finished before the child reports ready, so
    // the start file releases both children straight into opening and saving.
    vx::testing::sayReady(kHazir);
    vx::testing::waitForStart(qEnvironmentVariable("VX_FR_BASLA"));
    QString sonuc;
    Tffirsat* f = firsatAc(false, true, QString(), 0, 0, QString(), QStringLiteral("C1"), session().OturumTarihi, nullptr);
    if (!f) {
        sonuc = host.texts().join(" | ");
    } else {
        DataSet& h = f->firsath;
        // S1 comes twice; the parent expects three stored lines per opportunity, so equal stock
        // codes must stay separate lines.
        for (const char* kod : {"S1", "S2", "S1"}) {
            // Append runs from Browse alone; a line already being inserted is filled instead of
            // being followed by another.
            if (h.State() == DataSetState::Browse) h.Append();
            f->edtcolumn_exit(QStringLiteral("STOKKOD"), QString::fromLatin1(kod));
            h.Edit();
            h.FieldByName("MIKTAR").setValue(2);
            h.FieldByName("FIYAT").setValue(10);
            f->edtcolumn_exit(QStringLiteral("MIKTAR"), 2);
        }
        f->btnpost->click();
        // The parent cuts "Done " off by position and reads the rest as the number. A failed save
        // returns the dialog texts instead, which then appear in the parent's failure message.
        sonuc = f->lastSave() == RecordCycle::Result::Done
                    ? QStringLiteral("Done ") + QString::number(f->firsat.FieldByName("FISNO").asFloat(), 'f', 0)
                    : host.texts().join(" | ");
        delete f;
    }
    vx::testing::sayResult(kSonuc, sonuc);
}

namespace {

class FirsatAyniAnda : public FirsatFormTest {};

} // namespace

TEST_F(FirsatAyniAnda, TwoUsersSavingOpportunitiesGetDistinctNumbers)
{
    insert("KULLAN", {{"KNO", "98"}, {"ADI", "İkinci"}});
    insert("PERS", {{"PKODU", "P2"}, {"ADSOYAD", "Ali Veli"}, {"KNO", "98"}});
    for (const char* y : {"INS", "UPD"})
        insert("YETKIH", {{"KNO", "98"}, {"MODUL", "M_FIRSAT"}, {"YETKIKODU", y}, {"YETKI", "E"}});
    vx::testing::ChildWorkstations w("VX_FR", "FirsatCocuk.DISABLED_Calisir", kHazir, kSonuc);
    for (const char* kullanici : {"99", "98"}) w.start(firm.info(), {{"KULLANICI", kullanici}});
    QStringList r = w.runTogether();
    r.sort();
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].startsWith("Done ") && r[1].startsWith("Done ")) << r.join(" || ").toStdString();
    EXPECT_NE(r[0], r[1]);
    // Opportunity 800 of the fixture and one new number from each child make three.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT FISNO) FROM FIRSAT").toInt(), 3);
    EXPECT_EQ(count("FIRSATH"), 2 + 6);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM FIRSATH").toInt(), 8);
    for (const QString& s : r) {
        const double no = s.mid(5).toDouble();
        EXPECT_EQ(value("SELECT COUNT(*) FROM FIRSATH WHERE FISNO=:N", {{"N", no}}).toInt(), 3) << s.toStdString();
        // Three lines of 2 x 10 give 60. The account's chained discounts of 5, 3 and 2 percent
        // leave 54.18, and 18 percent VAT adds 9.75, which makes 63.93.
        EXPECT_NEAR(value("SELECT GENTOP FROM FIRSAT WHERE FISNO=:N", {{"N", no}}).toDouble(), 63.93, 1e-9) << s.toStdString();
    }
}
