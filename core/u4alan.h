#pragma once
#include <QString>

namespace vx {

class Database;
class DataSet;
class Query;

// The three statements an update object holds; a field's value as read is named
// ":OLD_" + field name.
struct TUpdateSQL {
    QString InsertSQL;
    QString ModifySQL;
    QString DeleteSQL;
};

// Gives a dataset its fields from the field dictionary (YSAHA): captions, sizes, required
// flags, display and edit formats by the session's decimals. Fields it has stay.
void u4AlanlariYap(const QString& Table, DataSet& Data);
void u4AlanlariYapBag(const QString& Table, DataSet& Data, Database& Conn);

// Warns "<caption> alanı boş geçilemez" for the first required field that is blank and
// stops the caller with a silent abort. A grid hook selects the field's column first.
void u4BosAlanKontrol(DataSet& Data);

// The insert, modify and delete statements of a table from the dictionary.
void u4UpdateSQLYap(const QString& Table, TUpdateSQL& Update);
void u4UpdateSQLYapBag(const QString& Table, TUpdateSQL& Update, Database& Conn);
// The table's insert statement into the query.
void u4InsertSQLYap(const QString& Table, Query& Q);
void u4InsertSQLYapBag(const QString& Table, Query& Q, Database& Conn);

// Display formats of the numeric fields of an open dataset by the session's decimals.
void u4AlanFormatla(DataSet& Data);

// The decimals a floating-point field of this name shows.
int u4AlanOndalik(const QString& FieldName);

// Runs one of the update object's statements for the dataset's current record:
// parameters take the field values, ":OLD_" ones the values as read.
int u4UpdateSQLCalistir(Database& Conn, const QString& Sql, const DataSet& Data);

} // namespace vx
