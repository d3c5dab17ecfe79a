#pragma once
#include "core/raporyazdir.h"

#include <QList>
#include <QString>

namespace vx {

class Database;

// The figures of a bank account's summary, each as its absolute value: the checking side
// (D1 debit, C1 credit) and the credit-card side (D4, C4) of its movements in its currency,
// the cleared cheques (D2), and the firm's own cheques drawn on it (C3, D3 those paid).
struct BankaOzeti {
    double D1 = 0, C1 = 0, D2 = 0, C3 = 0, D3 = 0, D4 = 0, C4 = 0;
};
BankaOzeti bankaOzetiHesapla(Database& db, const QString& BKodu, const QString& DovKod);

// What the summary's design "R_BOZET" is handed: memo12 to memo38 as texts, the amounts
// with thousands separators and the money decimals.
QList<RaporParametre> bankaOzetiParametreleri(const BankaOzeti& o, const QString& BKodu, const QString& HesapNo,
                                             const QString& DovKod);

} // namespace vx
