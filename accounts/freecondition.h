#pragma once
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/queryfilter.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vx {

// One free condition of an analysis or search screen: a field picked from the table's list,
// a comparison and a typed value.
struct FreeCondition {
    QString field;
    QString op;
    QString value;
};

// The comparisons offered, in their order; the first, "İÇİNDE" (contains), is the default.
const QStringList& freeConditionOperators();

// Builds free conditions over one table: the fields offered are the table's YSAHA fields (by
// SIRA), plus named groups of columns ("Tüm Telefonlar"). A field outside them is refused with
// a message, never put into the statement; the value is always bound.
class FreeConditionBuilder {
public:
    // `alias` prefixes the columns ("A" gives "A.TELEFON"); empty for none.
    FreeConditionBuilder(Database& db, const QString& table, const QString& alias = QString());

    // The names the field list offers: the dictionary's fields, then the groups.
    QStringList fields() const;
    // What the field lists show for a name: the dictionary's caption, else the name.
    QString caption(const QString& field) const;
    // A name that stands for any of `columns`.
    void addGroup(const QString& name, const QStringList& columns);

    // Appends the condition to `filter` when its trimmed value is not blank, its value bound
    // as :<param> (and :<param>B for the blank-free form). "İÇİNDE" is the Turkish
    // case-insensitive contains of the value as typed ("%" and "_" match themselves); another
    // comparison compares the column with the value read as the field's type. With
    // `blankFree`, "İÇİNDE" also finds the value without its blanks in the column without its
    // blanks (phone numbers typed in groups).
    void add(QueryFilter& filter, const FreeCondition& c, const QString& param, bool blankFree = false) const;

private:
    QString column(const QString& field) const;

    Dialect m_dialect;
    QString m_table;
    QString m_alias;
    QStringList m_fields;
    QHash<QString, QString> m_captions; // by name
    QHash<QString, QChar> m_types; // by upper-case name
    QStringList m_groups;
    QHash<QString, QStringList> m_groupColumns;
};

} // namespace vx
