#pragma once
// Rows of the stored layouts (YRAPHAR): what the designers and the design list write.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vx {

class Database;
class DataSet;
class Query;

// The dataset shows a record: a stored one, or one being inserted into an empty set.
bool hasRecord(const DataSet& d);

// Lets the user pick a field of `table` from its dictionary (YSAHA) by name, the list opened
// on `start`; the name chosen, or empty.
QString sahaSec(const QString& table, DataSet* caller, const QString& start);

// One YRAPHAR row from the fields of a record, under the number given.
void insertLayoutRow(Database& db, const DataSet& d, double rapharno);
// Rows of YRAPHAR to write, over the data fields of a dataset in its order: numbers as
// numbers, the rest as text, NULL kept.
class LayoutRowSet {
public:
    explicit LayoutRowSet(const DataSet& shape);
    // The dataset's current record (a dataset of the same fields); answers its row.
    int add(const DataSet& d);
    void set(int row, const QString& column, const QVariant& value);
    void set(int row, int column, const QVariant& value) { m_rows[row][column] = value; }
    int column(const QString& name) const { return int(m_columns.indexOf(name)); }
    QVariant value(int row, const QString& column) const;
    const QStringList& columns() const { return m_columns; }
    int size() const { return int(m_rows.size()); }
    const QList<QVariantList>& rows() const { return m_rows; }

private:
    QStringList m_columns; // upper case
    QList<int> m_fields;
    QList<QVariantList> m_rows;
};
// The rows in order, each under the next number of the counter "RAPHARNO" (drawn in one
// step). Runs in the caller's transaction.
void insertLayoutRows(Database& db, const LayoutRowSet& rows);
// Every row of the statement into the dataset, without events.
void loadLayoutRows(DataSet& d, Query& q);

// The rows of one layout of the code whose kind (SECTIP, NULL counting as empty) is one of
// Kinds go. Runs in the caller's transaction.
void deleteLayoutRows(Database& db, const QString& RKodu, const QString& RapNo, const QStringList& Kinds);

// "Farklı Kaydet": every row of the layout of the code and group under the new number, each
// with a new RAPHARNO and no default mark, in one transaction. Answers the rows copied.
int copyLayout(Database& db, const QString& RKodu, const QString& SecDiz, const QString& From, const QString& To);
// The layout becomes the only default of its code and group, in one transaction.
void setDefaultLayout(Database& db, const QString& RKodu, const QString& SecDiz, const QString& RapNo);

} // namespace vx
