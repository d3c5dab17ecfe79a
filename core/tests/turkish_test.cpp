/*
 * Holds Turkish pattern matching and text comparison to independent references, first in memory
 * and then through SQL on a temporary firm database. For LIKE, a slow matcher is checked against a
 * hand-written table together with turkishLike, and then judges turkishLike on random patterns.
 * For ordering, the ICU collator plays the same part for the UTF-16 and the UTF-8 comparison. The
 * SQL tests then confirm that filters, sorting, range counts and grouping in the engine give the
 * same answers. The random tests use fixed seeds, so a failure repeats on the next run.
 */
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/turkish.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <unicode/ucol.h>

#include <algorithm>

#include <random>
#include <vector>

using namespace vx;

namespace {

// The textbook definition, by dynamic programming over code points: slow, but plainly right.
bool referenceLike(const QString& pattern, const QString& text, QChar escape)
{
    struct Item {
        int kind; // 0 any run, 1 one character, 2 literal
        // A folded code point, meaningful for kind 2; the wildcard items carry 0.
        uint ch;
    };
    std::vector<Item> p;
    const QList<uint> raw = pattern.toUcs4();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // The escape is tested before the wildcards, so with '|' the pattern "5|%" becomes the
        // literals 5 and %. The length check lets an escape in last place fall through to the
        // literal branch, which is why "ab|" matches "ab|". A null escape switches this branch
        // off.
        if (!escape.isNull() && raw[i] == escape.unicode() && i + 1 < raw.size()) {
            // Folding one code point may yield several, and each becomes an item of its own, in
            // step with the text, which is folded whole below.
            for (uint f : turkishUpper(QString::fromUcs4(reinterpret_cast<const char32_t*>(&raw[i + 1]), 1)).toUcs4()) p.push_back({2, f});
            ++i;
        } else if (raw[i] == U'%') p.push_back({0, 0});
        else if (raw[i] == U'_') p.push_back({1, 0});
        else
            for (uint f : turkishUpper(QString::fromUcs4(reinterpret_cast<const char32_t*>(&raw[i]), 1)).toUcs4()) p.push_back({2, f});
    }
    // Code points rather than UTF-16 units, so that "_" takes an emoji as one character.
    const QList<uint> t = turkishUpper(text).toUcs4();
    const size_t n = p.size(), m = size_t(t.size());
    // ok[i][j]: the first i items match the first j characters.
    std::vector<std::vector<char>> ok(n + 1, std::vector<char>(m + 1, 0));
    // The empty pattern matches the empty text; the rest of row 0 stays 0, so it matches nothing
    // longer.
    ok[0][0] = 1;
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 0; j <= m; ++j) {
            const Item& it = p[i - 1];
            // A run either is empty, which takes the result of the items before it, or swallows
            // character j, which takes the cell to the left. For "%" against "", ok[1][0] copies
            // ok[0][0] and is 1. The left cell has to be filled already, so j must run upwards.
            if (it.kind == 0) ok[i][j] = ok[i - 1][j] || (j > 0 && ok[i][j - 1]);
            else if (j > 0) ok[i][j] = ok[i - 1][j - 1] && (it.kind == 1 || it.ch == t[j - 1]);
        }
    return ok[n][m];
}

} // namespace

// Both matchers face the same expected answers. That earns the reference its place as judge in the
// random test, where no expected answer is written down.
TEST(TurkishLike, Cases)
{
    const struct {
        const char* pattern;
        const char* text;
        // 0 means that the pattern has no escape character.
        char escape;
        bool match;
    } cases[] = {
        {"İST%", "istanbul", 0, true},
        {"ist%", "İSTANBUL", 0, true},
        {"ist%", "ISTANBUL", 0, false}, // dotless I is not i
        {"ı%", "IŞIK", 0, true},
        {"%a%a%a%a%a%a%b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0, false},
        {"%a%a%a%a%a%a%b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", 0, true},
        {"_", "😀", 0, true}, // one character beyond the basic plane
        {"__", "😀", 0, false},
        {"a😀%", "A😀x", 0, true},
        {"A|_-%", "A_-7", '|', true},
        {"A|_-%", "AB-41", '|', false},
        {"100||%", "100|x", '|', true},
        {"5|%", "5%", '|', true},
        {"5|%", "55", '|', false},
        {"ab|", "ab|", '|', true}, // an escape at the end stands for itself
        {"", "", 0, true},
        {"%", "", 0, true},
        {"_", "", 0, false},
        {"a%", "b", 0, false},
        {"%%%", "xyz", 0, true},
    };
    for (const auto& c : cases) {
        const QChar esc = c.escape ? QChar(c.escape) : QChar();
        EXPECT_EQ(turkishLike(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text), esc), c.match)
            << c.pattern << " / " << c.text;
        EXPECT_EQ(referenceLike(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text), esc), c.match)
            << "reference: " << c.pattern << " / " << c.text;
    }
}

TEST(TurkishLike, AgreesWithTheReferenceOnRandomPatterns)
{
    // Includes both Turkish i pairs and a character that needs a surrogate pair, the places where
    // folding and counting characters go wrong most easily.
    const QStringList letters{"a", "A", "b", "i", "İ", "ı", "I", "ş", "Ş", "😀"};
    // "%" is listed twice, so half of the picks from this list are runs.
    const QStringList patternExtra{"%", "%", "_", "|"};
    std::mt19937 rng(20240305);
    const auto pick = [&](const QStringList& from) { return from[int(rng() % from.size())]; };
    for (int n = 0; n < 20000; ++n) {
        QString pattern, text;
        // Patterns have 0 to 7 picks and texts 0 to 9, so empty ones on either side occur too.
        const int pl = int(rng() % 8), tl = int(rng() % 10);
        for (int i = 0; i < pl; ++i) pattern += pick(rng() % 2 ? letters : patternExtra);
        // A quarter of the text picks are "%", "_" or "|", which gives escaped wildcards in a
        // pattern something to match.
        for (int i = 0; i < tl; ++i) text += pick(rng() % 4 ? letters : patternExtra);
        // Odd rounds use "|" as the escape; in even rounds it is an ordinary character.
        const QChar esc = n % 2 ? QChar(u'|') : QChar();
        ASSERT_EQ(turkishLike(pattern, text, esc), referenceLike(pattern, text, esc))
            << qPrintable(pattern) << " / " << qPrintable(text) << " escape " << (n % 2);
    }
}

// The pathological search of a user, through SQL on the engine under test.
TEST(TurkishLike, ManyWildcardsOverALongRowInSql)
{
    vx::testing::TempFirm firm;
    Database& db = firm.db();
    db.exec("CREATE TABLE ARAMA (ADI VARCHAR(60))");
    db.exec("INSERT INTO ARAMA (ADI) VALUES (:A)", {{"A", QString(40, u'a')}});
    // The capital B makes this the one row that fits the first pattern, and it fits only if the
    // engine ignores case.
    db.exec("INSERT INTO ARAMA (ADI) VALUES (:A)", {{"A", QString(39, u'a') + u'B'}});
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ARAMA WHERE ADI LIKE :P", {{"P", "%a%a%a%a%a%a%b"}}).toInt(), 1);
    // No row contains a c, so a matcher that backtracks would try a vast number of ways to share
    // the a's among the wildcards before answering 0.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ARAMA WHERE ADI LIKE :P", {{"P", "%a%a%a%a%a%a%a%a%a%a%a%a%c"}}).toInt(), 0);
}

namespace {

// Reduces a comparison result of any size to -1, 0 or 1, the values collatorCompare returns.
int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// The Turkish collator itself, case ignored, as the reference of every comparison.
int collatorCompare(const QString& a, const QString& b)
{
    // Opened at the first call and kept, as the random test compares 60000 pairs.
    static UCollator* c = [] {
        UErrorCode err = U_ZERO_ERROR;
        UCollator* u = ucol_open("tr_TR", &err);
        // Secondary strength drops the tertiary differences, letter case among them, but still
        // tells accents apart.
        ucol_setStrength(u, UCOL_SECONDARY);
        return u;
    }();
    const UCollationResult r = ucol_strcoll(c, reinterpret_cast<const UChar*>(a.utf16()), int(a.size()),
                                            reinterpret_cast<const UChar*>(b.utf16()), int(b.size()));
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

} // namespace

// Codes of plain ASCII take a short way round the collator; texts that mix them with Turkish
// letters, combining marks or control characters must still compare as the collator does.
TEST(TurkishCompare, AgreesWithTheCollatorOnCodesAndMixedTexts)
{
    QStringList letters;
    for (char16_t ch = 0x20; ch <= 0x7E; ++ch) letters << QString(QChar(ch));
    // The combining marks U+0327 and U+0307 attach to the letter before them, so an ASCII letter
    // followed by one can no longer be judged by itself.
    for (const char* t : {"ç", "Ç", "ğ", "Ğ", "ı", "İ", "ö", "Ö", "ş", "Ş", "ü", "Ü", "\u0327", "\u0307", "\t", "é", "😀"})
        letters << QString::fromUtf8(t);
    const QStringList common{"a", "A", "c", "C", "i", "I", "ı", "İ", "o", "O", "ö", "s", "ş", "1", "-", " "};
    std::mt19937 rng(20261219);
    for (int n = 0; n < 60000; ++n) {
        QString a, b;
        // Half of the letters come from the short list, so that equal letters and pairs differing
        // only in case or in a mark turn up often.
        const auto letter = [&] { return rng() % 2 ? common[int(rng() % common.size())] : letters[int(rng() % letters.size())]; };
        const int la = int(rng() % 7), lb = int(rng() % 7);
        // Half the pairs share a start, so the difference falls further in.
        const int shared = n % 2 ? int(rng() % (la + 1)) : 0;
        // b receives the first `shared` letters of a and then its own lb letters. With a = "ab1"
        // and shared = 2, b starts with "ab" and the difference can fall no earlier than the third
        // letter.
        for (int i = 0; i < la; ++i) {
            const QString l = letter();
            a += l;
            if (i < shared) b += l;
        }
        for (int i = 0; i < lb; ++i) b += letter();
        const int want = collatorCompare(a, b);
        ASSERT_EQ(sign(turkishCompare(a, b)), want) << qPrintable(a) << " / " << qPrintable(b);
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        // The UTF-8 form has to agree with the same collator result, although its lengths are
        // bytes: "ş" takes two and the emoji four.
        ASSERT_EQ(sign(turkishCompareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()))), want)
            << qPrintable(a) << " / " << qPrintable(b);
    }
}

// What a user sees of a sorted or grouped list, on the engine under test.
TEST(TurkishCompare, SortedGroupedAndCountedListsFollowTheTurkishAlphabet)
{
    vx::testing::TempFirm firm;
    Database& db = firm.db();
    TableSchema t;
    t.name = QStringLiteral("ALFABE");
    t.columns = {{QStringLiteral("NO"), u'I', 0, true}, {QStringLiteral("KOD"), u'V', 20, false}};
    // KOD is indexed, so the engine is free to answer the sorts and range counts from the index,
    // whose order must then be the Turkish one as well.
    t.indexes = {{QStringLiteral("PK_ALFABE"), IndexSchema::Primary, {{QStringLiteral("NO"), false}}},
                 {QStringLiteral("IX_ALFABE_KOD"), IndexSchema::Plain, {{QStringLiteral("KOD"), false}}}};
    createTable(db, t);
    const QStringList sorted{"CAN", "cAN2", "CZ", "Çan", "ÇANAK", "D1", "D10", "D2", "GA", "GOL", "GÖL", "GUL", "GÜL", "ĞA",
                             "Irmak", "IŞIK", "ışık2", "İSTANBUL", "istanbul2", "izmir", "OZ", "ÖA", "SU", "SZ", "ŞU", "UZ", "ÜA"};
    QStringList shuffled = sorted;
    std::mt19937 rng(35);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    for (int i = 0; i < shuffled.size(); ++i) db.exec("INSERT INTO ALFABE (NO, KOD) VALUES (:N, :K)", {{"N", i + 1}, {"K", shuffled[i]}});
    // Returns the first column of the result in row order; with `counted` the second is appended,
    // as in "ANKARA=2".
    auto column = [&](const QString& sql, bool counted = false) {
        Query q(db, sql);
        q.exec();
        QStringList out;
        while (q.next()) out << q.value(0).toString() + (counted ? u'=' + q.value(1).toString() : QString());
        return out;
    };
    EXPECT_EQ(column("SELECT KOD FROM ALFABE ORDER BY KOD"), sorted);
    QStringList desc = sorted;
    std::reverse(desc.begin(), desc.end());
    EXPECT_EQ(column("SELECT KOD FROM ALFABE ORDER BY KOD DESC"), desc);
    // The rows before a code, as a list positioned on it counts them.
    for (const char* at : {"CZ", "Ç", "GÖ", "I", "İ", "izmir", "ş", "Ü"}) {
        const QString code = QString::fromUtf8(at);
        // Several of these codes are not stored, so the bound can fall between rows. For "CZ" the
        // count is 2, from CAN and cAN2.
        const qsizetype want = std::count_if(sorted.begin(), sorted.end(), [&](const QString& s) { return collatorCompare(s, code) < 0; });
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ALFABE WHERE KOD < :K", {{"K", code}}).toInt(), want) << at;
    }
    // Groups join what differs only in letter case, and keep dotted and dotless i apart.
    db.exec("DELETE FROM ALFABE");
    int no = 0;
    for (const char* k : {"istanbul", "ISTANBUL", "İstanbul", "ıstanbul", "Ankara", "ANKARA", "çorum", "CORUM", "Çorum"})
        db.exec("INSERT INTO ALFABE (NO, KOD) VALUES (:N, :K)", {{"N", ++no}, {"K", QString::fromUtf8(k)}});
    // The spellings inside a group are equal to the collation, so MIN needs exactText to choose
    // one firmly. The expected one is lowest by character code: "ANKARA" before "Ankara", because
    // N has a lower code than n.
    const QStringList groups = column("SELECT MIN(" + db.dialect().exactText("KOD") + "), COUNT(*) FROM ALFABE GROUP BY KOD ORDER BY KOD", true);
    EXPECT_EQ(groups, (QStringList{"ANKARA=2", "CORUM=1", "Çorum=2", "ISTANBUL=2", "istanbul=2"}));
}
