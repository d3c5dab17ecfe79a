#include "core/dataset/dbdataset.h"

#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"

#include <QSqlField>
#include <QSqlRecord>

namespace vx {

namespace {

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
        FieldDef f;
        f.name = t.field(i).FieldName;
        f.typeCode = QString(t.field(i).DataType);
        f.width = t.field(i).Size;
        def.fields << f;
    }
    if (withKeys) def.keyFields = t.keyFields();
    return def;
}

} // namespace

void defineFieldsFromQuery(DataSet& d, const Query& q)
{
    Query& qq = const_cast<Query&>(q);
    const QSqlRecord rec = qq.raw().record();
    for (int i = 0; i < q.columnCount(); ++i) {
        const QString name = q.columnName(i);
        if (d.FindField(name)) continue;
        const QSqlField f = rec.field(i);
        const int len = f.length() > 0 ? f.length() : 0;
        d.addField(name, letterOfMeta(f.metaType().id()), len);
    }
}

// --- TableDataSet ---------------------------------------------------------------

TableDataSet::TableDataSet(Database* db, const QString& table) : Connection(db), TableName(table.toUpper()) {}

QStringList TableDataSet::keyFields()
{
    if (!KeyFields.isEmpty() || !Connection) return KeyFields;
    QStringList keys;
    if (Connection->tableExists(QStringLiteral("YINDFIELD")))
        for (const QString& k : readKeyFields(*Connection, TableName)) keys << k.toUpper();
    // A table the dictionary does not describe yet (a database before its upgrade).
    if (keys.isEmpty()) keys = Connection->primaryKey(TableName);
    return keys;
}

void TableDataSet::doOpen()
{
    if (!Connection) throw DbError(QStringLiteral("Bağlantı yok: %1").arg(TableName));
    if (fieldCount() == 0)
        for (const Database::ColumnInfo& c : Connection->columnInfo(TableName)) addField(c.name, c.type, c.width);
    if (fieldCount() == 0) throw DbError(QStringLiteral("Tablo bulunamadı: %1").arg(TableName));
    load();
}

void TableDataSet::load()
{
    const Dialect& d = Connection->dialect();
    QStringList cols;
    for (int i = 0; i < fieldCount(); ++i) cols << d.quoteIdent(field(i).FieldName);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(u','), d.quoteIdent(TableName));
    if (!Filter.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Filter;
    if (!OrderBy.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + OrderBy;
    Query q(*Connection, sql);
    q.bind(FilterParams);
    q.exec();
    const int n = fieldCount();
    QList<int> convert;
    for (int i = 0; i < n; ++i)
        if (field(i).DataType == u'D' || field(i).DataType == u'I' || field(i).DataType == u'F') convert << i;
    m_rows.clear();
    while (q.next()) {
        Row r(n);
        for (int i = 0; i < n; ++i) r[i] = q.value(i);
        for (int i : convert) r[i] = field(i).normalize(r[i]);
        m_rows.append(r);
    }
}

void TableDataSet::Refresh()
{
    if (!Active()) return;
    if (State() != DataSetState::Browse) Post();
    const QStringList keys = keyFields();
    QVariantList keyValues;
    for (const QString& k : keys) keyValues << FieldByName(k).value();
    load();
    m_cur = 0;
    if (!keys.isEmpty() && !m_rows.isEmpty()) {
        auto s = suspendEvents();
        Locate(keys.join(u';'), keyValues);
    }
    notify();
}

void TableDataSet::doInsertRow(const Row& values)
{
    const dml::Statement s = dml::insertRow(Connection->dialect(), writeDefinition(*this, false), values);
    Transaction tx(*Connection);
    dml::run(*Connection, s);
    tx.commit();
}

void TableDataSet::doUpdateRow(const Row& old, const Row& values)
{
    const dml::Statement s = dml::updateRow(Connection->dialect(), writeDefinition(*this), old, values);
    if (s.isEmpty()) return;
    Transaction tx(*Connection);
    if (dml::run(*Connection, s) == 0)
        throw DbError(QStringLiteral("Güncellenecek kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."));
    tx.commit();
}

void TableDataSet::doDeleteRow(const Row& values)
{
    const dml::Statement s = dml::deleteRow(Connection->dialect(), writeDefinition(*this), values);
    Transaction tx(*Connection);
    dml::run(*Connection, s);
    tx.commit();
}

// --- QueryDataSet ---------------------------------------------------------------

QueryDataSet::QueryDataSet(Database* db, const QString& sql) : Connection(db), SQL(sql) {}

void QueryDataSet::setParam(const QString& name, const QVariant& value)
{
    for (auto& [n, v] : Parameters)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    Parameters.push_back({name, value});
}

bool QueryDataSet::readRow(Row& r)
{
    if (!m_query->next()) return false;
    const int n = fieldCount();
    r.resize(n);
    for (int i = 0; i < n; ++i) r[i] = m_colOf[i] >= 0 ? m_query->value(m_colOf[i]) : QVariant();
    for (int i : m_dateColumns) r[i] = field(i).normalize(r[i]);
    return true;
}

void QueryDataSet::doOpen()
{
    if (!Connection) throw DbError(QStringLiteral("Bağlantı yok"));
    m_query = std::make_unique<Query>(*Connection, SQL);
    m_query->setStreaming(Unidirectional);
    m_query->bind(Parameters);
    m_query->exec();
    defineFieldsFromQuery(*this, *m_query);
    // Fields defined beforehand keep their types; result columns map to them by name.
    m_dateColumns.clear();
    m_colOf.clear();
    for (int i = 0; i < fieldCount(); ++i) {
        m_colOf << m_query->columnIndex(field(i).FieldName);
        if (field(i).DataType == u'D') m_dateColumns << i;
    }
    m_rows.clear();
    Row r;
    if (Unidirectional) {
        if (readRow(r)) m_rows.append(r);
        return;
    }
    while (readRow(r)) m_rows.append(r);
    m_query.reset();
}

void QueryDataSet::doClose()
{
    m_query.reset();
}

int QueryDataSet::fetchNext()
{
    if (!Unidirectional || !m_query) return -1;
    Row r;
    if (!readRow(r)) {
        m_query.reset();
        return -1;
    }
    if (m_rows.isEmpty()) m_rows.append(r);
    else m_rows[0] = r;
    return 0;
}

} // namespace vx
