#pragma once
#include "core/raporyazdir.h"

#include <QString>

namespace vx {

class DataGrid;

// The names the printed lists give their dataset and record band, which the total and
// count expressions use.
inline constexpr auto kGridRaporVeri = "frxDBDataset1";
inline constexpr auto kGridRaporBant = "MasterData1";

// A list as a report made at run time: a centred blue title, the column captions, one line
// per record, the totals, "Listelenen kayıt sayısı : " with the count and the footer text
// on every page; landscape when the columns do not fit across a portrait page. A table view
// (`tableView`) prints its visible columns in their order and takes the totals from its
// footer; a data grid prints every column and sums the columns marked for a total. The
// title and the footer text go in as the parameters BASLIK and ALTBILGI.
RaporYazdirIstegi gridRaporIstegi(DataGrid& Grid, const QString& Baslik, const QString& Alt, bool tableView);

// Print the list in the preview. No grid or one without an open dataset ends silently.
void DBGridYazdir(DataGrid* Grid, const QString& Baslik, const QString& Alt);
// The same for a table view; it prints the rows its filter shows.
void cxGridYazdir(DataGrid* View, const QString& Baslik, const QString& Alt);

} // namespace vx
