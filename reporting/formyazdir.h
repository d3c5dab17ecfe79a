#pragma once
#include <QList>
#include <QString>

#include <utility>

class QWidget;

namespace vx {

class DataSet;

// The document's form as the print engine sees it: the form (for the mail composer) and the
// datasets its cells may name, under their table names.
struct PrintOwner {
    QWidget* form = nullptr;
    QList<std::pair<QString, DataSet*>> dataSets;
};

// A form whose layouts may also name datasets that are not tables (print queries), under the
// component names the form gives them.
class PrintDataSetsOwner {
public:
    virtual ~PrintDataSetsOwner() = default;
    virtual QList<std::pair<QString, DataSet*>> printDataSets() = 0;
};

// The owner of a document handed over as a form and datasets: each dataset over a table under
// its table name, a business form's own record and lines under theirs, and the named datasets
// of a PrintDataSetsOwner.
PrintOwner printOwnerOf(QWidget* form, const QList<DataSet*>& handed);

// Prints one business document from its stored layout: the layout's pages of characters to
// the screen ("E"), the printer ("Y") or one mail per page ("M"); a blank mode asks.
// PageLength (printer mode) replaces the layout's page length when not 0.
// The account dataset ends as it was found (open at the same key, or closed); the detail
// dataset ends on its first record.
void FormYazdir(const QString& RKodu, const QString& RapNo, DataSet* DetayData, DataSet* MasterData, DataSet* CariData,
                const QString& KeyField, const QString& CariKod, const PrintOwner* Owner, const QString& Mode,
                int PageLength);

// The eight codes whose lines carry no amounts: no discounts, no running total.
bool tutarsizKod(const QString& RKodu);

} // namespace vx
