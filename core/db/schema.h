#pragma once
#include "core/db/database.h"

#include <QList>
#include <QPair>
#include <QString>

namespace vx {

struct ColumnSchema {
    QString name;
    QChar type; // dictionary type letter
    int width = 0;
    bool notNull = false;
};

struct IndexSchema {
    enum Kind { Primary, Unique, Plain };
    QString code;
    Kind kind = Plain;
    QList<QPair<QString, bool>> columns; // name, descending
};

struct TableSchema {
    QString name;
    QList<ColumnSchema> columns;
    QList<IndexSchema> indexes;
    bool keepsRevisions = false; // LOGDOSYA = "E"
};

// A table as the dictionary rows (YDOSYAL, YSAHA, YIND, YINDFIELD) of `dict` describe it.
// Index rows follow the upgrade's rule: PK "T" = primary key; FK "T" with IUNIQUE "T" =
// unique; FK "T" with IUNIQUE "F" = plain index; any other row makes no index.
TableSchema readTableSchema(Database& dict, const QString& table);

// The revision table <name>_LOG: six fixed columns, then the table's columns, keyed on LOGREFNO.
TableSchema revisionSchema(const TableSchema& base);

// Statements that create the table with its keys and indexes on the given engine.
// Keys are inlined in the create statement (SQLite cannot add them afterwards).
QStringList createTableStatements(const Dialect& d, const TableSchema& t);

// Creates the table; raises DbError when the engine refuses a statement.
void createTable(Database& db, const TableSchema& t);

} // namespace vx
