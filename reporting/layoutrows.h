#pragma once
// Rows of the stored layouts (YRAPHAR): what the designers and the design list write.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

namespace vx {

class Database;
class DataSet;
class Query;

// The dataset shows a record: a stored one, or one being inserted into an empty set.
bool hasRecord(const DataSet& d);

// The current record of a dataset whose fields are YRAPHAR's, by upper-case field name:
// numbers as numbers, the rest as text, NULL kept.
QVariantHash layoutRowValues(const DataSet& d);
// One YRAPHAR row from the fields of a record, under the number given.
void insertLayoutRow(Database& db, const DataSet& d, double rapharno);
// The rows in order, each under the next number of the counter "RAPHARNO" (drawn in one
// step). Runs in the caller's transaction.
void insertLayoutRows(Database& db, const QList<QVariantHash>& rows);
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
