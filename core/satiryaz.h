#pragma once
#include <QString>

namespace vx {

class DataSet;
class Database;
struct TableDef;

// Writes every row of `rows` into the table of `def` by multi-row inserts: each column from
// the dataset's data field of its name (NULL where there is none), the key column numbered
// from `firstKey` up in row order.
void satirlariYaz(Database& db, const TableDef& def, const DataSet& rows, const QString& keyField, double firstKey);

} // namespace vx
