#include "core/db/turkish.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <QList>

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

namespace vx {

QString turkishUpper(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        if (c == QChar(u'i')) c = QChar(0x0130);
        else if (c == QChar(0x0131)) c = QChar(u'I');
    }
    return r.toUpper();
}

QString turkishLower(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        if (c == QChar(u'I')) c = QChar(0x0131);
        else if (c == QChar(0x0130)) c = QChar(u'i');
    }
    return r.toLower();
}

namespace {

// One collator per thread: ICU collators are not safe to share while comparing.
UCollator* collator()
{
    thread_local struct Holder {
        UCollator* c = nullptr;
        Holder()
        {
            UErrorCode err = U_ZERO_ERROR;
            c = ucol_open("tr_TR", &err);
            if (U_FAILURE(err)) {
                c = nullptr;
                return;
            }
            // Secondary strength: letter case ignored, accents and Turkish letters kept apart.
            ucol_setStrength(c, UCOL_SECONDARY);
        }
        ~Holder()
        {
            if (c) ucol_close(c);
        }
    } holder;
    return holder.c;
}

// Printable ASCII (space to tilde) has one primary weight per character under the collator,
// and at secondary strength no other difference: two such texts compare by those weights
// character by character. The ranks are taken from the collator itself and checked on every
// two-character text; should a check fail, every comparison goes to the collator.
struct AsciiRanks {
    bool ok = false;
    unsigned char rank[128] = {};
};

const AsciiRanks& asciiRanks()
{
    static const AsciiRanks ranks = [] {
        AsciiRanks r;
        UCollator* c = collator();
        if (!c) return r;
        auto cmp = [c](const UChar* a, int la, const UChar* b, int lb) { return int(ucol_strcoll(c, a, la, b, lb)); };
        const UChar none[1] = {0};
        std::vector<UChar> chars;
        for (UChar ch = 0x20; ch <= 0x7E; ++ch) {
            if (cmp(&ch, 1, none, 0) != UCOL_GREATER) return r; // an ignorable character
            chars.push_back(ch);
        }
        std::stable_sort(chars.begin(), chars.end(), [&](UChar a, UChar b) { return cmp(&a, 1, &b, 1) == UCOL_LESS; });
        unsigned char next = 1;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (i > 0 && cmp(&chars[i - 1], 1, &chars[i], 1) != UCOL_EQUAL) ++next;
            r.rank[chars[i]] = next;
        }
        // Every two-character text in rank order must also be in the collator's order.
        std::vector<std::array<UChar, 2>> pairs;
        for (UChar x : chars)
            for (UChar y : chars) pairs.push_back({x, y});
        auto rankCmp = [&](const std::array<UChar, 2>& a, const std::array<UChar, 2>& b) {
            for (int k = 0; k < 2; ++k)
                if (r.rank[a[k]] != r.rank[b[k]]) return r.rank[a[k]] < r.rank[b[k]] ? -1 : 1;
            return 0;
        };
        std::sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) { return rankCmp(a, b) < 0; });
        for (size_t i = 1; i < pairs.size(); ++i) {
            const int want = rankCmp(pairs[i - 1], pairs[i]);
            const int got = cmp(pairs[i - 1].data(), 2, pairs[i].data(), 2);
            if ((want < 0 && got != UCOL_LESS) || (want == 0 && got != UCOL_EQUAL)) return r;
            if (cmp(pairs[i].data(), 2, pairs[i].data(), 1) != UCOL_GREATER) return r;
        }
        r.ok = true;
        return r;
    }();
    return ranks;
}

bool printable(unsigned ch)
{
    return ch >= 0x20 && ch <= 0x7E;
}

// The comparison of two texts by their ASCII ranks, or 2 when the collator must decide: a
// character outside printable ASCII before the first difference, or right after it (it
// could join the differing one, as a combining cedilla joins c).
template <typename Ch>
int asciiCompare(const Ch* a, qsizetype la, const Ch* b, qsizetype lb)
{
    const AsciiRanks& r = asciiRanks();
    if (!r.ok) return 2;
    const qsizetype n = std::min(la, lb);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned x = unsigned(a[i]), y = unsigned(b[i]);
        if (!printable(x) || !printable(y)) return 2;
        if (r.rank[x] == r.rank[y]) continue;
        if ((i + 1 < la && !printable(unsigned(a[i + 1]))) || (i + 1 < lb && !printable(unsigned(b[i + 1])))) return 2;
        return r.rank[x] < r.rank[y] ? -1 : 1;
    }
    // One is the start of the other: the longer is greater when all it adds is printable.
    const Ch* rest = la > lb ? a : b;
    for (qsizetype i = n; i < std::max(la, lb); ++i)
        if (!printable(unsigned(rest[i]))) return 2;
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

} // namespace

int turkishCompare(const QString& a, const QString& b)
{
    if (const int fast = asciiCompare(a.utf16(), a.size(), b.utf16(), b.size()); fast != 2) return fast;
    if (UCollator* c = collator()) {
        const UCollationResult r = ucol_strcoll(c, reinterpret_cast<const UChar*>(a.utf16()), a.size(),
                                                reinterpret_cast<const UChar*>(b.utf16()), b.size());
        return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
    }
    return QString::compare(turkishUpper(a), turkishUpper(b));
}

int turkishCompareUtf8(const char* a, int lenA, const char* b, int lenB)
{
    if (const int fast = asciiCompare(reinterpret_cast<const unsigned char*>(a), lenA, reinterpret_cast<const unsigned char*>(b), lenB);
        fast != 2)
        return fast;
    if (UCollator* c = collator()) {
        UErrorCode err = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(c, a, lenA, b, lenB, &err);
        if (U_SUCCESS(err)) return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
    }
    return turkishCompare(QString::fromUtf8(a, lenA), QString::fromUtf8(b, lenB));
}

namespace {

// One element of a LIKE pattern: a run of %, one _, or one code point to match.
struct LikeToken {
    enum Kind { Any, One, Char } kind;
    uint ch;
};

QList<uint> folded(const QString& s)
{
    return turkishUpper(s).toUcs4();
}

// Escape is compared as written; every literal is folded like the text. An escape at the
// very end stands for itself.
QList<LikeToken> likeTokens(const QString& pattern, QChar escape)
{
    QList<LikeToken> out;
    const QList<uint> p = pattern.toUcs4();
    for (qsizetype i = 0; i < p.size(); ++i) {
        uint c = p[i];
        if (!escape.isNull() && c == escape.unicode() && i + 1 < p.size()) {
            c = p[++i];
        } else if (c == U'%') {
            if (out.isEmpty() || out.last().kind != LikeToken::Any) out.append({LikeToken::Any, 0});
            continue;
        } else if (c == U'_') {
            out.append({LikeToken::One, 0});
            continue;
        }
        for (uint f : folded(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1))) out.append({LikeToken::Char, f});
    }
    return out;
}

} // namespace

bool turkishLike(const QString& pattern, const QString& text, QChar escape)
{
    const QList<LikeToken> p = likeTokens(pattern, escape);
    const QList<uint> t = folded(text);
    // Greedy with one back-up point: a mismatch after a % retries that % one character
    // further on. No recursion, so a pattern of many % cannot take exponential time.
    qsizetype pi = 0, ti = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi].kind == LikeToken::Any) {
            starP = ++pi;
            starT = ti;
        } else if (pi < p.size() && (p[pi].kind == LikeToken::One || p[pi].ch == t[ti])) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            pi = starP;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == LikeToken::Any) ++pi;
    return pi == p.size();
}

} // namespace vx
