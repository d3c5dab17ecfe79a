/*
 * Splits a select list in one pass, tracking quote state and bracket depth to tell separating
 * commas from those inside an item.
 */
#include "core/selectlist.h"

namespace vx {

QStringList splitSelectList(const QString& list, bool* balanced)
{
    QStringList items;
    QString cur;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : list) {
        // A doubled quote flips the flag twice, so 'a'',b' stays one item.
        if (c == u'\'') quoted = !quoted;
        else if (!quoted && c == u'(') ++depth;
        else if (!quoted && c == u')') --depth;
        if (!quoted && depth == 0 && c == u',') {
            items << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (balanced) *balanced = !quoted && depth == 0;
    if (!cur.trimmed().isEmpty() || !items.isEmpty()) items << cur.trimmed();
    return items;
}

} // namespace vx
