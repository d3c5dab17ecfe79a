#pragma once
#include <QString>
#include <QVariant>

namespace vx {

class Database;
class DataSet;
class DataGrid;
class Query;
class QueryDataSet;

// What the ledger's line grids share: the account's name as a lookup field of the lines
// (HESAPADI from MHHESAPPLANVIEW by HESAPKODU), the line grid from its list layout with
// that name beside the code, and the stored lines copied in field by field.
void hesapAdiAlaniEkle(DataSet& Satirlar, QueryDataSet& Hesaplar);
void satirIzgarasiYap(DataGrid& Izgara, const QString& Liste, int AdGenisligi, Database& db);
void satirlariDoldur(DataSet& Satirlar, Query& Kayitlar);
// A code that must exist in its table; u4KodKontrol's mode "0" offers a new record when it does not.
bool codeInTable(const QString& table, const QString& field, const QString& code);
// A line's number as typed: a comma is the decimal point; what is not a number is 0.
double satirSayisi(const QVariant& v);

} // namespace vx
