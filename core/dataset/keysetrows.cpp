/*
 * Serves the rows of a list by position while holding only part of them in memory. RowRuns is the
 * cache: separate stretches of consecutive rows, the least recently used dropped first. KeysetRows
 * builds SELECTs over one table and reads the page beside a cached stretch by comparing sort and
 * key values, using OFFSET when no stretch is near. A prefix search may place its page at position
 * 0 before the true position is counted; settle later shifts the cache, so work on true positions
 * calls settle or at first. OffsetRows pages a given statement with LIMIT and OFFSET and refuses
 * changes.
 */
#include "core/dataset/keysetrows.h"

#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/db/turkish.h"

#include <algorithm>
#include <limits>

namespace vx {

// --- RowRuns ----------------------------------------------------------------------

const DataRow* RowRuns::find(int i)
{
    // The run that answered last is tried first, so rows asked for in turn skip the map search.
    // Otherwise upper_bound and one step back give the last run starting at or before i: with
    // 200-row runs at 0 and 400, row 250 leads to the run at 0, which ends before it, so the
    // answer is null.
    auto hit = [&](std::map<int, Run>::iterator it) {
        return it != m_runs.end() && i >= it->first && i < it->first + it->second.rows.size();
    };
    if (!hit(m_last)) {
        auto it = m_runs.upper_bound(i);
        if (it == m_runs.begin()) return nullptr;
        --it;
        if (!hit(it)) return nullptr;
        m_last = it;
    }
    // Each hit renews the tick that evict compares. The pointer leads into the cached run and is
    // good only while that run stays.
    m_last->second.used = ++m_tick;
    return &m_last->second.rows[i - m_last->first];
}

// True when some run's last row is i - 1, so rows read from i on continue it without a gap.
bool RowRuns::endsAt(int i) const
{
    auto it = m_runs.upper_bound(i - 1);
    if (it == m_runs.begin()) return false;
    --it;
    return it->first + it->second.rows.size() == i;
}

int RowRuns::runLength(int start) const
{
    const auto it = m_runs.find(start);
    return it == m_runs.end() ? 0 : int(it->second.rows.size());
}

bool RowRuns::startsAt(int i) const
{
    return m_runs.count(i) > 0;
}

// Runs must not overlap, so new rows are cut to the gap around start, and rows already cached win.
// With runs 0-199 and 300-499, putting 200 rows at 150 first loses the tail from 300 on, then the
// 50 rows up to 199, and 200-299 is stored.
void RowRuns::put(int start, QList<DataRow> rows)
{
    auto next = m_runs.upper_bound(start);
    if (next != m_runs.end() && next->first < start + rows.size()) rows = rows.mid(0, next->first - start);
    if (next != m_runs.begin()) {
        auto prev = std::prev(next);
        const int prevEnd = prev->first + int(prev->second.rows.size());
        if (prevEnd > start) {
            rows = rows.mid(std::min<qsizetype>(prevEnd - start, rows.size()));
            start = prevEnd;
        }
    }
    if (rows.isEmpty()) return;
    m_rows += int(rows.size());
    // After the cuts no run starts here, so this adds a new entry, and adding the full size to
    // m_rows above counts no row twice.
    Run& r = m_runs[start];
    r.rows = std::move(rows);
    r.used = ++m_tick;
    // Runs after the tick is set: the new run is then the most recently used and is not the one
    // thrown out.
    evict();
    m_peak = std::max(m_peak, m_rows);
}

// Moves every run by the same distance; lengths, gaps and ticks stay as they were.
void RowRuns::shift(int by)
{
    std::map<int, Run> moved;
    for (auto& [start, run] : m_runs) moved.emplace(start + by, std::move(run));
    m_runs = std::move(moved);
    // The remembered iterator belonged to the old map and must not be used again.
    m_last = m_runs.end();
}

// Drops whole runs, oldest use first, until the rows fit. The last remaining run stays even when
// it alone exceeds the capacity, so a page just read can still be served.
void RowRuns::evict()
{
    while (m_rows > m_capacity && m_runs.size() > 1) {
        auto oldest = m_runs.begin();
        for (auto it = m_runs.begin(); it != m_runs.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        m_rows -= int(oldest->second.rows.size());
        if (oldest == m_last) m_last = m_runs.end();
        m_runs.erase(oldest);
    }
}

// --- KeysetRows -------------------------------------------------------------------

namespace {

// Kept with its colon for use inside SQL text; binding by name takes it without, hence the mid(1)
// where parameters are built.
const QString kSort = QStringLiteral(":VX_S");
QString keyParam(int k) { return QStringLiteral("VX_K%1").arg(k); }

} // namespace

// The place of one row in the sort order. The reads treat it as exclusive: they return rows after
// or before it, not the row itself.
struct KeysetRows::Bound {
    QVariant sort;
    QVariantList keys;
};

KeysetRows::KeysetRows(Database& db, const DataSet& layout, KeysetQuery shape)
    : m_db(db), m_layout(layout), m_shape(std::move(shape)), m_runs(std::max(m_shape.cacheRows, m_shape.pageSize * 2))
{
    const Dialect& d = db.dialect();
    if (m_shape.pageSize < 1) m_shape.pageSize = 200;
    QStringList cols;
    for (const QString& c : m_shape.columns) cols << m_shape.expressions.value(c, d.quoteIdent(c));
    m_from = d.quoteIdent(m_shape.table);
    m_select = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), m_from);
    // Bounds are taken from rows already read, so the sort column and each key column must be data
    // fields of the layout; otherwise the list could not be continued from a row.
    auto fieldOf = [&](const QString& c) {
        const Field* f = layout.FindField(c);
        if (!f || !f->isData()) throw DbError(QStringLiteral("Sıralama alanı listede yok: %1").arg(c));
        return f->index();
    };
    // All columns run in one direction within an order, so the descending order is the exact
    // reverse of the ascending one. That lets a backward read use the opposite order and then be
    // turned round, and lets one comparison operator serve all key columns.
    QStringList asc, desc;
    if (!m_shape.sortColumn.isEmpty()) {
        m_sort = d.quoteIdent(m_shape.sortColumn);
        m_sortField = fieldOf(m_shape.sortColumn);
        bool key = false;
        for (const QString& k : m_shape.keyColumns) key = key || k.compare(m_shape.sortColumn, Qt::CaseInsensitive) == 0;
        asc << (key ? d.orderNotNull(m_sort, false) : m_sort);
        desc << (key ? d.orderNotNull(m_sort, true) : m_sort + QStringLiteral(" DESC"));
    }
    // Without a key, rows with equal sort values would have no fixed order, and a page could not
    // tell where the previous one stopped.
    if (m_shape.keyColumns.isEmpty()) throw DbError(QStringLiteral("%1 listesinin anahtar alanı yok").arg(m_shape.table));
    for (const QString& k : m_shape.keyColumns) {
        if (k.compare(m_shape.sortColumn, Qt::CaseInsensitive) == 0) {
            m_sortIsKey = true; // compared as the sort column already
            continue;
        }
        m_keys << d.quoteIdent(k);
        m_keyFields << fieldOf(k);
        asc << d.orderNotNull(m_keys.last(), false);
        desc << d.orderNotNull(m_keys.last(), true);
    }
    m_orderAsc = QStringLiteral(" ORDER BY ") + asc.join(QStringLiteral(", "));
    m_orderDesc = QStringLiteral(" ORDER BY ") + desc.join(QStringLiteral(", "));
    m_empty.resize(layout.fieldCount());
}

KeysetRows::~KeysetRows()
{
    // m_count is -1 while the list is uncounted, so the most rows ever held is looked at as well.
    if (std::max(m_count, m_runs.peak()) >= kLargeListRows) trimFreedMemorySoon();
}

// One prepared query per SQL text, kept for later calls. Values and limits are bound rather than
// written into the text, so paging through a list repeats the same few texts.
Query& KeysetRows::statement(const QString& sql)
{
    std::shared_ptr<Query>& q = m_prepared[sql];
    if (!q) q = std::make_shared<Query>(m_db, sql);
    return *q;
}

QString KeysetRows::whereWith(const QString& condition) const
{
    QStringList parts;
    // The brackets keep an OR in the list's own filter from mixing with the added condition. The
    // condition itself goes in bare, so an OR at its top level needs its own brackets.
    if (!m_shape.where.trimmed().isEmpty()) parts << QStringLiteral("(%1)").arg(m_shape.where);
    if (!condition.isEmpty()) parts << condition;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// (k1, k2, ...) op (:k1, :k2, ...) written without row values, with a leading range on
// the first column that an index can use.
QString KeysetRows::keysCompare(const char* op) const
{
    const QString o = QLatin1String(op);
    const int m = int(m_keys.size());
    // The sort column is the only key here: rows with equal sort values are the same row, so none
    // lies beyond it among equals.
    if (m == 0) return QStringLiteral("1=0");
    QString tail = QStringLiteral("%1 %2 :%3").arg(m_keys[m - 1], o, keyParam(m - 1));
    // Built from the last key inwards. For keys A, B and ">" the result is (A >= :VX_K0 AND (A >
    // :VX_K0 OR (A = :VX_K0 AND B > :VX_K1))).
    for (int j = m - 2; j >= 0; --j)
        tail = QStringLiteral("(%1 %2 :%3 OR (%1 = :%3 AND %4))").arg(m_keys[j], o, keyParam(j), tail);
    if (m == 1) return tail;
    return QStringLiteral("(%1 %2= :%3 AND %4)").arg(m_keys[0], o, keyParam(0), tail);
}

// Key values are taken in the order of m_keyFields, which was filled in step with m_keys, so value
// k belongs to the parameter keyParam(k).
KeysetRows::Bound KeysetRows::boundOf(const Row& r) const
{
    Bound b;
    if (m_sortField >= 0) b.sort = r.value(m_sortField);
    for (int f : m_keyFields) b.keys << r.value(f);
    return b;
}

Params KeysetRows::boundParams(const Bound& b) const
{
    Params p;
    if (m_sortField >= 0) p.push_back({kSort.mid(1), b.sort});
    for (int k = 0; k < b.keys.size(); ++k) p.push_back({keyParam(k), b.keys[k]});
    return p;
}

// Reads at most n rows under the list's filter plus the condition, in the plain or reversed SQL
// order. A negative offset leaves the OFFSET clause out; n of zero or less, as afterLimit gives at
// the end, costs no statement.
QList<KeysetRows::Row> KeysetRows::select(const QString& condition, bool desc, const Params& p, int n, int offset)
{
    if (n <= 0) return {};
    QString sql = m_select + whereWith(condition) + (desc ? m_orderDesc : m_orderAsc) + QStringLiteral(" LIMIT :VX_N");
    if (offset >= 0) sql += QStringLiteral(" OFFSET :VX_O");
    Query& q = statement(sql);
    q.bind(m_shape.params).bind(p).bind(QStringLiteral("VX_N"), n);
    if (offset >= 0) q.bind(QStringLiteral("VX_O"), offset);
    q.exec();
    ++m_statements;
    // Made from the first result and reused, which holds because all these statements share the
    // column list in m_select.
    if (!m_reader.ready()) m_reader = RowReader(m_layout, q);
    return m_reader.readAll(q, n);
}

// The rows meeting any of the conditions (which exclude each other), one count each so
// that every part is an index range; NULLs and values are never counted by one OR.
qint64 KeysetRows::countWhere(const QStringList& conditions, const Params& p, bool listCount)
{
    // A position counts the rows before one, whatever the limit; the list's count obeys it.
    const bool limited = listCount && m_shape.limit > 0;
    QString sql;
    // The inner LIMIT makes the count stop there: 50,000 matching rows under a limit of 1,000 give
    // 1,000. Only the first condition is used in this form.
    if (limited) {
        sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 AS ONE FROM %1%2 LIMIT :VX_N) vx_q").arg(m_from, whereWith(conditions.value(0)));
    } else {
        QStringList parts;
        for (const QString& c : conditions) parts << QStringLiteral("(SELECT COUNT(*) FROM %1%2)").arg(m_from, whereWith(c));
        sql = QStringLiteral("SELECT ") + parts.join(QStringLiteral(" + "));
    }
    Query& q = statement(sql);
    q.bind(m_shape.params).bind(p);
    if (limited) q.bind(QStringLiteral("VX_N"), m_shape.limit);
    q.exec();
    ++m_statements;
    if (listCount) ++m_counts;
    const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
    // The query stays prepared for reuse, so its result is closed once the single value is read.
    q.raw().finish();
    return n;
}

// Reads up to n rows following the bound in ascending SQL order, whatever direction the list
// shows; no bound means from the start.
QList<KeysetRows::Row> KeysetRows::readAsc(const Bound* after, int n)
{
    if (!after) return select(QString(), false, {}, n);
    const Params p = boundParams(*after);
    if (m_sortField < 0) return select(keysCompare(">"), false, p, n);
    if (after->sort.isNull()) {
        // NULLs sort lowest: the rest of the NULL run, then the values from the start.
        QList<Row> r = select(QStringLiteral("%1 IS NULL AND %2").arg(m_sort, keysCompare(">")), false, p, n);
        if (r.size() < n) r += select(QStringLiteral("%1 IS NOT NULL").arg(m_sort), false, {}, n - int(r.size()));
        return r;
    }
    // For a sort value 5 and key 7 this takes rows with 5 and a key above 7, then all rows above
    // 5.
    return select(QStringLiteral("%1 >= %2 AND (%1 > %2 OR (%1 = %2 AND %3))").arg(m_sort, kSort, keysCompare(">")), false, p, n);
}

// The mirror of readAsc, nearest row first. NULLs come last in this order, so a NULL bound leaves
// only the rest of the NULL run, while a bound with a value goes on into the NULLs once the values
// run out.
QList<KeysetRows::Row> KeysetRows::readDesc(const Bound* before, int n)
{
    if (!before) return select(QString(), true, {}, n);
    const Params p = boundParams(*before);
    if (m_sortField < 0) return select(keysCompare("<"), true, p, n);
    if (before->sort.isNull()) return select(QStringLiteral("%1 IS NULL AND %2").arg(m_sort, keysCompare("<")), true, p, n);
    QList<Row> r =
        select(QStringLiteral("%1 <= %2 AND (%1 < %2 OR (%1 = %2 AND %3))").arg(m_sort, kSort, keysCompare("<")), true, p, n);
    if (r.size() < n) r += select(QStringLiteral("%1 IS NULL").arg(m_sort), true, {}, n - int(r.size()));
    return r;
}

// A row's position is the number of rows before it. In a descending list with 10 valued rows and
// NULL rows with keys 3, 2 and 1, the one with key 2 has the 10 values and key 3 before it, so its
// position is 11. The list's limit is not applied; callers compare the result with it.
int KeysetRows::positionOf(const Row& r)
{
    const Bound b = boundOf(r);
    const Params p = boundParams(b);
    // Rows before it in list order: smaller ones ascending, greater ones descending.
    const bool before = !m_shape.descending;
    QStringList cond;
    if (m_sortField < 0) cond << keysCompare(before ? "<" : ">");
    else if (b.sort.isNull() && before) cond << QStringLiteral("%1 IS NULL AND %2").arg(m_sort, keysCompare("<"));
    else if (b.sort.isNull()) cond << QStringLiteral("%1 IS NOT NULL").arg(m_sort) << QStringLiteral("%1 IS NULL AND %2").arg(m_sort, keysCompare(">"));
    else if (before)
        cond << QStringLiteral("%1 IS NULL").arg(m_sort)
             << QStringLiteral("%1 <= %2 AND (%1 < %2 OR (%1 = %2 AND %3))").arg(m_sort, kSort, keysCompare("<"));
    else cond << QStringLiteral("%1 >= %2 AND (%1 > %2 OR (%1 = %2 AND %3))").arg(m_sort, kSort, keysCompare(">"));
    return int(countWhere(cond, p, false));
}

// Cuts a forward read to what the list can still hold: with a limit of 1,000 and a page of 200, a
// read from 900 asks for 100. The result is not below zero.
int KeysetRows::afterLimit(int start, int n) const
{
    if (m_shape.limit > 0) n = std::min(n, m_shape.limit - start);
    if (m_count >= 0) n = std::min(n, m_count - start);
    return std::max(n, 0);
}

// The start of a run within a page after row i, or -1.
int KeysetRows::runStartAfter(int i, int n) const
{
    // The span of n matters: a backward page of n rows ending just before j then still reaches row
    // i.
    for (int j = i + 1; j <= i + n; ++j)
        if (m_runs.startsAt(j)) return j;
    return -1;
}

// The end of a run within a page before row i, or -1.
int KeysetRows::runEndBefore(int i, int n) const
{
    for (int j = i; j > i - n && j > 0; --j)
        if (m_runs.endsAt(j)) return j;
    return -1;
}

// Makes row i available, trying the cheapest read first: continue a neighbouring run, the first
// page, the last page, a run within one page, and OFFSET last, since the server must step over all
// skipped rows. The result says whether row i exists in the list.
bool KeysetRows::load(int i)
{
    if (i < 0) return false;
    if (m_runs.find(i)) return true;
    if (m_floating && !m_runs.endsAt(i)) return false; // the caller counts first (at())
    if (m_count >= 0 && i >= m_count) return false;
    if (m_shape.limit > 0 && i >= m_shape.limit) return false;
    const int n = m_shape.pageSize;
    int start = i;
    QList<Row> rows;
    bool forward = true;
    if (m_runs.endsAt(i)) {
        const Bound b = boundOf(*m_runs.find(i - 1));
        rows = readForward(&b, afterLimit(i, n));
    } else if (m_runs.startsAt(i + 1)) {
        const Bound b = boundOf(*m_runs.find(i + 1));
        rows = readBackward(&b, std::min(n, i + 1));
        std::reverse(rows.begin(), rows.end());
        // The start is worked out from the rows that came, so they join the run behind them even
        // when fewer arrive than asked.
        start = i + 1 - int(rows.size());
        forward = false;
    } else if (i < n) {
        start = 0;
        rows = readForward(nullptr, afterLimit(0, n));
    } else if (m_shape.limit == 0 && count() > 0 && i >= m_count - n) {
        // The last page: the reversed order from the end.
        start = std::max(0, m_count - n);
        rows = readBackward(nullptr, m_count - start);
        std::reverse(rows.begin(), rows.end());
        start = m_count - int(rows.size());
        forward = false;
    } else if (const int next = runStartAfter(i, n); next > 0) {
        // A screen drawn from its top row up to a run read by a search: by keyset, not OFFSET.
        const Bound b = boundOf(*m_runs.find(next));
        rows = readBackward(&b, std::min(n, next));
        std::reverse(rows.begin(), rows.end());
        start = next - int(rows.size());
        forward = false;
    } else if (const int end = runEndBefore(i, n); end > 0) {
        const Bound b = boundOf(*m_runs.find(end - 1));
        rows = readForward(&b, afterLimit(end, n));
        start = end;
    } else {
        rows = select(QString(), m_shape.descending, {}, afterLimit(i, n), i);
    }
    // A short forward read found the end, or the limit (the list's count never passes it).
    if (forward && m_count < 0 && !m_floating && rows.size() < n && (start == 0 || m_runs.endsAt(start))) {
        const int end = start + int(rows.size());
        if (m_shape.limit == 0 || end <= m_shape.limit) m_count = end;
    }
    m_runs.put(start, std::move(rows));
    return m_runs.find(i) != nullptr;
}

// Settles first, so that the count and the cached positions refer to the same numbering. The
// result is kept until reset.
int KeysetRows::count()
{
    settle();
    if (m_count < 0) m_count = int(countWhere({QString()}, {}, true));
    return m_count;
}

// Turns a caller's position into a true one when serving it needs the real numbering. With a
// floating run at 0-199 and 3,000 rows before it, at(450) settles, the run moves to 3000-3199 and
// the answer is 3450. Rows held, or the one just after a run, are served without counting.
int KeysetRows::at(int i)
{
    if (!m_floating || i < 0 || m_runs.find(i) || m_runs.endsAt(i)) return i;
    const int was = m_shifted;
    settle();
    return i + (m_shifted - was);
}

// Ends the floating state by counting the rows before the searched prefix and moving the cache by
// that number.
void KeysetRows::settle()
{
    if (!m_floating) return;
    m_floating = false;
    Params p;
    const QStringList before = beforePrefix(m_floatText, p);
    const int by = int(countWhere(before, p, false));
    if (by == 0) return;
    m_runs.shift(by);
    m_shifted += by;
    // Called last, when the runs already stand at their true places, so the listener can adjust
    // its own positions and read rows by them.
    if (Moved) Moved(by);
}

// The number of rows known without running a COUNT: the total if a short read has revealed it,
// otherwise the length of the run at 0, which may be less than the whole list.
int KeysetRows::rowsAtHand()
{
    if (m_count < 0) load(0);
    return m_count >= 0 ? m_count : m_runs.runLength(0);
}

bool KeysetRows::isEmpty()
{
    return !load(0);
}

bool KeysetRows::hasRow(int i)
{
    return load(at(i));
}

// The reference points into the cache, so a later load may evict the row behind it. A position
// outside the list gives an empty row with the layout's number of fields.
const KeysetRows::Row& KeysetRows::row(int i)
{
    i = at(i);
    if (!load(i)) return m_empty;
    return *m_runs.find(i);
}

// Forgets rows, count and floating state; the next access reads again. m_shifted stays, as at()
// uses only its change across one settle.
void KeysetRows::reset()
{
    m_runs.clear();
    m_count = -1;
    m_floating = false;
}

void KeysetRows::clear()
{
    reset();
}

int KeysetRows::keyPosition(const Row& r)
{
    QVariantList keys;
    QList<int> fields = m_keyFields;
    if (m_sortIsKey) fields << m_sortField;
    for (int f : fields) keys << r.value(f);
    return locateKey(fields, keys);
}

// Writes nothing to the database: it drops the cache and looks the row up by key, since the
// server's order decides where it stands. The result is -1 when no stored row with that key is in
// the list.
int KeysetRows::insertRow(int, const Row& r)
{
    reset();
    return keyPosition(r);
}

// A change may alter the sort value or take the row out of the filter, so its place is looked up
// anew and the given index is ignored.
int KeysetRows::updateRow(int, const Row& r)
{
    reset();
    return keyPosition(r);
}

void KeysetRows::removeRow(int)
{
    reset();
}

int KeysetRows::locateKey(const QList<int>& fields, const QVariantList& values)
{
    // Rows are cached below at their true positions, which must not mix with a floating run's.
    settle();
    QList<int> full = m_keyFields;
    if (m_sortIsKey) full << m_sortField;
    // The quick way needs exactly the key columns, in any order; other fields go to the general
    // search, which compares exactly.
    bool byKey = fields.size() == full.size();
    for (int f : full) byKey = byKey && fields.contains(f);
    if (!byKey) return locate(fields, values, 0);
    QStringList eq;
    Params p;
    for (int k = 0; k < m_keys.size(); ++k) {
        const QVariant v = values.value(fields.indexOf(m_keyFields[k]));
        // An SQL "=" with NULL matches no row, so the statement is spared.
        if (v.isNull()) return -1;
        eq << QStringLiteral("%1 = :%2").arg(m_keys[k], keyParam(k));
        p.push_back({keyParam(k), v});
    }
    if (m_sortIsKey) {
        const QVariant v = values.value(fields.indexOf(m_sortField));
        if (v.isNull()) return -1;
        eq << QStringLiteral("%1 = %2").arg(m_sort, kSort);
        p.push_back({kSort.mid(1), v});
    }
    const QList<Row> found = select(eq.join(QStringLiteral(" AND ")), false, p, 1);
    if (found.isEmpty()) return -1;
    const int pos = positionOf(found[0]);
    if (m_shape.limit > 0 && pos >= m_shape.limit) return -1;
    // The found row and those after it are cached as a page, so showing the list from there needs
    // no OFFSET read.
    if (!m_runs.find(pos)) {
        const Bound b = boundOf(found[0]);
        QList<Row> rows{found[0]};
        rows += readForward(&b, afterLimit(pos + 1, m_shape.pageSize - 1));
        m_runs.put(pos, std::move(rows));
    }
    return pos;
}

// Returns the first row in list order matching all values, or -1. The server narrows the
// candidates to at most one page, then each is checked here by the same rules. Partial matching
// applies to text fields only; others are compared for equality.
int KeysetRows::locate(const QList<int>& fields, const QVariantList& values, int options)
{
    const bool ci = options & 1, partial = options & 2; // loCaseInsensitive, loPartialKey
    settle();
    const Dialect& d = m_db.dialect();
    QStringList cond;
    Params p;
    for (int k = 0; k < fields.size(); ++k) {
        const Field& f = m_layout.field(fields[k]);
        // Calculated and lookup fields have no column in the table to search by.
        if (!f.isData()) throw DbError(QStringLiteral("Liste bu alanla aranamaz: %1").arg(f.FieldName));
        const QString col = m_shape.expressions.value(f.FieldName, d.quoteIdent(f.FieldName));
        const QString name = QStringLiteral("VX_L%1").arg(k);
        const QVariant v = values.value(k);
        if (v.isNull()) {
            cond << col + QStringLiteral(" IS NULL");
        } else if (partial && f.isText()) {
            // LIKE follows the Turkish case rules on both engines.
            cond << col + QStringLiteral(" LIKE :") + name + QString::fromUtf16(detail::kLikeEscape);
            p.push_back({name, detail::likeLiteral(v.toString()) + u'%'});
            // LIKE ignores case, so a case-sensitive prefix is also compared exactly: for "Ab" the
            // first 2 characters must equal "Ab".
            if (!ci) {
                const QString text = v.toString();
                cond << d.exactText(QStringLiteral("SUBSTR(%1, 1, %2)").arg(col).arg(text.size())) + QStringLiteral(" = :") + name + u'X';
                p.push_back({name + u'X', text});
            }
        } else if (!ci && f.isText()) {
            cond << d.exactText(col) + QStringLiteral(" = :") + name;
            p.push_back({name, v});
        } else {
            cond << col + QStringLiteral(" = :") + name;
            p.push_back({name, v});
        }
    }
    // A case-sensitive text is compared exactly on the server, so the first row read is the
    // one; the check below only keeps the Turkish upper-casing of a case-insensitive search.
    const QList<Row> rows = select(cond.join(QStringLiteral(" AND ")), m_shape.descending, p, m_shape.pageSize);
    for (const Row& r : rows) {
        bool all = true;
        for (int k = 0; k < fields.size() && all; ++k) {
            const Field& f = m_layout.field(fields[k]);
            const QVariant have = r.value(fields[k]), want = values.value(k);
            if (have.isNull() || want.isNull()) all = have.isNull() && want.isNull();
            else if (f.isText()) {
                const QString h = ci ? turkishUpper(have.toString()) : have.toString();
                const QString w = ci ? turkishUpper(want.toString()) : want.toString();
                all = partial ? h.startsWith(w) : h == w;
            } else all = sameValue(have, want);
        }
        if (!all) continue;
        const int pos = positionOf(r);
        // Candidates come in list order, so once one lies beyond the limit the later ones do too.
        if (m_shape.limit > 0 && pos >= m_shape.limit) return -1;
        if (!m_runs.find(pos)) {
            const Bound b = boundOf(r);
            QList<Row> page{r};
            page += readForward(&b, afterLimit(pos + 1, m_shape.pageSize - 1));
            m_runs.put(pos, std::move(page));
        }
        return pos;
    }
    return -1;
}

// Ascending, under the column's collation: every row before the first one not below the
// text. Descending, the first row with the prefix is its greatest: the rows above every
// text that starts with it come first.
QStringList KeysetRows::beforePrefix(const QString& text, Params& p) const
{
    const QString t = QStringLiteral("VX_T");
    const bool desc = m_shape.descending;
    // The same parameter serves both sides: the conditions returned here count the rows before the
    // match, and the callers' opposite comparison reads from the match on. For "AL" descending,
    // the added U+FFFF puts the boundary above texts such as "ALTAN", so they are not counted as
    // before it.
    p = {{t, desc ? text + QChar(0xFFFF) : text}};
    return desc ? QStringList{QStringLiteral("%1 >= :%2").arg(m_sort, t)}
                : QStringList{QStringLiteral("%1 IS NULL").arg(m_sort), QStringLiteral("%1 < :%2").arg(m_sort, t)};
}

// Shows a prefix match at once, without counting what precedes it: its page becomes the whole
// cache at position 0 and the list floats until settle. A limited list is declined, since only the
// true position tells whether the match is within the limit.
int KeysetRows::findPrefixFirst(int field, const QString& text)
{
    if (field != m_sortField || text.isEmpty() || m_count >= 0 || m_shape.limit > 0) return kWalk;
    Params p;
    beforePrefix(text, p);
    const bool desc = m_shape.descending;
    QList<Row> rows = select(QString::fromLatin1(desc ? "%1 < :VX_T" : "%1 >= :VX_T").arg(m_sort), desc, p, m_shape.pageSize);
    // No match leaves the cache and its positions as they were. The first row decides: if it lacks
    // the prefix, no row in this order has it.
    if (rows.isEmpty() || !turkishUpper(rows[0].value(m_sortField).toString()).startsWith(turkishUpper(text))) return -1;
    m_runs.clear();
    m_runs.put(0, std::move(rows));
    m_floating = true;
    m_floatText = text;
    return 0;
}

int KeysetRows::findPrefix(int field, const QString& text)
{
    // Only the sort column has its rows in the order a counted position needs.
    if (field != m_sortField) return -1;
    settle();
    if (text.isEmpty()) return isEmpty() ? -1 : 0;
    const bool desc = m_shape.descending;
    Params p;
    const QStringList before = beforePrefix(text, p);
    // The rows read below are those not counted here, so the first of them stands exactly at pos.
    const int pos = int(countWhere(before, p, false));
    if (m_shape.limit > 0 && pos >= m_shape.limit) return -1;
    QList<Row> rows = select(QString::fromLatin1(desc ? "%1 < :VX_T" : "%1 >= :VX_T").arg(m_sort), desc, p, afterLimit(pos, m_shape.pageSize));
    if (rows.isEmpty()) return -1;
    const bool match = turkishUpper(rows[0].value(m_sortField).toString()).startsWith(turkishUpper(text));
    // Cached even without a match, as the rows are correct for these positions either way.
    if (!m_runs.find(pos)) m_runs.put(pos, std::move(rows));
    return match ? pos : -1;
}

QVariantList KeysetRows::sums(const QList<int>& fields)
{
    return aggregates(fields, QList<Aggregate>(fields.size(), Aggregate::Sum));
}

// Totals are computed by the server over the list's rows, not over the cached ones. With a limit,
// the inner SELECT needs the list's order as well, because the order decides which rows fall
// within it.
QVariantList KeysetRows::aggregates(const QList<int>& fields, const QList<Aggregate>& kinds)
{
    if (fields.isEmpty()) return {};
    const Dialect& d = m_db.dialect();
    QStringList cols, totals;
    bool computed = false; // a column read through its own select item is summed over the rows read
    for (int k = 0; k < fields.size(); ++k) {
        const QString name = m_layout.field(fields[k]).FieldName;
        // The outer query names columns by field name, so a custom select item must carry that
        // name in its result.
        computed = computed || m_shape.expressions.contains(name);
        cols << m_shape.expressions.value(name, d.quoteIdent(name));
        totals << aggregateSql(kinds.value(k), d.quoteIdent(name));
    }
    QString sql;
    if (computed && m_shape.limit <= 0)
        sql = QStringLiteral("SELECT %1 FROM (SELECT %2 FROM %3%4) vx_q")
                  .arg(totals.join(QStringLiteral(", ")), cols.join(QStringLiteral(", ")), m_from, whereWith(QString()));
    else if (m_shape.limit > 0)
        sql = QStringLiteral("SELECT %1 FROM (SELECT %2 FROM %3%4%5 LIMIT :VX_N) vx_q")
                  .arg(totals.join(QStringLiteral(", ")), cols.join(QStringLiteral(", ")), m_from, whereWith(QString()),
                       m_shape.descending ? m_orderDesc : m_orderAsc);
    else
        sql = QStringLiteral("SELECT %1 FROM %2%3").arg(totals.join(QStringLiteral(", ")), m_from, whereWith(QString()));
    Query& q = statement(sql);
    q.bind(m_shape.params);
    if (m_shape.limit > 0) q.bind(QStringLiteral("VX_N"), m_shape.limit);
    q.exec();
    ++m_statements;
    QVariantList out;
    if (q.next())
        for (int k = 0; k < fields.size(); ++k) out << aggregateValue(kinds.value(k), q.value(k));
    q.raw().finish();
    return out;
}

// --- OffsetRows -------------------------------------------------------------------

namespace {

// The statement is placed in brackets as a subquery, where a closing semicolon would be a syntax
// error; "SELECT 1 ; ;" becomes "SELECT 1".
QString bareStatement(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(u';')) sql = sql.chopped(1).trimmed();
    return sql;
}

// The most chunks one read may fetch; the cache is sized for two such reads, so a chunk of 500
// gives room for 32,000 rows.
constexpr int kMostChunks = 32;

} // namespace

OffsetRows::OffsetRows(Database& db, const DataSet& layout, const QString& sql, const Params& params, int chunk)
    : m_sql(bareStatement(sql)), m_params(params), m_db(db), m_layout(layout), m_chunk(std::max(chunk, 1)),
      m_runs(std::max(20000, m_chunk * kMostChunks * 2))
{
}

OffsetRows::~OffsetRows()
{
    if (std::max(m_count, m_runs.peak()) >= kLargeListRows) trimFreedMemorySoon();
}

QList<OffsetRows::Row> OffsetRows::read(int offset, int n)
{
    // A paged statement names :VX_N and :VX_O itself and is run as it stands; others are wrapped
    // to get them.
    if (!m_query)
        m_query = std::make_unique<Query>(
            m_db, m_paged ? m_sql : QStringLiteral("SELECT * FROM (%1) vx_q LIMIT :VX_N OFFSET :VX_O").arg(m_sql));
    Query& q = *m_query;
    q.setReadOnly(true);
    q.bind(m_params).bind(QStringLiteral("VX_N"), n).bind(QStringLiteral("VX_O"), offset);
    q.exec();
    // On the first read after open, the result's columns define the dataset's fields. This must
    // come before the reader and the empty row, which are built from the layout.
    if (m_into) {
        defineFieldsFromQuery(*m_into, q);
        m_into = nullptr;
        m_empty.resize(m_layout.fieldCount());
    }
    if (!m_reader.ready()) m_reader = RowReader(m_layout, q);
    return m_reader.readAll(q, n);
}

void OffsetRows::open(DataSet& into)
{
    m_into = &into;
    m_runs.clear();
    m_count = -1;
    load(0);
}

bool OffsetRows::load(int i)
{
    if (i < 0) return false;
    if (m_runs.find(i)) return true;
    if (m_count >= 0 && i >= m_count) return false;
    // Only a read from 0 or from a run's end can show where the list ends; a jump past the end
    // also comes back short.
    const bool sequential = i == 0 || m_runs.endsAt(i);
    // Reading on doubles the size, so with a chunk of 500 the reads take 500, 1,000, 2,000 rows
    // and so on up to 16,000. A jump elsewhere goes back to one chunk.
    m_ahead = m_runs.endsAt(i) ? std::min(m_ahead * 2, kMostChunks) : 1;
    const int n = m_chunk * m_ahead;
    QList<Row> rows = read(i, n);
    if (rows.size() < n && sequential && m_count < 0) m_count = i + int(rows.size());
    m_runs.put(i, std::move(rows));
    return m_runs.find(i) != nullptr;
}

// The given statement stands in for the main one in counts and totals, so it must yield the same
// rows; it may have fewer columns and is bound with the same parameters.
void OffsetRows::setCountSql(const QString& sql)
{
    m_countSql = bareStatement(sql);
    m_countColumns.clear();
    m_countColumnsRead = false;
}

const QStringList& OffsetRows::countColumns()
{
    if (!m_countColumnsRead && !m_countSql.isEmpty()) {
        // LIMIT 0 gives the column names without fetching rows. They are kept in upper case, since
        // aggregates compares them that way.
        Query q(m_db, QStringLiteral("SELECT * FROM (%1) vx_c LIMIT 0").arg(m_countSql));
        q.setReadOnly(true);
        q.bind(m_params);
        q.exec();
        for (int i = 0; i < q.columnCount(); ++i) m_countColumns << q.columnName(i).toUpper();
        m_countColumnsRead = true;
    }
    return m_countColumns;
}

int OffsetRows::count()
{
    if (m_count < 0) {
        const bool light = !m_countSql.isEmpty();
        Query q(m_db, QStringLiteral("SELECT COUNT(*) FROM (%1) vx_q").arg(light ? m_countSql : m_sql));
        q.setReadOnly(true);
        q.bind(m_params);
        // A statement with its own paging would count one page only; the largest limit and offset
        // 0 open it to the whole result.
        if (m_paged && !light) q.bind(QStringLiteral("VX_N"), std::numeric_limits<int>::max()).bind(QStringLiteral("VX_O"), 0);
        q.exec();
        m_count = q.next() ? q.value(0).toInt() : 0;
    }
    return m_count;
}

QVariantList OffsetRows::aggregates(const QList<int>& fields, const QList<Aggregate>& kinds)
{
    const Dialect& d = m_db.dialect();
    // The row count travels with the totals, so one pass also fills m_count. This is why the
    // totals are read from column 1 on.
    QStringList items{QStringLiteral("COUNT(*)")};
    bool light = !m_countSql.isEmpty();
    for (int k = 0; k < fields.size(); ++k) {
        const QString name = m_layout.field(fields[k]).FieldName;
        // The lighter statement serves only if it has each requested column; a single absent one
        // sends the whole query to the main statement.
        light = light && countColumns().contains(name.toUpper());
        items << aggregateSql(kinds.value(k), QStringLiteral("vx_q.") + d.quoteIdent(name));
    }
    Query q(m_db, QStringLiteral("SELECT %1 FROM (%2) vx_q").arg(items.join(QStringLiteral(", ")), light ? m_countSql : m_sql));
    q.setReadOnly(true);
    q.bind(m_params);
    if (m_paged && !light) q.bind(QStringLiteral("VX_N"), std::numeric_limits<int>::max()).bind(QStringLiteral("VX_O"), 0);
    q.exec();
    QVariantList out;
    if (!q.next()) return QVariantList(fields.size());
    if (m_count < 0) m_count = q.value(0).toInt();
    for (int k = 0; k < fields.size(); ++k) out << aggregateValue(kinds.value(k), q.value(1 + k));
    return out;
}

int OffsetRows::rowsAtHand()
{
    if (m_count < 0) load(0);
    return m_count >= 0 ? m_count : m_runs.runLength(0);
}

bool OffsetRows::hasRow(int i)
{
    return load(i);
}

const OffsetRows::Row& OffsetRows::row(int i)
{
    if (!load(i)) return m_empty;
    return *m_runs.find(i);
}

// Rows of a free statement have no table to write back to, so the three changing calls refuse with
// an error.
int OffsetRows::insertRow(int, const Row&) { throw DbError(QStringLiteral("Veri kümesi salt okunur")); }
int OffsetRows::updateRow(int, const Row&) { throw DbError(QStringLiteral("Veri kümesi salt okunur")); }
void OffsetRows::removeRow(int) { throw DbError(QStringLiteral("Veri kümesi salt okunur")); }

// The prepared query and the reader are kept, so the next access runs the same statement again.
void OffsetRows::clear()
{
    m_runs.clear();
    m_count = -1;
}

} // namespace vx
