#pragma once
#include <QString>

namespace vx {

class DataSet;
class XlsxTemplate;
struct LayoutCell;
struct PrintOwner;

// Writes a document as an Excel workbook from its template ("Excel Dökümü"): design code
// and number (empty: the default design), detail, master, account dataset with its key
// field and the account code to stand on, the proposed document name, the document's
// number and project number (its link in BELGE), the owner form with its named datasets,
// and the mail address for the mail way. The document chooser names the file and picks the
// template; the copy is filled, saved, registered, then shown, mailed or faxed.
void ExcelDokumAl(const QString& RKodu, const QString& RapNo, DataSet* DetayData, DataSet* MasterData, DataSet* CariData,
                  const QString& KeyField, const QString& CariKod, const QString& BelgeAdi, double BelgeNo,
                  double ProjeNo, const PrintOwner* Owner, const QString& MailAdres);

// What the cells of one workbook see while they are filled.
struct ExcelFillInput {
    DataSet* detail = nullptr;
    DataSet* master = nullptr;
    const PrintOwner* owner = nullptr;
    int XTOP = 0, XLEFT = 0;
    bool richFormats = false; // TEKSTOKACIKFRMT "E"
};

// Fills the sheet from the layout's cells (in DOKTIP order): header cells at their place,
// detail cells once per record with rows inserted, location groups of quotation lines
// with their subtotals, summary cells below the grown detail area. A value that fails
// stops the fill with its error.
void excelHucreleriDoldur(XlsxTemplate& sheet, const QList<LayoutCell>& cells, const ExcelFillInput& in);

} // namespace vx
