/*
 * Connects datasets to the database: one kind reads and writes a single table, the other reads the
 * result of a statement. Opening settles the fields first and then installs a row store, which
 * holds all rows in memory, reads them by pages or runs forward only. For a table, the WHERE text
 * and its parameters come from one place, condition, and writes go through a definition built from
 * the dataset's fields and key. An update compares the values first read with those on the server,
 * so that another session's change raises RowConflict instead of being overwritten.
 */
#include "core/dataset/dbdataset.h"

#include "core/dataset/keysetrows.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"

#include <QSqlField>
#include <QSqlRecord>

namespace vx {

namespace {

// Gives the one-letter field type for a Qt type. Booleans become integers, and a type not listed
// falls back to text.
QChar letterOfMeta(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool: return u'I';
    case QMetaType::Double:
    case QMetaType::Float: return u'F';
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: return u'D';
    case QMetaType::QByteArray: return u'R';
    default: return u'V';
    }
}

// What the dataset writes: its own fields, in its order, keyed by its key fields
// (an insert needs none, so it reads none).
TableDef writeDefinition(TableDataSet& t, bool withKeys = true)
{
    TableDef def;
    def.name = t.TableName;
    for (int i = 0; i < t.fieldCount(); ++i) {
        // Leaving computed columns out here keeps them out of the statements built from the
        // definition. A position in def.fields therefore equals the field's index only while
        // computed fields stand after the stored ones; doUpdateRow goes back to the field by name.
        if (t.ColumnExpressions.contains(t.field(i).FieldName)) continue;
        FieldDef f;
        f.name = t.field(i).FieldName;
        f.typeCode = QString(t.field(i).DataType);
        f.width = t.field(i).Size;
        def.fields << f;
    }
    if (withKeys) def.keyFields = t.keyFields();
    return def;
}

// Sets a parameter's value, adding it when it is not there yet.
void setNamed(Params& params, const QString& name, const QVariant& value)
{
    // Names match without regard to case, so setting "kod" after "KOD" replaces the value instead
    // of binding a second parameter.
    for (auto& [n, v] : params)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    params.push_back({name, value});
}

} // namespace

void defineFieldsFromQuery(DataSet& d, const Query& q)
{
    Query& qq = const_cast<Query&>(q);
    const QSqlRecord rec = qq.raw().record();
    for (int i = 0; i < q.columnCount(); ++i) {
        const QString name = q.columnName(i);
        // A field already defined keeps its type and size; a column name that occurs twice in the
        // result gives one field.
        if (d.FindField(name)) continue;
        const QSqlField f = rec.field(i);
        // Qt reports a negative length when it is unknown; 0 makes Field::normalize leave the text
        // uncut.
        const int len = f.length() > 0 ? f.length() : 0;
        d.addField(name, letterOfMeta(f.metaType().id()), len);
    }
}

RowConflict::RowConflict(Kind kind, const QString& table, const QString& sql)
    : DbError(kind == Gone ? QStringLiteral("Güncellenecek kayıt bulunamadı; başka bir kullanıcı silmiş olabilir: %1").arg(table)
                           : QStringLiteral("Kayıt okunduktan sonra başka bir kullanıcı tarafından değiştirilmiş: %1").arg(table),
              sql),
      m_kind(kind)
{
}

// --- TableDataSet ---------------------------------------------------------------

TableDataSet::TableDataSet(Database* db, const QString& table) : TableName(table.toUpper())
{
    Connection = db;
}

void TableDataSet::setParam(const QString& name, const QVariant& value)
{
    setNamed(FilterParams, name, value);
}

// Looks for the key in order: KeyFields as set by the program, the key kept since the open, the
// dictionary, and last the database's own primary key. The kept key counts only while the set is
// active, so a call on a closed set reads it again. The result can be empty, and callers must
// handle that.
QStringList TableDataSet::keyFields()
{
    if (!KeyFields.isEmpty() || !Connection) return KeyFields;
    if (m_tableKeyRead && Active()) return m_tableKey;
    QStringList keys;
    // A database without the dictionary table goes straight to the primary key below.
    if (Connection->tableExists(QStringLiteral("YINDFIELD")))
        for (const QString& k : readKeyFields(*Connection, TableName)) keys << k.toUpper();
    // A table the dictionary does not describe yet (a database before its upgrade).
    if (keys.isEmpty()) keys = Connection->primaryKey(TableName);
    // Kept while the set is open; the next open reads it again.
    m_tableKey = keys;
    m_tableKeyRead = true;
    return keys;
}

// The key is stored before Open because load builds its WHERE from it through condition. Close
// comes first so that Open really reads again.
void TableDataSet::openByKey(const QVariantList& keyValues)
{
    m_byKey = true;
    m_keyValues = keyValues;
    Close();
    Open();
}

// Changes only what the next load will ask for; the rows already held stay.
void TableDataSet::clearKey()
{
    m_byKey = false;
    m_keyValues.clear();
}

// Builds the WHERE text without the word itself, empty when there is neither filter nor key.
// params is overwritten, not added to. With keys A and B and values 5 and null, the key part is
// A=:VXKEY0 AND B IS NULL (names quoted by the dialect), and only VXKEY0 is bound.
QString TableDataSet::condition(Params& params) const
{
    params = FilterParams;
    QStringList parts;
    // The parentheses keep an OR inside the filter from escaping the key test: X=1 OR Y=2 AND key
    // would let in every row with X=1.
    if (!Filter.trimmed().isEmpty()) parts << u'(' + Filter + u')';
    if (m_byKey) {
        const Dialect& d = Connection->dialect();
        const QStringList keys = const_cast<TableDataSet*>(this)->keyFields();
        // A false condition still gives a valid statement, so the set opens with its fields and no
        // rows.
        if (m_keyValues.isEmpty() || keys.isEmpty()) parts << QStringLiteral("1=0");
        for (int i = 0; i < keys.size() && !m_keyValues.isEmpty(); ++i) {
            // A list shorter than the key yields an invalid value here, which is treated as null.
            const QVariant v = m_keyValues.value(i);
            // In SQL, "= NULL" matches no row, so a null key value needs IS NULL and binds no
            // parameter.
            if (v.isNull()) {
                parts << d.quoteIdent(keys[i]) + QStringLiteral(" IS NULL");
                continue;
            }
            const QString p = QStringLiteral("VXKEY%1").arg(i);
            parts << d.quoteIdent(keys[i]) + QStringLiteral("=:") + p;
            params.push_back({p, v});
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

void TableDataSet::doOpen()
{
    if (!Connection) throw DbError(QStringLiteral("Bağlantı yok: %1").arg(TableName));
    if (!Active()) m_tableKeyRead = false; // a refresh keeps the key it read (a catalogue query on PostgreSQL)
    // Becomes true once at least one defined field is a real column. The program's own choice of
    // columns is then kept and the table is not asked for its full list.
    bool stored = false;
    for (int i = 0; i < fieldCount(); ++i)
        stored = stored || !ColumnExpressions.contains(field(i).FieldName);
    if (!stored) {
        // Only computed fields defined: the table's columns come first.
        QList<std::pair<QString, QChar>> computed;
        // Names and types are copied out before clearFields drops the fields they are read from.
        for (int i = 0; i < fieldCount(); ++i) computed.append({field(i).FieldName, field(i).DataType});
        clearFields();
        for (const Database::ColumnInfo& c : Connection->columnInfo(TableName)) addField(c.name, c.type, c.width);
        for (const auto& [name, type] : computed) addField(name, type);
    }
    // An expression without a field of its own gets a text field; one defined beforehand keeps its
    // type.
    for (auto it = ColumnExpressions.cbegin(); it != ColumnExpressions.cend(); ++it)
        if (!FindField(it.key())) addField(it.key(), u'V');
    if (fieldCount() == 0) throw DbError(QStringLiteral("Tablo bulunamadı: %1").arg(TableName));
    load();
}

// Reads the rows for the current filter, key and order and installs them as the store. A refresh
// comes straight here, so the fields must already be settled by doOpen.
void TableDataSet::load()
{
    const Dialect& d = Connection->dialect();
    QStringList cols;
    for (int i = 0; i < fieldCount(); ++i)
        if (field(i).isData()) cols << field(i).FieldName;
    if (Windowed) {
        KeysetQuery shape;
        shape.table = TableName;
        shape.columns = cols;
        shape.expressions = ColumnExpressions;
        shape.where = condition(shape.params);
        // Splits the order into a column and an optional direction. "AD desc" gives AD,
        // descending; "AD" alone ascends; "AD, SOYAD" and "AD DESC X" are refused, since the
        // windowed list takes a single sort column. An empty order leaves the sort column empty.
        const QStringList order = OrderBy.simplified().split(u' ', Qt::SkipEmptyParts);
        const bool desc = order.size() == 2 && order[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        const bool asc = order.size() == 2 && order[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0;
        if (order.size() > 2 || (order.size() == 2 && !desc && !asc) || OrderBy.contains(u','))
            throw DbError(QStringLiteral("Liste tek bir alana göre sıralanır: %1").arg(OrderBy));
        shape.sortColumn = order.value(0);
        shape.descending = desc;
        shape.keyColumns = keyFields();
        shape.pageSize = PageSize;
        shape.cacheRows = CacheRows;
        shape.limit = MaxRows;
        setStore(std::make_unique<KeysetRows>(*Connection, *this, shape));
        return;
    }
    QStringList quoted;
    // A computed column is selected by its expression exactly as written; a stored one by its
    // quoted name.
    for (const QString& c : cols) quoted << ColumnExpressions.value(c, d.quoteIdent(c));
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(u','), d.quoteIdent(TableName));
    Params params;
    const QString where = condition(params);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!OrderBy.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + OrderBy;
    // The limit follows ORDER BY, so it keeps the first rows of the sorted list, not an arbitrary
    // set.
    if (MaxRows > 0) sql += QStringLiteral(" LIMIT %1").arg(MaxRows);
    Query q(*Connection, sql);
    q.bind(params);
    q.exec();
    // The rows are read in full before setStore, so a query that throws leaves the former store in
    // place.
    auto m = std::make_unique<MemoryRows>();
    m->assign(RowReader(*this, q).readAll(q));
    setStore(std::move(m));
}

// Builds the statement before the transaction begins, so a failure in building it opens none.
void TableDataSet::doInsertRow(const Row& values)
{
    const dml::Statement s = dml::insertRow(Connection->dialect(), writeDefinition(*this, false), values);
    Transaction tx(*Connection);
    dml::run(*Connection, s);
    tx.commit();
}

void TableDataSet::doInsertRows(const std::vector<Row>& rows)
{
    // Only ApplyUpdates calls this, inside its own transaction: no savepoint per row.
    const TableDef def = writeDefinition(*this, false);
    for (const dml::Statement& s : dml::insertRows(Connection->dialect(), def, QVector<Row>(rows.begin(), rows.end())))
        dml::run(*Connection, s);
}

// Writes only if the changed fields still hold the values read. Say A was read as 10 and is set to
// 12: if the server now holds 11, the first statement hits no row, the comparison finds 11 against
// 10, and RowConflict::Changed is thrown. If it holds 10 in another form, the comparison passes
// and the row is written by dml::updateRow. A row missing at the key gives RowConflict::Gone.
void TableDataSet::doUpdateRow(const Row& old, const Row& values)
{
    const TableDef def = writeDefinition(*this);
    const Dialect& d = Connection->dialect();
    if (def.keyFields.isEmpty()) {
        // No key to find the row by: only a change needs one (and the generator says so).
        const dml::Statement s = dml::updateRow(d, def, old, values);
        if (!s.isEmpty()) dml::run(*Connection, s);
        return;
    }
    Transaction tx(*Connection);
    // Nothing changed (a header whose lines alone changed): the row must still be there,
    // and it is held until the transaction ends.
    if (const dml::Statement s = dml::updateRowWhereChanged(d, def, old, values); s.isEmpty()) {
        const dml::Statement touch = dml::touchRow(d, def, old);
        if (dml::run(*Connection, touch) == 0) throw RowConflict(RowConflict::Gone, TableName, touch.sql);
    } else if (dml::run(*Connection, s) == 0) {
        // No row at the key with the changed fields as read: gone, or changed by another
        // session. A value the server keeps in another form (a date stored as text) is
        // compared as the field reads it before the row is taken for changed.
        Params p;
        const QString where = dml::keyCondition(d, def, old, p);
        Query q(*Connection, QStringLiteral("SELECT * FROM ") + d.quoteIdent(TableName) + QStringLiteral(" WHERE ") + where);
        q.bind(p);
        q.exec();
        if (!q.next()) throw RowConflict(RowConflict::Gone, TableName, s.sql);
        for (int i = 0; i < q.columnCount(); ++i) {
            // SELECT * returns the table's columns in the table's order, so they are matched by
            // name. Columns this set does not define are passed over.
            const int at = def.indexOf(q.columnName(i));
            if (at < 0 || def.keyFields.contains(def.fields[at].name, Qt::CaseInsensitive)) continue;
            const Field& f = *FindField(def.fields[at].name);
            // Fields this edit leaves alone are not compared, so two sessions may change different
            // columns of one row without a conflict.
            if (sameValue(old.value(f.index()), values.value(f.index()))) continue;
            if (!sameValue(f.normalize(q.value(i)), old.value(f.index())))
                throw RowConflict(RowConflict::Changed, TableName, s.sql);
        }
        dml::run(*Connection, dml::updateRow(d, def, old, values));
    }
    tx.commit();
}

// Reads the row anew by its key alone, without Filter, so a row that no longer matches the filter
// is still found. False means that row was left untouched.
bool TableDataSet::doReadRowAgain(Row& row)
{
    // A card's record is read by its key as the card opens, and again by the card when an
    // edit starts after it sat on the screen ("Dü&zelt").
    if (!Connection || m_byKey) return false;
    const QStringList keys = keyFields();
    if (keys.isEmpty()) return false;
    const Dialect& d = Connection->dialect();
    QStringList cols, where;
    Params params;
    for (int i = 0; i < fieldCount(); ++i)
        if (field(i).isData()) cols << ColumnExpressions.value(field(i).FieldName, d.quoteIdent(field(i).FieldName));
    for (int k = 0; k < keys.size(); ++k) {
        const Field* f = FindField(keys[k]);
        // A key that is not among the fields, or is null, cannot be matched with "=", so the held
        // row stays.
        if (!f || row.value(f->index()).isNull()) return false;
        const QString p = QStringLiteral("VXKEY%1").arg(k);
        where << d.quoteIdent(keys[k]) + QStringLiteral("=:") + p;
        params.push_back({p, row.value(f->index())});
    }
    Query q(*Connection, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(cols.join(u','), d.quoteIdent(TableName), where.join(QStringLiteral(" AND "))));
    q.bind(params);
    q.exec();
    // A row gone is left as held: its save says so.
    if (!q.next()) return false;
    // Read into a separate row so that only data fields are copied over; the other values held in
    // row survive.
    Row now;
    RowReader(*this, q).read(q, now);
    for (int i = 0; i < fieldCount() && i < row.size(); ++i)
        if (field(i).isData()) row[i] = now.value(i);
    return true;
}

void TableDataSet::doDeleteRow(const Row& values)
{
    const dml::Statement s = dml::deleteRow(Connection->dialect(), writeDefinition(*this), values);
    Transaction tx(*Connection);
    // The count of deleted rows is not checked, so a row already gone raises no error here.
    dml::run(*Connection, s);
    tx.commit();
}

// --- QueryDataSet ---------------------------------------------------------------

QueryDataSet::QueryDataSet(Database* db, const QString& sql) : SQL(sql)
{
    Connection = db;
}

void QueryDataSet::setParam(const QString& name, const QVariant& value)
{
    setNamed(Parameters, name, value);
}

// Runs for a refresh as well; fields are then not doubled, because defineFieldsFromQuery skips
// names that exist.
void QueryDataSet::doOpen()
{
    if (!Connection) throw DbError(QStringLiteral("Bağlantı yok"));
    if (Unidirectional) {
        auto q = std::make_unique<Query>(*Connection, SQL);
        q->setStreaming(true);
        q->setReadOnly(true);
        q->bind(Parameters);
        q->exec();
        // Must come before the next line, which moves the query into the store and leaves q empty.
        defineFieldsFromQuery(*this, *q);
        setStore(std::make_unique<ForwardRows>(std::move(q), *this));
        return;
    }
    auto rows = std::make_unique<OffsetRows>(*Connection, *this, SQL, Parameters, ChunkSize);
    // Given before open, so that the lighter count is already known when the rows are first read.
    if (!CountSQL.isEmpty()) rows->setCountSql(CountSQL);
    rows->open(*this);
    setStore(std::move(rows));
}

} // namespace vx
