/*
 * Builds the text of a SELECT that keeps one row per key, in a different shape for each engine,
 * and runs nothing itself.
 */
#include "core/db/highestrow.h"

namespace vx {

QString rowOfHighest(const Dialect& d, const QString& key, const QString& highest, const QStringList& others,
                     const QString& fromWhere)
{
    const auto name = [](const QString& column) { return column.section(u'.', -1); };
    const QString as = QStringLiteral(" AS ");
    QStringList diger, dis{QStringLiteral("X.") + name(key), QStringLiteral("X.") + name(highest)};
    for (const QString& c : others) {
        diger << QStringLiteral(", ") + c + as + name(c);
        dis << QStringLiteral("X.") + name(c);
    }
    // SQLite fills the bare columns from the row that gave the maximum, which holds only while MAX
    // is the sole aggregate here.
    if (d.engine() == Engine::SQLite)
        return QStringLiteral("SELECT %1 AS %2, MAX(%3) AS %4%5 %6 GROUP BY %1")
            .arg(key, name(key), highest, name(highest), diger.join(QString()), fromWhere);
    // The outer list names its columns so that VX_SIRA stays out of the result.
    return QStringLiteral("SELECT %1 FROM (SELECT %2 AS %3, %4 AS %5%6, ROW_NUMBER() OVER (PARTITION BY %7 ORDER BY %4 DESC) "
                          "AS VX_SIRA %8) X WHERE X.VX_SIRA=1")
        .arg(dis.join(QStringLiteral(", ")), key, name(key), highest, name(highest), diger.join(QString()),
             d.exactText(key), fromWhere);
}

} // namespace vx
