#pragma once
#include "core/db/schema.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace vx::sysdef {

struct ColumnDef {
    QString name;
    QChar type;
    int width = 0;
    QString caption;
    bool notNull = false;
    bool autoInc = false;
    QString lookupTable;
    QString lookupField;
    QString filter;
    bool report = true;
    bool form = true;
    bool list = true;
    // The value a new record starts with: a constant, the working date, a parameter's value.
    enum class Default { None, Constant, WorkingDate, Parameter };
    Default defaultKind = Default::None;
    QString defaultValue; // the constant as text, or the parameter's code
    // The lookup's columns shown beside the code: (lookup column, field name on the form).
    QList<QPair<QString, QString>> shows;
    int line = 0;
};

struct IndexDef {
    QString code;
    IndexSchema::Kind kind = IndexSchema::Plain;
    QList<QPair<QString, bool>> columns; // name, descending
    int line = 0;
};

struct TableDef {
    QString name;
    QString displayName;
    QString master;
    bool log = false;
    bool view = false; // the fields of a view of YVIEW: in the dictionary, never created as a table
    QList<ColumnDef> columns;
    QList<IndexDef> indexes;
    QStringList exists; // columns that must exist in their lookups, in the order they are checked
    int existsLine = 0;
    QStringList link;   // the columns that hold the master's key, in the key's order
    int linkLine = 0;
    QString file;  // path relative to the source folder
    QString owner; // file name without extension
    int line = 0;

    const ColumnDef* column(const QString& n) const;
    TableSchema schema() const;
};

struct RowSet {
    QString table;
    QStringList header;
    QList<QStringList> rows; // a null QString is SQL NULL
    QString file;
    int headerLine = 0;
    QList<int> lines; // the source line of each row
};

// The system-definition source: table blocks from schema/*.vxd, rows from data/*.tsv.
class Source {
public:
    // Reads every file below `dir`; returns false and fills errors ("file:line: text") on a fault.
    bool load(const QString& dir, bool lenient = false);
    // Parses one block file's text (used by load and by tests).
    void parseBlocks(const QString& text, const QString& file, const QString& owner);
    void parseRows(const QString& text, const QString& file, const QString& table);
    // Cross-file checks: lookups, index codes, row headers, the columns the writer and the
    // keys need, duplicate keys among the rows of a table.
    void validate(bool lenient);

    const QList<TableDef>& tables() const { return m_tables; }
    const TableDef* table(const QString& name) const;
    const QList<RowSet>& rows() const { return m_rows; }
    const QStringList& errors() const { return m_errors; }

    // Writes the compiled definition file.
    void write(const QString& path, const QString& version) const;
    // The listing of tables, owners and columns, as Markdown.
    QString listing() const;
    // The column rules (defaults, must-exist checks, shown lookup columns, master links) as
    // rows of the program's compiled dictionary (core/dict/columnrules.inc).
    QString rules() const;

private:
    void error(const QString& file, int line, const QString& text);
    void validateRowKeys();

    QList<TableDef> m_tables;
    QMap<QString, int> m_byName;
    QList<RowSet> m_rows;
    QStringList m_errors;
};

// The definition-source tables of the compiled file, in the order the upgrade checks them;
// the first ten carry VERSNO.
QStringList definitionTables();
// The firm table whose columns a definition-file table has (YETKIH -> YETKIHM).
QString firmTableOf(const QString& definitionTable);

} // namespace vx::sysdef
