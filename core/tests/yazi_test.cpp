/*
 * Checks the spelling of amounts and numbers in Turkish words, two kinds of rounding, and small
 * text helpers. Nearly all of it is driven by tables of inputs with the exact text or number
 * expected. Many of the functions write into a string the caller passes in, so the tests preset it
 * with "önceki": on success nothing of that may remain, and on refusal it must be untouched. The
 * roundings treat exact halves differently from one another, so one cannot stand in for another.
 */
#include "core/u4yazi.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace vx;

namespace {

struct AmountCase {
    double tutar;
    // Asks for the currency name after a whole amount. When there are kuruş the names are written
    // either way: 1250 with false ends at the number, while 1250.75 with false names both units.
    bool paraAdiEkle;
    // The key is case-sensitive: "Tl" has names and "TL" has none.
    const char* paraKodu;
    const char* beklenen;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AmountCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const AmountCase& c, std::ostream* os)
{
    *os << c.tutar << " " << c.paraKodu << (c.paraAdiEkle ? " +ad" : "");
}

class AmountInWords : public ::testing::TestWithParam<AmountCase> {};

} // namespace

TEST_P(AmountInWords, IsWrittenLetterForLetter)
{
    const AmountCase& c = GetParam();
    // Text left from before must be replaced, not added to.
    QString s = QStringLiteral("önceki");
    u4TutarYaziyla(s, c.tutar, c.paraAdiEkle, QString::fromUtf8(c.paraKodu));
    EXPECT_EQ(s, QString::fromUtf8(c.beklenen));
}

// The expected texts fix the punctuation as well: a full stop follows the name of the small unit
// and is absent after a whole amount. The sign is not spelled, so -0.995 rounds to 100 kuruş,
// carries, and reads as plain one lira. With an unknown key the names are empty but the spaces
// around them remain, hence "BEŞ " with its trailing blank. Kuruş halves go to the even neighbour:
// 0.125 is 12.5 kuruş and gives 12, while 0.375 is 37.5 and gives 38.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountInWords,
    ::testing::Values(
        // the invoice examples
        AmountCase{1250.75, false, "Tl", "BİNİKİYÜZELLİ TÜRKLİRASI YETMİŞBEŞ KURUŞ."},
        AmountCase{1250, true, "Tl", "BİNİKİYÜZELLİ TÜRKLİRASI"},
        AmountCase{1250, false, "Tl", "BİNİKİYÜZELLİ"},
        AmountCase{0.5, false, "Euro", "SIFIR EURO ELLİ EURO CENT."},
        // zero
        AmountCase{0, false, "Tl", "SIFIR"},
        AmountCase{0, true, "Tl", "SIFIR TÜRKLİRASI"},
        AmountCase{0.01, false, "Tl", "SIFIR TÜRKLİRASI BİR KURUŞ."},
        // ones, tens, hundreds
        AmountCase{1, false, "Tl", "BİR"},
        AmountCase{10, false, "Tl", "ON"},
        AmountCase{19, false, "Tl", "ONDOKUZ"},
        AmountCase{40, false, "Tl", "KIRK"},
        AmountCase{100, false, "Tl", "YÜZ"},
        AmountCase{110, false, "Tl", "YÜZON"},
        AmountCase{199, false, "Tl", "YÜZDOKSANDOKUZ"},
        AmountCase{200, false, "Tl", "İKİYÜZ"},
        AmountCase{905, false, "Tl", "DOKUZYÜZBEŞ"},
        AmountCase{999, false, "Tl", "DOKUZYÜZDOKSANDOKUZ"},
        // thousands: a thousands group of 1 is "BİN" alone
        AmountCase{1000, false, "Tl", "BİN"},
        AmountCase{1001, false, "Tl", "BİNBİR"},
        AmountCase{2000, false, "Tl", "İKİBİN"},
        AmountCase{21000, false, "Tl", "YİRMİBİRBİN"},
        AmountCase{101000, false, "Tl", "YÜZBİRBİN"},
        AmountCase{999999, false, "Tl", "DOKUZYÜZDOKSANDOKUZBİNDOKUZYÜZDOKSANDOKUZ"},
        // millions, billions and beyond
        AmountCase{1000000, false, "Tl", "BİRMİLYON"},
        AmountCase{1001000, false, "Tl", "BİRMİLYONBİN"},
        AmountCase{2001000, false, "Tl", "İKİMİLYONBİN"},
        AmountCase{1000000000, false, "Tl", "BİRMİLYAR"},
        AmountCase{1001001001, false, "Tl", "BİRMİLYARBİRMİLYONBİNBİR"},
        AmountCase{1234567890, false, "Tl", "BİRMİLYARİKİYÜZOTUZDÖRTMİLYONBEŞYÜZALTMIŞYEDİBİNSEKİZYÜZDOKSAN"},
        AmountCase{3000000000.5, false, "Tl", "ÜÇMİLYAR TÜRKLİRASI ELLİ KURUŞ."},
        AmountCase{2e12, false, "Tl", "İKİTRİLYON"},
        AmountCase{5000000000001000, false, "Tl", "BEŞKATRİLYONBİN"},
        // fractions: the kuruş are rounded, an exact half to the even neighbour
        AmountCase{0.29, false, "Tl", "SIFIR TÜRKLİRASI YİRMİDOKUZ KURUŞ."},
        AmountCase{1234.56, false, "Tl", "BİNİKİYÜZOTUZDÖRT TÜRKLİRASI ELLİALTI KURUŞ."},
        AmountCase{0.125, true, "Tl", "SIFIR TÜRKLİRASI ONİKİ KURUŞ."},
        AmountCase{0.375, true, "Tl", "SIFIR TÜRKLİRASI OTUZSEKİZ KURUŞ."},
        // kuruş that round to 100 carry into the lira
        AmountCase{10.999, false, "Tl", "ONBİR"},
        AmountCase{0.995, true, "Tl", "BİR TÜRKLİRASI"},
        AmountCase{0.995, false, "Tl", "BİR"},
        AmountCase{1.995, true, "Tl", "İKİ TÜRKLİRASI"},
        AmountCase{999999.996, true, "Tl", "BİRMİLYON TÜRKLİRASI"},
        // 999 999.995 is a hair below the half as a double: its kuruş stay 99
        AmountCase{999999.995, false, "Tl", "DOKUZYÜZDOKSANDOKUZBİNDOKUZYÜZDOKSANDOKUZ TÜRKLİRASI DOKSANDOKUZ KURUŞ."},
        AmountCase{-0.995, true, "Tl", "BİR TÜRKLİRASI"},
        // the largest amounts that have words
        AmountCase{999999999999999872.0, false, "Tl",
                   "DOKUZYÜZDOKSANDOKUZKATRİLYONDOKUZYÜZDOKSANDOKUZTRİLYONDOKUZYÜZDOKSANDOKUZMİLYAR"
                   "DOKUZYÜZDOKSANDOKUZMİLYONDOKUZYÜZDOKSANDOKUZBİNSEKİZYÜZYETMİŞİKİ"},
        // every currency
        AmountCase{12.34, false, "Ytl", "ONİKİ YENİTÜRKLİRASI OTUZDÖRT YENİKURUŞ."},
        AmountCase{12, true, "Ytl", "ONİKİ YENİTÜRKLİRASI"},
        AmountCase{3, true, "Euro", "ÜÇ EURO"},
        AmountCase{1.01, false, "Dolar", "BİR US DOLAR BİR CENT."},
        AmountCase{60, true, "Dolar", "ALTMIŞ US DOLAR"},
        AmountCase{7.5, false, "Manat", "YEDİ MANAT ELLİ QAPIK."},
        AmountCase{70, true, "Manat", "YETMİŞ MANAT"},
        AmountCase{20.99, false, "Sterlin", "YİRMİ STERLIN DOKSANDOKUZ PENS."},
        AmountCase{88, true, "Sterlin", "SEKSENSEKİZ STERLIN"},
        // any other key, "TL" included, has empty names
        AmountCase{5, true, "TL", "BEŞ "},
        AmountCase{5.25, false, "", "BEŞ  YİRMİBEŞ "}));

TEST(AmountInWordsRefusal, AmountsWithoutWordsRaiseAClearError)
{
    // 1e18 is the first amount refused. The double just below it, 999999999999999872, still has
    // words in the table above. The limit applies to the size without the sign, so -1e18 is
    // refused too.
    const double cases[] = {1e18, 1e20, -1e18, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (double t : cases) {
        QString s = QStringLiteral("önceki");
        try {
            u4TutarYaziyla(s, t, true, QStringLiteral("Tl"));
            // Reached only when no exception came; it reports the words that were produced
            // instead.
            ADD_FAILURE() << t << " gave " << qPrintable(s);
        } catch (const std::domain_error& e) {
            // Only the start of the message is fixed, so what follows the colon may change.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Tutar yazıyla yazılamaz: "))) << e.what();
        }
        // To meet this, the function has to reject the amount before it assigns to the caller's
        // string.
        EXPECT_EQ(s, QStringLiteral("önceki")) << t; // nothing half-written
        // The shortcut must let the same exception through, here without the currency name
        // requested.
        EXPECT_THROW(u4TutarYaziylaDolar(s, t, false), std::domain_error) << t;
    }
}

TEST(AmountInWordsShortcuts, EachNamesItsCurrency)
{
    // One string serves all the calls, so each must replace the words of the currency before it.
    // The amount 1.5 brings out both the large and the small unit's name.
    QString s;
    u4TutarYaziylaTl(s, 1.5, false);
    EXPECT_EQ(s, "BİR TÜRKLİRASI ELLİ KURUŞ.");
    u4TutarYaziylaYtl(s, 1.5, false);
    EXPECT_EQ(s, "BİR YENİTÜRKLİRASI ELLİ YENİKURUŞ.");
    u4TutarYaziylaEuro(s, 1.5, false);
    EXPECT_EQ(s, "BİR EURO ELLİ EURO CENT.");
    u4TutarYaziylaDolar(s, 1.5, false);
    EXPECT_EQ(s, "BİR US DOLAR ELLİ CENT.");
    u4TutarYaziylaManat(s, 1.5, false);
    EXPECT_EQ(s, "BİR MANAT ELLİ QAPIK.");
    u4TutarYaziylaSterlin(s, 1.5, false);
    EXPECT_EQ(s, "BİR STERLIN ELLİ PENS.");
    u4TutarYaziylaSterlin(s, 2, true);
    EXPECT_EQ(s, "İKİ STERLIN");
    // The overload that returns its text, with the name left out.
    EXPECT_EQ(u4TutarYaziyla(2, false, "Sterlin"), "İKİ");
}

TEST(ThreeDigitWords, FollowTheWordTables)
{
    // Entry d - 1 holds the word for d, and below it the word for d tens.
    const char* birler[] = {"BİR", "İKİ", "ÜÇ", "DÖRT", "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ"};
    const char* onlar[] = {"ON", "YİRMİ", "OTUZ", "KIRK", "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN"};
    for (int d = 1; d <= 9; ++d) {
        const QString bir = QString::fromUtf8(birler[d - 1]), on = QString::fromUtf8(onlar[d - 1]);
        EXPECT_EQ(u4UcHaneYazi(d), bir);
        EXPECT_EQ(u4UcHaneYazi(d * 10), on);
        // One hundred is "YÜZ" alone, without the word for one; from 200 on the digit comes first.
        EXPECT_EQ(u4UcHaneYazi(d * 100), (d == 1 ? QString() : bir) + "YÜZ");
        // d * 111 puts the same digit in all three places: 222 gives İKİ, YÜZ, YİRMİ, İKİ run
        // together, and 111 gives "YÜZONBİR".
        EXPECT_EQ(u4UcHaneYazi(d * 111), (d == 1 ? QString() : bir) + "YÜZ" + on + bir);
    }
    QString s = "x";
    // Zero yields no word at this level. "SIFIR" appears only for a whole amount or number, as the
    // tables for those show.
    u4UcHaneYazi(0, s);
    EXPECT_EQ(s, "");
    EXPECT_EQ(u4UcHaneYazi(905), "DOKUZYÜZBEŞ");
    EXPECT_EQ(u4UcHaneYazi(101), "YÜZBİR");
    EXPECT_EQ(u4UcHaneYazi(560), "BEŞYÜZALTMIŞ");
}

namespace {

// typedvalue_test.cpp has a NumberCase with other fields; the unnamed namespaces keep the two
// types distinct if both are linked into one program.
struct NumberCase {
    const char* rakamlar;
    const char* beklenen;
};

// The quotes make "" and "  " distinguishable in the output of a failure.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.rakamlar << '"'; }

class NumberInWords : public ::testing::TestWithParam<NumberCase> {};

} // namespace

TEST_P(NumberInWords, IsWrittenLetterForLetter)
{
    QString s = QStringLiteral("önceki");
    u4SayiYaziyla(QString::fromUtf8(GetParam().rakamlar), s);
    EXPECT_EQ(s, QString::fromUtf8(GetParam().beklenen));
}

// The input is digits as text, and blank text counts as zero. A thousands group of one is treated
// differently from the amounts: "1000" gives "BİN", but where the group is written out as 001, in
// "001000" and "1001000", it becomes "BİRBİN". u4TutarYaziyla writes "BİRMİLYONBİN" for 1001000,
// so the two functions are not interchangeable, and leading zeros in the text can change the
// result.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberInWords,
    ::testing::Values(NumberCase{"", "SIFIR"}, NumberCase{"  ", "SIFIR"}, NumberCase{" 0 ", "SIFIR"},
                      NumberCase{"7", "YEDİ"}, NumberCase{"40", "KIRK"}, NumberCase{"100", "YÜZ"},
                      NumberCase{"905", "DOKUZYÜZBEŞ"}, NumberCase{"1000", "BİN"},
                      NumberCase{"1234", "BİNİKİYÜZOTUZDÖRT"}, NumberCase{"1001", "BİNBİR"},
                      NumberCase{" 1234 ", "BİNİKİYÜZOTUZDÖRT"}, NumberCase{"2000", "İKİBİN"},
                      NumberCase{"10000", "ONBİN"}, NumberCase{"21000", "YİRMİBİRBİN"},
                      NumberCase{"001000", "BİRBİN"}, NumberCase{"1001000", "BİRMİLYONBİRBİN"},
                      NumberCase{"2001000", "İKİMİLYONBİRBİN"}, NumberCase{"1000000", "BİRMİLYON"},
                      NumberCase{"1234567890", "BİRMİLYARİKİYÜZOTUZDÖRTMİLYONBEŞYÜZALTMIŞYEDİBİNSEKİZYÜZDOKSAN"},
                      NumberCase{"123456789012345678", "YÜZYİRMİÜÇKATRİLYONDÖRTYÜZELLİALTITRİLYONYEDİYÜZSEKSENDOKUZMİLYAR"
                                                       "ONİKİMİLYONÜÇYÜZKIRKBEŞBİNALTIYÜZYETMİŞSEKİZ"}));

TEST(Rounding, WholeRoundingSendsExactHalvesTowardZero)
{
    // 1.5 giving 1 rules out rounding halves to even, and -2.5 giving -2 rules out rounding them
    // down. Anything past the half goes to the nearer number, as 2.51 gives 3.
    const struct { double x, beklenen; } cases[] = {
        {2.5, 2}, {-2.5, -2}, {1.5, 1}, {2.51, 3}, {2.49, 2}, {2.7, 3}, {-2.7, -3}, {3, 3}, {0, 0}, {0.5, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(u4TamYuvarla(c.x), c.beklenen) << c.x;
}

TEST(Rounding, DecimalRoundingSendsAmountHalvesUp)
{
    // Halves go up, toward positive infinity, so 2.5 gives 3 but -2.5 gives -2. The double nearest
    // 1.005 lies slightly below it, yet 1.01 is expected, so a plain scale and round is not
    // enough. Note that 0.125 gives 0.13 here, while the amount in words for 0.125 says twelve
    // kuruş.
    const struct { int basamak; double x, beklenen; } cases[] = {
        {2, 1.005, 1.01},  {0, 2.5, 3},    {0, 3.5, 4},      {2, 1.234, 1.23}, {2, 1.235, 1.24},
        {2, 0.125, 0.13},  {1, -1.25, -1.2}, {0, -2.5, -2},  {3, 2.0004, 2.0},  {2, 100, 100},
        {4, 1.23456, 1.2346},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(u4Yuvarla(c.basamak, c.x), c.beklenen) << c.basamak << " " << c.x;
    // beyond what a double resolves nothing is rounded away, the hair included
    EXPECT_DOUBLE_EQ(u4Yuvarla(26, 1.0), 1.0 + 1e-12);
    // Scaling 1e300 by 255 decimal places would leave the range of a double, so the value has to
    // come back unchanged instead of as infinity.
    EXPECT_DOUBLE_EQ(u4Yuvarla(255, 1e300), 1e300);
}

TEST(TextHelpers, ReplaceScansLeftToRightWithoutRescanning)
{
    // After a match the scan goes on behind the replaced text. That is why "aaa" with "aa" to "b"
    // gives "ba", and why replacing "a" by "aa" comes to an end. Matching is case-sensitive, and
    // an empty search text replaces nothing.
    const struct { const char *s, *eski, *yeni, *beklenen; } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"abcabc", "b", "", "acac"}, {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},     {"Aa", "a", "x", "Ax"},      {"", "a", "b", ""},
        {"abc", "", "x", "abc"},      {"Sayın [AD]", "[AD]", "Ayşe", "Sayın Ayşe"},
    };
    for (const auto& c : cases) {
        QString sonuc = "önceki";
        u4Degistir(QString::fromUtf8(c.s), QString::fromUtf8(c.eski), QString::fromUtf8(c.yeni), sonuc);
        EXPECT_EQ(sonuc, QString::fromUtf8(c.beklenen)) << c.s;
    }
}

TEST(TextHelpers, MemoReplaceWorksLineByLine)
{
    // The list is changed in place and keeps its empty last line. The match is on any substring,
    // not on whole words, so "adres" becomes "[ad]res".
    QStringList memo{"ad ad", "adres: ad", ""};
    u4MemoDegistir("ad", "[ad]", memo);
    EXPECT_EQ(memo, QStringList({"[ad] [ad]", "[ad]res: [ad]", ""}));

    // The overload for a single text has to keep its line breaks, the final one included.
    QString text = "Sayın ad,\nad\n";
    u4MemoDegistir("ad", "[ad]", text);
    EXPECT_EQ(text, "Sayın [ad],\n[ad]\n");
    text = "a\nb";
    // Each line is searched by itself, so a search text containing a line break finds nothing and
    // the text stays as it was.
    u4MemoDegistir("a\nb", "x", text);
    EXPECT_EQ(text, "a\nb");
}

TEST(TextHelpers, JustifyFillsTheWidthExactly)
{
    EXPECT_EQ(u4IkiYanaYasla(10, "AB", "CD"), "AB      CD");
    // At least one blank must fit between the two sides. Four characters in a width of 4 leave
    // none, and the result is empty rather than cut short; a width of 5 is the smallest that
    // works.
    EXPECT_EQ(u4IkiYanaYasla(4, "AB", "CD"), "");
    EXPECT_EQ(u4IkiYanaYasla(5, "AB", "CD"), "AB CD");
    // Outer blanks and tabs are dropped before measuring, so 7 - 2 - 2 leaves three blanks in the
    // middle.
    EXPECT_EQ(u4IkiYanaYasla(7, "  AB ", "\tCD  "), "AB   CD");
    EXPECT_EQ(u4IkiYanaYasla(16, "Toplam", "1.250,75"), "Toplam  1.250,75");
    // With nothing on either side the whole width becomes blanks.
    EXPECT_EQ(u4IkiYanaYasla(3, "", ""), "   ");
    QString s = "önceki";
    // Width 0 has to clear the caller's string, not leave the earlier text in it.
    u4IkiYanaYasla(0, "", "", s);
    EXPECT_EQ(s, "");
}

TEST(TextHelpers, CharacterRepeat)
{
    EXPECT_EQ(u4KarakterTekrar('0', 3), "000");
    EXPECT_EQ(u4KarakterTekrar(u'ş', 2), "şş");
    EXPECT_EQ(u4KarakterTekrar('0', 0), "");
    QString s = "önceki";
    // A negative count behaves like zero and yields an empty text.
    u4KarakterTekrar('0', -1, s);
    EXPECT_EQ(s, "");
    EXPECT_EQ(",0." + u4KarakterTekrar('0', 2), ",0.00");
}
