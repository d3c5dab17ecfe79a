/*
 * Reads MHFISH to tell whether a closing voucher exists and to work out the lines of one, a single
 * line for each account that still has a balance.
 */
#include "ledger/mhkapanisfisi.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/u4yazi.h"

namespace vx {

bool kapanisFisiVar(Database& db)
{
    Query q(db, QStringLiteral("SELECT 1 FROM MHFISH WHERE FISTURU='69' LIMIT 1"));
    q.exec();
    return q.next();
}

std::vector<KapanisSatiri> kapanisSatirlari(Database& db, int ondalik)
{
    Query q(db, QStringLiteral("SELECT SUM(BORCTL) AS BORC, SUM(ALACAKTL) AS ALACAK, HESAPKODU FROM MHFISH "
                               "WHERE FISTURU<>'55' GROUP BY HESAPKODU ORDER BY HESAPKODU"));
    q.exec();
    std::vector<KapanisSatiri> satirlar;
    while (q.next()) {
        // Sums of amounts with decimals leave crumbs like 1e-13 where the balance is zero.
        const double d = u4Yuvarla(ondalik, q.value(0).toDouble() - q.value(1).toDouble());
        if (d == 0) continue;
        KapanisSatiri s;
        s.HesapKodu = q.value(2).toString();
        // Debits of 100 against credits of 40 leave d = 60, stored as Alacak 60; the reverse
        // leaves -60, stored as Borc 60. Stored amounts are thus positive.
        if (d > 0) s.Alacak = d;
        else s.Borc = -d;
        satirlar.push_back(std::move(s));
    }
    return satirlar;
}

} // namespace vx
