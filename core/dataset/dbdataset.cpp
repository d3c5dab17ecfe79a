#include "core/dataset/dbdataset.h"

#include "core/dataset/keysetrows.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"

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

// Sets a parameter's value, adding it when it is not there yet.
void setNamed(Params& params, const QString& name, const QVariant& value)
{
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
        if (d.FindField(name)) continue;
        const QSqlField f = rec.field(i);
        const int len = f.length() > 0 ? f.length() : 0;
        d.addField(name, letterOfMeta(f.metaType().id()), len);
    }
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

QStringList TableDataSet::keyFields()
{
    if (!KeyFields.isEmpty() || !Connection) return KeyFields;
    if (Connection->tableExists(QStringLiteral("YINDFIELD"))) {
        Query q(*Connection, QStringLiteral("select ALANADI from YINDFIELD WHERE DOSYA=:DOSYA AND IKOD LIKE :LIKE"));
        q.bind(QStringLiteral("DOSYA"), TableName).bind(QStringLiteral("LIKE"), QStringLiteral("PK_%"));
        q.exec();
        while (q.next()) KeyFields << q.value(0).toString().trimmed().toUpper();
    }
    // A table the dictionary does not describe yet (a database before its upgrade).
    if (KeyFields.isEmpty()) KeyFields = Connection->primaryKey(TableName);
    return KeyFields;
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
    QStringList cols;
    for (int i = 0; i < fieldCount(); ++i)
        if (field(i).isData()) cols << field(i).FieldName;
    if (Windowed) {
        KeysetSpec spec;
        spec.table = TableName;
        spec.columns = cols;
        spec.where = Filter;
        spec.params = FilterParams;
        const QStringList order = OrderBy.simplified().split(u' ', Qt::SkipEmptyParts);
        const bool desc = order.size() == 2 && order[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        const bool asc = order.size() == 2 && order[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0;
        if (order.size() > 2 || (order.size() == 2 && !desc && !asc) || OrderBy.contains(u','))
            throw DbError(QStringLiteral("Liste tek bir alana göre sıralanır: %1").arg(OrderBy));
        spec.sortColumn = order.value(0);
        spec.descending = desc;
        spec.keyColumns = keyFields();
        spec.pageSize = PageSize;
        spec.limit = MaxRows;
        setStore(std::make_unique<KeysetRows>(*Connection, *this, spec));
        return;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(u','), TableName);
    if (!Filter.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Filter;
    if (!OrderBy.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + OrderBy;
    if (MaxRows > 0) sql += QStringLiteral(" LIMIT %1").arg(MaxRows);
    Query q(*Connection, sql);
    q.bind(FilterParams);
    q.exec();
    auto m = std::make_unique<MemoryRows>();
    m->assign(RowReader(*this, q).readAll(q));
    setStore(std::move(m));
}

QString TableDataSet::keyCondition(const Row& row, Params& p)
{
    const QStringList keys = keyFields();
    if (keys.isEmpty()) throw DbError(QStringLiteral("%1 tablosunun anahtar alanı tanımlı değil").arg(TableName));
    QStringList parts;
    for (const QString& k : keys) {
        const Field& f = FieldByName(k);
        const QVariant v = row.value(f.index());
        if (v.isNull()) {
            parts << k + QStringLiteral(" IS NULL");
        } else {
            parts << QStringLiteral("%1 = :K_%1").arg(k);
            p.push_back({QStringLiteral("K_") + k, v});
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

void TableDataSet::doInsertRow(const Row& values)
{
    QStringList cols, ph;
    Params p;
    for (int i = 0; i < fieldCount(); ++i) {
        if (values.value(i).isNull()) continue;
        cols << field(i).FieldName;
        ph << QStringLiteral(":V%1").arg(i);
        p.push_back({QStringLiteral("V%1").arg(i), values[i]});
    }
    if (cols.isEmpty()) throw DbError(QStringLiteral("Boş kayıt eklenemez: %1").arg(TableName));
    Transaction tx(*Connection);
    Connection->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(TableName, cols.join(u','), ph.join(u',')), p);
    tx.commit();
}

void TableDataSet::doUpdateRow(const Row& old, const Row& values)
{
    QStringList sets;
    Params p;
    for (int i = 0; i < fieldCount(); ++i) {
        if (old.value(i) == values.value(i) && old.value(i).isNull() == values.value(i).isNull()) continue;
        sets << QStringLiteral("%1 = :V%2").arg(field(i).FieldName).arg(i);
        p.push_back({QStringLiteral("V%1").arg(i), values.value(i)});
    }
    if (sets.isEmpty()) return;
    const QString where = keyCondition(old, p);
    Transaction tx(*Connection);
    const int n = Connection->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(TableName, sets.join(u','), where), p);
    if (n == 0) throw DbError(QStringLiteral("Güncellenecek kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."));
    tx.commit();
}

void TableDataSet::doDeleteRow(const Row& values)
{
    Params p;
    const QString where = keyCondition(values, p);
    Transaction tx(*Connection);
    Connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(TableName, where), p);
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

void QueryDataSet::doOpen()
{
    if (!Connection) throw DbError(QStringLiteral("Bağlantı yok"));
    if (Unidirectional) {
        auto q = std::make_unique<Query>(*Connection, SQL);
        q->setStreaming(true);
        q->bind(Parameters);
        q->exec();
        defineFieldsFromQuery(*this, *q);
        setStore(std::make_unique<ForwardRows>(std::move(q), *this));
        return;
    }
    auto rows = std::make_unique<OffsetRows>(*Connection, *this, SQL, Parameters, ChunkSize);
    rows->open(*this);
    setStore(std::move(rows));
}

} // namespace vx
