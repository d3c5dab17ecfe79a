#pragma once
#include "core/dataset/rowstore.h"
#include "core/db/database.h"

#include <QHash>
#include <QStringList>

#include <map>

namespace vx {

// What a windowed list reads: the rows of one table that meet a condition, in the order
// of one sort column and then the key columns.
struct KeysetQuery {
    QString table;
    QStringList columns;    // the columns read, one per data field of the dataset
    // Columns read through a select item of their own ("(select ...) as XFIRMA"), by name.
    QHash<QString, QString> expressions;
    QString where;          // the list's condition, without WHERE; empty for all rows
    Params params;          // its values
    QString sortColumn;     // empty: the keys alone give the order
    bool descending = false;
    QStringList keyColumns; // unique together and never NULL
    int pageSize = 200;
    int limit = 0;          // at most this many rows (SorguTop); 0 for all
    int cacheRows = 20000;  // rows kept in memory at most
};

// Runs of rows read from the server, kept within a bound and dropped oldest first.
class RowRuns {
public:
    explicit RowRuns(int capacity) : m_capacity(capacity) {}
    // The row at position i when a run holds it.
    const DataRow* find(int i);
    int size() const { return m_rows; }
    // The most rows held at once.
    int peak() const { return m_peak; }
    // Stores rows read for positions from `start` on; rows a run already holds are kept.
    void put(int start, QList<DataRow> rows);
    bool endsAt(int i) const; // a run ends just before i
    int runLength(int start) const; // rows of the run that starts at `start`, 0 when none
    bool startsAt(int i) const;
    void shift(int by); // every run `by` positions further down
    const DataRow& at(int i) { return *find(i); }
    void clear()
    {
        m_runs.clear();
        m_last = m_runs.end();
        m_rows = 0;
    }

private:
    struct Run {
        QList<DataRow> rows;
        quint64 used = 0;
    };
    void evict();
    std::map<int, Run> m_runs;
    std::map<int, Run>::iterator m_last = m_runs.end(); // the run found last
    int m_capacity;
    int m_rows = 0;
    int m_peak = 0;
    quint64 m_tick = 0;
};

// The windowed store for lists: a count once per open, pages read by keyset (the row
// before or after, never the whole result), the last page by the reversed order, far
// jumps by OFFSET, prefix search and locate by key as counted positions, totals as one
// aggregate. No statement stays open between reads; statement texts do not change, so
// each is prepared once.
class KeysetRows : public RowStore {
public:
    KeysetRows(Database& db, const DataSet& layout, KeysetQuery shape);
    ~KeysetRows() override;

    int count() override;
    int knownCount() override { return m_count; }
    int rowsAtHand() override;
    int rowsHeld() override { return m_runs.size(); }
    bool isEmpty() override;
    bool hasRow(int i) override;
    const Row& row(int i) override;
    // Writes are read back from the server: the rows are read again and the row found by its key.
    int insertRow(int pos, const Row& r) override;
    int updateRow(int i, const Row& r) override;
    void removeRow(int i) override;
    void clear() override;
    int locateKey(const QList<int>& fields, const QVariantList& values) override;
    // One search on the server in list order; fields that are not read from the table are refused.
    int locate(const QList<int>& fields, const QVariantList& values, int options) override;
    bool walkable() const override { return false; }
    int findPrefix(int field, const QString& text) override;
    // The rows from the text on, placed from 0 until the rows before them are counted (by
    // count(), or by any read that needs the true positions).
    int findPrefixFirst(int field, const QString& text) override;
    QVariantList sums(const QList<int>& fields) override;
    QVariantList aggregates(const QList<int>& fields, const QList<Aggregate>& kinds) override;

    // Drops what was read; the count is taken again when asked.
    void reset();
    const KeysetQuery& shape() const { return m_shape; }
    int statementsRun() const { return m_statements; }
    int countsRun() const { return m_counts; }

private:
    struct Bound; // the order values of one row
    Bound boundOf(const Row& r) const;
    QList<Row> readAsc(const Bound* after, int n);
    QList<Row> readDesc(const Bound* before, int n);
    QList<Row> readForward(const Bound* from, int n) { return m_shape.descending ? readDesc(from, n) : readAsc(from, n); }
    QList<Row> readBackward(const Bound* from, int n) { return m_shape.descending ? readAsc(from, n) : readDesc(from, n); }
    QList<Row> select(const QString& condition, bool desc, const Params& p, int n, int offset = -1);
    qint64 countWhere(const QStringList& conditions, const Params& p, bool listCount);
    // Position of the row in list order: the rows before it.
    int positionOf(const Row& r);
    // The rows before the one a first search found are counted: every run moves by them.
    void settle();
    // Row i of the caller as the runs hold it: counted first when i is away from them.
    int at(int i);
    // The conditions and values of the rows before a prefix, in list order.
    QStringList beforePrefix(const QString& text, Params& p) const;
    bool load(int i);
    int runStartAfter(int i, int n) const;
    int runEndBefore(int i, int n) const;
    int afterLimit(int start, int n) const;
    Query& statement(const QString& sql);
    QString whereWith(const QString& condition) const;
    QString keysCompare(const char* op) const;
    Params boundParams(const Bound& b) const;
    int keyPosition(const Row& r);

    Database& m_db;
    const DataSet& m_layout;
    KeysetQuery m_shape;
    QString m_select, m_from, m_orderAsc, m_orderDesc, m_sort;
    QStringList m_keys;     // quoted key columns
    int m_sortField = -1;   // field index of the sort column
    bool m_sortIsKey = false;
    QList<int> m_keyFields; // field indexes of the key columns
    RowReader m_reader;
    RowRuns m_runs;
    int m_count = -1;
    bool m_floating = false; // the runs stand from the row a first search found, not from the list's start
    QString m_floatText;     // that search's text
    int m_shifted = 0;       // positions the runs have moved by so far
    QHash<QString, std::shared_ptr<Query>> m_prepared;
    int m_statements = 0;
    int m_counts = 0;
    Row m_empty;
};

// A list given as a whole statement: read in chunks of LIMIT/OFFSET, the count taken
// only when the first chunk is full. Sequential reading asks for growing chunks.
class OffsetRows : public RowStore {
public:
    OffsetRows(Database& db, const DataSet& layout, const QString& sql, const Params& params, int chunk = 200);
    ~OffsetRows() override;
    int count() override;
    int knownCount() override { return m_count; }
    int rowsAtHand() override;
    int rowsHeld() override { return m_runs.size(); }
    bool hasRow(int i) override;
    const Row& row(int i) override;
    bool writable() const override { return false; }
    int insertRow(int, const Row&) override;
    int updateRow(int, const Row&) override;
    void removeRow(int) override;
    void clear() override;
    // One statement over the whole result; it also gives the count when none is known yet.
    QVariantList aggregates(const QList<int>& fields, const QList<Aggregate>& kinds) override;
    // Reads the first chunk and defines the fields of `into` its columns bring.
    void open(DataSet& into);
    // The statement pages itself through :VX_N and :VX_O (its costly parts then read only
    // the rows asked for); the whole result is asked with VX_N at its largest.
    void setPaged(bool paged) { m_paged = paged; }
    // A statement with the same rows but none of the costly columns: the count and the sums
    // of the columns it has are read from it.
    void setCountSql(const QString& sql);

private:
    // The columns of the count statement (read once, without rows).
    const QStringList& countColumns();
    bool load(int i);
    QList<Row> read(int offset, int n);
    QString m_sql;
    Params m_params;
    Database& m_db;
    const DataSet& m_layout;
    int m_chunk;
    int m_ahead = 1;
    RowReader m_reader;
    RowRuns m_runs;
    int m_count = -1;
    std::unique_ptr<Query> m_query;
    Row m_empty;
    DataSet* m_into = nullptr;
    bool m_paged = false;
    QString m_countSql;
    QStringList m_countColumns;
    bool m_countColumnsRead = false;
};

} // namespace vx
