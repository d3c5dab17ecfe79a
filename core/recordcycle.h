#pragma once
#include "core/dataset/dataset.h"
#include "core/dict/tabledef.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <exception>
#include <functional>
#include <optional>

namespace vx {

class Database;
class DataSet;

// The texts a form shows in its record cycle.
struct RecordCycleTexts {
    QString missing = QStringLiteral("Eksik bilgi girdiniz"); // followed by the captions of the empty fields
    QString duplicate = QStringLiteral("Kod Mevcut");
    QString saveFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
    QString deleteQuestion = QStringLiteral("Kayıt silinecek?");
    QString deleteCaption = QStringLiteral("Dikkat");
    QString deleteFailed = QStringLiteral("İptal işlemi tamamlanamadı");
    bool deleteFailedShowsError = false; // two line breaks and the error's own text after it
    QString recordGone = QStringLiteral("Kayıt siz düzenlerken başka bir kullanıcı tarafından silinmiş; kaydedilemez.");
    QString recordChanged = QStringLiteral("Kayıt siz düzenlerken başka bir kullanıcı tarafından değiştirilmiş; kaydedilemez.");
};

class RecordCycle;

// "<text> (<caption>, <caption>)" for the fields of the list that are empty in the record
// (blank after trimming when trimmed is set), in the list's order; empty when none is.
QString missingFieldsText(const DataSet& record, const QStringList& fields,
                          const QString& text = QStringLiteral("Eksik bilgi girdiniz"), bool trimmed = false);

// What differs between the single-table form, the card and the master-detail form.
struct RecordCyclePolicy {
    QString table;              // DosyaAdi: what is locked, checked, copied and written
    QStringList keyFields;      // AnahtarAlanlar
    QStringList requiredFields; // ZorunluAlanlar
    bool fieldChecks = true;    // required fields and the duplicate key (the form's EkranKodu is set)
    bool locks = true;          // record locks while the record is edited
    bool revisionCopy = true;   // copy "D" before a delete
    // Writes the posted record (run from the record's after-post). Empty: the dataset
    // writes itself (a live table).
    std::function<void(RecordCycle&)> writer;
    // Deletes the row of the record before the dataset's own delete. Empty: only the
    // dataset's own delete.
    std::function<void(RecordCycle&)> deleter;
    RecordCycleTexts texts;
};

// The single-table form's cycle: locks, the row deleted by its key before the record's
// delete, and the delete+insert write (RecordCycle::replaceRow).
RecordCyclePolicy singleTablePolicy(const QString& table, const QStringList& keyFields);

// A refusal found inside the save's transaction whose text is shown once it has been
// rolled back, followed by the save's failure text.
class SaveRefused : public std::exception {
public:
    explicit SaveRefused(QString text) : m_text(std::move(text)) {}
    const QString& text() const { return m_text; }
    const char* what() const noexcept override { return "save refused"; }

private:
    QString m_text;
};

// The save and delete of one record without a window. The form binds its record's
// events to its hooks (dSetBeforeEdit ...), whose base versions call the step methods
// here; bindEvents() does the same for a record without a form.
class RecordCycle : private DataLink {
public:
    enum class Result {
        Done,    // saved or deleted and committed
        Refused, // stopped before the transaction (check, question): nothing written
        Failed   // rolled back; the record is as it was before, still editing
    };

    RecordCycle(DataSet& record, Database& db, RecordCyclePolicy policy);
    ~RecordCycle() override;

    DataSet& record() const { return m_record; }
    Database& db() const { return m_db; }
    RecordCyclePolicy& policy() { return m_policy; }
    // The table's definition, read once per cycle.
    const TableDef& tableDef();

    // Questions asked after the checks and before the transaction (a revision note, a
    // confirmation); a silent abort from them refuses the save.
    std::function<void()> beforeTransaction;
    // The same for a delete: asked after its question and before its transaction (usage
    // checks, what else to delete); a silent abort refuses the delete.
    std::function<void()> beforeDeleteTransaction;
    // Run once the save or the delete has committed (list re-query, owner refresh).
    std::function<void()> afterSave;
    std::function<void()> afterDelete;

    // Loads the row with these key values (in keyFields order) into the record, which is
    // closed and reopened with that one row and no events; a pending edit is cancelled
    // first, releasing its lock. No when the row no longer exists (the record is empty).
    bool load(const QVariantList& keyValues);
    // The key values of the current row of another set (a list).
    QVariantList keyValuesOf(const DataSet& source) const;
    bool loading() const { return m_loading; }

    // The save: flush, required fields, duplicate key on insert, the questions, then one
    // transaction (joining an open one) with the post, its handlers, the write and the
    // unlock, and the commit. Any exception in the transaction rolls it back, leaves the
    // record editing with its values and shows the failure text.
    Result save();
    // The delete: the question, then one transaction with the revision copy, the row's
    // delete and the record's own delete (its handlers), and the commit.
    Result remove();

    // Steps the form's record hooks call.
    void lock();        // before edit: silent abort when another holds the record
    void lockForDelete(); // before delete: the lock unless the record is being edited
    void unlock();      // after cancel, after delete
    void written();     // after post: the writer, then the unlock (nothing while loading)
    // Releases the lock of a record still being edited (a form closing).
    void release();

    // The record's events bound straight to the steps (tests, plain windows).
    void bindEvents();

    // The write of the single-table form: the row is deleted by its key as it was
    // loaded and the whole record inserted again. A record being edited whose row is no
    // longer there or no longer holds the values it was loaded with, and a new record
    // whose key is taken, are refused.
    void replaceRow();
    // The row deleted by the record's key.
    void deleteRow();

    // "<key>='<value>'" terms of the record's key, joined by " and " (conditions handed to
    // the revision copy and the record history).
    QString keyLiteralCondition() const;

private:
    void dataEvent(DataSet& d, const DataChange& c) override;
    // The cause behind a failure text, to the diagnostic log.
    void logFailure(const char* what, std::exception_ptr e) const;
    bool editing() const;
    bool keyTaken();
    // The key values of the record: as loaded while it is edited, else as they stand.
    QVariantList keyValues() const;
    QVector<QVariant> rowValues() const;
    // A row of the table's fields holding only these key values (in keyFields order).
    QVector<QVariant> keyRow(const QVariantList& keys);
    // The table's row with these key values by field of the record; empty when it is gone.
    std::optional<DataSet::Row> readRow(const QVariantList& keys);
    // The record's current row read again, as the lock is taken (single-table form):
    // an edit starts from the row as it stands, not as it was shown.
    void reread();
    // Remembers a value and puts it back when the open transaction rolls back.
    template <class T>
    void setUndoable(T& member, T value);

    DataSet& m_record;
    Database& m_db;
    RecordCyclePolicy m_policy;
    std::optional<TableDef> m_def;
    bool m_loading = false;
    bool m_fresh = false;              // loaded and not edited since
    bool m_inserting = false;          // the record went into Insert (not Edit) last
    QVariantList m_editKey;            // its key as loaded, when it went into Edit
    DataSet::Row m_editRow;            // and its values then
    std::optional<QString> m_heldKey;  // the lock this cycle holds
};

} // namespace vx
