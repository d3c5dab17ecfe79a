#pragma once
#include <QString>

namespace vx {

// Fills an empty chart of accounts with the main accounts of the uniform chart
// (classes 1 to 7, both cost-accounting options of class 7); a chart with any row is
// left alone. The rows go in together, so a failure leaves the chart empty for the next
// run rather than half filled for good. Errors reach the caller. Before that, on every
// run, rows of the chart and of the cost centres that lack their parent or main code get
// them (mhKodSeviyeleriDoldur).
void mhHesapPlaniDoldur();

// The parent of a dotted code: the code up to its last "."; a code without "." is its
// own parent ("120." has the parent "120").
QString parentCode(const QString& code);
// The main code: the code up to its first "."; a code without "." is its own.
QString mainCode(const QString& code);

// Rows of MHHESAPPLAN and MHMASRAF whose parent or main code is blank get them from their
// code, in one transaction; a table the firm does not have is skipped.
void mhKodSeviyeleriDoldur();

// One chart row with its parent and main code, every value bound.
void mhHesapPlaniSatirEkle(const QString& HESAPKODU, const QString& HESAPADI, const QString& AKTIF,
                           const QString& HESAPTURU, const QString& HESAPTIPI);

} // namespace vx
