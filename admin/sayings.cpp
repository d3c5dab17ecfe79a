/*
 * Draws one saying from OZLUSOZ and numbers new ones. The draw reads all keys but only the chosen
 * row's text.
 */
#include "admin/sayings.h"

#include "core/dataset/dataset.h"
#include "core/dataset/field.h"
#include "core/db/query.h"
#include "core/u4numara.h"

#include <QRandomGenerator>
#include <QVariantList>

namespace vx {

Saying pickSaying(Database& db, const std::function<int(int count)>& pick)
{
    QVariantList keys;
    {
        Query q(db, QStringLiteral("SELECT REFNO FROM OZLUSOZ"));
        q.exec();
        while (q.next()) keys << q.value(0);
    }
    if (keys.isEmpty()) return {};
    const int count = int(keys.size());
    // The list is not empty here, so the generator gets a valid upper bound.
    const int i = pick ? pick(count) : int(QRandomGenerator::global()->bounded(count));
    Query q(db, QStringLiteral("SELECT ACIKLAMA, SOZSAHIBI FROM OZLUSOZ WHERE REFNO=:REFNO"));
    // A pick outside the list is clamped: with 5 keys, 9 gives the last and -1 the first.
    q.bind(QStringLiteral("REFNO"), keys.value(qBound(0, i, count - 1)));
    q.exec();
    if (!q.next()) return {};
    return Saying{q.value(0).toString(), q.value(1).toString()};
}

void ozlusozNewRecord(DataSet& dSet)
{
    dSet.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAl(QStringLiteral("OZLUSOZREFNO"), QStringLiteral("OZLUSOZ"), QStringLiteral("REFNO")));
}

} // namespace vx
