#pragma once
#include "core/db/database.h"
#include "core/dict/tabledef.h"

#include <QVariant>
#include <QVector>

// The one generator of insert, update and delete statements over a table definition.
// Table and column names are quoted by the dialect (NOTNULL, USER ... are reserved on
// PostgreSQL); values are bound, never written into the text.
namespace vx::dml {

struct Statement {
    QString sql;
    Params params;
    // The values of a statement with '?' marks, in their order; such a one has no `params`.
    QVariantList values;
    bool isEmpty() const { return sql.isEmpty(); }
};

// Values of one row, one per field of the definition, in its order.
using RowValues = QVector<QVariant>;

// Texts with named parameters for an update object: ":FIELD" takes the new value,
// ":OLD_KEY" the value of a key field as it was read. One item a line.
QString insertText(const Dialect& d, const TableDef& t);
QString updateText(const Dialect& d, const TableDef& t);
QString deleteText(const Dialect& d, const TableDef& t);

// The insert of a row: fields without a value (NULL) are left out, so the column's
// default applies. Raises DbError when no field has a value.
Statement insertRow(const Dialect& d, const TableDef& t, const RowValues& values);
// The inserts of several rows: one multi-row statement for each run of consecutive rows
// that leave out the same fields, of at most `maxRows` rows and `maxParams` values. Their
// values go by position, and the text of each shape (table, fields, rows) is built once.
QVector<Statement> insertRows(const Dialect& d, const TableDef& t, const QVector<RowValues>& rows, int maxRows = 100,
                              int maxParams = 900);
// The most values one statement of the engine should bind: PostgreSQL takes many more than
// the 900 kept for SQLite, so a run of rows needs fewer round trips there.
int maxBoundValues(const Dialect& d);
// The update of the fields that differ between `old` and `values`, found by the key
// values of `old`; empty when nothing differs.
Statement updateRow(const Dialect& d, const TableDef& t, const RowValues& old, const RowValues& values);
// The same update that also finds each changed field at its value in `old` (NULL by IS NULL;
// a text letter for letter, case included):
// no row matches when another session changed one of those fields since `old` was read.
Statement updateRowWhereChanged(const Dialect& d, const TableDef& t, const RowValues& old, const RowValues& values);
// A write that changes nothing on the row with the key values of `values` (its first key set
// to itself): it tells whether the row is there and holds it until the transaction ends.
Statement touchRow(const Dialect& d, const TableDef& t, const RowValues& values);
// The delete of the row with the key values of `values`.
Statement deleteRow(const Dialect& d, const TableDef& t, const RowValues& values);

// The condition on the key fields of the definition for a row's values, with its
// parameters appended to `params`; a NULL key value is matched by IS NULL. Raises
// DbError when the table has no key or a key field is not among its fields.
QString keyCondition(const Dialect& d, const TableDef& t, const RowValues& values, Params& params);

// Runs a statement; returns the rows it changed.
int run(Database& db, const Statement& s);

} // namespace vx::dml
