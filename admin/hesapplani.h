#pragma once
#include <QString>

namespace vx {

// Fills an empty chart of accounts with the main accounts of the uniform chart
// (classes 1 to 7, both cost-accounting options of class 7); a chart with any row is
// left alone. The rows go in together, so a failure leaves the chart empty for the next
// run rather than half filled for good. Errors reach the caller.
void mhHesapPlaniDoldur();

// One chart row, every value bound.
void mhHesapPlaniSatirEkle(const QString& HESAPKODU, const QString& HESAPADI, const QString& AKTIF,
                           const QString& HESAPTURU, const QString& HESAPTIPI);

} // namespace vx
