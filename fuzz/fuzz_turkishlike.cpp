// Turkish LIKE: any pattern over any text ends, in time bounded by the lengths.
#include "core/db/turkish.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vx::fuzz::Input in(data, size);
    const QString escape = in.text();
    const QString pattern = in.text();
    const QString text = in.text();
    const bool match = vx::turkishLike(pattern, text, escape.isEmpty() ? QChar() : escape.at(0));
    // A pattern of the text itself, its wildcards escaped, always matches it.
    QString literal;
    for (QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'|') literal += u'|';
        literal += c;
    }
    if (!vx::turkishLike(literal, text, QChar(u'|'))) __builtin_trap();
    if (!vx::turkishLike(QStringLiteral("%") + literal + QStringLiteral("%"), text, QChar(u'|'))) __builtin_trap();
    (void)match;
    return 0;
}
