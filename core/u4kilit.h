#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vx {

class Database;
class DataSet;

// Record locks in YKILIT, one row per locked record, keyed by table and record key.
// Yes when the current record of DataSet is now locked by this session; otherwise the
// user has been told who holds the record (or the whole table) and the answer is no.
// A blank Dosya locks nothing and answers yes.
bool u4KayitKilitle(const QString& Dosya, const DataSet& DataSet, const QStringList& KeyFields);
// Releases the lock this session took on the record; always yes.
bool u4KilitAc(const QString& Dosya, const DataSet& DataSet, const QStringList& KeyFields);
// Releases this session's lock on a record key (as lockKey gives it). Inside a
// transaction a rollback brings the lock back, and this session still holds it then.
void releaseRecordLock(const QString& Dosya, const QString& Key);
// The lock of a whole table for this session (every record of it refused to others, with
// "Dosya şu an kullanımdadır."); no when another holds the table, after saying who.
bool lockWholeTable(const QString& table);
void releaseWholeTable(const QString& table);
// Deletes the current user's leftover locks (run at login): those of this workstation and
// those older than the lock time-out; a live lock of the same user on another workstation
// stays. Always yes.
bool u4KilitleriTemizle();
// How old a lock of another workstation must be before a login clears it.
constexpr int kLockTimeoutHours = 12;
// The workstation a lock row names: the session's, or the host's name.
QString lockWorkstation();

// The record key as YKILIT keeps it: the key fields' values as text, trailing blanks
// removed, joined by ";". Any length locks: YKILIT.XWHERE holds a key of more than 255
// characters as its start and a digest, XWHERETAM the whole text.
QString lockKey(const DataSet& dataSet, const QStringList& keyFields);

// One atomic lock attempt on an explicit connection for an explicit holder: empty when
// the lock row was written, else the refusal text with the holder's code. A key clash on
// the insert is a refusal like a lock found; any other failure raises DbError.
QString tryRecordLock(Database& db, const QString& table, const QString& key, const QString& user,
                      const QDateTime& date, const QString& workstation = lockWorkstation());

} // namespace vx
