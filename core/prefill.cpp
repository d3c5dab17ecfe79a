/*
 * Packs a list of prefill values into one text, and unpacks it in a single pass.
 */
#include "core/prefill.h"

namespace vx {

QString joinPrefill(const QStringList& values)
{
    QStringList parts;
    for (QString v : values) {
        // Backslashes go first; done second, this would double those that escape a semicolon.
        v.replace(u'\\', QStringLiteral("\\\\"));
        v.replace(u';', QStringLiteral("\\;"));
        parts << v;
    }
    return parts.join(u';');
}

QStringList splitPrefill(const QString& text)
{
    QStringList out;
    // Empty text gives no values, whereas ";" gives two empty ones.
    if (text.isEmpty()) return out;
    QString part;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash before another character, or at the end, is kept as it stands.
        if (c == u'\\' && i + 1 < text.size() && (text.at(i + 1) == u';' || text.at(i + 1) == u'\\')) {
            part += text.at(++i);
        } else if (c == u';') {
            out << part;
            part.clear();
        } else {
            part += c;
        }
    }
    out << part;
    return out;
}

} // namespace vx
