// The opportunity's totals engine on a header and its lines, without a window.
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "crm/firsathesap.h"

using namespace vx;

// Placed in the global namespace beside QString, so GoogleTest finds it when it prints a compared
// value.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Degerler = QList<std::pair<const char*, QVariant>>;

// Runs FirsatHesap on two datasets built from the field definitions. The header is kept in Insert
// and is not posted by the fixture, so the tests read the engine's results straight from its open
// record.
class FirsatHesapTest : public vx::testing::BusinessTest {
public:
    FirsatHesapTest() : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "FIRSAT", "FIRSATH"})
    {
        Session& s = session();
        s.DovizKodlari[0] = QStringLiteral("TL");
        s.DovizKodlari[1] = QStringLiteral("USD");
        s.DovizKodlari[2] = QStringLiteral("EUR");
        s.DovizKodlari[3] = QStringLiteral("GBP");
        s.TutarOndalik = 2;
        u4AlanlariYapBag(QStringLiteral("FIRSAT"), firsat, db());
        u4AlanlariYapBag(QStringLiteral("FIRSATH"), firsath, db());
        // The tests post lines with a handful of fields, which required fields would refuse. The
        // fields must exist before this loop, so it follows the two calls that build them.
        for (DataSet* d : {&firsat, &firsath})
            for (int i = 0; i < d->fieldCount(); ++i) d->field(i).Required = false;
        firsat.Open();
        firsath.Open();
        firsat.Append();
        // The 5 in GENTOPC is a marker: a document currency the engine does not handle must leave
        // it as it is.
        baslik({{"FISNO", 1}, {"DOVKOD", "TL"}, {"FKDV", 18}, {"GENTOPC", 5}});
    }
    void baslik(const Degerler& v)
    {
        // Edit is called from Browse alone; the header's open Insert takes the values directly.
        if (firsat.State() == DataSetState::Browse) firsat.Edit();
        for (const auto& [a, d] : v) firsat.FieldByName(QLatin1String(a)).setValue(d);
    }
    void satir(const Degerler& v)
    {
        firsath.Append();
        // The zero discounts and TL are set first, so a value given by the test overrides them.
        for (const char* a : {"ISKONTO", "ISKONTO2", "ISKONTO3"}) firsath.FieldByName(QLatin1String(a)).setValue(0);
        firsath.FieldByName(QStringLiteral("DOVKOD")).setValue(QStringLiteral("TL"));
        for (const auto& [a, d] : v) firsath.FieldByName(QLatin1String(a)).setValue(d);
        firsath.Post();
    }
    double b(const char* a) { return firsat.FieldByName(QLatin1String(a)).asFloat(); }
    double s(const char* a) { return firsath.FieldByName(QLatin1String(a)).asFloat(); }
    // Makes a new engine on the same two datasets at each call. The 8 is the fallback VAT rate:
    // with FKDV 0 in the header, the totals set FKDV to 8.
    FirsatHesap hesap() { return FirsatHesap(firsat, firsath, 8); }

    DataSet firsat, firsath;
};

// A local line: its amount in both fields.
Degerler tl(double tutar, int kdv, double isk = 0, double isk2 = 0)
{
    return {{"TUTAR", tutar}, {"TUTARTL", tutar}, {"KDV", kdv}, {"ISKONTO", isk}, {"ISKONTO2", isk2}};
}

// One case of the totals. Fields left out of beklenen are not checked, so a case names just the
// ones it is about.
struct ToplamDurumu {
    const char* ad;
    Degerler baslik;
    QList<Degerler> satirlar;
    Degerler beklenen;
};

// Withholding case: VAT is 180 at 18 percent and 40 at 8 percent. Seven tenths of the 180, 126,
// are withheld, so the total is 1500 + 220 - 126 = 1594. Amount discount case: two discounts of 10
// percent turn 1000 into 810, the header's 50 leaves 760, and 18 percent VAT of 136.8 gives 896.8.
// Currency "e" case: 1180 / 32 = 36.875 is rounded to 36.88.
const ToplamDurumu kDurumlar[] = {
    {"OneRate", {}, {tl(600, 18), tl(400, 18)},
     {{"TOPTUTAR", 1000}, {"ISKTUTAR", 0}, {"ARATUTAR", 1000}, {"KDVTOP_1", 180}, {"KKDV", 0}, {"KDVTOP_2", 0},
      {"KDVTOP", 180}, {"GENTOP", 1180}, {"GENTOPC", 1180}}},
    {"TwoRates", {}, {tl(1000, 18), tl(500, 8)},
     {{"TOPTUTAR", 1500}, {"KKDV", 8}, {"KDVTOP_1", 180}, {"KDVTOP_2", 40}, {"KDVTOP", 220}, {"GENTOP", 1720}}},
    {"RateZeroAddsDiscountsButNoVat", {}, {tl(1000, 18, 10), tl(500, 0, 10)},
     {{"TOPTUTAR", 1500}, {"SATISKTUT", 150}, {"ISKTUTAR", 150}, {"ARATUTAR", 1350}, {"KDVTOP_1", 162}, {"KKDV", 0},
      {"GENTOP", 1512}}},
    {"NegativeMainRateLineAddsNoVat", {}, {tl(1000, 18), tl(-200, 18, 10)},
     {{"TOPTUTAR", 800}, {"SATISKTUT", 0}, {"KDVTOP", 180}, {"GENTOP", 980}}},
    {"NegativeSecondRateLineAddsItsVat", {}, {tl(1000, 18), tl(-200, 8)},
     {{"TOPTUTAR", 800}, {"KKDV", 8}, {"KDVTOP_2", -16}, {"KDVTOP", 164}, {"GENTOP", 964}}},
    {"PercentageDiscountIsAnAmountSpreadOverTheVat", {{"FISKONTO", 10}}, {tl(1000, 18)},
     {{"ISKYUZDE", 100}, {"ISKTUTAR", 100}, {"ARATUTAR", 900}, {"KDVTOP_1", 162}, {"GENTOP", 1062}}},
    {"AmountDiscountOverChainedLineDiscounts", {{"SISKONTO", 50}}, {tl(1000, 18, 10, 10)},
     {{"SATISKTUT", 190}, {"ISKYUZDE", 0}, {"ISKTUTAR", 240}, {"ARATUTAR", 760}, {"KDVTOP_1", 136.8}, {"GENTOP", 896.8}}},
    {"HeaderDiscountsOverTwoRates", {{"FISKONTO", 10}}, {tl(1000, 18), tl(1000, 8)},
     {{"ISKYUZDE", 200}, {"ARATUTAR", 1800}, {"KDVTOP_1", 162}, {"KDVTOP_2", 72}, {"GENTOP", 2034}}},
    {"WithholdingThreeTenths", {{"TAHKDVPAY", 3}, {"TAHKDVPAYDA", 10}}, {tl(1000, 18), tl(500, 8)},
     {{"TEVKDVPAYDA", 10}, {"TEVKDVPAY", 7}, {"TEVKDVTUTAR", 126}, {"TAHKDVTUTAR", 54}, {"KDVTOP", 220},
      {"GENTOP", 1594}}},
    {"NoWithholdingClearsItsFields", {{"TEVKDVPAY", 7}, {"TEVKDVTUTAR", 9}}, {tl(1000, 18)},
     {{"TEVKDVPAY", 0}, {"TEVKDVPAYDA", 0}, {"TEVKDVTUTAR", 0}, {"TAHKDVTUTAR", 0}, {"GENTOP", 1180}}},
    {"DocumentCurrencyD", {{"DOVKOD", "D"}, {"USDDOVKUR", 20}}, {tl(1000, 18)}, {{"GENTOP", 1180}, {"GENTOPC", 59}}},
    {"DocumentCurrencyDWithRateZero", {{"DOVKOD", "D"}, {"USDDOVKUR", 0}}, {tl(1000, 18)},
     {{"GENTOP", 1180}, {"GENTOPC", 1180}}},
    {"DocumentCurrencyE", {{"DOVKOD", "e"}, {"EURODOVKUR", 32}}, {tl(1000, 18)}, {{"GENTOPC", 36.88}}},
    {"DocumentCurrencyLocal", {}, {tl(1000, 18)}, {{"GENTOPC", 1180}}},
    {"DocumentCurrencyOtherLeavesItsTotal", {{"DOVKOD", "CHF"}, {"USDDOVKUR", 20}}, {tl(1000, 18)},
     {{"GENTOP", 1180}, {"GENTOPC", 5}}},
    {"MainRateFromTheParameterWhenTheHeaderHasNone", {{"FKDV", 0}}, {tl(1000, 8)},
     {{"FKDV", 8}, {"KDVTOP_1", 80}, {"KKDV", 0}}},
    {"NoLines", {}, {}, {{"TOPTUTAR", 0}, {"GENTOP", 0}, {"KDVTOP", 0}}},
};

// Failures then show the case's name instead of a dump of the structure's bytes.
void PrintTo(const ToplamDurumu& d, std::ostream* os)
{
    *os << d.ad;
}

class Toplamlar : public FirsatHesapTest, public ::testing::WithParamInterface<ToplamDurumu> {};

// The header values go in before the lines, and the totals are computed once at the end. The
// tolerance is far below a cent, so a result that was not rounded, such as 36.875 for 36.88,
// fails.
TEST_P(Toplamlar, GiveTheHeaderItsTotals)
{
    const ToplamDurumu& d = GetParam();
    baslik(d.baslik);
    for (const Degerler& l : d.satirlar) satir(l);
    hesap().FirsatToplamHesapla();
    for (const auto& [alan, beklenen] : d.beklenen) EXPECT_NEAR(b(alan), beklenen.toDouble(), 1e-9) << alan;
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// The case name becomes part of the test name, so ad must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(FirsatHesap, Toplamlar, ::testing::ValuesIn(kDurumlar),
                         [](const ::testing::TestParamInfo<ToplamDurumu>& i) { return std::string(i.param.ad); });

TEST_F(FirsatHesapTest, AThirdRateIsRefusedEvenAfterAFullyDiscountedSecondRateLine)
{
    struct Durum {
        const char* ad;
        Degerler ikinci;
    };
    // In the second case the 8 percent line is discounted to nothing and its VAT is 0. The rate
    // must still count as the second one, so a zero VAT amount cannot be taken as a sign that the
    // place is free.
    const Durum durumlar[] = {{"second rate with VAT", tl(100, 8)}, {"second rate fully discounted", tl(100, 8, 100)}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        while (!firsath.IsEmpty()) firsath.Delete();
        // Resetting the total proves that the 1180 below comes from this round and is not left
        // from the one before.
        baslik({{"GENTOP", 0}});
        satir(tl(1000, 18));
        hesap().FirsatToplamHesapla();
        ASSERT_EQ(b("GENTOP"), 1180);
        satir(d.ikinci);
        satir(tl(200, 5));
        dialogs.clear();
        EXPECT_THROW(hesap().FirsatToplamHesapla(), SilentAbort);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("ikiden fazla KDV uygulanamaz")});
        // Record numbers start at 1, so this is the 5 percent line. The refusal sets its rate to
        // 0, and it does so in the line itself.
        firsath.setRecNo(3);
        EXPECT_EQ(firsath.FieldByName("KDV").asInteger(), 0);
        EXPECT_EQ(b("GENTOP"), 1180); // the totals of the last pass stay
    }
}

TEST_F(FirsatHesapTest, LineAmountsConvertBySessionCurrencyAndTheCapShowsAMessage)
{
    struct Durum {
        const char* dovkod;
        double tutar, tutartl;
    };
    baslik({{"USDDOVKUR", 30.5}, {"EURODOVKUR", 0}});
    // 3 x 10.555 = 31.665 is rounded to 31.67 first, and that amount is converted: 31.67 x 30.5 =
    // 965.935, stored as 965.94. Converting before rounding would give 965.78. With a zero EUR
    // rate, and for CHF, the local amount equals the line's amount.
    const Durum durumlar[] = {{"USD", 31.67, 965.94}, {"EUR", 31.67, 31.67}, {"TL", 31.67, 31.67}, {"CHF", 31.67, 31.67}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.dovkod);
        firsath.Append();
        firsath.FieldByName("DOVKOD").setValue(d.dovkod);
        firsath.FieldByName("MIKTAR").setValue(3);
        firsath.FieldByName("FIYAT").setValue(10.555);
        hesap().SatirHesapla();
        // SatirHesapla posts the line itself, so the next round can append at once.
        EXPECT_EQ(firsath.State(), DataSetState::Browse);
        EXPECT_NEAR(s("TUTAR"), d.tutar, 1e-9);
        EXPECT_NEAR(s("TUTARTL"), d.tutartl, 1e-9);
    }
    firsath.Edit();
    // The product is 1e14, above the allowed amount. The calculation stops after one message and
    // the CHF line, still the current one, keeps its earlier 31.67.
    firsath.FieldByName("MIKTAR").setValue(1e7);
    firsath.FieldByName("FIYAT").setValue(1e7);
    EXPECT_THROW(hesap().SatirHesapla(), SilentAbort);
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().value(0).contains(QStringLiteral("çok büyük")));
    EXPECT_NEAR(s("TUTAR"), 31.67, 1e-9);
}

TEST_F(FirsatHesapTest, NetValuesTakeTheHeaderShareOfTheGrossTotal)
{
    struct Durum {
        const char* ad;
        Degerler baslik, satir;
        double indirim, indirimd, netfiyat, netfiyatd, nettutar, nettutard;
    };
    // First case: 150 - 50 leaves 100 of header discount, 10 percent of the 1000 gross. The line
    // loses 60 by its own discount and 60 by that share, both taken from 600, so 480 stays, 240
    // per unit; the fields ending in D hold the same in the line's currency. Second case: 100
    // falls to 90 and then 45. A zero gross total adds no share, and a zero quantity leaves the
    // net prices at 7.
    const Durum durumlar[] = {
        {"foreign line with a header share of 10 %",
         {{"TOPTUTAR", 1000}, {"ISKTUTAR", 150}, {"SATISKTUT", 50}},
         {{"TUTAR", 20}, {"TUTARTL", 600}, {"DOVKOD", "USD"}, {"ISKONTO", 10}, {"MIKTAR", 2}},
         120, 4, 240, 8, 480, 16},
        {"no gross total, no quantity: net prices stay",
         {{"TOPTUTAR", 0}, {"ISKTUTAR", 150}, {"SATISKTUT", 50}},
         {{"TUTAR", 100}, {"TUTARTL", 100}, {"ISKONTO", 10}, {"ISKONTO2", 50}, {"MIKTAR", 0}, {"NETFIYAT", 7},
          {"NETFIYATD", 7}},
         55, 55, 7, 7, 45, 45},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        baslik(d.baslik);
        satir(d.satir);
        hesap().SatirNetHesapla();
        // The net values are posted before they are read back and before the next case appends its
        // line.
        firsath.Post();
        EXPECT_NEAR(s("INDIRIM"), d.indirim, 1e-9);
        EXPECT_NEAR(s("INDIRIMD"), d.indirimd, 1e-9);
        EXPECT_NEAR(s("NETFIYAT"), d.netfiyat, 1e-9);
        EXPECT_NEAR(s("NETFIYATD"), d.netfiyatd, 1e-9);
        EXPECT_NEAR(s("NETTUTAR"), d.nettutar, 1e-9);
        EXPECT_NEAR(s("NETTUTARD"), d.nettutard, 1e-9);
    }
}

TEST_F(FirsatHesapTest, ARateChangeRecomputesOnlyItsCurrencysLinesAndKeepsTheCurrentLine)
{
    baslik({{"USDDOVKUR", 10}, {"EURODOVKUR", 20}});
    satir({{"DOVKOD", "USD"}, {"MIKTAR", 1}, {"FIYAT", 100}, {"TUTAR", 100}, {"TUTARTL", 1000}, {"KDV", 18}});
    satir({{"DOVKOD", "EUR"}, {"MIKTAR", 1}, {"FIYAT", 100}, {"TUTAR", 100}, {"TUTARTL", 2000}, {"KDV", 18}});
    // The cursor is put on the EUR line, so recomputing the USD line has to move away from it and
    // come back.
    firsath.setRecNo(2);
    // Both rates change but KurDegisti is told of USD alone: the USD line becomes 100 x 12 = 1200,
    // while the EUR line keeps 2000 instead of 2500.
    baslik({{"USDDOVKUR", 12}, {"EURODOVKUR", 25}});
    hesap().KurDegisti(QStringLiteral("USDDOVKUR"));
    EXPECT_EQ(firsath.RecNo(), 2);
    // rowValue counts rows from 0 while RecNo counts from 1, so row 0 is the USD line.
    EXPECT_EQ(firsath.rowValue(0, firsath.FieldByName("TUTARTL")).toDouble(), 1200);
    EXPECT_EQ(firsath.rowValue(1, firsath.FieldByName("TUTARTL")).toDouble(), 2000);
    // 1200 + 2000: the header totals are renewed in the same call, without a separate
    // FirsatToplamHesapla.
    EXPECT_EQ(b("TOPTUTAR"), 3200);
}

} // namespace
