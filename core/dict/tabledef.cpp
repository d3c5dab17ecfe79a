/*
 * Turns the rows of the dictionary tables YDOSYAL, YSAHA, YIND and YINDFIELD into table, field and
 * index definitions. The readers of one table's definition look in the connection's dictionary
 * store first and query only what is not kept there; the store holds the table row, the fields,
 * the index rows and the index field rows as separate parts. Indexes and key fields are put
 * together from those parts at each call, while the table list and the detail tables are queried
 * every time.
 */
#include "core/dict/tabledef.h"

#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/dict/dictstore.h"

#include <QDateTime>

#include <algorithm>

namespace vx {

namespace {

QString text(const Query& q, const char* column)
{
    const QVariant v = q.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

// Runs a dictionary read of one table (":DOSYA") and hands each row to `row`.
template<class Fn>
void eachRow(Database& db, const QString& sql, const QString& table, Fn row)
{
    Query q(db, sql);
    q.bind(QStringLiteral("DOSYA"), table);
    q.exec();
    while (q.next()) row(q);
}

TableInfo tableInfo(const Query& q)
{
    TableInfo t;
    t.name = text(q, "DOSYA").trimmed();
    t.title = text(q, "ADI");
    t.masterTable = text(q, "RLTNDOSYA").trimmed();
    t.keepsRevisions = text(q, "LOGDOSYA").trimmed() == QLatin1String("E");
    t.listed = true;
    t.view = text(q, "DPAR").trimmed() == QLatin1String("VIEW");
    return t;
}

using detail::IndexFieldRow;

// Callers look the entry up again after a query instead of holding this reference across it, so
// they do not rely on the store staying unchanged while rows are read.
detail::DictionaryTable& cached(Database& db, const QString& table)
{
    return db.dictionaryStore().tables[table];
}

QList<IndexFieldRow> indexFieldRows(Database& db, const QString& table)
{
    if (const auto& kept = cached(db, table).indexFields) return *kept;
    QList<IndexFieldRow> out;
    eachRow(db, QStringLiteral("select IKOD, ALANADI, IORDER from YINDFIELD where DOSYA=:DOSYA order by INDFLDNO"), table,
            [&](const Query& q) {
                // IKOD is kept as stored: the key test counts its raw length, and withColumns
                // trims it only to match rows to indexes.
                out << IndexFieldRow{text(q, "IKOD"), text(q, "ALANADI").trimmed(), text(q, "IORDER") == QLatin1String("D")};
            });
    cached(db, table).indexFields = out;
    return out;
}

QStringList keysOf(const QList<IndexFieldRow>& rows)
{
    QStringList keys;
    for (const IndexFieldRow& r : rows)
        if (isPrimaryKeyCode(r.ikod)) keys << r.name;
    return keys;
}

} // namespace

QChar FieldDef::type() const
{
    // "V" gives V, while "v", "V " and "VC" give a null QChar, which typedValue then treats as
    // text.
    if (typeCode.size() != 1 || !QStringLiteral("VCFIDRT").contains(typeCode.at(0))) return {};
    return typeCode.at(0);
}

const FieldDef* TableDef::field(const QString& name) const
{
    const int i = indexOf(name);
    // The pointer leads into `fields`, so it is valid only while this TableDef lives and its list
    // is unchanged; do not take it from a temporary definition.
    return i < 0 ? nullptr : &fields[i];
}

int TableDef::indexOf(const QString& fieldName) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QStringList TableDef::fieldNames() const
{
    QStringList out;
    for (const FieldDef& f : fields) out << f.name;
    return out;
}

bool isPrimaryKeyCode(const QString& ikod)
{
    // The underscore of the pattern stands for any character: "PK_1", "pk1" and "PKA" are keys,
    // "PK" alone is too short.
    return ikod.size() >= 3 && ikod.startsWith(QLatin1String("PK"), Qt::CaseInsensitive);
}

QList<FieldDef> readFieldDefs(Database& db, const QString& table)
{
    if (const auto& kept = cached(db, table).fields) return *kept;
    QList<FieldDef> out;
    eachRow(db, QStringLiteral("select * from YSAHA where DOSYA=:DOSYA order by SIRA"), table, [&](const Query& q) {
        FieldDef f;
        f.name = text(q, "SADI").trimmed();
        f.position = q.value(QStringLiteral("SIRA")).toInt();
        f.caption = text(q, "SACIK");
        f.typeCode = text(q, "TIP");
        f.width = q.value(QStringLiteral("BOY")).toInt();
        f.required = text(q, "NOTNULL") == QLatin1String("E");
        f.autoIncrement = text(q, "AUTOINC") == QLatin1String("E");
        f.lookupTable = text(q, "PDOSYA").trimmed();
        f.lookupField = text(q, "PSAHA").trimmed();
        f.lookupFilter = text(q, "DSART");
        out << f;
    });
    cached(db, table).fields = out;
    return out;
}

TableInfo readTableInfo(Database& db, const QString& table)
{
    if (const auto& kept = cached(db, table).info) return *kept;
    TableInfo t;
    eachRow(db, QStringLiteral("select * from YDOSYAL where DOSYA=:DOSYA"), table, [&](const Query& q) { t = tableInfo(q); });
    // The requested name goes in after the read, so the result carries a name even when no row was
    // found and `listed` stayed false.
    t.name = table;
    cached(db, table).info = t;
    return t;
}

namespace {

QList<IndexDef> indexRows(Database& db, const QString& table)
{
    if (const auto& kept = cached(db, table).indexes) return *kept;
    QList<IndexDef> out;
    eachRow(db, QStringLiteral("select IKOD, IADI, PK, FK, IUNIQUE from YIND where DOSYA=:DOSYA"), table, [&](const Query& q) {
        IndexDef ix;
        ix.code = text(q, "IKOD").trimmed();
        ix.title = text(q, "IADI");
        ix.primary = text(q, "PK") == QLatin1String("T");
        ix.foreign = text(q, "FK") == QLatin1String("T");
        ix.unique = text(q, "IUNIQUE") == QLatin1String("T");
        out << ix;
    });
    // The engines order IKOD by collations that disagree on '_': one order on both.
    std::sort(out.begin(), out.end(), [](const IndexDef& a, const IndexDef& b) { return a.code < b.code; });
    cached(db, table).indexes = out;
    return out;
}

QList<IndexDef> withColumns(QList<IndexDef> out, const QList<IndexFieldRow>& rows)
{
    // Works on a copy of the list, so the kept index rows stay without columns and a later call
    // cannot append them twice. Rows arrive in INDFLDNO order, which becomes the column order of
    // each index.
    for (IndexDef& ix : out)
        for (const IndexFieldRow& r : rows)
            if (r.ikod.trimmed() == ix.code) ix.columns.append({r.name, r.descending});
    return out;
}

} // namespace

QList<IndexDef> readIndexDefs(Database& db, const QString& table)
{
    return withColumns(indexRows(db, table), indexFieldRows(db, table));
}

TableDef readTableDef(Database& db, const QString& table)
{
    TableDef t;
    static_cast<TableInfo&>(t) = readTableInfo(db, table);
    t.fields = readFieldDefs(db, table);
    // Fetched once for both uses: the columns of the indexes and the key fields.
    const QList<IndexFieldRow> rows = indexFieldRows(db, table);
    t.indexes = withColumns(indexRows(db, table), rows);
    t.keyFields = keysOf(rows);
    return t;
}

QStringList readKeyFields(Database& db, const QString& table)
{
    return keysOf(indexFieldRows(db, table));
}

QList<TableInfo> readTableList(Database& db)
{
    QList<TableInfo> out;
    Query q(db, QStringLiteral("select * from YDOSYAL order by DOSYA"));
    q.exec();
    while (q.next()) out << tableInfo(q);
    return out;
}

QStringList readDetailTables(Database& db, const QString& table)
{
    QStringList out;
    // The parameter keeps the name DOSYA that eachRow binds, though here it is compared with
    // RLTNDOSYA.
    eachRow(db, QStringLiteral("select DOSYA from YDOSYAL where RLTNDOSYA=:DOSYA order by DOSYA"), table,
            [&](const Query& q) { out << text(q, "DOSYA").trimmed(); });
    return out;
}

QVariant typedValue(const QVariant& v, QChar type)
{
    if (v.isNull()) return QVariant();
    // A null type letter falls to the text case. Text that is no number becomes 0 for F and I,
    // unlike an unreadable date, which becomes NULL.
    switch (type.unicode()) {
    case 'F': return v.toDouble();
    case 'I': return v.toLongLong();
    case 'D': {
        const QDateTime dt = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case 'R': return v.toByteArray();
    default: return v.toString();
    }
}

} // namespace vx
