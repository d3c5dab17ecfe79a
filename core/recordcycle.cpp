/*
 * Carries one record through load, edit, save and delete against its table, with a record lock
 * around the edit. bindEvents ties the steps to the dataset: BeforeEdit locks, AfterPost runs the
 * policy's writer and then unlocks, and cancel or delete unlocks. save opens the transaction and
 * posts, so the writer runs inside it; replaceRow then checks the stored row against m_editKey and
 * m_editRow, which dataEvent noted when the edit began. m_heldKey tells whether a lock is held,
 * and m_fresh whether the next lock may skip reading the row again.
 */
#include "core/recordcycle.h"

#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"
#include "core/diaglog.h"
#include "core/u4kilit.h"
#include "core/u4log.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <utility>

namespace vx {

// The writer replaces the whole row by a delete and an insert, so it needs the transaction that
// save opens around it.
RecordCyclePolicy singleTablePolicy(const QString& table, const QStringList& keyFields)
{
    RecordCyclePolicy p;
    p.table = table;
    p.keyFields = keyFields;
    p.writer = [](RecordCycle& c) { c.replaceRow(); };
    p.deleter = [](RecordCycle& c) { c.deleteRow(); };
    return p;
}

RecordCycle::RecordCycle(DataSet& record, Database& db, RecordCyclePolicy policy)
    : m_record(record), m_db(db), m_policy(std::move(policy))
{
    // Posts and deletes join the cycle's transaction: a rollback puts the record back.
    m_record.Connection = &m_db;
    m_record.addLink(this);
}

RecordCycle::~RecordCycle() = default;

// Read from the database on first use and then kept for the life of the cycle, so a later change
// to the table's structure is not noticed.
const TableDef& RecordCycle::tableDef()
{
    if (!m_def) m_def = readTableDef(m_db, m_policy.table);
    return *m_def;
}

// The exception is thrown again only to sort it by type: a silent abort has no text of its own,
// and a refusal carries the text meant for the user.
void RecordCycle::logFailure(const char* what, std::exception_ptr e) const
{
    QString cause;
    try {
        std::rethrow_exception(e);
    } catch (const SilentAbort&) {
        cause = QStringLiteral("refused by a handler after its own message");
    } catch (const SaveRefused& r) {
        cause = r.text();
    } catch (...) {
        cause = failureCause(e);
    }
    QString key;
    // Building the key can itself throw, for instance when a key field is missing. That must not
    // hide the failure being logged, so the key is then left blank.
    try {
        key = keyLiteralCondition();
    } catch (...) {
    }
    qCWarning(lcRecord).noquote() << what << m_policy.table << u'[' + key + u']' << "failed:" << cause;
}

bool RecordCycle::editing() const
{
    const DataSetState s = m_record.State();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

void RecordCycle::dataEvent(DataSet& d, const DataChange& c)
{
    if (c.kind != DataEvent::StateChanged) return;
    // Only Insert and Edit change what is noted here. A move to Browse leaves it alone, because
    // replaceRow runs from AfterPost and still needs m_inserting, m_editKey and m_editRow.
    if (d.State() == DataSetState::Insert) {
        m_inserting = true;
        m_editKey.clear();
    } else if (d.State() == DataSetState::Edit) {
        m_inserting = false;
        m_editKey = keyValues();
        m_editRow = DataSet::Row(d.fieldCount());
        for (int i = 0; i < d.fieldCount(); ++i)
            if (d.field(i).isData()) m_editRow[i] = d.fieldOldValue(i);
    }
}

// Sets a member so that a rollback of the open transaction puts the old value back. The rollback
// handler holds a reference to the member, so the cycle must outlive that transaction. Outside a
// transaction the value is simply set.
template <class T>
void RecordCycle::setUndoable(T& member, T value)
{
    if (m_db.inTransaction()) m_db.onRollback([&member, old = member] { member = old; });
    member = std::move(value);
}

// During an edit the old values are taken, since they find the stored row even when the user has
// typed a new key: with 100 changed to 200 the result is still 100.
QVariantList RecordCycle::keyValues() const
{
    QVariantList out;
    const bool edit = m_record.State() == DataSetState::Edit;
    for (const QString& k : m_policy.keyFields) {
        const Field& f = m_record.FieldByName(k.trimmed());
        out << (edit ? f.oldValue() : f.value());
    }
    return out;
}

QVariantList RecordCycle::keyValuesOf(const DataSet& source) const
{
    QVariantList out;
    for (const QString& k : m_policy.keyFields) out << source.FieldByName(k.trimmed()).value();
    return out;
}

// Reads the stored row by key into the record's field order; fields the table lacks stay null. At
// least one key field is needed, or the where clause would be empty. A key value missing from the
// list is bound as null, and "=" with a null matches no row.
std::optional<DataSet::Row> RecordCycle::readRow(const QVariantList& keyValues)
{
    const Dialect& d = m_db.dialect();
    QStringList where;
    Params params;
    for (int i = 0; i < m_policy.keyFields.size(); ++i) {
        const QString p = QStringLiteral("K%1").arg(i);
        where << d.quoteIdent(m_policy.keyFields[i].trimmed()) + QStringLiteral("=:") + p;
        params.push_back({p, keyValues.value(i)});
    }
    Query q(m_db, QStringLiteral("select * from ") + d.quoteIdent(m_policy.table) + QStringLiteral(" where ")
                      + where.join(QStringLiteral(" and ")));
    q.bind(params);
    q.exec();
    if (!q.next()) return std::nullopt;
    DataSet::Row row(m_record.fieldCount());
    for (int i = 0; i < q.columnCount(); ++i) {
        Field* f = m_record.FindField(q.columnName(i));
        // Every column needs its field: a record that lacks one would lose it on the write.
        if (!f) throw DbError(QStringLiteral("%1 tablosunun %2 alanı kayıtta yok").arg(m_policy.table, q.columnName(i)));
        row[f->index()] = f->normalize(q.value(i));
    }
    return row;
}

bool RecordCycle::load(const QVariantList& keyValues)
{
    // Cancelled while events still run, so that AfterCancel can give back the lock of the edit
    // being dropped.
    if (editing()) m_record.Cancel();
    // While this is set, lock and written do nothing, so filling the record neither locks nor
    // writes. Done clears it even when the read throws.
    m_loading = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_loading};
    auto quiet = m_record.suspendEvents();
    m_record.Close();
    m_record.Open();
    const std::optional<DataSet::Row> row = readRow(keyValues);
    // A row that is gone gives an empty record, which a save then refuses.
    m_record.appendRow(row ? *row : DataSet::Row(m_record.fieldCount()));
    m_record.First();
    m_editKey.clear();
    m_inserting = false;
    m_fresh = true;
    return row.has_value();
}

void RecordCycle::reread()
{
    if (m_record.State() != DataSetState::Browse || m_record.IsEmpty()) return;
    const std::optional<DataSet::Row> row = readRow(keyValues());
    if (!row) {
        // The lock is given back before the message, so it is not held while the user reads it.
        // Abort then stops the edit that was about to start.
        unlock();
        u4Uyari(m_policy.texts.recordGone);
        Abort();
    }
    m_record.refreshCurrentRow(*row);
}

// The values stand in the table's field order, as dml::insertRow takes them, and a column without
// a data field in the record stays null. The cast is there because tableDef fills its cache on
// first use.
QVector<QVariant> RecordCycle::rowValues() const
{
    const TableDef& t = const_cast<RecordCycle*>(this)->tableDef();
    QVector<QVariant> values(t.fields.size());
    for (int i = 0; i < t.fields.size(); ++i) {
        const Field* f = m_record.FindField(t.fields[i].name);
        if (!f || !f->isData()) continue;
        QVariant v = f->value();
        // An empty memo or blob is left out like a null, so the column takes its default.
        if ((f->DataType == u'T' || f->DataType == u'R') && !v.isNull() && v.toByteArray().isEmpty()) v = QVariant();
        values[i] = v;
    }
    return values;
}

// Spreads the key over a row as wide as the table, with the other columns null, which is the shape
// dml::deleteRow takes.
QVector<QVariant> RecordCycle::keyRow(const QVariantList& keys)
{
    const TableDef& t = tableDef();
    QVector<QVariant> row(t.fields.size());
    for (int i = 0; i < m_policy.keyFields.size(); ++i) {
        const int at = t.indexOf(m_policy.keyFields[i].trimmed());
        if (at >= 0) row[at] = keys.value(i);
    }
    return row;
}

void RecordCycle::replaceRow()
{
    const TableDef& t = tableDef();
    const Dialect& d = m_db.dialect();
    const QVector<QVariant> values = rowValues();
    // A new record is deleted by its own key, which should find nothing. An edited one goes by the
    // key it was loaded with: 100 changed to 200 deletes row 100 and inserts row 200.
    const QVector<QVariant> key = m_inserting ? values : keyRow(m_editKey);
    if (!m_inserting) {
        // The row as it stands against the record as it was loaded: a change saved
        // meanwhile elsewhere (or a row deleted and made again) is not overwritten.
        const std::optional<DataSet::Row> now = readRow(m_editKey);
        if (!now) throw SaveRefused(m_policy.texts.recordGone);
        for (int i = 0; i < m_record.fieldCount(); ++i) {
            const Field& f = m_record.field(i);
            // Fields outside the table are skipped: readRow leaves them null, so they would look
            // changed.
            if (!f.isData() || t.indexOf(f.FieldName) < 0) continue;
            QVariant a = m_editRow.value(i), b = now->value(i);
            // An empty text is written as a null.
            if (f.isText() && a.toString().isEmpty()) a = QVariant();
            if (f.isText() && b.toString().isEmpty()) b = QVariant();
            if (!sameValue(a, b)) throw SaveRefused(m_policy.texts.recordChanged);
        }
    }
    const int removed = dml::run(m_db, dml::deleteRow(d, t, key));
    // The delete is the atomic check: an edited row that is gone is not created again,
    // and a new record does not replace a row that has its key.
    if (!m_inserting && removed == 0) throw SaveRefused(m_policy.texts.recordGone);
    // The other row is already deleted at this point; it comes back because the exception leaves
    // save's transaction uncommitted.
    if (m_inserting && removed > 0) throw SaveRefused(m_policy.texts.duplicate);
    dml::run(m_db, dml::insertRow(d, t, values));
}

// Must run before the dataset's own Delete, as remove does, because the key is read from the
// current record.
void RecordCycle::deleteRow()
{
    dml::run(m_db, dml::deleteRow(m_db.dialect(), tableDef(), keyRow(keyValues())));
}

// The key as SQL text, for callers such as writeRevisionCopies that take a condition without bound
// values. Each value is quoted as a text literal, numbers too.
QString RecordCycle::keyLiteralCondition() const
{
    const Dialect& d = m_db.dialect();
    const QVariantList kv = keyValues();
    QStringList parts;
    for (int i = 0; i < m_policy.keyFields.size(); ++i)
        parts << d.quoteIdent(m_policy.keyFields[i].trimmed()) + u'=' + d.quoteLiteral(kv.value(i).toString());
    return parts.join(QStringLiteral(" and "));
}

// Looks for the key as now typed, not the old one. It gives an early message only: another session
// can still add the key before the write, and replaceRow's count of deleted rows catches that.
bool RecordCycle::keyTaken()
{
    if (m_policy.keyFields.isEmpty()) return false;
    const Dialect& d = m_db.dialect();
    QStringList where;
    Params params;
    for (int i = 0; i < m_policy.keyFields.size(); ++i) {
        const QString name = m_policy.keyFields[i].trimmed();
        const QString p = QStringLiteral("K%1").arg(i);
        where << d.quoteIdent(name) + QStringLiteral("=:") + p;
        params.push_back({p, m_record.FieldByName(name).value()});
    }
    return m_db
               .scalar(QStringLiteral("SELECT count(*) as cnt FROM ") + d.quoteIdent(m_policy.table)
                           + QStringLiteral(" where ") + where.join(QStringLiteral(" and ")),
                       params)
               .toInt()
           > 0;
}

// With the text "Missing" and empty fields captioned Code and Name the result is "Missing (Code,
// Name)"; with nothing empty it is an empty string. Names the record does not know are skipped,
// and a caption shared by two fields is listed once. A value of spaces counts as empty only when
// trimmed is set.
QString missingFieldsText(const DataSet& record, const QStringList& fields, const QString& text, bool trimmed)
{
    QStringList eksik;
    for (const QString& name : fields) {
        const Field* f = record.FindField(name.trimmed());
        if (!f) continue;
        const QString v = f->asString();
        if ((trimmed ? v.trimmed() : v).isEmpty() && !eksik.contains(f->caption())) eksik << f->caption();
    }
    if (eksik.isEmpty()) return QString();
    return text + QStringLiteral(" (") + eksik.join(QStringLiteral(", ")) + u')';
}

// Done also covers a record that is not being edited, where nothing is written. Refused means it
// stopped before the transaction, Failed that the transaction was given up.
RecordCycle::Result RecordCycle::save()
{
    if (!m_record.Active() || !editing()) return Result::Done;
    m_record.UpdateRecord();
    const RecordCycleTexts& tx = m_policy.texts;
    if (m_policy.fieldChecks) {
        if (const QString eksik = missingFieldsText(m_record, m_policy.requiredFields, tx.missing); !eksik.isEmpty()) {
            u4Uyari(eksik);
            return Result::Refused;
        }
        if (m_record.State() == DataSetState::Insert && keyTaken()) {
            u4Uyari(tx.duplicate);
            return Result::Refused;
        }
    }
    // Questions come now: none may wait while the transaction holds its locks.
    if (beforeTransaction) {
        try {
            beforeTransaction();
        } catch (const SilentAbort&) {
            return Result::Refused;
        }
    }
    try {
        // Declared inside the try, so on an exception it is destroyed uncommitted before a catch
        // block runs, and the messages below do not wait inside it.
        Transaction t(m_db, Transaction::Join);
        m_record.Post();
        // Queued for the commit, so a save that fails does not run it.
        if (afterSave) m_db.afterCommit(afterSave);
        t.commit();
    } catch (const SaveRefused& r) {
        logFailure("save", std::current_exception());
        u4Uyari(r.text());
        u4Uyari(tx.saveFailed);
        return Result::Failed;
    } catch (const RowConflict& c) {
        logFailure("save", std::current_exception());
        // Another session changed or deleted the row: the user's values stay to be seen.
        u4Uyari(c.kind() == RowConflict::Gone ? tx.recordGone : tx.recordChanged);
        u4Uyari(tx.saveFailed);
        return Result::Failed;
    } catch (...) {
        logFailure("save", std::current_exception());
        u4Uyari(tx.saveFailed);
        return Result::Failed;
    }
    return Result::Done;
}

RecordCycle::Result RecordCycle::remove()
{
    if (!m_record.Active() || m_record.IsEmpty()) return Result::Done;
    const RecordCycleTexts& tx = m_policy.texts;
    if (u4Mesaj(tx.deleteQuestion, tx.deleteCaption, 1) != mrYes) return Result::Refused;
    if (beforeDeleteTransaction) {
        try {
            beforeDeleteTransaction();
        } catch (const SilentAbort&) {
            return Result::Refused;
        }
    }
    try {
        Transaction t(m_db, Transaction::Join);
        // The copy is taken from the stored row, so it must come before the deleter removes that
        // row.
        if (m_policy.revisionCopy)
            writeRevisionCopies(m_db, m_policy.table, QStringLiteral("1=1 and ") + keyLiteralCondition(), QString(),
                                QStringLiteral("D"), 0, QString());
        if (m_policy.deleter) m_policy.deleter(*this);
        m_record.Delete();
        if (afterDelete) m_db.afterCommit(afterDelete);
        t.commit();
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        logFailure("delete", e);
        QString text = tx.deleteFailed;
        // After a silent abort the handler has already told the user why, so no error text is
        // added to the message.
        bool silent = false;
        try {
            std::rethrow_exception(e);
        } catch (const SilentAbort&) {
            silent = true;
        } catch (...) {
        }
        if (tx.deleteFailedShowsError && !silent) text += QStringLiteral("\r\n\r\n") + exceptionMessage(e);
        u4Uyari(text);
        return Result::Failed;
    }
    return Result::Done;
}

// Abort on a refused lock keeps the edit from starting. The key is noted as it was when locked,
// because unlock may run after the record has moved on.
void RecordCycle::lock()
{
    if (!m_policy.locks || m_loading) return;
    const QString key = lockKey(m_record, m_policy.keyFields);
    if (!u4KayitKilitle(m_policy.table, m_record, m_policy.keyFields)) Abort();
    setUndoable(m_heldKey, std::optional<QString>(key));
    // A record just loaded is as fresh as it gets; one that sat on the screen is read again
    // before it is edited (a delete needs only the lock).
    if (!std::exchange(m_fresh, false) && m_record.State() == DataSetState::Browse) reread();
}

// A lock already held, or an edit under way, is enough for the delete, so no second one is taken.
void RecordCycle::lockForDelete()
{
    if (editing() || m_heldKey) return;
    m_fresh = true; // the row is deleted by its key: nothing to read again
    lock();
}

// Does nothing without a held lock, so the several events that call it may overlap. If the
// surrounding transaction is rolled back, m_heldKey returns and the record still counts as locked.
void RecordCycle::unlock()
{
    if (!m_policy.locks || !m_heldKey) return;
    // By the key it was taken with: after a delete or a changed key the record shows another.
    releaseRecordLock(m_policy.table, *m_heldKey);
    setUndoable(m_heldKey, std::optional<QString>());
}

void RecordCycle::written()
{
    if (m_loading) return;
    // The writer comes before unlock so that the lock covers the write. If it throws, unlock is
    // not reached.
    if (m_policy.writer) m_policy.writer(*this);
    unlock();
}

// Gives back the lock of an edit in progress without cancelling the edit itself.
void RecordCycle::release()
{
    if (editing()) unlock();
}

// Replaces handlers already set on these five events. The lambdas hold this, so the cycle must
// live as long as the record can fire them. Inserting takes no lock, as there is no stored row
// yet.
void RecordCycle::bindEvents()
{
    m_record.BeforeEdit = [this](DataSet&) { lock(); };
    m_record.BeforeDelete = [this](DataSet&) { lockForDelete(); };
    m_record.AfterPost = [this](DataSet&) { written(); };
    m_record.AfterCancel = [this](DataSet&) { unlock(); };
    m_record.AfterDelete = [this](DataSet&) { unlock(); };
}

} // namespace vx
