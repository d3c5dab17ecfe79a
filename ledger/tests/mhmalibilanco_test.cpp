/*
 * Checks the engine that turns a statement template and a ledger into computed lines. The tests on
 * the StatementEngine fixture run on a small 2010 ledger: MaliTutarlar::oku sums the postings by
 * main account and mhMaliSatirlariHesapla turns the sums into line amounts. The StatementSteps
 * tests work without a ledger: they plant amounts with setOf and run the later steps on them, such
 * as groups, subtotals, grand totals and formulas. Those steps read and change the same set, so
 * the order of the calls matters. The last test computes whole sides of a stored template through
 * mhMaliTarafHesapla.
 */
#include "ledger/mhmalibilanco.h"
#include "ledger/tests/ledgerreports.h"

#include <optional>

using namespace vx;
using vx::testing::day;

namespace {

// The two operations a line can carry: E adds the line to a total, C subtracts it. A different
// text, such as "Başka" in the subtotal test, leaves the line out of the sum.
const QString E = QStringLiteral("Eklenecek");
const QString C = QStringLiteral("Çıkarılacak");

// Builds a template line that the engine accepts as it stands: the kind "Bakiye" demands a
// character, so "Borç" is preset. HESAPKODU1 is not filled, so the line takes nothing from the
// ledger until a test names an account.
MaliTabloSatiri satir(int sira, const QString& turu, const QString& kod, const QString& islem = E,
                      const QString& gosterim = QStringLiteral("1.Sütun"), const QString& formul = QString())
{
    MaliTabloSatiri s;
    s.SIRA = sira;
    s.SATIRTURU = turu;
    s.RAPORKODU = kod;
    // The text repeats the SIRA because refusal messages name the line by both, as in "3. satır
    // (Satır 3)".
    s.ACIKLAMA = QStringLiteral("Satır %1").arg(sira);
    s.ISLEMTURU = islem;
    s.HESKARAKTER = QStringLiteral("Borç");
    s.TUTARTURU = QStringLiteral("Bakiye");
    s.GOSTERIM = gosterim;
    s.FORMUL = formul;
    // Lines belong to the Aktif side by default; the test of the Pasif side overrides this field.
    s.GRUPKODU = QStringLiteral("Aktif");
    return s;
}

// The computed set of the lines with the given amounts (by SIRA) already in place, as step 1
// leaves it for the later steps.
MaliSatirlar setOf(const std::vector<MaliTabloSatiri>& lines, std::initializer_list<std::pair<int, double>> amounts)
{
    MaliSatirlar set;
    // The empty totals give no line an amount, so the set holds just the amounts planted below.
    // Level 9 is deeper than the codes used in these tests, so no line is hidden.
    mhMaliSatirlariHesapla(lines, set, MaliTutarlar{}, 9);
    // Amounts are matched by SIRA, not by position, and a SIRA that is not in the set is passed
    // over silently. D1 is filled whatever column the line names; the lines given amounts here all
    // use the first column, so BAKIYE and D1 agree.
    for (const auto& [sira, v] : amounts)
        for (MaliSatir& r : set)
            if (r.SIRA == sira) r.BAKIYE = r.D1 = v;
    return set;
}

// An empty amount and a missing line both come back as nullopt. The missing line also records a
// failure, so a mistyped SIRA cannot pass for an empty amount.
std::optional<double> amountOf(const MaliSatirlar& set, int sira)
{
    for (const MaliSatir& r : set)
        if (r.SIRA == sira) return r.BAKIYE;
    ADD_FAILURE() << "no line " << sira;
    return std::nullopt;
}

// Two fixed decimals let amounts be compared as strings without floating-point noise, and "-"
// keeps an empty amount apart from 0.00.
QString text(const std::optional<double>& v)
{
    return v ? QString::number(*v, 'f', 2) : QStringLiteral("-");
}

// A ledger over accounts 100 (posting under 100.01), 120 and 150 in 2010.
class StatementEngine : public vx::testing::LedgerReportTest {
protected:
    // The postings lie on both sides of the limits of the period 1 March to 31 May, so a wrong
    // date comparison changes a total. For account 100 the debits in the period are 50 + 7 + 5 =
    // 62, the debits before it 1000 + 200 = 1200, and the opening vouchers 1000 + 5 = 1005.
    StatementEngine()
    {
        // The chart holds these codes alone. Amounts posted to 100.01 have to show up under 100,
        // and 600 is absent, which the tests use as an account without lines.
        accounts({"100", "100.01", "120", "150"});
        const QString h = QStringLiteral("HESAPKODU");
        post(h, "100.01", day(2010, 1, 1), 1000, 0, "51");  // opening voucher
        post(h, "100.01", day(2010, 2, 10), 200, 0);
        post(h, "100.01", day(2010, 3, 1), 50, 0);            // the period's first day
        post(h, "100.01", day(2010, 4, 15), 0, 30);
        post(h, "100.01", QDateTime(QDate(2010, 5, 31), QTime(18, 0)), 7, 0); // the last day counts whole
        post(h, "100.01", day(2010, 6, 1), 1000, 0);          // after the period
        post(h, "100.01", day(2010, 3, 20), 5, 0, "51");       // an opening voucher dated in the period
        post(h, "999", day(2010, 3, 20), 77, 0);               // no such account in the chart
        // 120: 500 before the period, 300 at its end.
        post(h, "120", day(2010, 2, 1), 500, 0);
        // The only posting on 120 inside the period is this credit. Its debits are 500 both before
        // the period and up to its end, so the period's debit is 500 - 500 = 0.
        post(h, "120", day(2010, 4, 1), 0, 200);
        post(h, "150", day(2010, 4, 1), 40, 40);                // moved, no balance
    }
    // The default period is the one the postings are laid around. The account list and the windows
    // keep their defaults, so totals for the whole chart are filled in each window.
    MaliTutarlar sums(const QDate& from = QDate(2010, 3, 1), const QDate& to = QDate(2010, 5, 31))
    {
        return MaliTutarlar::oku(db(), from, to);
    }
    // One account line computed on the ledger.
    std::optional<double> line(const QString& account, const QString& kind, const QString& character,
                               const QDate& from = QDate(2010, 3, 1))
    {
        MaliTabloSatiri s = satir(1, QStringLiteral("Hesap"), QStringLiteral("1"));
        s.HESAPKODU1 = account;
        s.TUTARTURU = kind;
        s.HESKARAKTER = character;
        MaliSatirlar set;
        // The totals are read anew on each call because the windows depend on the start date; the
        // end stays at 31 May.
        mhMaliSatirlariHesapla({s}, set, sums(from), 2);
        EXPECT_EQ(set.size(), 1u);
        // EXPECT_EQ does not stop the function, so an empty set has to leave here before set[0] is
        // read.
        if (set.empty()) return std::nullopt;
        EXPECT_EQ(set[0].BAKIYE, set[0].D1) << "the amount goes into its column";
        return set[0].BAKIYE;
    }
};

// Computes one account line per case and compares its amount as text. "Borç" takes debit less
// credit and "Alacak" the reverse, so 62 and 30 read 32.00 or -32.00; kinds with a blank character
// fix the side by their own name. "Dönem İçi Borç" is the difference of two debit sums: 1262 -
// 1200 = 62 from March, 1262 - 1005 = 257 from January.
TEST_F(StatementEngine, EachAmountKindAndCharacterReadsItsWindowOfTheLedger)
{
    struct Case {
        const char* kind;
        const char* character;
        QDate from;
        const char* account;
        const char* want;
    };
    const QDate mar(2010, 3, 1), jan(2010, 1, 1);
    // March to May: 62 debit and 30 credit in the period (the dated opening voucher included),
    // 1200 debit before 1 March, 1262 debit up to 31 May; the opening vouchers hold 1005.
    const Case cases[] = {
        {"Bakiye", "Borç", mar, "100", "32.00"},
        {"Bakiye", "Alacak", mar, "100", "-32.00"},
        {"Borç", "", mar, "100", "62.00"},
        {"Alacak", "", mar, "100", "30.00"},
        {"Borç Bakiyesi", "", mar, "100", "32.00"},
        {"Alacak Bakiyesi", "", mar, "100", "-32.00"},
        {"Dönem Başı Bakiye", "Borç", mar, "100", "1200.00"},
        {"Dönem Başı Bakiye", "Alacak", mar, "100", "-1200.00"},
        {"Dönem Başı Bakiye", "Borç", jan, "100", "1005.00"}, // January: every opening voucher, whatever its date
        {"Dönem Sonu Bakiye", "Borç", mar, "100", "1232.00"},
        {"Dönem Sonu Bakiye", "Alacak", mar, "100", "-1232.00"},
        {"Dönem İçi Borç", "Borç", mar, "100", "62.00"},  // the period's debits, what went out aside
        {"Dönem İçi Borç", "Borç", jan, "100", "257.00"}, // January: less the opening vouchers' debits
        {"Dönem İçi Borç", "Borç", mar, "120", "-"},      // only a credit in the period
        {"Dönem İçi Borç", "Alacak", mar, "120", "-"},
        {"Bakiye", "Borç", mar, "150", "-"},           // zero is left empty
        {"Bakiye", "Borç", mar, "600", "-"},           // an account without lines
        {"Başka Tür", "Borç", mar, "100", "-"},        // an unknown kind has no amount
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.character + " / " + c.account);
        EXPECT_EQ(text(line(c.account, QString::fromUtf8(c.kind), QString::fromUtf8(c.character), c.from)), c.want);
    }
    // Unknown kinds and accounts without lines leave the amount empty quietly, so the whole run
    // may not have raised a single message.
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(StatementEngine, AKindThatNeedsACharacterStopsOnALineWithoutOne)
{
    // These four kinds need the character. The other known kinds carry their side in the name and
    // were computed with a blank character in the test above.
    for (const char* kind : {"Bakiye", "Dönem Başı Bakiye", "Dönem Sonu Bakiye", "Dönem İçi Borç"}) {
        SCOPED_TRACE(kind);
        // The loop shares one dialog host, so earlier messages have to go or the exact comparison
        // below would include them.
        dialogs.clear();
        // "Karışık" is neither of the two accepted characters. A refusal consists of a dialog text
        // and a SilentAbort, so both are checked.
        EXPECT_THROW(line("100", QString::fromUtf8(kind), QStringLiteral("Karışık")), SilentAbort);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("1. satır (Satır 1): \"%1\" tutarı için Hesap Karakteri "
                                                              "\"Borç\" ya da \"Alacak\" olmalıdır.")
                                                   .arg(QString::fromUtf8(kind))});
    }
}

// One entry holds the totals of all windows of an account at once. The windows overlap: the 1262
// debit up to 31 May is the 1200 before the period plus the 62 in it.
TEST_F(StatementEngine, TheOneReadSumsEveryWindowByMainAccount)
{
    const MaliTutarlar t = sums();
    const MaliHesapToplami h = t.hesap("100");
    EXPECT_DOUBLE_EQ(h.donemBorc, 62);
    EXPECT_DOUBLE_EQ(h.donemAlacak, 30);
    EXPECT_DOUBLE_EQ(h.onceBorc, 1200);
    EXPECT_DOUBLE_EQ(h.sonBorc, 1262);
    EXPECT_DOUBLE_EQ(h.acilisBorc, 1005);
    EXPECT_FALSE(t.hesaplar.contains("999")) << "a line outside the chart counts nowhere";
    EXPECT_FALSE(t.hesaplar.contains("100.01")) << "the posting account adds to its main account";
    // A template's accounts alone.
    const QStringList some{"120", "600"};
    // With an account list the result is narrowed to it: 120 has postings and gets an entry, while
    // 600 has none and leaves no key. The credit of 200 is dated 1 April, so the sum up to 31 May
    // holds it.
    const MaliTutarlar only = MaliTutarlar::oku(db(), QDate(2010, 3, 1), QDate(2010, 5, 31), &some);
    EXPECT_EQ(only.hesaplar.keys(), QStringList{"120"});
    EXPECT_DOUBLE_EQ(only.hesap("120").sonAlacak, 200);
    // Neither line names an account in HESAPKODU1, so the list of main accounts comes out empty.
    EXPECT_EQ(mhMaliAnaHesaplar({satir(1, "Hesap", "1"), satir(2, "Grup", "2")}), QStringList());
}

// A statement reads only the windows its amount kinds need, and gets the same amounts.
TEST_F(StatementEngine, OnlyTheWindowsTheKindsNeedAreRead)
{
    const auto hesap = [](const char* kind) {
        MaliTabloSatiri s = satir(1, "Hesap", "1");
        s.HESAPKODU1 = "100";
        s.TUTARTURU = QString::fromUtf8(kind);
        return s;
    };
    const QDate mar(2010, 3, 1), jan(2010, 1, 1);
    using T = MaliTutarlar;
    struct Case {
        const char* kind;
        QDate from;
        unsigned windows;
    };
    // The start date decides where an opening balance comes from: the sums before the period for 1
    // March, the opening vouchers for 1 January. "Dönem İçi Borç" asks for the closing window as
    // well, since it is the closing debit less that opening debit.
    for (const Case& c : {Case{"Bakiye", mar, T::Donem}, Case{"Alacak Bakiyesi", mar, T::Donem},
                          Case{"Dönem Başı Bakiye", mar, T::Once}, Case{"Dönem Başı Bakiye", jan, T::Acilis},
                          Case{"Dönem Sonu Bakiye", mar, T::Son}, Case{"Dönem İçi Borç", mar, T::Once | T::Son},
                          Case{"Dönem İçi Borç", jan, T::Acilis | T::Son}}) {
        SCOPED_TRACE(c.kind);
        const std::vector<MaliTabloSatiri> lines{hesap(c.kind)};
        const unsigned w = mhMaliPencereler(lines, c.from);
        EXPECT_EQ(w, c.windows);
        const QStringList accounts{"100"};
        MaliSatirlar some, all;
        // The same line is computed twice, from totals holding just the windows in w and from a
        // full read. If w lacked a window the kind depends on, the two texts would differ.
        mhMaliSatirlariHesapla(lines, some, MaliTutarlar::oku(db(), c.from, QDate(2010, 5, 31), &accounts, w), 2);
        mhMaliSatirlariHesapla(lines, all, MaliTutarlar::oku(db(), c.from, QDate(2010, 5, 31)), 2);
        EXPECT_EQ(text(some[0].BAKIYE), text(all[0].BAKIYE));
    }
    // Asking for no window gives no accounts at all, even though the null pointer names no account
    // list to narrow the read.
    EXPECT_TRUE(MaliTutarlar::oku(db(), mar, QDate(2010, 5, 31), nullptr, 0).hesaplar.isEmpty());
}

// A line shows when its code holds no more points than the level: at level 1 "1.1" shows, and
// "1.1.01" with two points does not. A line without a code has no points and shows from level 0
// on. Hidden lines stay in the set with RAPGOSTER 0.
TEST(StatementSteps, ReportLevelShowsLinesByTheirPoints)
{
    const std::vector<MaliTabloSatiri> lines{satir(1, "Açıklama", ""), satir(2, "Grup", "1"), satir(3, "Grup", "1.1"),
                                             satir(4, "Hesap", "1.1.01")};
    struct Case {
        int level;
        std::vector<int> shown;
    };
    for (const Case& c : {Case{0, {1, 1, 0, 0}}, Case{1, {1, 1, 1, 0}}, Case{2, {1, 1, 1, 1}}, Case{5, {1, 1, 1, 1}}}) {
        MaliSatirlar set;
        mhMaliSatirlariHesapla(lines, set, MaliTutarlar{}, c.level);
        std::vector<int> got;
        for (const MaliSatir& r : set) got.push_back(r.RAPGOSTER);
        EXPECT_EQ(got, c.shown) << "level " << c.level;
    }
}

// A group adds what stands under its code when its turn comes, so the order of the lines changes
// the result. With the parent first, group 1.1 is still empty and group 1 gets 100 - 40 + 10 = 70.
// With the child first, group 1 counts 1.1 besides the account lines: 100 + 100 + 10 = 210.
TEST(StatementSteps, GroupsAddTheirLinesInSiraOrderAndSubtractTheLinesToSubtract)
{
    // The parent first, as templates have it: it sees its account lines only.
    const std::vector<MaliTabloSatiri> parentFirst{satir(1, "Grup", "1", E, "3.Sütun"), satir(2, "Grup", "1.1", E, "2.Sütun"),
                                                   satir(3, "Hesap", "1.1.01"), satir(4, "Hesap", "1.1.02", C),
                                                   satir(5, "Hesap", "1.2"), satir(6, "Grup", "2"),
                                                   satir(7, "Hesap", "10.1")};
    // The 99 under "10.1" exposes a plain prefix match: if "10.1" counted as lying under "1",
    // group 1 would hold 169 instead of 70.
    MaliSatirlar set = setOf(parentFirst, {{3, 100}, {4, 40}, {5, 10}, {7, 99}});
    mhMaliGrupToplamlari(parentFirst, set);
    EXPECT_EQ(text(amountOf(set, 1)), "70.00");
    EXPECT_EQ(text(set[0].D3), "70.00");
    EXPECT_EQ(text(amountOf(set, 2)), "60.00") << "the line to subtract is subtracted";
    EXPECT_EQ(text(set[1].D2), "60.00");
    EXPECT_EQ(text(amountOf(set, 6)), "-") << "\"10.1\" is not under \"2\" nor under \"1\"; an empty sum leaves it empty";

    // The sub-group first: the parent then counts it too.
    const std::vector<MaliTabloSatiri> childFirst{satir(1, "Grup", "1.1"), satir(2, "Grup", "1"), satir(3, "Hesap", "1.1.01"),
                                                  satir(4, "Hesap", "1.2")};
    set = setOf(childFirst, {{3, 100}, {4, 10}});
    mhMaliGrupToplamlari(childFirst, set);
    EXPECT_EQ(text(amountOf(set, 1)), "100.00");
    EXPECT_EQ(text(amountOf(set, 2)), "210.00");
}

// A code is a leaf when no other code goes on from it with a point; ALT then holds "X". In the
// first case "1" is continued by "1.1" and that by "1.1.01", which leaves "1.1.01" and "2.1". "17"
// does not continue "1", because no point follows the 1.
TEST(StatementSteps, LeavesAreCodesNoOtherCodeContinues)
{
    struct Case {
        QStringList codes;
        QStringList leaves;
    };
    const Case cases[] = {
        {{"1", "1.1", "1.1.01", "2.1"}, {"1.1.01", "2.1"}},
        {{"3", "1.3", "4"}, {"3", "1.3", "4"}},   // "1.3" lies under "1", not under "3"
        {{"3", "3.1", "13.1"}, {"3.1", "13.1"}},
        {{"", "5", "5"}, {"5", "5"}},             // equal codes do not count; no code is no leaf
        {{" 7 ", "17", "1", "1.7"}, {" 7 ", "17", "1.7"}},
    };
    for (const Case& c : cases) {
        std::vector<MaliTabloSatiri> lines;
        for (const QString& k : c.codes) lines.push_back(satir(int(lines.size()) + 1, "Hesap", k));
        // No amounts are planted, since just the codes differ between the cases. The lines include
        // no subtotal either, so the next call matters only for its leaf marks.
        MaliSatirlar set = setOf(lines, {});
        mhMaliAraToplamlar(lines, set);
        QStringList leaves;
        for (const MaliSatir& r : set)
            if (r.ALT == "X") leaves << r.RAPORKODU;
        EXPECT_EQ(leaves, c.leaves) << c.codes.join(',').toStdString();
    }
}

// The first subtotal is 100 - 30 = 70: the 5000 has another operation, and the 1000 sits on "1",
// which has codes under it. The second is 7 - 2 = 5; the grand total line between those two leaves
// does not end their section. The grand total is 100 - 30 + 7 - 2 + 4 = 79.
TEST(StatementSteps, SubtotalsAddTheLeavesOfTheirSectionAndGrandTotalsAllLeaves)
{
    const std::vector<MaliTabloSatiri> lines{
        satir(1, "Grup", "1"),          satir(2, "Hesap", "1.1"),        satir(3, "Hesap", "1.2", C),
        satir(4, "Hesap", "1.3", "Başka"), satir(5, "Ara Toplam", "", E, "2.Sütun"),
        satir(6, "Hesap", "2.1"),       satir(7, "Genel Toplam", "", E, "3.Sütun"), satir(8, "Hesap", "2.2", C),
        satir(9, "Ara Toplam", ""),     satir(10, "Hesap", "3"), satir(11, "Ara Toplam", "")};
    MaliSatirlar set = setOf(lines, {{1, 1000}, {2, 100}, {3, 30}, {4, 5000}, {6, 7}, {8, 2}, {10, 4}});
    // Subtotals go first because this step also writes the leaf marks, and the grand total is a
    // sum over leaves.
    mhMaliAraToplamlar(lines, set);
    mhMaliGenelToplamlar(lines, set);
    EXPECT_EQ(text(amountOf(set, 5)), "70.00") << "the group is no leaf; other operations do not count";
    EXPECT_EQ(text(set[4].D2), "70.00");
    EXPECT_EQ(text(amountOf(set, 9)), "5.00") << "the leaves since the subtotal before it";
    EXPECT_EQ(text(amountOf(set, 7)), "79.00") << "every leaf of the side, also those after it";
    EXPECT_EQ(text(set[6].D3), "79.00");
    EXPECT_EQ(text(amountOf(set, 11)), "4.00");
}

// Whole operands divide as integers: 10 / 4 gives 2 and 7/2*2 gives 3 * 2 = 6, while 10.0/4 gives
// 2.50. Operators of equal rank run from the left, so 1-2-3 is -4. A code that is unknown or has
// no amount counts as 0, and a result of zero leaves the line empty.
TEST(StatementSteps, FormulasReplaceCodesAndComputeAsTheServerDid)
{
    struct Case {
        const char* formula;
        const char* want;
    };
    // Line 1 holds 100, line 2 -30, line 3 10, line 4 4; line 5 has no amount.
    const Case cases[] = {
        {"[1]-[2]", "130.00"},        {"[1]+[9]", "100.00"},       {"[5]+1", "1.00"},
        {"[3]/[4]", "2.00"},          {"10 / 4", "2.00"},          {"10.0/4", "2.50"},
        {"-[3]/[4]", "-2.00"},        {"([1] + [2]) * 2", "140.00"}, {"[1]-[1]", "-"},
        {"[2]*[2]", "900.00"},        {"  [1] ", "100.00"},         {"7/2*2", "6.00"},
        {"1-2-3", "-4.00"},           {"2*-[2]", "60.00"},
    };
    for (const Case& c : cases) {
        // The formula line names the second column, so its result has to appear in D2 as well as
        // in BAKIYE.
        const std::vector<MaliTabloSatiri> lines{satir(1, "Hesap", "1"), satir(2, "Hesap", "2"), satir(3, "Hesap", "3"),
                                                 satir(4, "Hesap", "4"), satir(5, "Hesap", "5"),
                                                 satir(6, "Formül", "", E, "2.Sütun", QString::fromUtf8(c.formula))};
        MaliSatirlar set = setOf(lines, {{1, 100}, {2, -30}, {3, 10}, {4, 4}});
        mhMaliFormulleriHesapla(lines, set);
        EXPECT_EQ(text(amountOf(set, 6)), c.want) << c.formula;
        EXPECT_EQ(text(set[5].D2), c.want) << c.formula;
    }
    // Negative amounts are put in with parentheses, so a minus sign before the code does not run
    // into a second one. The unknown code 9 goes in as 0.
    EXPECT_EQ(mhMaliFormulYerlestir("[1]-[2]+[9]", setOf({satir(1, "Hesap", "1"), satir(2, "Hesap", "2")},
                                                          {{1, 100}, {2, -30.5}})),
              "100-(-30.5)+0");
}

TEST(StatementSteps, FormulasChainInSiraOrder)
{
    const std::vector<MaliTabloSatiri> lines{satir(1, "Hesap", "1"), satir(2, "Formül", "F1", E, "1.Sütun", "[1]*3"),
                                             satir(3, "Formül", "", E, "1.Sütun", "[F1]-[F2]"),
                                             satir(4, "Formül", "F2", E, "1.Sütun", "[1]")};
    MaliSatirlar set = setOf(lines, {{1, 5}});
    mhMaliFormulleriHesapla(lines, set);
    EXPECT_EQ(text(amountOf(set, 2)), "15.00");
    EXPECT_EQ(text(amountOf(set, 3)), "15.00") << "a later formula is not yet worked out";
    EXPECT_EQ(text(amountOf(set, 4)), "5.00");
}

TEST(StatementSteps, ARefusedFormulaStopsWithItsLineNamed)
{
    struct Case {
        const char* formula;
        const char* reason;
    };
    const Case cases[] = {
        {"[1]x2", "formülde geçersiz karakter \"x\""},
        {"[1];delete from MHFISH", "formülde geçersiz karakter \";\""},
        {"[1", "kapanmayan \"[\""},
        {"[1]/([2]-[2])", "sıfıra bölme"},
        {"[1]/0.0", "sıfıra bölme"},
        {"[1]+", "formül çözülemedi"},
        {"([1]", "kapanmayan parantez"},
        {"1 2", "formül çözülemedi"},
        {"1..2", "formül çözülemedi"},
        {"   ", nullptr},
    };
    for (const Case& c : cases) {
        // A new host for each case starts without messages, so the exact list below belongs to
        // this formula alone.
        vx::testing::ScriptedDialogHost dialogs;
        const std::vector<MaliTabloSatiri> lines{satir(1, "Hesap", "1"), satir(2, "Hesap", "2"),
                                                 satir(3, "Formül", "", E, "1.Sütun", QString::fromUtf8(c.formula))};
        MaliSatirlar set = setOf(lines, {{1, 8}, {2, 3}});
        // A null reason marks the one formula that is accepted: blanks alone stop nothing and
        // leave the line without an amount.
        if (!c.reason) {
            EXPECT_NO_THROW(mhMaliFormulleriHesapla(lines, set)) << "an empty formula has nothing to compute";
            EXPECT_EQ(text(amountOf(set, 3)), "-");
            continue;
        }
        EXPECT_THROW(mhMaliFormulleriHesapla(lines, set), SilentAbort) << c.formula;
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("3. satır (Satır 3): \"%1\": %2")
                                                   .arg(QString::fromUtf8(c.formula).trimmed(), QString::fromUtf8(c.reason))});
    }
}

// Both sides of one template on the ledger: each side computes and refers to its own lines.
TEST_F(StatementEngine, ThePasifSideIsComputedApart)
{
    // The template lines are stored and read back in this test, so their table has to exist first.
    firm.createTables({"MHMALIM"});
    std::vector<MaliTabloSatiri> v;
    MaliTabloSatiri a = satir(1, "Hesap", "1");
    a.HESAPKODU1 = "100";
    v.push_back(a);
    v.push_back(satir(2, "Formül", "", E, "1.Sütun", "[1]*2"));
    // SIRA and code repeat those of the Aktif line, so "[1]" is unambiguous only within one side.
    // Account 120 has a credit of 200 in the period, which the character "Alacak" turns into a
    // positive amount.
    MaliTabloSatiri p = satir(1, "Hesap", "1");
    p.HESAPKODU1 = "120";
    p.HESKARAKTER = "Alacak";
    p.GRUPKODU = "Pasif";
    v.push_back(p);
    MaliTabloSatiri f = satir(2, "Formül", "", E, "1.Sütun", "[1]*2");
    f.GRUPKODU = "Pasif";
    v.push_back(f);
    // Both sides are stored under template number 5 in one call; GRUPKODU is what tells them apart
    // when they are read.
    mhMaliTabloSatirlariEkle(5, v);
    const MaliTutarlar t = sums();
    const MaliSatirlar aktif = mhMaliTarafHesapla(mhMaliTabloSatirlariOku(db(), 5, "Aktif"), t, 2);
    const MaliSatirlar pasif = mhMaliTarafHesapla(mhMaliTabloSatirlariOku(db(), 5, "Pasif"), t, 2);
    ASSERT_EQ(aktif.size(), 2u);
    ASSERT_EQ(pasif.size(), 2u);
    EXPECT_EQ(text(aktif[1].BAKIYE), "64.00");
    EXPECT_EQ(text(pasif[0].BAKIYE), "200.00");
    EXPECT_EQ(text(pasif[1].BAKIYE), "400.00");
}

} // namespace
