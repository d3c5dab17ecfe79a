/*
 * Keeps backup jobs as BACKUPJOB rows and runs them on a schedule or on demand. Once a minute
 * BackupScheduler reads the rows and hands the due ones to BackupRunner, which must win
 * claimBackupRun before it starts anything. runBackupJob then makes the copy on a worker thread,
 * and the outcome is queued back to the application's thread, where finishBackupRun clears the
 * running mark. BCKDURUM and BCKSONTAR are the state that workstations share, so the claim, not
 * the earlier due check, decides who runs.
 */
#include "framework/backupjobs.h"

#include "core/db/databaseserver.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/ui/dialoghost.h"
#include "framework/guarded.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace vx {

namespace {
// The mark in BCKDURUM while a job runs; readBackupJobs and claimBackupRun both compare against
// it.
constexpr auto kRunning = "C";
constexpr auto kExtension = ".ydk";
} // namespace

// The fields not set here keep the struct's defaults: every day at 17:30.
BackupJob newBackupJob(const QString& databaseName, const QString& folder, const QDate& today)
{
    BackupJob j;
    j.BCKNAME = databaseName;
    j.BCKPATH = folder;
    j.BCKBASTAR = today;
    return j;
}

bool backupNameValid(const QString& name)
{
    static const QRegularExpression bad(QStringLiteral("[/\\\\*?\\[\\]\\r\\n]"));
    const QString n = name.trimmed();
    // Refusing a leading dot also rules out ".." and keeps job files apart from the dotted
    // temporary files of runBackupJob.
    return !n.isEmpty() && !n.startsWith(u'.') && !n.contains(bad);
}

QString backupJobRefusal(const BackupJob& j)
{
    if (!j.BCKNAME.trimmed().isEmpty() && !backupNameValid(j.BCKNAME))
        return QStringLiteral("Hatalı bilgi girdiniz: iş adında / \\ * ? [ ] kullanılamaz, ad nokta ile başlayamaz");
    // A period of 0 passes, since lastScheduledRun gives such a job no scheduled time.
    if (j.BCKPERIOD < 0 || j.BCKSAAT < 0 || j.BCKSAAT > 23 || j.BCKDAKIKA < 0 || j.BCKDAKIKA > 59)
        return QStringLiteral("Hatalı bilgi girdiniz");
    return {};
}

// Counts whole periods from the first run. With a period of 7 and a first run on day 1 at 17:30,
// day 20 at 10:00 is 19 days on; 19 - 19 % 7 = 14 gives day 15 at 17:30.
QDateTime lastScheduledRun(const BackupJob& j, const QDateTime& now)
{
    if (j.BCKPERIOD <= 0 || !j.BCKBASTAR.isValid()) return {};
    const QDateTime first(j.BCKBASTAR, QTime(j.BCKSAAT, j.BCKDAKIKA));
    if (now < first) return {};
    const qint64 days = first.daysTo(now);
    QDateTime t = first.addDays(days - days % j.BCKPERIOD);
    // daysTo compares dates only, so on a scheduled day before the hour the result lies ahead: day
    // 15 at 10:00 first gives day 15 at 17:30, then steps back to day 8.
    if (t > now) t = t.addDays(-j.BCKPERIOD);
    return t;
}

bool backupDue(const BackupJob& j, const QDateTime& now)
{
    const QDateTime t = lastScheduledRun(j, now);
    // BCKSONTAR is the start of the last run, so a run begun at or after the scheduled time
    // satisfies it, and a job that has never run is due at once.
    return t.isValid() && !j.running && (!j.BCKSONTAR.isValid() || j.BCKSONTAR < t);
}

QList<BackupJob> readBackupJobs(Database& db)
{
    QList<BackupJob> out;
    Query q(db, QStringLiteral("SELECT BCKNAME, ACIKLAMA, BCKPATH, BCKPERIOD, BCKSAAT, BCKDAKIKA, BCKBASTAR, BCKSONTAR, BCKSONUC, "
                               "BCKDURUM FROM BACKUPJOB ORDER BY BCKNAME"));
    q.exec();
    while (q.next()) {
        BackupJob j;
        j.BCKNAME = q.text("BCKNAME");
        j.ACIKLAMA = q.text("ACIKLAMA");
        j.BCKPATH = q.text("BCKPATH");
        j.BCKPERIOD = q.value("BCKPERIOD").toInt();
        j.BCKSAAT = q.value("BCKSAAT").toInt();
        j.BCKDAKIKA = q.value("BCKDAKIKA").toInt();
        j.BCKBASTAR = parseDateText(q.text("BCKBASTAR")).date();
        j.BCKSONTAR = parseDateText(q.text("BCKSONTAR"));
        j.BCKSONUC = q.text("BCKSONUC");
        j.running = q.text("BCKDURUM").trimmed() == QLatin1String(kRunning);
        out << j;
    }
    return out;
}

void saveBackupJob(Database& db, const BackupJob& j, const QString& oldName)
{
    Transaction t(db);
    // An invalid start date is stored as null.
    const Params p{{QStringLiteral("N"), j.BCKNAME},
                   {QStringLiteral("A"), j.ACIKLAMA},
                   {QStringLiteral("P"), j.BCKPATH},
                   {QStringLiteral("PE"), j.BCKPERIOD},
                   {QStringLiteral("S"), j.BCKSAAT},
                   {QStringLiteral("D"), j.BCKDAKIKA},
                   {QStringLiteral("B"), j.BCKBASTAR.isValid() ? QVariant(QDateTime(j.BCKBASTAR, QTime(0, 0))) : QVariant()},
                   {QStringLiteral("O"), oldName}};
    const int n = oldName.isEmpty() ? 0
                                    : db.exec(QStringLiteral("UPDATE BACKUPJOB SET BCKNAME=:N, ACIKLAMA=:A, BCKPATH=:P, BCKPERIOD=:PE, "
                                                             "BCKSAAT=:S, BCKDAKIKA=:D, BCKBASTAR=:B WHERE BCKNAME=:O"),
                                              p);
    // Reached for a new row, and also when no row is named oldName any more, so the edited values
    // are still stored.
    if (n == 0)
        db.exec(QStringLiteral("INSERT INTO BACKUPJOB (BCKNAME, ACIKLAMA, BCKPATH, BCKPERIOD, BCKSAAT, BCKDAKIKA, BCKBASTAR) "
                               "VALUES (:N, :A, :P, :PE, :S, :D, :B)"),
                p);
    t.commit();
}

void deleteBackupJob(Database& db, const QString& name)
{
    db.exec(QStringLiteral("DELETE FROM BACKUPJOB WHERE BCKNAME=:N"), {{QStringLiteral("N"), name}});
}

// The test and the mark are one UPDATE, so the database lets only one claimant change the row.
// Setting BCKSONTAR in the same statement also records the start that later due checks compare
// with.
bool claimBackupRun(Database& db, const QString& name, const QDateTime& now, const QDateTime& dueAt)
{
    // A run marked for more than a day died with its workstation: it may be claimed again.
    QString sql = QStringLiteral("UPDATE BACKUPJOB SET BCKDURUM=:C, BCKSONTAR=:NOW WHERE BCKNAME=:N "
                                 "AND (COALESCE(BCKDURUM,'')<>:C OR BCKSONTAR IS NULL OR BCKSONTAR<:STALE)");
    Params p{{QStringLiteral("C"), QString::fromLatin1(kRunning)},
             {QStringLiteral("NOW"), now},
             {QStringLiteral("N"), name},
             {QStringLiteral("STALE"), now.addDays(-1)}};
    // Guards against a run that began and ended between the caller's read and this claim: for a
    // job due at 17:30, another workstation's start at 17:31 makes this condition fail although
    // the job is idle again.
    if (dueAt.isValid()) {
        sql += QStringLiteral(" AND (BCKSONTAR IS NULL OR BCKSONTAR<:DUE)");
        p.emplace_back(QStringLiteral("DUE"), dueAt);
    }
    return db.exec(sql, p) == 1;
}

void finishBackupRun(Database& db, const QString& name, const QString& result)
{
    // Clearing the mark lets the job be claimed again; BCKSONTAR stays as the start of the run.
    // The result is cut to 255 characters.
    db.exec(QStringLiteral("UPDATE BACKUPJOB SET BCKDURUM='', BCKSONUC=:R WHERE BCKNAME=:N"),
            {{QStringLiteral("R"), result.left(255)}, {QStringLiteral("N"), name}});
}

QString runBackupJob(const ConnectionInfo& firm, const BackupJob& j, int kept)
{
    // The name is the file's name: nothing that leaves the folder or reads as a pattern.
    const QString name = j.BCKNAME.trimmed();
    if (!backupNameValid(name))
        throw DbError(QStringLiteral("Geçersiz yedek adı: %1").arg(name));
    const QDir dir(j.BCKPATH.trimmed());
    if (j.BCKPATH.trimmed().isEmpty() || !dir.exists())
        throw DbError(QStringLiteral("Yedek klasörü bulunamadı: %1").arg(QDir::toNativeSeparators(j.BCKPATH)));
    const QString file = dir.filePath(name + QLatin1String(kExtension));
    // Being in the target folder, the temporary file can take its final name by a rename; the
    // process id keeps two processes on one machine from sharing it.
    const QString temp = dir.filePath(QStringLiteral(".%1.%2.tmp").arg(name).arg(QCoreApplication::applicationPid()));
    try {
        backupDatabase(firm, temp);
    } catch (...) {
        // Drops the partial copy and passes the error on; the current backup has not been touched
        // yet.
        QFile::remove(temp);
        throw;
    }
    // The complete copy replaces the current one; the one before keeps a dated name.
    if (QFileInfo::exists(file)) {
        const QString dated = dir.filePath(QStringLiteral("%1_%2%3").arg(name, QFileInfo(file).lastModified().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                                                                          QLatin1String(kExtension)));
        // QFile::rename does not overwrite, so a copy already bearing this dated name has to go
        // first.
        QFile::remove(dated);
        if (kept > 0) QFile::rename(file, dated);
        else QFile::remove(file);
    }
    if (!QFile::rename(temp, file)) {
        QFile::remove(temp);
        throw DbError(QStringLiteral("Yedek dosyası yazılamadı: %1").arg(QDir::toNativeSeparators(file)));
    }
    // The job's own dated copies: its exact name, then the date and time, newest first.
    static const QRegularExpression dated(QStringLiteral("^_\\d{8}_\\d{6}") + QRegularExpression::escape(QLatin1String(kExtension)) + u'$');
    QStringList older;
    // The stamp has a fixed width with the year first, so reversed name order is newest first.
    for (const QString& f : dir.entryList(QDir::Files, QDir::Name | QDir::Reversed))
        if (f.startsWith(name) && dated.match(QStringView(f).mid(name.size())).hasMatch()) older << f;
    // With kept at 2 and five dated copies, indexes 2 to 4, the three oldest, are removed.
    for (int i = kept; i < older.size(); ++i) QFile::remove(dir.filePath(older[i]));
    return file;
}

// --- Running on a worker thread ------------------------------------------------------

BackupRunner::BackupRunner(QObject* parent) : QObject(parent) {}

bool BackupRunner::start(Database& db, const QString& name, const QDateTime& dueAt)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (!claimBackupRun(db, name, now, dueAt)) return false;
    BackupJob job;
    // Read after the claim, so the run uses the row as it stands now.
    for (const BackupJob& j : readBackupJobs(db))
        if (j.BCKNAME == name) job = j;
    const ConnectionInfo firm = db.info();
    const int kept = InstallSettings::backupsKept();
    // The runner may be destroyed while the worker is still busy; this pointer then turns null.
    QPointer<BackupRunner> self(this);
    ++m_active;
    // The worker gets copies of the job and the connection details, never db itself, which stays
    // with its own thread.
    QThread* worker = QThread::create([self, firm, job, kept] {
        QString result;
        try {
            result = QStringLiteral("Tamamlandı: ") + QDir::toNativeSeparators(runBackupJob(firm, job, kept));
        } catch (...) {
            result = QStringLiteral("Hata: ") + exceptionMessage(std::current_exception());
        }
        // The outcome is written on the thread that owns the connection.
        QMetaObject::invokeMethod(
            qApp, [self, name = job.BCKNAME, result] {
                runGuarded([&] {
                    if (Database* db = dbDeri().DBConn) finishBackupRun(*db, name, result);
                });
                // Checked after the outcome is written, so the row is updated even when the runner
                // is gone.
                if (self) {
                    --self->m_active;
                    emit self->finished(name, result);
                }
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return true;
}

BackupScheduler::BackupScheduler(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(60 * 1000);
    // The table is looked for on each tick, because the session may have no connection or a
    // database without it.
    connect(m_timer, &QTimer::timeout, this, guarded([this] {
                if (Database* db = dbDeri().DBConn; db && db->tableExists(QStringLiteral("BACKUPJOB"))) runDue(*db, QDateTime::currentDateTime());
            }));
    m_timer->start();
}

BackupScheduler& BackupScheduler::instance()
{
    static QPointer<BackupScheduler> s;
    // Owned by the application object; the guarded pointer turns null when that deletes the
    // scheduler.
    if (!s) s = new BackupScheduler(qApp);
    return *s;
}

QStringList BackupScheduler::runDue(Database& db, const QDateTime& now)
{
    QStringList started;
    // The scheduled time goes along with the claim, so a job another workstation took since the
    // read is skipped and not listed as started.
    for (const BackupJob& j : readBackupJobs(db))
        if (backupDue(j, now) && m_runner.start(db, j.BCKNAME, lastScheduledRun(j, now))) started << j.BCKNAME;
    return started;
}

} // namespace vx
