#pragma once
#include "stock/stokanalizformu.h"
#include "stock/stoksorguliste.h"

namespace vx {

// A CRM report window of a query page and a result list (StokSorguListeFormu) whose rows
// come from one statement over a table of the dictionary.
class CrmRaporListesi : public StokSorguListeFormu {
    Q_OBJECT
public:
    using StokSorguListeFormu::StokSorguListeFormu;

protected:
    // The statement's rows into the list, typed as the columns of `tablo`; `numara` (a key
    // number) shows whole; the row count under the grid.
    void sonucuAc(const StockReportSql& sorgu, const QString& tablo, const QString& numara = QString());
};

} // namespace vx
