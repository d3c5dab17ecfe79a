#include "core/db/query.h"
#include "core/db/turkish.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace vx;

namespace {

// The textbook definition, by dynamic programming over code points: slow, but plainly right.
bool referenceLike(const QString& pattern, const QString& text, QChar escape)
{
    struct Item {
        int kind; // 0 any run, 1 one character, 2 literal
        uint ch;
    };
    std::vector<Item> p;
    const QList<uint> raw = pattern.toUcs4();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (!escape.isNull() && raw[i] == escape.unicode() && i + 1 < raw.size()) {
            for (uint f : turkishUpper(QString::fromUcs4(reinterpret_cast<const char32_t*>(&raw[i + 1]), 1)).toUcs4()) p.push_back({2, f});
            ++i;
        } else if (raw[i] == U'%') p.push_back({0, 0});
        else if (raw[i] == U'_') p.push_back({1, 0});
        else
            for (uint f : turkishUpper(QString::fromUcs4(reinterpret_cast<const char32_t*>(&raw[i]), 1)).toUcs4()) p.push_back({2, f});
    }
    const QList<uint> t = turkishUpper(text).toUcs4();
    const size_t n = p.size(), m = size_t(t.size());
    // ok[i][j]: the first i items match the first j characters.
    std::vector<std::vector<char>> ok(n + 1, std::vector<char>(m + 1, 0));
    ok[0][0] = 1;
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 0; j <= m; ++j) {
            const Item& it = p[i - 1];
            if (it.kind == 0) ok[i][j] = ok[i - 1][j] || (j > 0 && ok[i][j - 1]);
            else if (j > 0) ok[i][j] = ok[i - 1][j - 1] && (it.kind == 1 || it.ch == t[j - 1]);
        }
    return ok[n][m];
}

} // namespace

TEST(TurkishLike, Cases)
{
    const struct {
        const char* pattern;
        const char* text;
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
    const QStringList letters{"a", "A", "b", "i", "İ", "ı", "I", "ş", "Ş", "😀"};
    const QStringList patternExtra{"%", "%", "_", "|"};
    std::mt19937 rng(20240305);
    const auto pick = [&](const QStringList& from) { return from[int(rng() % from.size())]; };
    for (int n = 0; n < 20000; ++n) {
        QString pattern, text;
        const int pl = int(rng() % 8), tl = int(rng() % 10);
        for (int i = 0; i < pl; ++i) pattern += pick(rng() % 2 ? letters : patternExtra);
        for (int i = 0; i < tl; ++i) text += pick(rng() % 4 ? letters : patternExtra);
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
    db.exec("INSERT INTO ARAMA (ADI) VALUES (:A)", {{"A", QString(39, u'a') + u'B'}});
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ARAMA WHERE ADI LIKE :P", {{"P", "%a%a%a%a%a%a%b"}}).toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ARAMA WHERE ADI LIKE :P", {{"P", "%a%a%a%a%a%a%a%a%a%a%a%a%c"}}).toInt(), 0);
}
