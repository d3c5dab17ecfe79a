#include "core/db/turkish.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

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

bool likeMatch(const QString& p, qsizetype pi, const QString& t, qsizetype ti, QChar esc)
{
    while (pi < p.size()) {
        QChar pc = p[pi];
        if (!esc.isNull() && pc == esc && pi + 1 < p.size()) {
            if (ti >= t.size() || t[ti] != p[pi + 1]) return false;
            pi += 2;
            ++ti;
            continue;
        }
        if (pc == u'%') {
            while (pi < p.size() && p[pi] == u'%') ++pi;
            if (pi == p.size()) return true;
            for (qsizetype k = ti; k <= t.size(); ++k)
                if (likeMatch(p, pi, t, k, esc)) return true;
            return false;
        }
        if (ti >= t.size()) return false;
        if (pc != u'_' && pc != t[ti]) return false;
        ++pi;
        ++ti;
    }
    return ti == t.size();
}

} // namespace

bool turkishLike(const QString& pattern, const QString& text, QChar escape)
{
    return likeMatch(turkishUpper(pattern), 0, turkishUpper(text), 0,
                     escape.isNull() ? escape : turkishUpper(QString(escape)).at(0));
}

} // namespace vx
