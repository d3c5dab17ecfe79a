#pragma once
#include "core/dataset/aggregate.h"

#include <QList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace vx {

class DataSet;
class Query;

using DataRow = QVector<QVariant>;

// Where a dataset's rows live, apart from its cursor. A row holds one value per field
// of the dataset, in field order; calculated and lookup fields stay null in it.
class RowStore {
public:
    using Row = DataRow;
    virtual ~RowStore() = default;

    virtual int count() = 0;
    // The count when the store has it without a statement; -1 until it is taken.
    virtual int knownCount() { return count(); }
    // Rows known to be there without a count: the first page's at least, all once counted.
    virtual int rowsAtHand() { return count(); }
    // Rows the store keeps in memory now (a windowed store: its window, not the list).
    virtual int rowsHeld() { return count(); }
    virtual bool isEmpty() { return !hasRow(0); }
    // Whether row i exists; a store that does not know its count yet reads only as far as i.
    virtual bool hasRow(int i) { return i >= 0 && i < count(); }
    // Row i (0 <= i < count()); the reference holds until the next call on the store.
    virtual const Row& row(int i) = 0;
    // Forward-only stores read their next row here: its position, or -1 at the end.
    virtual int fetchNext() { return -1; }
    virtual bool writable() const { return true; }

    // A write the database has taken. Returns where the row stands now (a server-side
    // store reads again and finds it by its key), -1 when it is not among the rows.
    virtual int insertRow(int pos, const Row& r) = 0;
    virtual int updateRow(int i, const Row& r) = 0;
    virtual void removeRow(int i) = 0;
    virtual void clear() = 0;

    // Position of the row whose fields (indexes) hold the values; -1 when none.
    virtual int locateKey(const QList<int>& fields, const QVariantList& values);
    // The first row whose data fields meet the values with the locate options (partial,
    // case-insensitive); kWalk when the caller is to compare row by row.
    static constexpr int kWalk = -2;
    virtual int locate(const QList<int>& /*fields*/, const QVariantList& /*values*/, int /*options*/) { return kWalk; }
    // Rows can be compared one by one (false for a windowed store: that would read every page).
    virtual bool walkable() const { return true; }
    // Position of the first row whose text in `field` starts with `text` (Turkish case rules); -1 when none.
    virtual int findPrefix(int field, const QString& text);
    // The same for a store that does not know its count yet and would have to count the rows
    // before the one found: it keeps the rows from the one found on as rows 0, 1, ... and
    // counts later (then `Moved` says by how much they moved). kWalk when it does not.
    virtual int findPrefixFirst(int /*field*/, const QString& /*text*/) { return kWalk; }
    // Set by the dataset: the rows a store holds now stand `by` positions further down.
    std::function<void(int by)> Moved;
    // Totals of the fields over every row.
    virtual QVariantList sums(const QList<int>& fields);
    // One aggregate per field over every row (null where no row has a value); the base
    // walks the rows, a store over the database asks it once.
    virtual QVariantList aggregates(const QList<int>& fields, const QList<Aggregate>& kinds);
};

// A list of at least this many rows is large: when its store goes, the memory it gave back
// is handed to the system (trimFreedMemorySoon).
constexpr int kLargeListRows = 10000;
// Hands the allocator's free memory back to the system on the next turn of the event loop
// (the windows of a closed form are freed by then); one trim for any number of calls.
void trimFreedMemorySoon();

// Two stored values are the same (numbers by value, dates as dates, others as text).
bool sameValue(const QVariant& a, const QVariant& b);

// Rows held in memory, with an optional client-side filter that hides rows from view.
class MemoryRows : public RowStore {
public:
    ~MemoryRows() override;
    int count() override { return m_view ? int(m_view->size()) : int(m_rows.size()); }
    bool hasRow(int i) override { return i >= 0 && i < count(); }
    const Row& row(int i) override { return m_rows[m_view ? (*m_view)[i] : i]; }
    int insertRow(int pos, const Row& r) override;
    int updateRow(int i, const Row& r) override;
    void removeRow(int i) override;
    void clear() override;

    void append(const Row& r) { insertRow(count(), r); }
    // Every row, hidden ones included, and a replacement for them all.
    const QList<Row>& all() const { return m_rows; }
    void assign(const QList<Row>& rows);
    // Shows only the rows `accept` takes; an empty function shows all. Rows added later are shown.
    void setFilter(std::function<bool(const Row&)> accept);

private:
    void refilter();
    QList<Row> m_rows;
    std::function<bool(const Row&)> m_accept;
    std::unique_ptr<QList<int>> m_view; // positions in m_rows of the rows shown
};

// Turns result columns into rows of a dataset: columns map to its data fields by name.
class RowReader {
public:
    RowReader() = default;
    RowReader(const DataSet& d, const Query& q);
    void read(const Query& q, DataRow& r) const;
    // Every row of an executed statement, which is then finished (no statement stays open).
    QList<DataRow> readAll(Query& q, int expected = 0) const;
    bool ready() const { return m_width > 0; }

private:
    struct Column {
        int field;
        int column;
    };
    int m_width = 0;
    QList<Column> m_columns;
};

// One row at a time from a statement read from start to end (the unidirectional mode):
// the statement stays open until its last row.
class ForwardRows : public RowStore {
public:
    ForwardRows(std::unique_ptr<Query> q, const DataSet& d);
    ~ForwardRows() override;
    int count() override { return m_has ? 1 : 0; }
    const Row& row(int) override { return m_row; }
    int fetchNext() override;
    bool writable() const override { return false; }
    int insertRow(int, const Row&) override;
    int updateRow(int, const Row&) override;
    void removeRow(int) override;
    void clear() override;

private:
    std::unique_ptr<Query> m_query;
    RowReader m_reader;
    Row m_row;
    bool m_has = false;
};

} // namespace vx
