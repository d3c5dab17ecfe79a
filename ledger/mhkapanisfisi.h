#pragma once
#include <QString>

#include <vector>

namespace vx {

class Database;

// One line of the closing voucher: the account and the side that brings its balance to zero.
struct KapanisSatiri {
    QString HesapKodu;
    double Borc = 0;
    double Alacak = 0;
};

// A line of a closing voucher (type "69") exists in this firm.
bool kapanisFisiVar(Database& db);
// The balance of every account over all lines but those of special vouchers ("55"), in local
// currency and rounded to the money decimals, turned to the opposite side; zero balances give
// no line. Ordered by account.
std::vector<KapanisSatiri> kapanisSatirlari(Database& db, int ondalik);

} // namespace vx
