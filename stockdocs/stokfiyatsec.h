#pragma once
#include <QString>

#include <optional>

namespace vx {

class Database;

// A price picked from a stock card's sales prices.
struct SecilenFiyat {
    double fiyat = 0;
    QString dovkod;
};

// "Stok Fiyat Bilgi" of a sales line: needs the sales-price right, lists the card's sales prices
// ("STOKF", FCINS 'S') and gives the one picked; nothing when refused, cancelled or gone.
std::optional<SecilenFiyat> stokSatisFiyatiSec(Database& db, const QString& stokKod);

} // namespace vx
