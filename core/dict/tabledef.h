#pragma once
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vx {

class Database;

// A table as YDOSYAL lists it.
struct TableInfo {
    QString name;             // DOSYA
    QString title;            // ADI
    QString masterTable;      // RLTNDOSYA: the header table of a line table
    bool keepsRevisions = false; // LOGDOSYA = "E": copies go to <name>_LOG
    bool listed = false;      // the table has its YDOSYAL row
    bool view = false;        // DPAR = "VIEW": the fields of a view, no table of its own
};

// A field as YSAHA describes it.
struct FieldDef {
    QString name{};   // SADI, trimmed
    int position = 0; // SIRA
    QString caption{}; // SACIK as stored
    QString typeCode{}; // TIP as stored
    int width = 0;    // BOY; a NULL width reads as 0
    bool required = false; // NOTNULL = "E"
    bool autoIncrement = false;
    QString lookupTable{}; // PDOSYA
    QString lookupField{}; // PSAHA
    QString lookupFilter{}; // DSART: a condition on the lookup table

    // The type letter when TIP is one of V C F I D R T (compared exactly), else a null QChar.
    QChar type() const;
    QString label() const { return caption.isEmpty() ? name : caption; }
    bool hasLookup() const { return !lookupTable.trimmed().isEmpty() && !lookupField.trimmed().isEmpty(); }
};

struct IndexDef {
    struct Column {
        QString name;
        bool descending = false; // IORDER = "D"
    };
    QString code;  // IKOD
    QString title; // IADI
    bool primary = false; // PK = "T"
    bool foreign = false; // FK = "T"
    bool unique = false;  // IUNIQUE = "T"
    QList<Column> columns; // in INDFLDNO order
};

// A table with its fields, indexes and key fields, from the dictionary of a database. The
// connection keeps what it read until it writes a dictionary table or changes a table's
// structure (Database::dictionaryStore): a change made through it shows at the next read.
struct TableDef : TableInfo {
    QList<FieldDef> fields;   // in SIRA order
    QList<IndexDef> indexes;  // by IKOD
    QStringList keyFields;    // ALANADI of the YINDFIELD rows whose IKOD is like "PK_%", in INDFLDNO order

    bool isEmpty() const { return fields.isEmpty(); }
    // The field of that name, compared without regard to case; null when there is none.
    const FieldDef* field(const QString& name) const;
    int indexOf(const QString& fieldName) const;
    QStringList fieldNames() const;
};

// The definition of `table` (compared as the dictionary's collation does). A table the
// dictionary does not describe gives an empty definition; a database without the
// dictionary tables raises DbError.
TableDef readTableDef(Database& db, const QString& table);

// The fields alone (YSAHA), in SIRA order.
QList<FieldDef> readFieldDefs(Database& db, const QString& table);

// The indexes alone (YIND with their YINDFIELD rows), by IKOD.
QList<IndexDef> readIndexDefs(Database& db, const QString& table);

// The YDOSYAL row alone; `listed` is false when there is none.
TableInfo readTableInfo(Database& db, const QString& table);

// The key fields alone (the same rule as TableDef::keyFields).
QStringList readKeyFields(Database& db, const QString& table);

// Every row of YDOSYAL, by name.
QList<TableInfo> readTableList(Database& db);

// The line tables whose master is `table` (YDOSYAL.RLTNDOSYA).
QStringList readDetailTables(Database& db, const QString& table);

// A stored value as a column of dictionary type `type` takes it back: numbers as numbers,
// dates as dates (SQLite returns them as text), binary as it is, the rest as text; NULL
// stays NULL, and so does a date that cannot be read.
QVariant typedValue(const QVariant& v, QChar type);

// "PK_%" as a LIKE pattern: "PK" in any case and at least one more character.
bool isPrimaryKeyCode(const QString& ikod);

} // namespace vx
