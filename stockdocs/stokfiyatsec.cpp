/*
 * Checks the user's right, lets them pick one of a stock card's sales prices from a list, and
 * reads the amount and currency of the picked row by its key.
 */
#include "stockdocs/stokfiyatsec.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/u4yetki.h"
#include "framework/u4listac.h"

namespace vx {

std::optional<SecilenFiyat> stokSatisFiyatiSec(Database& db, const QString& stokKod)
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_STOK_KARTLARI"), QStringLiteral("STOK_SFIYAT"), true)) return std::nullopt;
    QString secim;
    u4listAc({.Table = QStringLiteral("STOKF"),
              .Filter = QStringLiteral("STOKKOD=:STOKKOD and FCINS='S'"),
              .Order = QStringLiteral("KODU"),
              .KeyField = QStringLiteral("KODU"),
              .ReturnFields = QStringLiteral("STOKFNO"),
              .FilterValues = {{QStringLiteral("STOKKOD"), stokKod}}},
             secim);
    if (secim.trimmed().isEmpty()) return std::nullopt;
    // The list hands back only STOKFNO, so price and currency are read here by that key, bound as
    // a number because the list gives it as text.
    Query q(db, QStringLiteral("select FIYAT,DOVKOD from STOKF where STOKFNO=:STOKFNO"));
    q.bind(QStringLiteral("STOKFNO"), secim.trimmed().toDouble());
    q.exec();
    if (!q.next()) return std::nullopt;
    return SecilenFiyat{q.value(0).toDouble(), q.value(1).toString()};
}

} // namespace vx
