/*
 * Keeps rows apart from a dataset's cursor in two forms, a list in memory and a single row pulled
 * from an open statement, and gives the base store its searches and totals. The base versions walk
 * with hasRow and row, so a store that learns its length as it reads needs no count first.
 * RowReader pairs result columns with fields once and then copies by index. A filtered memory list
 * has a second list of positions, which each write must keep in step with the rows.
 */
#include "core/dataset/rowstore.h"

#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/turkish.h"

#include <QCoreApplication>
#include <QDateTime>

#include <atomic>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vx {

void trimFreedMemorySoon()
{
#ifdef __GLIBC__
    static std::atomic<bool> pending{false};
    QCoreApplication* app = QCoreApplication::instance();
    // exchange returns the old value, so ten lists freed in one turn queue one trim. Without an
    // application object there is no event loop to post to.
    if (!app || pending.exchange(true)) return;
    QMetaObject::invokeMethod(
        app,
        [] {
            // Cleared before the trim, so a list freed later can queue another.
            pending = false;
            malloc_trim(0);
        },
        Qt::QueuedConnection);
#endif
}

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short: return true;
    default: return false;
    }
}

} // namespace

bool sameValue(const QVariant& a, const QVariant& b)
{
    // A null variant equals only another null variant; null against 0 is a difference.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (isNumber(a) && isNumber(b)) return a.toDouble() == b.toDouble();
    // One date side is enough: a date that SQLite returned as text is parsed before the
    // comparison.
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) return a.toDateTime() == b.toDateTime();
    return a.toString() == b.toString();
}

int RowStore::locateKey(const QList<int>& fields, const QVariantList& values)
{
    for (int r = 0; hasRow(r); ++r) {
        const Row& row = this->row(r);
        bool all = true;
        // value(k) gives null past the end of the list, so a missing value matches only a null
        // field.
        for (int k = 0; k < fields.size() && all; ++k) all = sameValue(row.value(fields[k]), values.value(k));
        if (all) return r;
    }
    return -1;
}

int RowStore::findPrefix(int field, const QString& text)
{
    const QString want = turkishUpper(text);
    for (int r = 0; hasRow(r); ++r)
        if (turkishUpper(row(r).value(field).toString()).startsWith(want)) return r;
    return -1;
}

QVariantList RowStore::sums(const QList<int>& fields)
{
    return aggregates(fields, QList<Aggregate>(fields.size(), Aggregate::Sum));
}

QVariantList RowStore::aggregates(const QList<int>& fields, const QList<Aggregate>& kinds)
{
    QList<double> total(fields.size(), 0.0);
    QList<qint64> n(fields.size(), 0);
    for (int r = 0; hasRow(r); ++r) {
        const Row& row = this->row(r);
        for (int k = 0; k < fields.size(); ++k) {
            const QVariant v = row.value(fields[k]);
            // Nulls stay out of the count too: the average of 10, null and 20 is 30 / 2 = 15.
            if (v.isNull()) continue;
            if (kinds.value(k) != Aggregate::Count) total[k] += v.toDouble();
            ++n[k];
        }
    }
    QVariantList out;
    for (int k = 0; k < fields.size(); ++k) {
        const Aggregate kind = kinds.value(k);
        // With no values a count is 0, while a sum or an average is null, as in SQL.
        if (kind == Aggregate::Count) out << QVariant(n[k]);
        else if (n[k] == 0) out << QVariant();
        else out << QVariant(kind == Aggregate::Average ? total[k] / double(n[k]) : total[k]);
    }
    return out;
}

// --- MemoryRows -------------------------------------------------------------------

int MemoryRows::insertRow(int pos, const Row& r)
{
    if (!m_view) {
        pos = std::clamp(pos, 0, int(m_rows.size()));
        m_rows.insert(pos, r);
        return pos;
    }
    pos = std::clamp(pos, 0, int(m_view->size()));
    // The row goes in front of the shown row at pos, or to the end of the list. With the view {1,
    // 4} and pos 1, at is 4, the old 4 becomes 5 and the view ends as {1, 4, 5}.
    const int at = pos < m_view->size() ? (*m_view)[pos] : int(m_rows.size());
    m_rows.insert(at, r);
    // Moved before the new entry goes in, which would otherwise be moved as well.
    for (int& v : *m_view)
        if (v >= at) ++v;
    m_view->insert(pos, at);
    return pos;
}

int MemoryRows::updateRow(int i, const Row& r)
{
    // The filter is not asked again: a changed row stays shown until the next refilter.
    m_rows[m_view ? (*m_view)[i] : i] = r;
    return i;
}

void MemoryRows::removeRow(int i)
{
    if (!m_view) {
        m_rows.removeAt(i);
        return;
    }
    // Removing shown row 0 of the view {1, 4} takes row 1 from the list, and the 4 becomes 3.
    const int at = (*m_view)[i];
    m_rows.removeAt(at);
    m_view->removeAt(i);
    for (int& v : *m_view)
        if (v > at) --v;
}

MemoryRows::~MemoryRows()
{
    if (m_rows.size() >= kLargeListRows) trimFreedMemorySoon();
}

void MemoryRows::clear()
{
    m_rows.clear();
    if (m_view) m_view->clear();
}

void MemoryRows::assign(const QList<Row>& rows)
{
    m_rows = rows;
    refilter();
}

void MemoryRows::setFilter(std::function<bool(const Row&)> accept)
{
    m_accept = std::move(accept);
    refilter();
}

void MemoryRows::refilter()
{
    if (!m_accept) {
        m_view.reset();
        return;
    }
    auto view = std::make_unique<QList<int>>();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_accept(m_rows[i])) view->append(i);
    m_view = std::move(view);
}

// --- RowReader --------------------------------------------------------------------

RowReader::RowReader(const DataSet& d, const Query& q) : m_width(d.fieldCount())
{
    for (int i = 0; i < d.fieldCount(); ++i) {
        const Field& f = d.field(i);
        // A data field without a column of its name gets no pair and stays null in the rows.
        if (!f.isData()) continue;
        const int c = q.columnIndex(f.FieldName);
        if (c >= 0) m_columns.append({i, c});
    }
}

void RowReader::read(const Query& q, DataRow& r) const
{
    r.resize(m_width);
    // Values stay as the engine gave them (SQLite dates as text): the dataset brings them
    // to the field's type when they are read, so a row nobody reads costs no parsing.
    for (const Column& c : m_columns) r[c.field] = q.value(c.column);
}

QList<DataRow> RowReader::readAll(Query& q, int expected) const
{
    QList<DataRow> out;
    out.reserve(expected);
    while (q.next()) {
        DataRow r;
        read(q, r);
        out.append(std::move(r));
    }
    q.raw().finish();
    return out;
}

// --- ForwardRows ------------------------------------------------------------------

ForwardRows::ForwardRows(std::unique_ptr<Query> q, const DataSet& d) : m_query(std::move(q)), m_reader(d, *m_query)
{
    // The first row is read at once, so count() is right from the start. The reader is built from
    // *m_query, so m_query must stay declared before it.
    fetchNext();
}

ForwardRows::~ForwardRows() = default;

int ForwardRows::fetchNext()
{
    if (!m_query) return -1;
    if (!m_query->next()) {
        m_query.reset(); // the statement is done: free the connection
        return -1;
    }
    m_reader.read(*m_query, m_row);
    m_has = true;
    return 0;
}

namespace {
// noreturn lets the writes below, which promise a result, end in this call.
[[noreturn]] void readOnly()
{
    throw DbError(QStringLiteral("Veri kümesi salt okunur"));
}
} // namespace

int ForwardRows::insertRow(int, const Row&) { readOnly(); }
int ForwardRows::updateRow(int, const Row&) { readOnly(); }
void ForwardRows::removeRow(int) { readOnly(); }

void ForwardRows::clear()
{
    m_query.reset();
    m_has = false;
    m_row.clear();
}

} // namespace vx
