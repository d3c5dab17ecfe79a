#pragma once
#include "core/db/database.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

namespace vx {

// One row of BACKUPJOB: a backup of the firm database into <BCKPATH>/<BCKNAME>.ydk, every
// BCKPERIOD days at BCKSAAT:BCKDAKIKA from its start date.
struct BackupJob {
    QString BCKNAME, ACIKLAMA, BCKPATH;
    int BCKPERIOD = 1, BCKSAAT = 17, BCKDAKIKA = 30;
    QDate BCKBASTAR;
    QDateTime BCKSONTAR; // start of the last run
    QString BCKSONUC;
    bool running = false;
};

// The values of a new row.
BackupJob newBackupJob(const QString& databaseName, const QString& folder, const QDate& today);
// A job name that can be its file's name: no folder, no file pattern (* ? [ ]), no leading dot.
bool backupNameValid(const QString& name);
// "Hatalı bilgi girdiniz" for a row the job cannot have, else "".
QString backupJobRefusal(const BackupJob& j);
// The latest scheduled time at or before `now`; invalid before the first one, or for a
// period of 0 (run on demand only).
QDateTime lastScheduledRun(const BackupJob& j, const QDateTime& now);
// Due when a scheduled time has passed since the last run began.
bool backupDue(const BackupJob& j, const QDateTime& now);

QList<BackupJob> readBackupJobs(Database& db);
// Saves the row (new, or the one named `oldName`) in a transaction of its own.
void saveBackupJob(Database& db, const BackupJob& j, const QString& oldName = QString());
void deleteBackupJob(Database& db, const QString& name);

// Claims a run of the job for this workstation with one atomic update: yes for exactly one
// of several claimants. A scheduled claim also needs the run to be due by `dueAt` (the
// last run must have begun before it); an on-demand claim only needs the job idle.
bool claimBackupRun(Database& db, const QString& name, const QDateTime& now, const QDateTime& dueAt = QDateTime());
// Ends the run with its outcome.
void finishBackupRun(Database& db, const QString& name, const QString& result);

// A whole run, blocking: the backup goes to a temporary file beside the target, which
// takes the name <BCKNAME>.ydk only when complete; the backup it replaces is kept under a
// dated name, and of those only the newest `kept`. Returns the file written; raises on
// failure, leaving the last good backup in place.
QString runBackupJob(const ConnectionInfo& firm, const BackupJob& j, int kept);

// Runs claimed jobs on a worker thread, so the window stays live, and records their
// outcome on the session's connection.
class BackupRunner : public QObject {
    Q_OBJECT
public:
    explicit BackupRunner(QObject* parent = nullptr);
    // Claims and starts the job; false when it is not there or is running already.
    bool start(Database& db, const QString& name, const QDateTime& dueAt = QDateTime());
    int active() const { return m_active; }
signals:
    void finished(const QString& name, const QString& result);

private:
    int m_active = 0;
};

// The schedule: a timer that looks for due jobs on the session's connection once a minute.
class BackupScheduler : public QObject {
    Q_OBJECT
public:
    explicit BackupScheduler(QObject* parent = nullptr);
    // Starts the due jobs; the names of those started.
    QStringList runDue(Database& db, const QDateTime& now);
    BackupRunner& runner() { return m_runner; }
    static BackupScheduler& instance();

private:
    BackupRunner m_runner;
    QTimer* m_timer;
};

} // namespace vx
