#pragma once
#include <QDateTime>
#include <QString>

namespace vx {

class Database;
class DataSet;

// The prices of one line of a price-update list.
struct PriceLinePrices {
    double hamsat = 0;   // purchase price × factors, rounded to money decimals
    double satfiyat = 0; // HAMSAT + MONTAJ raised to the next multiple of 5
};

// Base: the new purchase price when above 0, else the old one. A factor (expense × profit)
// not above 0 counts as 1, so a line without factors gets no markup.
PriceLinePrices priceLinePrices(double yeniAlis, double eskiAlis, double masraf, double kar, double montaj,
                                int decimals);

// The cards a new list holds: material cards, narrowed by the filters that are not blank.
struct PriceListFilter {
    QString ok1, ok2, grup, marka;
};

// The lines of a new list: one per material card of the filter, in the order the query
// returns them, with the card's values copied. `lines` carries the fields of FGUNCELLEH.
// With `compute` the sale prices are computed from the factors (else they stay as read).
void loadPriceListCards(Database& db, double refno, const PriceListFilter& filter, DataSet& lines, bool compute);

// The lines of a stored list (every row of FGUNCELLEH with its REFNO) into `lines`.
void readPriceListLines(Database& db, double refno, DataSet& lines, bool compute);

// Replaces the stored lines of the list by the rows of `lines`, inside the caller's transaction.
void writePriceListLines(Database& db, double refno, DataSet& lines);

// Writes the lines' prices into the cards, reprices every package from its components and
// marks the list applied on `date`, all in one transaction. The list is claimed first:
// false (and nothing written) when it is applied already, by this user or another.
bool applyPriceList(Database& db, double refno, DataSet& lines, const QDateTime& date);

// The package repricing alone: component prices and shares of every package row, then
// the prices of every package card whose components sum above 0.
void repricePackages(Database& db);

} // namespace vx
