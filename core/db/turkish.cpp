#include "core/db/turkish.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <QList>

#include <mutex>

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

} // namespace

int turkishCompare(const QString& a, const QString& b)
{
    if (UCollator* c = collator()) {
        const UCollationResult r = ucol_strcoll(c, reinterpret_cast<const UChar*>(a.utf16()), a.size(),
                                                reinterpret_cast<const UChar*>(b.utf16()), b.size());
        return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
    }
    return QString::compare(turkishUpper(a), turkishUpper(b));
}

int turkishCompareUtf8(const char* a, int lenA, const char* b, int lenB)
{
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
