// The quotation's totals engine on a header and its lines, without a window.
#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "quotations/teklifhesap.h"

#include <QMap>

using namespace vx;
using vx::testing::day;

// GoogleTest finds this overload through the namespace of its argument. QString lives in the
// global one, so the function has to stand here and not in the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Degerler = QList<std::pair<const char*, QVariant>>;

// Holds a quotation header and its lines in two datasets and runs the engine on them. The header
// stays in insert from the constructor on, so a test sets fields with baslik, adds lines with
// satir, calls hesap and reads the results back from the same datasets.
class TeklifHesapTest : public vx::testing::BusinessTest {
public:
    TeklifHesapTest() : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "TEKLIF", "TEKHAR", "KART", "KARTISK", "KARTISKV"})
    {
        Session& s = session();
        // The index decides the currency's totals on the header: index 0 fills TOPTUTAR1 and its
        // like, index 1 fills TOPTUTAR2.
        s.DovizKodlari[0] = QStringLiteral("TL");
        s.DovizKodlari[1] = QStringLiteral("D");
        s.DovizKodlari[2] = QStringLiteral("E");
        s.DovizKodlari[3] = QStringLiteral("S");
        s.TutarOndalik = 2;
        u4AlanlariYapBag(QStringLiteral("TEKLIF"), teklif, db());
        u4AlanlariYapBag(QStringLiteral("TEKHAR"), tekhar, db());
        // The tests fill just the fields they are about, so no field may be required when a line
        // is posted.
        for (DataSet* d : {&teklif, &tekhar})
            for (int i = 0; i < d->fieldCount(); ++i) d->field(i).Required = false;
        teklif.Open();
        tekhar.Open();
        teklif.Append();
        baslik({{"FISNO", 1}, {"TARIH", day(2024, 3, 15)}, {"KODU", "C1"}, {"DOVKOD", "TL"}, {"FKDV", 18}});
    }
    void baslik(const Degerler& v)
    {
        // Starts an edit if the header is being browsed; a header already in insert or edit is
        // written as it is.
        if (teklif.State() == DataSetState::Browse) teklif.Edit();
        for (const auto& [a, d] : v) teklif.FieldByName(QLatin1String(a)).setValue(d);
    }
    // A line as the form holds it: amounts given, not computed.
    void satir(const Degerler& v)
    {
        tekhar.Append();
        // The defaults are set first and the given values after them, so a test can override the
        // discounts, the currency and the rate.
        for (const char* a : {"ISKONTO", "ISKONTO2", "ISKONTO3"}) tekhar.FieldByName(QLatin1String(a)).setValue(0);
        tekhar.FieldByName(QStringLiteral("DOVKOD")).setValue(QStringLiteral("TL"));
        tekhar.FieldByName(QStringLiteral("KDV")).setValue(18);
        for (const auto& [a, d] : v) tekhar.FieldByName(QLatin1String(a)).setValue(d);
        // A local line's net in its own currency is its amount less its discounts.
        if (!std::any_of(v.cbegin(), v.cend(), [](const auto& p) { return QLatin1String(p.first) == QLatin1String("NETTUTARD"); }))
            tekhar.FieldByName(QStringLiteral("NETTUTARD")).setValue(tekhar.FieldByName(QStringLiteral("TUTAR")).value());
        tekhar.Post();
    }
    double b(const char* a) { return teklif.FieldByName(QLatin1String(a)).asFloat(); }
    // Each call gives a new engine on the same two datasets, so totals carry over from call to
    // call but what the engine object itself keeps does not.
    TeklifHesap hesap(TeklifHesapAyari a = {}) { return TeklifHesap(teklif, tekhar, db(), a); }

    DataSet teklif, tekhar;
};

// One row of the table of totals: the header fields, the lines and the results to look for.
struct ToplamDurumu {
    // Also becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* ad;
    bool kumulatif;
    Degerler baslik;
    QList<Degerler> satirlar;
    // Fields not listed here are not checked.
    Degerler beklenen;
};

// Lines in TL unless said: TUTAR = TUTARTL.
Degerler tl(double tutar, int kdv, double isk = 0)
{
    // The net is given because satir would otherwise put the full amount there: 1000 with 10
    // percent off gives 900.
    return {{"TUTAR", tutar}, {"TUTARTL", tutar}, {"KDV", kdv}, {"ISKONTO", isk}, {"NETTUTARD", tutar - tutar * isk / 100}};
}

// Two header discounts of 10 percent on 1000 add up to 200 when cumulative, but chained they give
// 100 + 90 = 190. With line discounts of 10 and 10 the net is 810; the special discount of 50
// brings it to 760, the VAT at 18 is 136.8 and the total 896.8. A CHF line worth 3000 TL counts in
// TOPTUTAR, 4000, but in no currency slot. A total of 1180 at a rate of 32 is 36.875, rounded to
// 36.88.
const ToplamDurumu kDurumlar[] = {
    {"CumulativeHeaderDiscounts", true, {{"FISKONTO", 10}, {"FISKONTO2", 10}}, {tl(1000, 18)},
     {{"TOPTUTAR", 1000}, {"ISKYUZDE", 200}, {"ISKTUTAR", 200}, {"ARATUTAR", 800}, {"KDVTOP_1", 144}, {"GENTOP", 944},
      {"ISKYUZDETOP", 20}}},
    {"ChainedHeaderDiscounts", false, {{"FISKONTO", 10}, {"FISKONTO2", 10}}, {tl(1000, 18)},
     {{"ISKYUZDE", 190}, {"ARATUTAR", 810}, {"KDVTOP_1", 145.8}, {"GENTOP", 955.8}, {"ISKYUZDETOP", 19}}},
    {"SpecialDiscountAndLineDiscountsChain", false, {{"SISKONTO", 50}},
     {{{"TUTAR", 1000}, {"TUTARTL", 1000}, {"KDV", 18}, {"ISKONTO", 10}, {"ISKONTO2", 10}, {"NETTUTARD", 810}}},
     {{"SATISKTUT", 190}, {"ISKTUTAR", 240}, {"ARATUTAR", 760}, {"KDVTOP_1", 136.8}, {"GENTOP", 896.8}}},
    {"VatZeroLinesCountWithTheFirstRate", false, {}, {tl(1000, 18, 10), tl(500, 0, 10)},
     {{"TOPTUTAR", 1500}, {"SATISKTUT", 150}, {"ARATUTAR", 1350}, {"KDVTOP_1", 162}, {"KKDV", 0}, {"GENTOP", 1512}}},
    {"NegativeLineAtTheFirstRateAddsNoVat", false, {}, {tl(1000, 18), tl(-200, 18)},
     {{"TOPTUTAR", 800}, {"KDVTOP", 180}, {"GENTOP", 980}}},
    {"NegativeLineAtTheSecondRateAddsItsVat", false, {}, {tl(1000, 18), tl(-200, 8)},
     {{"TOPTUTAR", 800}, {"KKDV", 8}, {"KDVTOP_2", -16}, {"KDVTOP", 164}, {"GENTOP", 964}}},
    {"SecondRateRedefinedWhileItsVatIsZero", false, {}, {tl(1000, 18), tl(100, 8, 100), tl(200, 5)},
     {{"TOPTUTAR", 1300}, {"SATISKTUT", 100}, {"KKDV", 5}, {"KDVTOP_2", 10}, {"GENTOP", 1390}}},
    {"WithholdingWithACollectedPart", false, {{"TAHKDVPAY", 2}, {"TAHKDVPAYDA", 10}}, {tl(1000, 18)},
     {{"TEVKDVPAYDA", 10}, {"TEVKDVPAY", 8}, {"TEVKDVTUTAR", 144}, {"TAHKDVTUTAR", 36}, {"GENTOP", 1036}}},
    {"WithholdingWithoutACollectedPart", false, {{"TAHKDVPAY", 0}, {"TAHKDVPAYDA", 10}}, {tl(1000, 18)},
     {{"TEVKDVPAY", 10}, {"TEVKDVTUTAR", 180}, {"TAHKDVTUTAR", 0}, {"GENTOP", 1180}}},
    {"ALineOutsideTheFourCurrenciesHasNoSlot", false, {},
     {tl(1000, 18), {{"TUTAR", 100}, {"TUTARTL", 3000}, {"DOVKOD", "CHF"}, {"KDV", 18}, {"NETTUTARD", 100}}},
     {{"TOPTUTAR", 4000}, {"TOPTUTAR1", 1000}, {"ARATUTAR1", 1000}, {"KDV1", 180}, {"GENTOP1", 1180}, {"TOPTUTAR2", 0},
      {"GENTOP", 4720}}},
    {"ForeignLinesFillTheirSlot", false, {{"USDDOVKUR", 30}},
     {{{"TUTAR", 20}, {"TUTARTL", 600}, {"DOVKOD", "D"}, {"KDV", 18}, {"ISKONTO", 10}, {"NETTUTARD", 18}}},
     {{"TOPTUTAR2", 20}, {"ARATUTAR2", 18}, {"ISKTUTAR2", 2}, {"KDV2", 3.24}, {"GENTOP2", 21.24}, {"TOPTUTAR1", 0}}},
    {"DocumentRateOfZeroLeavesTheTotal", false, {{"DOVKOD", "D"}, {"USDDOVKUR", 0}}, {tl(1000, 18)},
     {{"GENTOP", 1180}, {"GENTOPC", 1180}}},
    {"DocumentCurrencyTotalByItsRate", false, {{"DOVKOD", "E"}, {"EURODOVKUR", 32}}, {tl(1000, 18)},
     {{"GENTOP", 1180}, {"GENTOPC", 36.88}}},
    {"NoLinesIsAFullDiscount", false, {}, {}, {{"TOPTUTAR", 0}, {"ISKYUZDETOP", 100}, {"GENTOP", 0}}},
    {"FirstRateFromTheParameterWhenTheHeaderHasNone", false, {{"FKDV", 0}}, {tl(1000, 8)},
     {{"FKDV", 8}, {"KDVTOP_1", 80}, {"KKDV", 0}}},
};

// Prints the case by its name when a test fails, in place of its raw bytes.
void PrintTo(const ToplamDurumu& d, std::ostream* os)
{
    *os << d.ad;
}

// Each case gets its own fixture, so no header or line is left over from the one before.
class Toplamlar : public TeklifHesapTest, public ::testing::WithParamInterface<ToplamDurumu> {};

TEST_P(Toplamlar, GiveTheHeaderItsTotals)
{
    const ToplamDurumu& d = GetParam();
    baslik(d.baslik);
    for (const Degerler& s : d.satirlar) satir(s);
    TeklifHesapAyari a;
    a.iskKumulatif = d.kumulatif;
    // In the last case the header's rate is 0: 8 then becomes the first rate, 1000 gives 80 of
    // VAT, and the second rate stays 0.
    a.kdv = 8; // the first rate when the header has none
    hesap(a).TeklifToplamHesapla();
    for (const auto& [alan, beklenen] : d.beklenen)
        EXPECT_NEAR(b(alan), beklenen.toDouble(), 1e-9) << alan;
    EXPECT_EQ(dialogs.texts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(TeklifHesap, Toplamlar, ::testing::ValuesIn(kDurumlar),
                         [](const ::testing::TestParamInfo<ToplamDurumu>& i) { return std::string(i.param.ad); });

TEST_F(TeklifHesapTest, AThirdRateIsRefusedItsLineLosesItsRateAndTheTotalsStay)
{
    satir(tl(1000, 18));
    hesap().TeklifToplamHesapla();
    ASSERT_EQ(b("GENTOP"), 1180);
    // 18 is the first rate, 8 takes the second place, and 5 is then one too many.
    satir(tl(100, 8));
    satir(tl(200, 5));
    EXPECT_THROW(hesap().TeklifToplamHesapla(), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("İkiden fazla KDV uygulanamaz")});
    // Record numbers start at 1, so this is the line with the refused rate.
    tekhar.setRecNo(3);
    EXPECT_EQ(tekhar.FieldByName("KDV").asInteger(), 0);
    // The header still has the total from before the two lines: the refusal comes before the new
    // sums are written.
    EXPECT_EQ(b("GENTOP"), 1180);
    // The user's correction is then taken with the first rate's group.
    dialogs.clear();
    hesap().TeklifToplamHesapla();
    EXPECT_EQ(b("KKDV"), 8);
    // The three amounts make 1300. The VAT is 180 and 8; the line that lost its rate adds none.
    EXPECT_NEAR(b("GENTOP"), 1300 + 180 + 8, 1e-9);
}

TEST_F(TeklifHesapTest, NetValuesAtSaveTakeTheHeaderShareFromTheGrossAmounts)
{
    // Of the 150 discount 50 belongs to the lines, so the header's part is 100, a tenth of the
    // 1000 total.
    baslik({{"TOPTUTAR", 1000}, {"ISKTUTAR", 150}, {"SATISKTUT", 50}});
    satir({{"TUTAR", 20}, {"TUTARTL", 600}, {"DOVKOD", "D"}, {"ISKONTO", 10}, {"MIKTAR", 2}});
    tekhar.Edit();
    hesap().SatirNetHesapla();
    tekhar.Post();
    const auto s = [this](const char* a) { return tekhar.FieldByName(QLatin1String(a)).asFloat(); };
    // The line's 10 percent of 600 is 60, and the header's tenth is taken from the same 600,
    // another 60. Taken from the net of 540 it would have been 54.
    EXPECT_EQ(s("INDIRIM"), 120);
    EXPECT_EQ(s("INDIRIMD"), 4);
    // 600 less 120 is 480, for 2 pieces 240 each; in the line's currency 20 less 4 is 16, or 8
    // each.
    EXPECT_EQ(s("NETFIYAT"), 240);
    EXPECT_EQ(s("NETFIYATD"), 8);
    EXPECT_EQ(s("NETTUTAR"), 480);
    EXPECT_EQ(s("NETTUTARD"), 16);
}

TEST_F(TeklifHesapTest, TheLineAmountIsConvertedAndAnAmountAboveTheCapIsRefusedSilently)
{
    baslik({{"USDDOVKUR", 30.5}});
    tekhar.Append();
    tekhar.FieldByName("DOVKOD").setValue("D");
    tekhar.FieldByName("MIKTAR").setValue(3);
    tekhar.FieldByName("FIYAT").setValue(10.555);
    hesap().SatirHesapla();
    // The calculation posts the line itself.
    EXPECT_EQ(tekhar.State(), DataSetState::Browse);
    EXPECT_NEAR(tekhar.FieldByName("TUTAR").asFloat(), 31.67, 1e-9);
    // 3 × 10.555 = 31.665 is rounded to 31.67 first and then converted: × 30.5 = 965.935, stored
    // as 965.94. The unrounded amount would have given 965.78.
    EXPECT_NEAR(tekhar.FieldByName("TUTARTL").asFloat(), 965.94, 1e-9);
    tekhar.Edit();
    tekhar.FieldByName("MIKTAR").setValue(1e7);
    tekhar.FieldByName("FIYAT").setValue(1e7);
    EXPECT_THROW(hesap().SatirHesapla(), SilentAbort);
    // The line stays open for correction with its old amount, and no message is shown.
    EXPECT_EQ(tekhar.State(), DataSetState::Edit);
    EXPECT_NEAR(tekhar.FieldByName("TUTAR").asFloat(), 31.67, 1e-9);
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(TeklifHesapTest, DealerDiscountsComeFromTheCardAndItsClass)
{
    insert("KART", {{"KODU", "B1"}, {"FIRMA", "Bayi"}, {"CKP", "B"}, {"BISKONTO", "A"}, {"EKISKONTO", 2}, {"DTS", "E"}});
    insert("KART", {{"KODU", "M1"}, {"FIRMA", "Müşteri"}, {"CKP", "A"}, {"TEMSILCI", "P7"}});
    insert("KARTISK", {{"BISKONTO", "A"}, {"ISKORAN", 15}, {"ALTSINIR", 900}});
    insert("KARTISK", {{"BISKONTO", "M"}, {"ALTSINIRMUS", 0}, {"USTSINIRMUS", 1000}, {"ISKORANMUS", 3}});
    insert("KARTISK", {{"BISKONTO", "N"}, {"ALTSINIRMUS", 1000}, {"USTSINIRMUS", 5000}, {"ISKORANMUS", 6}});
    insert("KARTISKV", {{"VISKONTO", "V30"}, {"VADEISKORAN", 4}, {"VADEGUN", 30}});
    // The settings name the header field that each discount is written to.
    TeklifHesapAyari a;
    a.topSipIskFld = QStringLiteral("FISKONTO2");
    a.topluSip = 5;
    a.kartIskFld = QStringLiteral("FISKONTO");
    a.dtsIskFld = QStringLiteral("FISKONTO3");
    a.dtsOdeme = 1;
    a.vadeIskFld = QStringLiteral("FISKONTO4");
    satir(tl(1000, 18));
    // A dealer: class rate plus the card's extra, the volume discount above the class's bound.
    baslik({{"KODU", "B1"}});
    // One engine is kept for the whole test because the customer's band is held on the object.
    TeklifHesap h = hesap(a);
    h.KoduDegisti();
    // The class rate of 15 plus the card's extra 2.
    EXPECT_EQ(b("FISKONTO"), 17);
    // The total of 1000 is above the class's bound of 900, so the volume discount of 5 applies.
    EXPECT_EQ(b("FISKONTO2"), 5);
    EXPECT_EQ(b("FISKONTO3"), 1);
    baslik({{"VISKONTO", "V30"}});
    h.VadeIskontoDegisti();
    EXPECT_EQ(b("FISKONTO4"), 4);
    // A customer: no volume discount; the band label by total, the upper bound exclusive.
    baslik({{"KODU", "M1"}, {"FISKONTO", 0}, {"FISKONTO3", 0}, {"FISKONTO4", 0}, {"HAZIRLAYAN", QString()}});
    h.KoduDegisti();
    EXPECT_EQ(teklif.FieldByName("HAZIRLAYAN").asString(), QStringLiteral("P7"));
    // FISKONTO2 was not cleared by the test, so the engine itself has taken the dealer's 5 away.
    EXPECT_EQ(b("FISKONTO2"), 0);
    EXPECT_EQ(b("FISKONTO3"), 0);
    // Fatal, because the next line reads the value.
    ASSERT_TRUE(h.musteriBandi.has_value());
    EXPECT_EQ(*h.musteriBandi, 6); // 1000 is the first band's upper bound: the next band
    tekhar.First();
    tekhar.Edit();
    tekhar.FieldByName("TUTARTL").setValue(999);
    tekhar.Post();
    // The band follows the new total: 999 lies below 1000, so the first band's 3 applies again.
    h.TeklifToplamHesapla();
    EXPECT_EQ(*h.musteriBandi, 3);
}

} // namespace
