/*
 * Turns a table definition from the dictionary into the statements that create the table on either
 * engine. readTableSchema reduces the definition to columns and indexes, revisionSchema derives
 * the history table from such a schema, and createTableStatements writes the SQL that createTable
 * runs. The schema in between is plain data without SQL, so engine differences enter only where a
 * Dialect is at hand.
 */
#include "core/db/schema.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/dict/tabledef.h"

namespace vx {

TableSchema readTableSchema(Database& dict, const QString& table)
{
    const TableDef def = readTableDef(dict, table);
    TableSchema t;
    t.name = table.toUpper();
    t.keepsRevisions = def.keepsRevisions;
    for (const FieldDef& f : def.fields) {
        // An unknown letter reaches createTableStatements, which names it.
        t.columns << ColumnSchema{f.name, f.typeCode.isEmpty() ? QChar() : f.typeCode.at(0), f.width, f.required};
    }
    for (const IndexDef& ix : def.indexes) {
        IndexSchema s;
        s.code = ix.code;
        // The order of the tests decides: primary wins over the other flags, and an index that is
        // neither primary nor foreign is left out, even if it is unique.
        if (ix.primary) s.kind = IndexSchema::Primary;
        else if (ix.foreign && ix.unique) s.kind = IndexSchema::Unique;
        else if (ix.foreign) s.kind = IndexSchema::Plain;
        else continue;
        for (const IndexDef::Column& c : ix.columns) s.columns.append({c.name, c.descending});
        t.indexes << s;
    }
    return t;
}

TableSchema revisionSchema(const TableSchema& base)
{
    // The base columns follow the six log columns unchanged. The base indexes are not taken over:
    // its primary key would refuse a second revision of the same row. For a base named STOK the
    // names are STOK_LOG, PK_STOK_LOG and IX_STOK_LOG_LOGTARIH.
    TableSchema r;
    r.name = base.name + QStringLiteral("_LOG");
    r.columns = {{QStringLiteral("LOGREFNO"), u'F', 8, true},   {QStringLiteral("LOGREFNOUST"), u'F', 8, true},
                 {QStringLiteral("LOGUSER"), u'V', 10, true},   {QStringLiteral("LOGTARIH"), u'D', 8, true},
                 {QStringLiteral("LOGTIP"), u'V', 1, true},     {QStringLiteral("LOGACIK"), u'T', 16, false}};
    r.columns += base.columns;
    IndexSchema pk;
    pk.code = QStringLiteral("PK_") + r.name;
    pk.kind = IndexSchema::Primary;
    pk.columns.append({QStringLiteral("LOGREFNO"), false});
    r.indexes << pk;
    // The history lists read by date.
    IndexSchema byDate;
    byDate.code = QStringLiteral("IX_") + r.name + QStringLiteral("_LOGTARIH");
    byDate.columns.append({QStringLiteral("LOGTARIH"), false});
    r.indexes << byDate;
    return r;
}

QStringList createTableStatements(const Dialect& d, const TableSchema& t)
{
    QStringList lines;
    for (const ColumnSchema& c : t.columns) {
        const QString type = d.columnType(c.type, c.width);
        // An empty type means the dialect does not know the letter; the error names table, column
        // and letter.
        if (type.isEmpty())
            throw DbError(QStringLiteral("%1.%2: bilinmeyen alan tipi \"%3\"").arg(t.name, c.name, QString(c.type)));
        lines << d.quoteIdent(c.name) + u' ' + type + (c.notNull ? QStringLiteral(" NOT NULL") : QString());
    }
    QStringList after;
    for (const IndexSchema& ix : t.indexes) {
        // Two lists are built: bare names for constraints, which take no sort order on PostgreSQL,
        // and names with direction for plain indexes.
        QStringList cols;
        QStringList ordered;
        for (const auto& [name, desc] : ix.columns) {
            cols << d.quoteIdent(name);
            // NULL sorts lowest on both engines (PostgreSQL's ORDER BY is rewritten to it): the
            // index keeps that order there too, or no ordered list could use it.
            const bool pg = d.engine() == Engine::PostgreSQL;
            ordered << d.quoteIdent(name)
                           + (desc ? (pg ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" DESC"))
                                   : (pg ? QStringLiteral(" ASC NULLS FIRST") : QStringLiteral(" ASC")));
        }
        switch (ix.kind) {
        case IndexSchema::Primary:
            lines << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(ix.code, cols.join(u','));
            break;
        case IndexSchema::Unique:
            lines << QStringLiteral("CONSTRAINT %1 UNIQUE (%2)").arg(ix.code, cols.join(u','));
            break;
        case IndexSchema::Plain:
            // Kept apart from the lines inside CREATE TABLE, as an index is a statement of its own
            // and needs the table to exist.
            after << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(ix.code, t.name, ordered.join(u','));
            break;
        }
    }
    return QStringList{QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(t.name, lines.join(QStringLiteral(",\n  ")))}
           + after;
}

void createTable(Database& db, const TableSchema& t)
{
    // The whole list is built before the first statement runs, so an unknown type creates nothing.
    // No transaction is opened here; a caller that wants all or nothing must hold one.
    for (const QString& s : createTableStatements(db.dialect(), t)) db.exec(s);
}

} // namespace vx
