/*
 * Splits a ";" list into trimmed elements and takes the greatest whole number among them, so "3;
 * 10;x" gives 10.
 */
#include "fieldteams/surveyscore.h"

#include <algorithm>

namespace vx {

QStringList anketSecenekleri(const QString& liste)
{
    QStringList parts = liste.split(u';');
    for (QString& p : parts) p = p.trimmed();
    return parts;
}

int anketSoruMaksimum(const QString& puanListesi)
{
    int best = 0;
    for (const QString& p : anketSecenekleri(puanListesi)) {
        bool ok = false;
        const int v = p.toInt(&ok);
        if (ok) best = std::max(best, v);
    }
    return best;
}

} // namespace vx
