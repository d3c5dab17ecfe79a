#pragma once
#include "core/dataset/field.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace vx {

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum LocateOption { loNone = 0, loCaseInsensitive = 1, loPartialKey = 2 };

// A set of records with a cursor, the record states of the platform's datasets and their
// events. This base keeps its records in memory; TableDataSet and QueryDataSet fill it
// from the database and TableDataSet writes changes back.
class DataSet {
public:
    using Event = std::function<void(DataSet&)>;
    using Row = QVector<QVariant>;

    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Fields
    Field& addField(const QString& name, QChar type, int size = 0);
    Field& FieldByName(const QString& name) const; // raises when missing
    Field* FindField(const QString& name) const;
    Field& field(int i) const { return *m_fields[i]; }
    int fieldCount() const { return int(m_fields.size()); }
    QStringList fieldNames() const;
    void clearFields();

    // Open and close
    void Open();
    void Close();
    bool Active() const { return m_state != DataSetState::Inactive; }
    DataSetState State() const { return m_state; }

    // Cursor (RecNo is 1-based; 0 on an empty set)
    int RecordCount() const { return int(m_rows.size()); }
    int RecNo() const { return m_rows.isEmpty() ? 0 : m_cur + 1; }
    void setRecNo(int n);
    bool IsEmpty() const { return m_rows.isEmpty(); }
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

    // Editing
    void Edit();   // on an empty set it appends, as the platform does
    void Append(); // a new record at the end
    void Insert(); // a new record before the current one
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return m_modified; }

    // Events
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;

    // While the returned guard lives no event fires (loading, copying records).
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

    // Listeners that follow the dataset (grids, edits): told after any change of record,
    // value or state.
    using Listener = std::function<void(DataSet&)>;
    int addListener(Listener l);
    void removeListener(int id);

    // Value access used by Field
    QVariant fieldValue(int i) const;
    void setFieldValue(int i, const QVariant& v);
    QVariant fieldOldValue(int i) const;

    // Rows in memory (a copy of a record, loading without events)
    const QList<Row>& rows() const { return m_rows; }
    void appendRow(const Row& r);
    void clearRows();

protected:
    // Hooks for the database-backed datasets.
    virtual void doOpen() {}
    virtual void doClose() {}
    virtual void doInsertRow(const Row& /*values*/) {}
    virtual void doUpdateRow(const Row& /*old*/, const Row& /*values*/) {}
    virtual void doDeleteRow(const Row& /*values*/) {}
    virtual bool canModify() const { return true; }
    // Reads one more record from the source; returns the cursor of the new current record or -1.
    virtual int fetchNext() { return -1; }

    void fire(const Event& e);
    void notify();
    void setCursor(int i, bool fireScroll);
    void checkActive() const;

    std::vector<std::unique_ptr<Field>> m_fields;
    QList<Row> m_rows;
    int m_cur = 0;

private:
    void startInsert(int position);
    DataSetState m_state = DataSetState::Inactive;
    Row m_buffer;
    Row m_original;
    int m_insertPos = -1;
    int m_returnTo = 0;
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;
    int m_suspended = 0;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListener = 1;
};

using MemDataSet = DataSet;

} // namespace vx
