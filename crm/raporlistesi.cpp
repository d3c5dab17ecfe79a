/*
 * Fills the result list of a report window from one statement, keeping the grid detached while
 * rows, column types and formats are set.
 */
#include "crm/raporlistesi.h"

#include "core/dmderi.h"
#include "core/u4alan.h"
#include "framework/datagrid.h"
#include "quotations/analizkosul.h"

namespace vx {

void CrmRaporListesi::sonucuAc(const StockReportSql& sorgu, const QString& tablo, const QString& numara)
{
    Database& db = dbDeri().connection();
    cxGrid1->setDataSet(nullptr);
    loadRows(sonuc, db, sorgu, numara.isEmpty() ? QStringList() : QStringList{numara});
    sozlukTipleri(sonuc, db, {tablo});
    u4AlanFormatla(sonuc);
    // Without a key number no field is looked up, and a column missing from the result is passed
    // over.
    if (Field* no = numara.isEmpty() ? nullptr : sonuc.FindField(numara)) no->DisplayFormat = QStringLiteral("0");
    cxGrid1->setDataSet(&sonuc);
    sonuc.First();
    kayitSayisiGoster();
}

} // namespace vx
