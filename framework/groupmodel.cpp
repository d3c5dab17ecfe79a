/*
 * Groups a grid's records by the values of one or more columns and serves them as a tree, with
 * group rows above and records below the last level. build() fills the groups, by GROUP BY
 * statements where the set has a usable connection and by a pass over its rows otherwise. An
 * index's internal id is the key of its parent, 0 for a top row, and keyOf() turns an index back
 * into a group's own key. Records are read when a group first needs them, through membersOf(), and
 * dropped by release(). Counts and summaries of a table's groups may also wait, until loadSums().
 */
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
#include <functional>
#include <numeric>

namespace vx {

// The Turkish locale sets the thousands separator, so 1250 gives "1.250".
QString detail::countText(qint64 n)
{
    return QLocale(QLocale::Turkish).toString(n);
}

namespace {

Aggregate kindOf(const DataSetModel* columns, int column)
{
    return columns->columns()[column].summary;
}

// Group values in the order of rows in memory: null first, then by the field's kind.
bool groupValueLess(const QVariant& x, const QVariant& y, const Field& f)
{
    // Two nulls are not less than each other in either direction, which the sort needs to treat
    // them as equal.
    if (x.isNull() || y.isNull()) return x.isNull() && !y.isNull();
    if (f.isNumeric()) return x.toDouble() < y.toDouble();
    if (f.DataType == u'D') return x.toDateTime() < y.toDateTime();
    return turkishCompare(x.toString(), y.toString()) < 0;
}

} // namespace

// When rows is set, record r of the group is row r of that set, read through fieldIndex. Otherwise
// inMemory[r] is the row number in m_set.
struct GroupModel::Members {
    std::unique_ptr<DataSet> rows;      // the group's records from the database
    QList<int> fieldIndex;              // per grid column, the child set's field
    QList<int> inMemory;                // or the rows of the grid's dataset
};

GroupModel::GroupModel(DataGrid* grid, QObject* parent) : QAbstractItemModel(parent), m_grid(grid) {}

// Defined here because Members is complete only in this file, and destroying the pointers to it
// needs the full type.
GroupModel::~GroupModel() = default;

// The whole teardown runs inside a model reset, so views let go of their indexes, whose ids point
// into the lists emptied here.
void GroupModel::clear()
{
    beginResetModel();
    m_groups.clear();
    m_members.clear();
    m_subs.clear();
    m_topChildren.clear();
    m_levels.clear();
    m_sumQuery.reset();
    m_sumNullQuery.reset();
    m_set = nullptr;
    // With -1 columnCount() answers 0, although m_columns stays set.
    m_column = -1;
    endResetModel();
}

void GroupModel::build(DataSet* d, const DataSetModel* columns, int column)
{
    build(d, columns, QList<int>{column});
}

// Leaves an empty model when the set is null or closed, when there are no levels or when a level's
// column has no field. `columns` must not be null, as it is read before those checks.
void GroupModel::build(DataSet* d, const DataSetModel* columns, const QList<int>& levels)
{
    // An empty list gives -1 here instead of an access past its end.
    const int column = levels.value(0, -1);
    beginResetModel();
    m_groups.clear();
    m_members.clear();
    m_subs.clear();
    m_topChildren.clear();
    m_levels = levels;
    m_sumSql.clear();
    m_sumNullSql.clear();
    m_lazyCount = false;
    m_sumParams.clear();
    // The prepared sum statements belong to the previous set's connection and filter, so they must
    // not outlive it.
    m_sumQuery.reset();
    m_sumNullQuery.reset();
    m_set = d;
    m_columns = columns;
    m_column = column;
    m_totalled.clear();
    // The order of m_totalled fixes the position of every summary: Group::sums[k] belongs to
    // column m_totalled[k] in all the build paths.
    for (int c = 0; c < columns->columnCount(); ++c)
        if (columns->columns()[c].totalled && columns->fieldOf(c)) m_totalled << c;
    // Ends the reset on each way out, early returns and exceptions included. It also gives
    // m_members one slot a group, empty where the records are yet to be read.
    struct Done {
        GroupModel* m;
        ~Done()
        {
            m->m_members.resize(m->m_groups.size());
            m->endResetModel();
        }
    } done{this};
    if (!d || !d->Active()) return;
    for (int c : levels)
        if (!columns->fieldOf(c)) return;
    if (levels.isEmpty()) return;
    if (levels.size() > 1) {
        buildLevels(*d);
        return;
    }
    // A unidirectional query, or a set without a connection, is grouped from its rows in memory.
    if (auto* t = dynamic_cast<TableDataSet*>(d); t && t->Connection) buildFromTable(*t);
    else if (auto* q = dynamic_cast<QueryDataSet*>(d); q && q->Connection && !q->Unidirectional) buildFromQuery(*q);
    else buildInMemory(*d);
}

// Takes one of three statements: everything at once over a subselect for computed columns, a walk
// along an index, or a plain GROUP BY with counts. The last two leave the summaries to loadSums().
void GroupModel::buildFromTable(TableDataSet& t)
{
    const Dialect& dl = t.Connection->dialect();
    // A computed column goes into the inner SELECT as its expression stands, while the outer one
    // uses the quoted field name, so the expression has to name its result that way.
    auto item = [&](const QString& name) { return t.ColumnExpressions.value(name, dl.quoteIdent(name)); };
    const QString group = m_columns->fieldOf(m_column)->FieldName;
    // In `outer` the group's value is item 0, the count item 1 and the summaries start at 2; the
    // reads below rely on this.
    QStringList inner{item(group)}, outer{dl.quoteIdent(group), QStringLiteral("COUNT(*)")};
    QStringList seen{group};
    for (int c : m_totalled) {
        const QString name = m_columns->fieldOf(c)->FieldName;
        // A field that is grouped and totalled, or totalled twice, enters the subselect once, as a
        // repeated name would be ambiguous outside it.
        if (!seen.contains(name)) {
            seen << name;
            inner << item(name);
        }
        outer << aggregateSql(kindOf(m_columns, c), dl.quoteIdent(name));
    }
    // Only the group's column and the totalled ones count here; another computed column of the
    // table does not force the subselect.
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
        // Ends in AND so that a condition can follow directly. The brackets hold an OR together:
        // "A = 1 OR B = 2" becomes "(A = 1 OR B = 2) AND ".
        const QString base = t.Filter.trimmed().isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(t.Filter);
        // A column an index leads gives its values one by one from the index; each group's
        // count then comes with its sums, when its row is shown.
        bool indexed = false;
        for (const Database::IndexInfo& i : t.Connection->indexes(t.TableName))
            indexed = indexed || (!i.columns.isEmpty() && i.columns[0].compare(group, Qt::CaseInsensitive) == 0);
        m_lazyCount = indexed;
        // Drops the group's value and the count, leaving the summaries alone.
        QStringList sums = outer.mid(2);
        if (indexed) sums.prepend(QStringLiteral("COUNT(*)"));
        // Without an index and without totalled columns there is nothing left to read later, and
        // both statements stay empty.
        if (!sums.isEmpty()) {
            // Two statements are needed because "= NULL" matches no row in SQL. All parts go in
            // through one arg() call, which replaces its markers in a single pass, so a "%1"
            // within the filter's text stays as it is.
            m_sumSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 = :VX_GRP").arg(sums.join(QStringLiteral(", ")), table, base, col);
            m_sumNullSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 IS NULL").arg(sums.join(QStringLiteral(", ")), table, base, col);
            m_sumParams = t.FilterParams;
        }
        if (indexed) {
            // MIN and the > comparison pass over nulls, so the walk below cannot find the null
            // group. It is looked for by itself and put first, with -1 for a count not read yet.
            Query nulls(*t.Connection, QStringLiteral("SELECT 1 FROM %1 WHERE %2%3 IS NULL LIMIT 1").arg(table, base, col));
            nulls.bind(t.FilterParams);
            nulls.exec();
            if (nulls.next()) m_groups << Group{QVariant(), -1, QVariantList(m_totalled.size()), false};
            // Each step asks for the smallest value above the last one. For 1, 1, 3, 7 it yields
            // 1, 3, 7 and then null, which stops the recursion and is dropped by the last WHERE.
            // An empty table yields just the null, so no group.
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
        // A group is complete when its summaries came with this statement, or when neither
        // summaries nor a count are outstanding.
        g.summed = computed || (m_totalled.isEmpty() && !m_lazyCount);
        // Without computed columns the list is only sized, so that loadSums() can later assign by
        // position.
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
    // The statement becomes a subselect, where a closing semicolon would be a syntax error. The
    // loop also takes off several of them with blanks between.
    QString sql = d.SQL.trimmed();
    while (sql.endsWith(u';')) sql = sql.chopped(1).trimmed();
    Query q(*d.Connection, QStringLiteral("SELECT %1 FROM (%2) vx_q GROUP BY %3 ORDER BY %3").arg(items.join(QStringLiteral(", ")), sql, group));
    q.bind(d.wholeReadParameters());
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

// Completes a group on first use and does nothing for a finished group or a position out of range.
// It is const because the views' reading calls lead here, hence the cast.
void GroupModel::loadSums(int group) const
{
    if (group < 0 || group >= m_groups.size() || m_groups[group].summed) return;
    auto* t = dynamic_cast<TableDataSet*>(m_set);
    Group& g = const_cast<Group&>(m_groups[group]);
    // Marked before the statement runs, so a failing read is not repeated at every repaint. A
    // count that was waiting then stays -1, which rowCount() turns into 0.
    g.summed = true;
    if (!t) return;
    const bool null = g.value.isNull();
    // One prepared statement serves all groups with a value and another the null group; from one
    // group to the next only VX_GRP is bound anew.
    std::unique_ptr<Query>& q = null ? m_sumNullQuery : m_sumQuery;
    if (!q) q = std::make_unique<Query>(*t->Connection, null ? m_sumNullSql : m_sumSql);
    q->bind(m_sumParams);
    if (!null) q->bind(QStringLiteral("VX_GRP"), g.value);
    q->exec();
    if (q->next()) {
        // When the count was put off it leads the result, and the summaries start at 1 instead of
        // 0.
        const int first = m_lazyCount ? 1 : 0;
        if (m_lazyCount) g.count = q->value(0).toLongLong();
        for (int k = 0; k < m_totalled.size(); ++k) g.sums[k] = aggregateValue(kindOf(m_columns, m_totalled[k]), q->value(first + k));
    }
    // Closes the result but keeps the statement prepared for the next group.
    q->raw().finish();
}

// Brings every group up to date first, which can cost one statement a group. The paths that paint
// call loadSums() for a single group instead.
const QList<GroupModel::Group>& GroupModel::groups() const
{
    for (int g = 0; g < m_groups.size(); ++g) loadSums(g);
    return m_groups;
}

// Collects the groups in order of first appearance, totals them and sorts them last. Until the
// sort, rows[g] holds the row numbers of m_groups[g].
void GroupModel::buildInMemory(DataSet& d)
{
    const Field& gf = *m_columns->fieldOf(m_column);
    QList<QList<int>> rows;
    for (int r = 0; r < d.RecordCount(); ++r) {
        const QVariant v = d.rowValue(r, gf);
        int at = -1;
        // A linear search, so the cost grows with rows times groups.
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
            // Nulls count nowhere: 10, null, 20 give a count of 2, a sum of 30 and an average of
            // 15. With nulls alone the count is 0 and the other kinds are null.
            m_groups[g].sums[k] = kind == Aggregate::Count ? QVariant(n)
                                  : n == 0                 ? QVariant()
                                                           : QVariant(kind == Aggregate::Average ? total / double(n) : total);
        }
    // Positions are sorted rather than the groups, so that each group and its row numbers move
    // together.
    QList<int> order(m_groups.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return groupValueLess(m_groups[a].value, m_groups[b].value, gf); });
    QList<Group> groups;
    m_members.clear();
    for (int i : order) {
        groups << m_groups[i];
        auto m = std::make_unique<Members>();
        // Every slot is filled here, so members() finds these groups ready and does not turn to
        // readMembers().
        m->inMemory = rows[i];
        m_members.push_back(std::move(m));
    }
    m_groups = groups;
}

// For top groups whose children are records. The reference holds until the group is released or
// the model rebuilt. When the read throws, the slot stays empty and the next call tries again.
GroupModel::Members& GroupModel::members(int group) const
{
    if (group >= int(m_members.size())) m_members.resize(m_groups.size());
    std::unique_ptr<Members>& m = m_members[group];
    if (!m) m = readMembers(QVariantList{m_groups[group].value});
    return *m;
}

// `path` holds the values of the group and of those above it, top level first. A set that is
// neither a query nor a table gives Members without any records.
std::unique_ptr<GroupModel::Members> GroupModel::readMembers(const QVariantList& path) const
{
    auto m = std::make_unique<Members>();
    // Lookup and other non-data fields are left out; recordTextOf() works out a lookup's text from
    // its key field.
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
            // -1 marks a grid column the child set has no field for, which keeps fieldIndex in
            // step with the grid's columns.
            m->fieldIndex << (cf ? cf->index() : -1);
        }
        m->rows = std::move(child);
    };
    // One condition a level: the group's value (or its null), bound.
    const auto conditions = [&](const std::function<QString(int)>& columnOf, Params& params) {
        QStringList cond;
        for (int k = 0; k < path.size(); ++k) {
            const QString name = k == 0 ? QStringLiteral("VX_GRP") : QStringLiteral("VX_GRP%1").arg(k);
            const QString column = columnOf(m_levels.value(k, m_column));
            if (path[k].isNull()) cond << column + QStringLiteral(" IS NULL");
            else {
                cond << QStringLiteral("%1 = :%2").arg(column, name);
                params.push_back({name, path[k]});
            }
        }
        return cond.join(QStringLiteral(" AND "));
    };
    if (auto* q = dynamic_cast<QueryDataSet*>(m_set)) {
        // The group's records: the list's statement narrowed to the group's values.
        const Dialect& dl = q->Connection->dialect();
        QString sql = q->SQL.trimmed();
        while (sql.endsWith(u';')) sql = sql.chopped(1).trimmed();
        Params values;
        const QString where = conditions([&](int c) { return QStringLiteral("vx_q.") + dl.quoteIdent(m_columns->fieldOf(c)->FieldName); }, values);
        auto child = std::make_unique<QueryDataSet>(q->Connection, QStringLiteral("SELECT * FROM (%1) vx_q WHERE %2").arg(sql, where));
        copyFields(*q, *child);
        // The list's parameters come first, since this assignment would wipe out group values set
        // before it.
        child->Parameters = q->Parameters;
        child->ChunkSize = 100;
        for (const auto& [name, value] : values) child->setParam(name, value);
        take(std::move(child));
        return m;
    }
    auto* t = dynamic_cast<TableDataSet*>(m_set);
    if (!t) return m;
    // The group's records: the list's own rows, condition and order, and the group's values.
    auto child = std::make_unique<TableDataSet>(t->Connection, t->TableName);
    copyFields(*t, *child);
    child->ColumnExpressions = t->ColumnExpressions;
    child->KeyFields = t->keyFields();
    child->Windowed = true;
    child->PageSize = 100;
    child->CacheRows = kGroupWindowRows;
    // Takes the first word of the order, "TOTAL" from "TOTAL DESC". When that is a computed column
    // the child set gets no order from the list.
    const QString sort = t->OrderBy.simplified().section(u' ', 0, 0);
    if (!t->ColumnExpressions.contains(sort)) child->OrderBy = t->OrderBy;
    Params values;
    const QString cond = conditions([&](int c) { return m_grid->conditionColumn(*m_columns->fieldOf(c)); }, values);
    // The brackets keep an OR in the list's filter from escaping the group's condition.
    child->Filter = t->Filter.trimmed().isEmpty() ? cond : QStringLiteral("(%1) AND %2").arg(t->Filter, cond);
    child->FilterParams = t->FilterParams;
    // Added to the filter's own parameters, as the combined condition uses both.
    for (const auto& v : values) child->FilterParams.push_back(v);
    take(std::move(child));
    return m;
}

// Drops only records read from the database, which can be read again. Row numbers in memory come
// from the build alone and are kept. The groups below are released too.
void GroupModel::release(int group)
{
    if (group >= 0 && group < int(m_members.size()) && m_members[group] && m_members[group]->rows) m_members[group].reset();
    for (int c : m_topChildren.value(group)) release(index(m_subs[c].row, 0, index(group, 0)));
}

void GroupModel::release(const QModelIndex& i)
{
    const quintptr key = keyOf(i);
    // A record or a foreign index has key 0 and releases nothing.
    if (!key) return;
    if (!isSubKey(key)) {
        release(int(key - 1));
        return;
    }
    Sub& s = m_subs[key - kSub - 1];
    if (s.members && s.members->rows) s.members.reset();
    for (int c : s.children) release(index(m_subs[c].row, 0, i));
}

// Never starts a read: the answer is null for a record, for a group above the last level, for one
// whose records are not read yet and for one held in memory.
const DataSet* GroupModel::groupRecords(const QModelIndex& group) const
{
    const quintptr key = keyOf(group);
    if (!key || levelOf(key) < int(m_levels.size()) - 1) return nullptr;
    if (isSubKey(key)) {
        const Sub& s = m_subs[key - kSub - 1];
        return s.members ? s.members->rows.get() : nullptr;
    }
    const int g = int(key) - 1;
    return g < int(m_members.size()) && m_members[g] ? m_members[g]->rows.get() : nullptr;
}

// --- Several levels -------------------------------------------------------------------------------

void GroupModel::buildLevels(DataSet& d)
{
    // Works in two steps: the leaves, one for each combination of level values, are collected in
    // sorted order, then folded into the tree. The order is essential, as a leaf is compared only
    // with the groups opened last.
    const int levels = int(m_levels.size());
    const int sums = int(m_totalled.size());
    // The groups of the last level with their counts, and per totalled column its sum and
    // the count of its values; the levels above add them up.
    struct Leaf {
        QVariantList values;
        qint64 count = 0;
        // Sums and counts of values are kept apart because averages cannot be added up. With 10
        // over 1 value and 20 over 4, the group above has 30 / 5 = 6, not the mean of 10 and 5.
        QList<double> sum;
        QList<qint64> valued;
        QList<int> rows;
    };
    QList<Leaf> leaves;
    auto* t = dynamic_cast<TableDataSet*>(&d);
    auto* q = dynamic_cast<QueryDataSet*>(&d);
    // The same test as in build(), so a set is read the same way whatever the number of levels.
    if ((t && t->Connection) || (q && q->Connection && !q->Unidirectional)) {
        Database& db = t ? *t->Connection : *q->Connection;
        const Dialect& dl = db.dialect();
        QStringList names;
        for (int c : m_levels) names << m_columns->fieldOf(c)->FieldName;
        // Names are kept unique for the subselect, where a column both grouped and totalled must
        // appear once.
        for (int c : m_totalled)
            if (!names.contains(m_columns->fieldOf(c)->FieldName)) names << m_columns->fieldOf(c)->FieldName;
        QString from;
        Params params;
        if (t) {
            QStringList inner;
            for (const QString& n : names) inner << t->ColumnExpressions.value(n, dl.quoteIdent(n));
            const QString where = t->Filter.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + t->Filter;
            from = QStringLiteral("(SELECT %1 FROM %2%3) vx_g").arg(inner.join(QStringLiteral(", ")), dl.quoteIdent(t->TableName), where);
            params = t->FilterParams;
        } else {
            QString sql = q->SQL.trimmed();
            while (sql.endsWith(u';')) sql = sql.chopped(1).trimmed();
            from = QStringLiteral("(%1) vx_g").arg(sql);
            params = q->Parameters;
        }
        QStringList keys, items;
        for (int c : m_levels) keys << QStringLiteral("vx_g.") + dl.quoteIdent(m_columns->fieldOf(c)->FieldName);
        items = keys;
        items << QStringLiteral("COUNT(*)");
        for (int c : m_totalled) {
            const QString col = QStringLiteral("vx_g.") + dl.quoteIdent(m_columns->fieldOf(c)->FieldName);
            items << QStringLiteral("SUM(%1)").arg(col) << QStringLiteral("COUNT(%1)").arg(col);
        }
        const QString by = keys.join(QStringLiteral(", "));
        Query g(db, QStringLiteral("SELECT %1 FROM %2 GROUP BY %3 ORDER BY %3").arg(items.join(QStringLiteral(", ")), from, by));
        g.bind(params);
        g.exec();
        while (g.next()) {
            Leaf l;
            for (int k = 0; k < levels; ++k) l.values << g.value(k);
            l.count = g.value(levels).toLongLong();
            for (int k = 0; k < sums; ++k) {
                // With two levels, columns 0 and 1 are the values, 2 the count, 3 and 4 the sum
                // and value count of the first totalled column, 5 and 6 those of the second. A
                // null SUM reads as 0, and its value count of 0 makes it null again in finish().
                l.sum << g.value(levels + 1 + 2 * k).toDouble();
                l.valued << g.value(levels + 2 + 2 * k).toLongLong();
            }
            leaves << l;
        }
    } else {
        QHash<QString, int> at;
        QList<const Field*> fields;
        for (int c : m_levels) fields << m_columns->fieldOf(c);
        for (int r = 0; r < d.RecordCount(); ++r) {
            QVariantList values;
            QString key;
            for (const Field* f : fields) {
                values << d.rowValue(r, *f);
                // The differing marks keep a null and an empty text in separate leaves, and close
                // each level's part of the key.
                key += values.back().isNull() ? QStringLiteral("\x01|") : values.back().toString() + QStringLiteral("\x02|");
            }
            auto it = at.find(key);
            if (it == at.end()) {
                Leaf l;
                l.values = values;
                l.sum = QList<double>(sums, 0.0);
                l.valued = QList<qint64>(sums, 0);
                it = at.insert(key, int(leaves.size()));
                leaves << l;
            }
            Leaf& l = leaves[*it];
            ++l.count;
            l.rows << r;
            for (int k = 0; k < sums; ++k) {
                const QVariant v = d.rowValue(r, m_columns->fieldOf(m_totalled[k])->index());
                if (v.isNull()) continue;
                l.sum[k] += v.toDouble();
                ++l.valued[k];
            }
        }
        // Compares level by level and moves on to the next only when neither value is less. This
        // brings equal upper values together, as ORDER BY does for the other path.
        std::stable_sort(leaves.begin(), leaves.end(), [&](const Leaf& a, const Leaf& b) {
            for (int k = 0; k < levels; ++k) {
                if (groupValueLess(a.values[k], b.values[k], *fields[k])) return true;
                if (groupValueLess(b.values[k], a.values[k], *fields[k])) return false;
            }
            return false;
        });
    }

    // The tree: each leaf under the groups of its values, consecutive equal values one group.
    struct Totals {
        QList<double> sum;
        QList<qint64> valued;
    };
    // Parallel to m_groups and m_subs, and needed only until finish() has made the summaries.
    QList<Totals> topTotals, subTotals;
    const auto add = [&](Group& g, Totals& to, const Leaf& l) {
        g.count += l.count;
        for (int k = 0; k < sums; ++k) {
            to.sum[k] += l.sum[k];
            to.valued[k] += l.valued[k];
        }
    };
    const Totals zero{QList<double>(sums, 0.0), QList<qint64>(sums, 0)};
    // open[k] is the position in m_subs of the group now being filled on level k. Entry 0 stays
    // unused, since the top group is the last of m_groups.
    QList<int> open(levels, -1);
    for (const Leaf& l : leaves) {
        bool fresh = m_groups.isEmpty() || !sameValue(m_groups.back().value, l.values[0]);
        if (fresh) {
            Group g;
            g.value = l.values[0];
            g.summed = true;
            m_groups << g;
            m_topChildren << QList<int>();
            topTotals << zero;
        }
        add(m_groups.back(), topTotals.back(), l);
        for (int k = 1; k < levels; ++k) {
            // Once a level is new, all levels below it are new as well. For the leaves A/1, A/2,
            // B/2 the third opens B and a second group 2 under it, although the value 2 is
            // unchanged.
            fresh = fresh || open[k] < 0 || !sameValue(m_subs[open[k]].g.value, l.values[k]);
            if (fresh) {
                Sub s;
                s.g.value = l.values[k];
                s.g.summed = true;
                s.level = k;
                s.path = l.values.mid(0, k + 1);
                // This may refer into an element of m_subs, so it is used up before the push_back
                // below, which can move the elements. The position stored in it is the one the new
                // group is about to take.
                QList<int>& siblings = k == 1 ? m_topChildren.back() : m_subs[open[k - 1]].children;
                s.parent = k == 1 ? topKey(int(m_groups.size()) - 1) : subKey(open[k - 1]);
                s.row = int(siblings.size());
                siblings << int(m_subs.size());
                open[k] = int(m_subs.size());
                m_subs.push_back(std::move(s));
                subTotals << zero;
            }
            // Every level adds the leaf itself, so a group's count and totals cover all records
            // beneath it.
            add(m_subs[open[k]].g, subTotals[open[k]], l);
        }
        Sub& last = m_subs[open[levels - 1]];
        if (!l.rows.isEmpty()) {
            if (!last.members) last.members = std::make_unique<Members>();
            // Appended, not assigned, because several leaves can end in the same group when their
            // values compare as the same.
            last.members->inMemory << l.rows;
        }
    }
    // The same rules as in buildInMemory(): nulls are ignored, and a group without values has a
    // count of 0 and null for the rest.
    const auto finish = [&](Group& g, const Totals& t) {
        g.sums.clear();
        for (int k = 0; k < sums; ++k) {
            const Aggregate kind = kindOf(m_columns, m_totalled[k]);
            g.sums << (kind == Aggregate::Count ? QVariant(t.valued[k])
                       : t.valued[k] == 0       ? QVariant()
                                                : QVariant(kind == Aggregate::Average ? t.sum[k] / double(t.valued[k]) : t.sum[k]));
        }
    };
    for (int g = 0; g < m_groups.size(); ++g) finish(m_groups[g], topTotals[g]);
    for (int s = 0; s < int(m_subs.size()); ++s) finish(m_subs[s].g, subTotals[s]);
}

int GroupModel::levelOf(quintptr key) const
{
    return isSubKey(key) ? m_subs[key - kSub - 1].level : 0;
}

// Answers with a reference, so a key without children needs the static empty list. With a single
// level m_topChildren is empty and every top group ends there.
const QList<int>& GroupModel::childrenOf(quintptr key) const
{
    static const QList<int> none;
    if (isSubKey(key)) return m_subs[key - kSub - 1].children;
    const int g = int(key) - 1;
    return g >= 0 && g < m_topChildren.size() ? m_topChildren[g] : none;
}

// Gives 0 for anything that is not a group of this model, so callers test for a record or an
// invalid index in one go. Top keys start at 1, which leaves 0 free for this.
quintptr GroupModel::keyOf(const QModelIndex& i) const
{
    if (!i.isValid() || i.model() != this) return 0;
    if (i.internalId() == 0) return topKey(i.row());
    const quintptr parent = i.internalId();
    // The parent is on the last level, so its rows are records, not groups.
    if (levelOf(parent) >= int(m_levels.size()) - 1) return 0; // a record
    const QList<int>& children = childrenOf(parent);
    return i.row() >= 0 && i.row() < children.size() ? subKey(children[i.row()]) : 0;
}

QVariantList GroupModel::pathOf(quintptr key) const
{
    if (!key) return {};
    if (isSubKey(key)) return m_subs[key - kSub - 1].path;
    return {m_groups.value(int(key) - 1).value};
}

// The key must be of a group on the last level. Top groups keep their records in m_members, deeper
// ones in their own Sub, and both are filled on first use.
GroupModel::Members& GroupModel::membersOf(quintptr key) const
{
    if (!isSubKey(key)) return members(int(key) - 1);
    Sub& s = m_subs[key - kSub - 1];
    if (!s.members) s.members = readMembers(s.path);
    return *s.members;
}

bool GroupModel::isGroup(const QModelIndex& i) const
{
    return keyOf(i) != 0;
}

QVariantList GroupModel::groupPath(const QModelIndex& i) const
{
    return pathOf(keyOf(i));
}

// Answers for records only; a group row, an unknown field or a row out of range gives an empty
// value.
QVariant GroupModel::recordValue(const QModelIndex& i, const QString& fieldName) const
{
    if (!i.isValid() || i.model() != this || i.internalId() == 0 || keyOf(i)) return {};
    Members& m = membersOf(i.internalId());
    if (m.rows) {
        const Field* f = m.rows->FindField(fieldName);
        return f && i.row() < m.rows->RecordCount() ? m.rows->rowValue(i.row(), *f) : QVariant();
    }
    const Field* f = m_set ? m_set->FindField(fieldName) : nullptr;
    const int r = m.inMemory.value(i.row(), -1);
    return f && r >= 0 ? m_set->rowValue(r, *f) : QVariant();
}

QString GroupModel::nodeText(quintptr key) const
{
    if (!isSubKey(key)) return groupText(int(key) - 1);
    const Sub& s = m_subs[key - kSub - 1];
    // Footer cells are worked out with the position of the top group, so the parents are climbed
    // until a top key is reached.
    quintptr top = key;
    while (isSubKey(top)) top = m_subs[top - kSub - 1].parent;
    return rowText(m_levels[s.level], s.g, int(top) - 1);
}

QString GroupModel::groupText(int group) const
{
    // Needed before the text is made, which shows the count and the summaries.
    loadSums(group);
    return rowText(m_column, m_groups.value(group), group);
}

QString GroupModel::rowText(int column, const Group& g, int top) const
{
    // "Caption : value (n kayıt)" and the group's footer cells of the columns shown.
    const Field* gf = m_columns->fieldOf(column);
    QString value = DataSetModel::displayText(g.value, gf->DataType, gf->DisplayFormat);
    // A null value and an empty text look alike in the row, both as "(boş)".
    if (value.isEmpty()) value = QStringLiteral("(boş)");
    QString t = QStringLiteral("%1 : %2 (%3 kayıt)").arg(m_columns->columns()[column].caption, value, detail::countText(g.count));
    QHash<QString, QVariant> values;
    // The summaries by field name in capitals, handed to each footer cell along with its own. A
    // footer column that is not totalled gets a null of its own.
    for (int k = 0; k < m_totalled.size(); ++k) values.insert(m_columns->fieldOf(m_totalled[k])->FieldName.toUpper(), g.sums.value(k));
    for (int c = 0; c < m_columns->columnCount(); ++c) {
        if (m_grid->view()->isColumnHidden(c) || !m_grid->hasFooterCell(c)) continue;
        const int k = m_totalled.indexOf(c);
        const QString f = m_grid->footerCellText(c, top, k < 0 ? QVariant() : g.sums.value(k), values);
        if (!f.isEmpty()) t += QStringLiteral("    %1: %2").arg(m_columns->columns()[c].caption, f);
    }
    return t;
}

// The column is a grid column; one that is not totalled gives null, as does a group out of range.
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
    return recordTextOf(members(group), row, column);
}

QString GroupModel::recordTextOf(Members& m, int row, int column) const
{
    const Field* f = m_columns->fieldOf(column);
    if (!f) return QString();
    // The grid column's own format goes before the field's.
    const QString format = m_columns->columns()[column].displayFormat.isEmpty() ? f->DisplayFormat : m_columns->columns()[column].displayFormat;
    if (m.rows) {
        const int fi = m.fieldIndex.value(column, -1);
        if (fi >= 0) return DataSetModel::displayText(m.rows->rowValue(row, fi), f->DataType, format);
        // A lookup column of the set: its key from the group's row, its value from the lookup set.
        const DataSet* l = f->LookupDataSet;
        // Only a lookup over a single key field is resolved; one with several keys, parted by
        // semicolons, shows an empty text.
        const Field* key = f->Kind == FieldKind::Lookup && !f->KeyFields.contains(u';') ? m.rows->FindField(f->KeyFields) : nullptr;
        if (!key || !l || !l->Active()) return QString();
        const Field* lk = l->FindField(f->LookupKeyFields);
        const Field* lr = l->FindField(f->LookupResultField);
        if (!lk || !lr) return QString();
        const QVariant k = m.rows->rowValue(row, *key);
        // Searches the lookup set from its start for every cell shown; the first matching row
        // gives the text.
        for (int r = 0; r < l->RecordCount(); ++r)
            if (l->rowValue(r, *lk) == k) return DataSetModel::displayText(l->rowValue(r, *lr), f->DataType, format);
        return QString();
    }
    // The row numbers are those of the build, so the groups have to be built anew when the set's
    // rows change.
    return DataSetModel::displayText(m_set->rowValue(m.inMemory.value(row, -1), *f), f->DataType, format);
}

QModelIndex GroupModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() asks rowCount(), so making an index under a group whose count is waiting runs its
    // statement.
    if (!hasIndex(row, column, parent)) return {};
    return createIndex(row, column, parent.isValid() ? keyOf(parent) : quintptr(0));
}

// Needs no search: a top key holds its row, and a deeper group stores its own row and its parent's
// key.
QModelIndex GroupModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0) return {};
    const quintptr p = child.internalId();
    if (!isSubKey(p)) return createIndex(int(p) - 1, 0, quintptr(0));
    const Sub& s = m_subs[p - kSub - 1];
    return createIndex(s.row, 0, s.parent);
}

int GroupModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) return int(m_groups.size());
    // By the usual convention of tree models, only the first column has children.
    if (parent.column() != 0) return 0;
    const quintptr key = keyOf(parent);
    if (!key) return 0;
    if (levelOf(key) < int(m_levels.size()) - 1) return int(childrenOf(key).size());
    if (isSubKey(key)) return int(m_subs[key - kSub - 1].g.count);
    int n = 0;
    // The count may have to come from the database; when that read fails, n keeps its 0.
    runGuarded([&] {
        loadSums(parent.row());
        n = int(std::max<qint64>(0, m_groups.value(parent.row()).count));
    });
    return n;
}

// Reads nothing from the database, so a view can draw the expanders of all groups cheaply. A
// waiting count of -1 differs from 0 and passes as having records.
bool GroupModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid()) return !m_groups.isEmpty();
    if (parent.column() != 0) return false;
    const quintptr key = keyOf(parent);
    if (!key) return false;
    if (levelOf(key) < int(m_levels.size()) - 1) return !childrenOf(key).isEmpty();
    // A group not shown yet has records; its count is read when it is.
    return isSubKey(key) ? m_subs[key - kSub - 1].g.count != 0 : m_groups.value(parent.row()).count != 0;
}

int GroupModel::columnCount(const QModelIndex&) const
{
    return m_columns && m_column >= 0 ? m_columns->columnCount() : 0;
}

// Group rows carry their whole text in the first column, bold and on the list's background colour.
// For a record, the first text asked for reads the group's records. A failing read leaves the
// answer empty.
QVariant GroupModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    QVariant out;
    runGuarded([&] {
        const quintptr key = keyOf(index);
        if (key) {
            if (role == Qt::DisplayRole && index.column() == 0) out = nodeText(key);
            else if (role == Qt::FontRole) {
                QFont f;
                f.setBold(true);
                out = f;
            } else if (role == Qt::BackgroundRole) out = colorOfRef(session().TemaRenkleri.LISTEZEMIN);
            return;
        }
        const Field* f = m_columns->fieldOf(index.column());
        if (role == Qt::DisplayRole) out = recordTextOf(membersOf(index.internalId()), index.row(), index.column());
        else if (role == Qt::TextAlignmentRole)
            out = QVariant((f && f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        else if (role == Qt::BackgroundRole && index.column() == m_columns->sortColumn()) out = m_columns->sortColor();
    });
    return out;
}

// The headings are those of the grid's own column model, so both show the same captions.
QVariant GroupModel::headerData(int section, Qt::Orientation o, int role) const
{
    return m_columns ? m_columns->headerData(section, o, role) : QVariant();
}

} // namespace vx
