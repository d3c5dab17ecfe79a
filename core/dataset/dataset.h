#pragma once
#include "core/dataset/datalink.h"
#include "core/dataset/field.h"
#include "core/dataset/rowstore.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vx {

class Database;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

enum LocateOption { loNone = 0, loCaseInsensitive = 1, loPartialKey = 2 };

// A set of records with a cursor, the record states of the platform's datasets and their
// events. The rows live in a RowStore (in memory by default); TableDataSet and
// QueryDataSet read them from the database and TableDataSet writes changes back.
//
// Business events (BeforePost ...) are for a form's handlers and fall silent under
// suspendEvents(); links (DataLink) are for widgets and fall silent under DisableControls().
class DataSet : public LinkHub {
public:
    using Event = std::function<void(DataSet&)>;
    using Row = DataRow;

    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Fields
    Field& addField(const QString& name, QChar type, int size = 0);
    Field& addCalcField(const QString& name, QChar type, int size = 0);
    Field& addLookupField(const QString& name, QChar type, int size, const QString& keyFields, DataSet* lookupDataSet,
                          const QString& lookupKeyFields, const QString& lookupResultField);
    Field& FieldByName(const QString& name) const; // raises when missing
    Field* FindField(const QString& name) const;
    Field& field(int i) const { return *m_fields[i]; }
    int fieldCount() const { return int(m_fields.size()); }
    QStringList fieldNames() const;
    void clearFields();

    // The connection whose open transaction a post or delete joins: a rollback of it
    // puts the record back into Edit/Insert, and row notices wait for its commit. When
    // none is open, a write with a connection runs in a transaction of its own.
    Database* Connection = nullptr;
    // Fields that identify a row (bookmarks, locate after a save); ";"-free names.
    QStringList KeyFields;
    virtual QStringList keyFieldNames() { return KeyFields; }

    // Open and close
    void Open();
    void Close();
    bool Active() const { return m_state != DataSetState::Inactive; }
    DataSetState State() const { return m_calcTarget ? DataSetState::CalcFields : m_state; }
    // Reads the rows again, keeping the cursor on the same key where it still exists.
    virtual void Refresh();

    // Cursor (RecNo is 1-based; 0 on an empty set)
    int RecordCount() const;
    // RecordCount when it costs no statement (a windowed list counts only when asked), else -1.
    int knownRecordCount() const;
    // Rows there without a count: all when the count is known, else at least the first page.
    int rowsAtHand() const;
    // Rows kept in memory now: all of a list read whole, a window of a windowed one.
    int rowsHeld() const;
    int RecNo() const { return IsEmpty() ? 0 : m_cur + 1; }
    void setRecNo(int n);
    bool IsEmpty() const;
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    void First();
    void Last();
    void Next();
    void Prior();
    // Moves to the first record whose fields (";"-separated names) equal the values.
    bool Locate(const QString& fieldNames, const QVariantList& values, int options = loNone);
    bool Locate(const QString& fieldName, const QVariant& value, int options = loNone)
    {
        return Locate(fieldName, QVariantList{value}, options);
    }

    // Any row without moving the cursor (painting never fires AfterScroll). The current
    // row shows the record being edited.
    QVariant rowValue(int row, const Field& f) const;
    QVariant rowValue(int row, int fieldIndex) const { return rowValue(row, *m_fields[fieldIndex]); }
    // The row whose text in the field starts with `text` (Turkish case rules), -1 when none.
    int findPrefix(const QString& fieldName, const QString& text);
    // The same for a cursor that only goes there: a windowed list that has not counted yet
    // holds the rows from the one found as rows 0, 1, ... (the cursor on it) and counts the
    // rows above them with its count; then its rows move down by them (DataSetModel::rowsMoved)
    // and the cursor stays on its record.
    int findPrefixFirst(const QString& fieldName, const QString& text);
    // Totals of number fields over every row of the set (footers).
    QVariantList sums(const QStringList& fieldNames);
    // Sums, counts or averages of fields over every row, one statement for a set from the
    // database (footers); null where no row has a value.
    QVariantList aggregates(const QStringList& fieldNames, const QList<Aggregate>& kinds);

    // Bookmarks: the key values of a row and its position; going back finds the row by
    // its key when the set has key fields, by the position otherwise.
    struct Bookmark {
        QVariantList keys;
        int row = -1;
        bool isValid() const { return row >= 0; }
    };
    Bookmark GetBookmark();
    bool GotoBookmark(const Bookmark& b);

    // Editing
    void Edit();   // on an empty set it appends, as the platform does
    void Append(); // a new record at the end
    void Insert(); // a new record before the current one
    // Editors write their text into the record (announces UpdateRecord).
    void UpdateRecord();
    // UpdateRecord, BeforePost, the write, Browse, AfterPost. Any failure puts the record
    // back as it was (still editing, values kept) and raises again.
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return m_modified; }

    // Client-side filter on rows held in memory: OnFilterRecord reads the candidate row
    // through the fields and answers whether it is shown.
    std::function<bool(DataSet&)> OnFilterRecord;
    void setFiltered(bool on);
    bool Filtered() const { return m_filtered; }

    // Cached updates: posts and deletes change the rows only; ApplyUpdates writes them in
    // the open transaction of Connection (or one of its own), and they are forgotten once
    // that transaction commits.
    bool CachedUpdates = false;
    bool UpdatesPending() const { return m_pending.size() > m_applied; }
    // Cached changes not yet committed (written inside an open transaction, or not at all).
    bool UpdatesUncommitted() const { return !m_pending.empty(); }
    void ApplyUpdates();
    void CancelUpdates(); // the rows as they were before the pending changes

    // Events
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;
    // Sets the calculated fields of the record it sees; runs whenever one is read.
    Event OnCalcFields;

    // While the returned guard lives no business event fires (loading, copying records).
    class EventSuspension {
    public:
        explicit EventSuspension(DataSet& d) : m_d(&d) { ++m_d->m_suspended; }
        ~EventSuspension() { if (m_d) --m_d->m_suspended; }
        EventSuspension(EventSuspension&& o) noexcept : m_d(o.m_d) { o.m_d = nullptr; }
        EventSuspension(const EventSuspension&) = delete;
        EventSuspension& operator=(const EventSuspension&) = delete;

    private:
        DataSet* m_d;
    };
    EventSuspension suspendEvents() { return EventSuspension(*this); }
    bool eventsSuspended() const { return m_suspended > 0; }

    // Links (widgets, models, data sources). Notices go to every link in the order they came.
    void addLink(DataLink* link);
    void removeLink(DataLink* link) override;
    // Links hear nothing until the matching EnableControls, which then sends one Reset.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_controlsDisabled > 0; }

    // Parameters of the statement a database-backed set reads (master-detail links set them).
    virtual void setParam(const QString& name, const QVariant& value);

    // Value access used by Field
    QVariant fieldValue(int i) const;
    void setFieldValue(int i, const QVariant& v);
    QVariant fieldOldValue(int i) const;

    // Rows in memory, loaded without events.
    void appendRow(const Row& r);
    // The current row replaced by its values read again (not while editing).
    void refreshCurrentRow(const Row& r);
    void clearRows();

protected:
    // Hooks for the database-backed datasets.
    virtual void doOpen() {}
    virtual void doClose() {}
    virtual void doRefresh() {}
    virtual void doInsertRow(const Row& /*values*/) {}
    // Several inserts in a row (cached updates being applied); each through doInsertRow here.
    virtual void doInsertRows(const std::vector<Row>& rows);
    virtual void doUpdateRow(const Row& /*old*/, const Row& /*values*/) {}
    virtual void doDeleteRow(const Row& /*values*/) {}
    virtual bool canModify() const { return true; }

    void fire(const Event& e);
    void announce(const DataChange& c);
    // Sent after the commit of Connection's open transaction; dropped when it rolls back.
    void announceAfterCommit(const DataChange& c);
    void setCursor(int i, bool fireScroll);
    void checkActive() const;
    RowStore& store() const { return *m_store; }
    void setStore(std::unique_ptr<RowStore> s);
    MemoryRows* memoryRows() const;

    std::vector<std::unique_ptr<Field>> m_fields;
    int m_cur = 0;

private:
    struct Snapshot {
        DataSetState state;
        Row buffer, original;
        int cur, insertPos, returnTo;
        bool modified, bof, eof;
    };
    // A change made to the store by a write, so it can be taken back.
    struct StoreChange {
        enum Kind { None, Inserted, Updated, Removed } kind = None;
        int pos = -1;
        Row old;
    };
    struct Pending {
        enum Kind { Insert, Update, Delete } kind;
        Row old, values;
    };
    Field& addFieldOfKind(const QString& name, QChar type, int size, FieldKind kind);
    bool editing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    void startInsert(int position);
    void toBrowse();
    Snapshot snapshot() const;
    void restore(const Snapshot& s);
    void undo(const StoreChange& c);
    void onRollbackRestore(const Snapshot& s, const StoreChange& c);
    StoreChange writeStep(const Snapshot& before, const std::function<void(StoreChange&)>& body);
    void takeBack(const Snapshot& before, const StoreChange& change, size_t pendingBefore);
    void logPending(Pending::Kind kind, const Row& old, const Row& values);
    void indexPending();
    QVariant computed(const Field& f) const;
    void calculate(const Row* source, Row& out) const;
    QVariant lookup(const Field& f) const;
    QList<int> fieldIndexes(const QStringList& names) const;
    void applyFilter();
    void invalidate() const;

    std::unique_ptr<RowStore> m_store;
    DataSetState m_state = DataSetState::Inactive;
    Row m_buffer;
    Row m_original;
    int m_insertPos = -1;
    int m_returnTo = 0;
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;
    int m_suspended = 0;
    int m_openSerial = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    // Links and their notices
    std::vector<DataLink*> m_links;
    int m_controlsDisabled = 0;
    int m_resetSerial = 0; // a Reset makes notices still waiting for a commit pointless

    // Reading through the fields: another row (filter, calculation) and the calculated values
    mutable const Row* m_readRow = nullptr;
    mutable Row* m_calcTarget = nullptr;
    mutable Row m_currentCalc;
    mutable bool m_currentCalcValid = false;
    mutable int m_rowCalcRow = -1;
    mutable Row m_rowCalc;

    // Calculated values of rows read without the cursor, until the row changes or the set resets.
    mutable QHash<int, Row> m_rowCalcCache;
    // Lookup values by field and key; dropped when a lookup set announces a change.
    class LookupWatch;
    mutable std::unique_ptr<LookupWatch> m_lookupWatch;
    mutable QHash<const Field*, QHash<QString, QVariant>> m_lookupCache;
    void dropCalculated(const DataChange& c) const;

    bool m_filtered = false;
    std::vector<Pending> m_pending;
    size_t m_applied = 0; // pending changes written in the open transaction
    // The unwritten change whose values a row of the store holds, by the row's shared data
    // (the change keeps that data alive): a row changed again goes into its change.
    QHash<const void*, size_t> m_pendingOf;
    // The change a write folded another into, as it was before, until the write ends.
    std::optional<std::pair<size_t, Pending>> m_folded;
    bool m_foldErased = false;
    QList<Row> m_cacheBase;
    bool m_hasCacheBase = false;
};

using MemDataSet = DataSet;

} // namespace vx
