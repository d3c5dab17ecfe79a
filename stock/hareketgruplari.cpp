#include "stock/hareketgruplari.h"

#include "core/db/dialect.h"

#include <QStringList>

namespace vx {

QString hareketGruplari(const Dialect& d, std::initializer_list<const char*> anahtarlar, const QString& toplamlar,
                        const QString& kaynak)
{
    // SQLite groups in the order of a covering index that starts with the keys, reading the
    // index alone. PostgreSQL hashes the keys, which under the case-blind collation costs a
    // sort key per value: it groups on the exact text instead and gives the group's text (all
    // alike) back under the column's collation.
    const bool sirali = d.engine() == Engine::SQLite;
    QStringList secim, grup;
    for (const char* a : anahtarlar) {
        const QString kolon = QLatin1String(a), ad = kolon.mid(kolon.indexOf(u'.') + 1);
        secim << (sirali ? kolon : QStringLiteral("MIN(%1)").arg(kolon)) + QStringLiteral(" AS ") + ad;
        grup << (sirali ? kolon : d.exactText(kolon));
    }
    return QStringLiteral("(SELECT %1, %2 FROM %3 GROUP BY %4)")
        .arg(secim.join(QStringLiteral(", ")), toplamlar, kaynak, grup.join(QStringLiteral(", ")));
}

} // namespace vx
