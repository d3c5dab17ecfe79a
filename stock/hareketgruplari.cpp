/*
 * Builds the text of a grouped subquery, leaving it to the dialect how a key is selected and
 * grouped.
 */
#include "stock/hareketgruplari.h"

#include "core/db/dialect.h"

#include <QStringList>

namespace vx {

QString hareketGruplari(const Dialect& d, std::initializer_list<const char*> anahtarlar, const QString& toplamlar,
                        const QString& kaynak)
{
    // SQLite reads a covering index that starts with the keys; see Dialect::bulkGroupKey.
    QStringList secim, grup;
    for (const char* a : anahtarlar) {
        // Drops the alias: "X.MASKOD" gives MASKOD. Without a dot indexOf returns -1, so mid(0)
        // keeps the whole name.
        const QString kolon = QLatin1String(a), ad = kolon.mid(kolon.indexOf(u'.') + 1);
        secim << d.bulkGroupValue(kolon) + QStringLiteral(" AS ") + ad;
        grup << d.bulkGroupKey(kolon);
    }
    return QStringLiteral("(SELECT %1, %2 FROM %3 GROUP BY %4)")
        .arg(secim.join(QStringLiteral(", ")), toplamlar, kaynak, grup.join(QStringLiteral(", ")));
}

} // namespace vx
