#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace vx {

class Database;
class DataSet;
struct WorkbookCell;
struct WorkbookSheet;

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

// A workbook cell as a number: a numeric cell by its value, a text in Turkish format
// ("1.234,56"). No for an empty cell or a text that is no number.
bool workbookNumber(const WorkbookCell* cell, double& value);

// A purchase price that is no number: its sheet, row and cell are named.
class PriceImportError : public std::runtime_error {
public:
    explicit PriceImportError(const QString& message) : std::runtime_error("price import"), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The import of a price workbook into the lines: every sheet, rows 2 to the last used.
// Column A is the code (SAPKODU with `bySap`, else STOKKOD) that must be on a stock card;
// the first line of that code takes B as YENIALIS and, with `finishedSale`, C as SATFIYAT,
// else C, D, E as MONTAJ, KAR, MASRAF, after which `recompute` runs on the line. A purchase
// price that is no number raises PriceImportError; the lines changed before it stay.
void importPriceWorkbook(Database& db, const QList<WorkbookSheet>& sheets, DataSet& lines, bool finishedSale,
                         bool bySap, const std::function<void()>& recompute);

// The package repricing alone: component prices and shares of every package row, then
// the prices of every package card whose components sum above 0.
void repricePackages(Database& db);

} // namespace vx
