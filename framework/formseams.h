#pragma once
#include "core/seam.h"

#include <QString>

class QWidget;

namespace vx {

class DataGrid;
class DataSet;

// What the base forms call in units built later (reporting, the record history, the
// screen designer). Each does nothing until its unit installs it.
struct FormSeams {
    // Prints the list grid as a report under a title, with a footer text on every page.
    Seam<void(DataGrid* Grid, const QString& Title, const QString& Alt)> DBGridYazdir{"DBGridYazdir"};
    // Exports the list to a spreadsheet.
    Seam<void(DataSet* Data, DataGrid* Grid)> ExcelAktar{"ExcelAktar"};
    // The list-layout designer, modal: caption, layout code, number and design group.
    Seam<void(QWidget* Owner, const QString& Caption, const QString& RKodu, const QString& RapNo,
              const QString& SecDiz)>
        Tfrapharm_lst{"Tfrapharm_lst"};
    // The record history of a record: caption, revision table, line table, owner,
    // condition, screen code.
    Seam<void(const QString& Caption, const QString& Table, const QString& DetailTable, QWidget* Owner,
              const QString& Where, const QString& EkranKodu)>
        LogViewMAc{"LogViewMAc"};
    // The screen designer for a screen code.
    Seam<void(const QString& EkranKodu)> formdizaynAc{"formdizaynAc"};
    // The grid's rows into the user's fixed spreadsheet file / comma-separated text file
    // in the shared local folder, then opened with their program.
    Seam<void(DataGrid* Grid)> cxGridExcelAc{"cxGridExcelAc"};
    Seam<void(DataGrid* Grid)> cxGridTxtAc{"cxGridTxtAc"};
};

FormSeams& formSeams();

} // namespace vx
