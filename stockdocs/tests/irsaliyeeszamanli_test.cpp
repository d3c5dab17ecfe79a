// Waybills saved and invoiced by two workstations at once, each in its own process on its
// own connection. The test binary runs itself as the child that works.
#include "core/ui/dialoghost.h"
#include "stockdocs/tests/irsaliyebelgesi.h"
#include "testing/childworkstations.h"
#include "testing/scripteddialoghost.h"

using namespace vx;
using vx::testing::day;

namespace {

// The parent hands these two strings to ChildWorkstations and the child uses them in sayReady and
// sayResult, so both sides must keep sharing the same constants.
const char kHazir[] = "VX-IRS-HAZIR";
const char kSonuc[] = "VX-IRS-SONUC:";

QString ortam(const char* ad)
{
    return qEnvironmentVariable(ad);
}

} // namespace

// The child: VX_IR_IS "fatura" invoices waybill VX_IR_FISNO, "yeni" saves a new two-line
// sales waybill; both wait for the file VX_IR_BASLA first. Run only by the tests below.
TEST(IrsaliyeCocuk, DISABLED_Calisir)
{
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_IR");
    Database baglanti(ci);
    baglanti.open();
    // The parent gives its two children different users, "99" and "98", so the sessions compete as
    // two people would.
    vx::testing::SessionScope scope(baglanti, ortam("VX_IR_KULLANICI"), QDate(2024, 3, 15));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    session().DonemBaslangic = day(2024, 1, 1);
    session().DonemBitis = day(2024, 12, 31);
    registerStockDocsForms();
    vx::testing::ScriptedDialogHost host;

    // Anything but "fatura", even an unset variable, takes the path of the new waybill.
    const bool fatura = ortam("VX_IR_IS") == QLatin1String("fatura");
    Tfirsaliye* f = fatura ? irsaliyeAc("Satış", false, false, "FISNO=" + ortam("VX_IR_FISNO"), "1", nullptr)
                           : irsaliyeAc("Satış", true, false, QString(), QString(), nullptr);
    ASSERT_TRUE(f);
    if (fatura) {
        // Cancelling ends the edit the form opens in, so the invoicing starts from the stored
        // waybill.
        f->btncancel->click();
    } else {
        f->IcGuncelleme = true;
        f->irsm.FieldByName("KODU").setValue("C1");
        f->IcGuncelleme = false;
        for (int i = 0; i < 2; ++i) {
            f->stokhar.Append();
            // The flag is up only around the field writes; Append and Post run with it down.
            f->IcGuncelleme = true;
            for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                     {"STOKKOD", "S1"}, {"MIKTAR", 1}, {"BIRIM", "ADET"}, {"BCARPAN", 1}, {"FIYAT", 10}, {"DOVKUR", 1}})
                f->stokhar.FieldByName(a).setValue(v);
            f->IcGuncelleme = false;
            f->stokhar.Post();
        }
    }
    host.clear();
    // Opening the form and filling the lines is done before readiness is reported, so only the
    // command itself runs after the start and the two children overlap closely.
    vx::testing::sayReady(kHazir);
    vx::testing::waitForStart(ortam("VX_IR_BASLA"));
    QString sonuc;
    if (fatura) {
        host.answer(mrYes);
        bool ok = false;
        // An abort leaves ok false, so the child still reports: its result is then the text of the
        // dialogs, not "Done".
        try {
            ok = f->FaturaGecis1Click();
        } catch (const SilentAbort&) {
        }
        sonuc = ok ? QStringLiteral("Done") : host.texts().join(" | ");
        host.dropAnswers();
    } else {
        f->btnpost->click();
        // Format 'f' with no decimals keeps every digit. The default format would turn 1234567 and
        // 1234568 into the same 1.23457e+06 and hide that the numbers differ.
        sonuc = f->lastSave() == RecordCycle::Result::Done
                    ? QStringLiteral("Done ") + QString::number(f->irsm.FieldByName("FISNO").asFloat(), 'f', 0)
                    : host.texts().join(" | ");
    }
    vx::testing::sayResult(kSonuc, sonuc);
    delete f;
}

namespace {

class IrsaliyeEszamanli : public vxtest_irsaliye::IrsaliyeBelgesi {
public:
    // Two workstations doing `is` at the same moment; their results, sorted.
    QStringList ikisiBirden(const QString& is)
    {
        vx::testing::ChildWorkstations w("VX_IR", "IrsaliyeCocuk.DISABLED_Calisir", kHazir, kSonuc);
        for (const char* kullanici : {"99", "98"})
            w.start(firm.info(), {{"IS", is}, {"FISNO", "500"}, {"KULLANICI", kullanici}});
        QStringList out = w.runTogether();
        // Either child may finish first; sorting makes the order of the results repeatable.
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(IrsaliyeEszamanli, TwoUsersInvoicingOneWaybillAtOnceMakeOneInvoice)
{
    // Counted beforehand, so the check asks for exactly one more invoice whatever the fixture
    // holds.
    const int faturalar = count("STKFIS");
    const QStringList r = ikisiBirden("fatura");
    EXPECT_EQ(r.count("Done"), 1) << r.join(" || ").toStdString();
    EXPECT_EQ(count("STKFIS"), faturalar + 1);
    EXPECT_EQ(count("CARIHAR"), 1);
    const double fat = value("SELECT FATFISNO FROM IRSM WHERE FISNO=500").toDouble();
    EXPECT_GT(fat, 0);
    // Both lines must carry the invoice number found in the header; lines split between two
    // invoices would give fewer than 2.
    EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO=500 AND FISNO=:F", {{"F", fat}}).toInt(), 2);
}

TEST_F(IrsaliyeEszamanli, WaybillsSavedAtOnceGetDistinctNumbers)
{
    const QStringList r = ikisiBirden("yeni");
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].startsWith("Done ") && r[1].startsWith("Done ")) << r.join(" || ").toStdString();
    EXPECT_NE(r[0], r[1]);
    // The fixture's one waybill plus the two new ones.
    EXPECT_EQ(count("IRSM"), 3);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT FISNO) FROM IRSM").toInt(), 3);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR").toInt(), count("STOKHAR"));
}
