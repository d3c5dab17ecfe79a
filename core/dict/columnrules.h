#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vx {

// A rule the system definition states beside a column (sysdef/README.md): compiled into
// the program from the same source as the definition file (core/dict/columnrules.inc).
struct ColumnRule {
    enum Kind { Constant, WorkingDate, Parameter, Exists, Shows, Link };
    const char* table;
    const char* column;
    Kind kind;
    const char* value;        // the constant, the parameter's code, "SHOWN=NAME", "MASTER.KEYCOLUMN"
    const char* lookupTable;  // Exists, Shows: the column's lookup
    const char* lookupField;
    const char* lookupFilter;
};

// The value a new record gives a column.
struct ColumnDefault {
    QString field;
    ColumnRule::Kind kind = ColumnRule::Constant; // Constant, WorkingDate or Parameter
    QString value;                                // the constant as text, the parameter's code
};

// A lookup column of the table: the checked code, or the column shown beside it.
struct LookupRule {
    QString field;  // the table's column holding the code
    QString table;  // the lookup table, its key and condition
    QString key;
    QString filter;
    QString shown;  // Shows: the lookup's column shown
    QString name;   // Shows: the field the form shows it in
};

struct TableRules {
    QList<ColumnDefault> defaults; // in column order
    QList<LookupRule> checks;    // codes that must exist in their lookups, in the order checked
    QList<LookupRule> shown;     // the lookups' columns shown beside the codes
    QString master;                // the header table the link columns point at
    QStringList link;              // the columns holding the master's key, in the key's order
    QStringList masterKey;         // the master's key columns they hold

    bool isEmpty() const { return defaults.isEmpty() && checks.isEmpty() && shown.isEmpty() && link.isEmpty(); }
};

// The rules of a table (its name compared without letter case); none for a table the
// definition gives no rules.
const TableRules& tableRules(const QString& table);

// The value of a default now: the constant, the session's working date, the parameter's value.
QVariant defaultValue(const ColumnDefault& d);

} // namespace vx
