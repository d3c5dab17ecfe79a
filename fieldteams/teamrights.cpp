/*
 * Checks a user against a ";" list and rebuilds such a list with one user added or removed. Both
 * share the same splitting and comparison, so they agree on which entry names a user.
 */
#include "fieldteams/teamrights.h"

#include "core/u4genel.h"

#include <QStringList>

namespace vx {

namespace {

const QString kAdmin = QStringLiteral("99");

QStringList entries(const QString& list)
{
    QStringList out;
    for (const QString& e : list.split(u';')) {
        const QString t = e.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

// Only the entry is upper-cased here; `key` must come in already trimmed and upper-cased.
bool sameUser(const QString& entry, const QString& key)
{
    return u4BuyukHarf(entry) == key;
}

} // namespace

bool teamListAllows(const QString& list, const QString& userCode)
{
    if (userCode.trimmed() == kAdmin) return true;
    const QStringList names = entries(list);
    if (names.isEmpty()) return true;
    const QString key = u4BuyukHarf(userCode.trimmed());
    if (key.isEmpty()) return false;
    for (const QString& e : names)
        if (sameUser(e, key)) return true;
    return false;
}

QString teamListWith(const QString& list, const QString& userCode, bool member)
{
    const QString user = userCode.trimmed();
    const QString key = u4BuyukHarf(user);
    QStringList kept;
    bool named = false;
    for (const QString& e : entries(list)) {
        if (!key.isEmpty() && sameUser(e, key)) {
            // Adding 7 to "7;1;7" keeps the first match and drops the repeat, giving "7;1;";
            // removing 7 drops both.
            if (!member || named) continue;
            named = true;
        }
        kept << e;
    }
    if (member && !named && !user.isEmpty()) kept << user;
    QString out;
    for (const QString& e : kept) out += e + u';';
    return out;
}

} // namespace vx
