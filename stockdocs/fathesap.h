#pragma once
#include <QString>

namespace vx {

class DataSet;

// Recomputes the lines and the totals of one trade document: stock documents, waybills,
// orders, quotations and the service slip. Columns are found by name; FIYATYEDPAR is used
// only when the lines have it, and header columns a table lacks are read as 0 and not
// written. VatRate is the default VAT rate (parameter KDV), used for the expenses only.
// KindCode "01", "02" and "05" recompute the lines only; any other ("99" for callers
// outside STKFIS) also writes the header, which is left in edit for the caller to post.
// Lines are posted one by one and the cursor ends on the line it was on. A third VAT rate
// ("İkiden fazla KDV uygulanamaz"), an amount above the limit or a line's own refusal
// end the call with an abort; the header is then untouched.
void BelgeToplamHesapla(DataSet& Header, DataSet& Lines, int VatRate, const QString& KindCode);

// The sub-total change: puts the header in edit, adds the difference (current sub-total -
// wanted sub-total) to SISKONTO and recomputes the totals.
void AraToplamDegistir(DataSet& Header, DataSet& Lines, double Fark, int VatRate, const QString& KindCode);

// Puts a record into edit unless it is already being edited or inserted.
void duzenlemeyeAl(DataSet& d);

} // namespace vx
