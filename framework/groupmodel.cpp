#include "framework/groupmodel.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"

#include <QLocale>

#include <algorithm>

namespace vx {

QString detail::countText(qint64 n)
{
    return QLocale(QLocale::Turkish).toString(n);
}

namespace {

Aggregate kindOf(const DataSetModel* columns, int column)
{
    return columns->columns()[column].summary;
}

} // namespace

struct GroupModel::Members {
    std::unique_ptr<DataSet> rows;      // the group's records from the database
    QList<int> fieldIndex;              // per grid column, the child set's field
    QList<int> inMemory;                // or the rows of the grid's dataset
};

GroupModel::GroupModel(DataGrid* grid, QObject* parent) : QAbstractItemModel(parent), m_grid(grid) {}

GroupModel::~GroupModel() = default;

void GroupModel::clear()
{
    beginResetModel();
    m_groups.clear();
    m_members.clear();
    m_sumQuery.reset();
    m_sumNullQuery.reset();
    m_set = nullptr;
    m_column = -1;
    endResetModel();
}

void GroupModel::build(DataSet* d, const DataSetModel* columns, int column)
{
    beginResetModel();
    m_groups.clear();
    m_members.clear();
    m_sumSql.clear();
    m_sumNullSql.clear();
    m_lazyCount = false;
    m_sumParams.clear();
    m_sumQuery.reset();
    m_sumNullQuery.reset();
    m_set = d;
    m_columns = columns;
    m_column = column;
    m_totalled.clear();
    for (int c = 0; c < columns->columnCount(); ++c)
        if (columns->columns()[c].totalled && columns->fieldOf(c)) m_totalled << c;
    struct Done {
        GroupModel* m;
        ~Done()
        {
            m->m_members.resize(m->m_groups.size());
            m->endResetModel();
        }
    } done{this};
    if (!d || !d->Active() || !columns->fieldOf(column)) return;
    if (auto* t = dynamic_cast<TableDataSet*>(d); t && t->Connection) buildFromTable(*t);
    else if (auto* q = dynamic_cast<QueryDataSet*>(d); q && q->Connection && !q->Unidirectional) buildFromQuery(*q);
    else buildInMemory(*d);
}

void GroupModel::buildFromTable(TableDataSet& t)
{
    const Dialect& dl = t.Connection->dialect();
    auto item = [&](const QString& name) { return t.ColumnExpressions.value(name, dl.quoteIdent(name)); };
    const QString group = m_columns->fieldOf(m_column)->FieldName;
    QStringList inner{item(group)}, outer{dl.quoteIdent(group), QStringLiteral("COUNT(*)")};
    QStringList seen{group};
    for (int c : m_totalled) {
        const QString name = m_columns->fieldOf(c)->FieldName;
        if (!seen.contains(name)) {
            seen << name;
            inner << item(name);
        }
        outer << aggregateSql(kindOf(m_columns, c), dl.quoteIdent(name));
    }
    bool computed = false;
    for (const QString& name : seen) computed = computed || t.ColumnExpressions.contains(name);
    const QString where = t.Filter.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + t.Filter;
    const QString table = dl.quoteIdent(t.TableName);
    QString sql;
    if (computed) {
        // Computed columns are grouped and summed over the rows read, all in one.
        sql = QStringLiteral("SELECT %1 FROM (SELECT %2 FROM %3%4) vx_g GROUP BY %5 ORDER BY %5")
                  .arg(outer.join(QStringLiteral(", ")), inner.join(QStringLiteral(", ")), table, where, dl.quoteIdent(group));
    } else {
        const QString col = dl.quoteIdent(group);
        const QString base = t.Filter.trimmed().isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(t.Filter);
        // A column an index leads gives its values one by one from the index; each group's
        // count then comes with its sums, when its row is shown.
        bool indexed = false;
        for (const Database::IndexInfo& i : t.Connection->indexes(t.TableName))
            indexed = indexed || (!i.columns.isEmpty() && i.columns[0].compare(group, Qt::CaseInsensitive) == 0);
        m_lazyCount = indexed;
        QStringList sums = outer.mid(2);
        if (indexed) sums.prepend(QStringLiteral("COUNT(*)"));
        if (!sums.isEmpty()) {
            m_sumSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 = :VX_GRP").arg(sums.join(QStringLiteral(", ")), table, base, col);
            m_sumNullSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 IS NULL").arg(sums.join(QStringLiteral(", ")), table, base, col);
            m_sumParams = t.FilterParams;
        }
        if (indexed) {
            Query nulls(*t.Connection, QStringLiteral("SELECT 1 FROM %1 WHERE %2%3 IS NULL LIMIT 1").arg(table, base, col));
            nulls.bind(t.FilterParams);
            nulls.exec();
            if (nulls.next()) m_groups << Group{QVariant(), -1, QVariantList(m_totalled.size()), false};
            sql = QStringLiteral("WITH RECURSIVE vx_g(v) AS (SELECT MIN(%1) FROM %2%3 UNION ALL "
                                 "SELECT (SELECT MIN(%1) FROM %2 WHERE %4%1 > vx_g.v) FROM vx_g WHERE vx_g.v IS NOT NULL) "
                                 "SELECT v FROM vx_g WHERE v IS NOT NULL")
                      .arg(col, table, where, base);
        } else {
            sql = QStringLiteral("SELECT %1, COUNT(*) FROM %2%3 GROUP BY %1 ORDER BY %1").arg(col, table, where);
        }
    }
    Query q(*t.Connection, sql);
    q.bind(t.FilterParams);
    q.exec();
    while (q.next()) {
        Group g;
        g.value = q.value(0);
        g.count = m_lazyCount ? -1 : q.value(1).toLongLong();
        g.summed = computed || (m_totalled.isEmpty() && !m_lazyCount);
        if (computed)
            for (int k = 0; k < m_totalled.size(); ++k) g.sums << aggregateValue(kindOf(m_columns, m_totalled[k]), q.value(2 + k));
        else g.sums = QVariantList(m_totalled.size());
        m_groups << g;
    }
}

void GroupModel::buildFromQuery(QueryDataSet& d)
{
    // One GROUP BY over the list's own statement: every group with its count and summaries.
    const Dialect& dl = d.Connection->dialect();
    const QString group = QStringLiteral("vx_q.") + dl.quoteIdent(m_columns->fieldOf(m_column)->FieldName);
    QStringList items{group, QStringLiteral("COUNT(*)")};
    for (int c : m_totalled) items << aggregateSql(kindOf(m_columns, c), QStringLiteral("vx_q.") + dl.quoteIdent(m_columns->fieldOf(c)->FieldName));
    QString sql = d.SQL.trimmed();
    while (sql.endsWith(u';')) sql = sql.chopped(1).trimmed();
    Query q(*d.Connection, QStringLiteral("SELECT %1 FROM (%2) vx_q GROUP BY %3 ORDER BY %3").arg(items.join(QStringLiteral(", ")), sql, group));
    q.bind(d.Parameters);
    q.exec();
    while (q.next()) {
        Group g;
        g.value = q.value(0);
        g.count = q.value(1).toLongLong();
        g.summed = true;
        for (int k = 0; k < m_totalled.size(); ++k) g.sums << aggregateValue(kindOf(m_columns, m_totalled[k]), q.value(2 + k));
        m_groups << g;
    }
}

void GroupModel::loadSums(int group) const
{
    if (group < 0 || group >= m_groups.size() || m_groups[group].summed) return;
    auto* t = dynamic_cast<TableDataSet*>(m_set);
    Group& g = const_cast<Group&>(m_groups[group]);
    g.summed = true;
    if (!t) return;
    const bool null = g.value.isNull();
    std::unique_ptr<Query>& q = null ? m_sumNullQuery : m_sumQuery;
    if (!q) q = std::make_unique<Query>(*t->Connection, null ? m_sumNullSql : m_sumSql);
    q->bind(m_sumParams);
    if (!null) q->bind(QStringLiteral("VX_GRP"), g.value);
    q->exec();
    if (q->next()) {
        const int first = m_lazyCount ? 1 : 0;
        if (m_lazyCount) g.count = q->value(0).toLongLong();
        for (int k = 0; k < m_totalled.size(); ++k) g.sums[k] = aggregateValue(kindOf(m_columns, m_totalled[k]), q->value(first + k));
    }
    q->raw().finish();
}

const QList<GroupModel::Group>& GroupModel::groups() const
{
    for (int g = 0; g < m_groups.size(); ++g) loadSums(g);
    return m_groups;
}

void GroupModel::buildInMemory(DataSet& d)
{
    const Field& gf = *m_columns->fieldOf(m_column);
    QList<QList<int>> rows;
    for (int r = 0; r < d.RecordCount(); ++r) {
        const QVariant v = d.rowValue(r, gf);
        int at = -1;
        for (int g = 0; g < m_groups.size() && at < 0; ++g)
            if (sameValue(m_groups[g].value, v)) at = g;
        if (at < 0) {
            Group g;
            g.summed = true;
            g.value = v;
            g.sums = QVariantList(m_totalled.size());
            m_groups << g;
            rows << QList<int>();
            at = int(m_groups.size()) - 1;
        }
        Group& g = m_groups[at];
        ++g.count;
        rows[at] << r;
    }
    // The summaries of each group over its rows, as the footer takes them of all rows.
    for (int g = 0; g < m_groups.size(); ++g)
        for (int k = 0; k < m_totalled.size(); ++k) {
            const int fi = m_columns->fieldOf(m_totalled[k])->index();
            double total = 0;
            qint64 n = 0;
            for (int r : rows[g]) {
                const QVariant s = d.rowValue(r, fi);
                if (s.isNull()) continue;
                total += s.toDouble();
                ++n;
            }
            const Aggregate kind = kindOf(m_columns, m_totalled[k]);
            m_groups[g].sums[k] = kind == Aggregate::Count ? QVariant(n)
                                  : n == 0                 ? QVariant()
                                                           : QVariant(kind == Aggregate::Average ? total / double(n) : total);
        }
    QList<int> order(m_groups.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QVariant& x = m_groups[a].value;
        const QVariant& y = m_groups[b].value;
        if (x.isNull() || y.isNull()) return x.isNull() && !y.isNull();
        if (gf.isNumeric()) return x.toDouble() < y.toDouble();
        if (gf.DataType == u'D') return x.toDateTime() < y.toDateTime();
        return turkishCompare(x.toString(), y.toString()) < 0;
    });
    QList<Group> groups;
    m_members.clear();
    for (int i : order) {
        groups << m_groups[i];
        auto m = std::make_unique<Members>();
        m->inMemory = rows[i];
        m_members.push_back(std::move(m));
    }
    m_groups = groups;
}

GroupModel::Members& GroupModel::members(int group) const
{
    if (group >= int(m_members.size())) m_members.resize(m_groups.size());
    std::unique_ptr<Members>& m = m_members[group];
    if (m) return *m;
    m = std::make_unique<Members>();
    const auto copyFields = [](const DataSet& from, DataSet& to) {
        for (int i = 0; i < from.fieldCount(); ++i) {
            const Field& f = from.field(i);
            if (!f.isData()) continue;
            Field& c = to.addField(f.FieldName, f.DataType, f.Size);
            c.DisplayFormat = f.DisplayFormat;
            c.DisplayLabel = f.DisplayLabel;
        }
    };
    const auto take = [&](std::unique_ptr<DataSet> child) {
        child->Open();
        for (int c = 0; c < m_columns->columnCount(); ++c) {
            const Field* f = m_columns->fieldOf(c);
            const Field* cf = f ? child->FindField(f->FieldName) : nullptr;
            m->fieldIndex << (cf ? cf->index() : -1);
        }
        m->rows = std::move(child);
    };
    const QVariant value = m_groups[group].value;
    if (auto* q = dynamic_cast<QueryDataSet*>(m_set)) {
        // The group's records: the list's statement narrowed to the group's value.
        const QString column = QStringLiteral("vx_q.") + q->Connection->dialect().quoteIdent(m_columns->fieldOf(m_column)->FieldName);
        QString sql = q->SQL.trimmed();
        while (sql.endsWith(u';')) sql = sql.chopped(1).trimmed();
        auto child = std::make_unique<QueryDataSet>(q->Connection, QStringLiteral("SELECT * FROM (%1) vx_q WHERE %2").arg(sql, value.isNull() ? column + QStringLiteral(" IS NULL") : column + QStringLiteral(" = :VX_GRP")));
        copyFields(*q, *child);
        child->Parameters = q->Parameters;
        child->ChunkSize = 100;
        if (!value.isNull()) child->setParam(QStringLiteral("VX_GRP"), value);
        take(std::move(child));
        return *m;
    }
    auto* t = dynamic_cast<TableDataSet*>(m_set);
    if (!t) return *m;
    // The group's records: the list's own rows, condition and order, and the group's value.
    auto child = std::make_unique<TableDataSet>(t->Connection, t->TableName);
    copyFields(*t, *child);
    child->ColumnExpressions = t->ColumnExpressions;
    child->KeyFields = t->keyFields();
    child->Windowed = true;
    child->PageSize = 100;
    const QString sort = t->OrderBy.simplified().section(u' ', 0, 0);
    if (!t->ColumnExpressions.contains(sort)) child->OrderBy = t->OrderBy;
    const Field& gf = *m_columns->fieldOf(m_column);
    const QString column = m_grid->conditionColumn(gf);
    QString cond = value.isNull() ? QStringLiteral("%1 IS NULL").arg(column) : QStringLiteral("%1 = :VX_GRP").arg(column);
    child->Filter = t->Filter.trimmed().isEmpty() ? cond : QStringLiteral("(%1) AND %2").arg(t->Filter, cond);
    child->FilterParams = t->FilterParams;
    if (!value.isNull()) child->FilterParams.push_back({QStringLiteral("VX_GRP"), value});
    take(std::move(child));
    return *m;
}

void GroupModel::release(int group)
{
    if (group >= 0 && group < int(m_members.size()) && m_members[group] && m_members[group]->rows) m_members[group].reset();
}

QString GroupModel::groupText(int group) const
{
    loadSums(group);
    const Group& g = m_groups.value(group);
    const Field* gf = m_columns->fieldOf(m_column);
    QString value = DataSetModel::displayText(g.value, gf->DataType, gf->DisplayFormat);
    if (value.isEmpty()) value = QStringLiteral("(boş)");
    QString t = QStringLiteral("%1 : %2 (%3 kayıt)").arg(m_columns->columns()[m_column].caption, value, detail::countText(g.count));
    for (int c = 0; c < m_columns->columnCount(); ++c) {
        if (m_grid->view()->isColumnHidden(c)) continue;
        const QString s = m_grid->groupFooterText(group, c);
        if (!s.isEmpty()) t += QStringLiteral("    %1: %2").arg(m_columns->columns()[c].caption, s);
    }
    return t;
}

QVariant GroupModel::summary(int group, int column) const
{
    loadSums(group);
    const int k = m_totalled.indexOf(column);
    return k < 0 ? QVariant() : m_groups.value(group).sums.value(k);
}

QHash<QString, QVariant> GroupModel::summaries(int group) const
{
    loadSums(group);
    QHash<QString, QVariant> out;
    for (int k = 0; k < m_totalled.size(); ++k)
        out.insert(m_columns->fieldOf(m_totalled[k])->FieldName.toUpper(), m_groups.value(group).sums.value(k));
    return out;
}

QString GroupModel::recordText(int group, int row, int column) const
{
    Members& m = members(group);
    const Field* f = m_columns->fieldOf(column);
    if (!f) return QString();
    const QString format = m_columns->columns()[column].displayFormat.isEmpty() ? f->DisplayFormat : m_columns->columns()[column].displayFormat;
    if (m.rows) {
        const int fi = m.fieldIndex.value(column, -1);
        if (fi >= 0) return DataSetModel::displayText(m.rows->rowValue(row, fi), f->DataType, format);
        // A lookup column of the set: its key from the group's row, its value from the lookup set.
        const DataSet* l = f->LookupDataSet;
        const Field* key = f->Kind == FieldKind::Lookup && !f->KeyFields.contains(u';') ? m.rows->FindField(f->KeyFields) : nullptr;
        if (!key || !l || !l->Active()) return QString();
        const Field* lk = l->FindField(f->LookupKeyFields);
        const Field* lr = l->FindField(f->LookupResultField);
        if (!lk || !lr) return QString();
        const QVariant k = m.rows->rowValue(row, *key);
        for (int r = 0; r < l->RecordCount(); ++r)
            if (l->rowValue(r, *lk) == k) return DataSetModel::displayText(l->rowValue(r, *lr), f->DataType, format);
        return QString();
    }
    return DataSetModel::displayText(m_set->rowValue(m.inMemory.value(row, -1), *f), f->DataType, format);
}

QModelIndex GroupModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent)) return {};
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : quintptr(0));
}

QModelIndex GroupModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0) return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int GroupModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) return int(m_groups.size());
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    int n = 0;
    runGuarded([&] {
        loadSums(parent.row());
        n = int(std::max<qint64>(0, m_groups.value(parent.row()).count));
    });
    return n;
}

bool GroupModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid()) return !m_groups.isEmpty();
    // A group not shown yet has records; its count is read when it is.
    return parent.internalId() == 0 && parent.column() == 0 && m_groups.value(parent.row()).count != 0;
}

int GroupModel::columnCount(const QModelIndex&) const
{
    return m_columns && m_column >= 0 ? m_columns->columnCount() : 0;
}

QVariant GroupModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    QVariant out;
    runGuarded([&] {
        const bool group = index.internalId() == 0;
        if (group) {
            if (role == Qt::DisplayRole && index.column() == 0) out = groupText(index.row());
            else if (role == Qt::FontRole) {
                QFont f;
                f.setBold(true);
                out = f;
            } else if (role == Qt::BackgroundRole) out = colorOfRef(session().TemaRenkleri.LISTEZEMIN);
            return;
        }
        const int g = int(index.internalId() - 1);
        const Field* f = m_columns->fieldOf(index.column());
        if (role == Qt::DisplayRole) out = recordText(g, index.row(), index.column());
        else if (role == Qt::TextAlignmentRole)
            out = QVariant((f && f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        else if (role == Qt::BackgroundRole && index.column() == m_columns->sortColumn()) out = m_columns->sortColor();
    });
    return out;
}

QVariant GroupModel::headerData(int section, Qt::Orientation o, int role) const
{
    return m_columns ? m_columns->headerData(section, o, role) : QVariant();
}

} // namespace vx
