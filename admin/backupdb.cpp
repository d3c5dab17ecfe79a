/*
 * Shows the backup jobs as cards and hands saved or chosen ones to the shared BackupRunner.
 * MasterShow binds the live master to the current connection and adds the menu action; after that
 * the dataset hooks do the work, filling a new row with defaults and checking a row before it is
 * posted. A job reaches the runner by name, either after a successful save or on demand, and the
 * runner's finished signal brings the list up to date.
 */
#include "admin/backupdb.h"

#include "framework/ortala.h"
#include "core/db/databaseserver.h"
#include "core/db/dberror.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/u4alan.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QLineEdit>

namespace vx {

// --- The window ----------------------------------------------------------------------

TfBackupJob::TfBackupJob(QWidget* parent) : TForm1(parent), backupjob(nullptr, QStringLiteral("BACKUPJOB"))
{
    setObjectName(QStringLiteral("fbackupjob"));
    setWindowTitle(QStringLiteral("Yedekleme İşleri"));
    useLiveMaster(backupjob);
}

void TfBackupJob::MasterShow()
{
    // The connection is set and tested before the fields are built, because u4AlanlariYapBag needs
    // it. Without one the window stops here with a DbError.
    backupjob.Connection = dbDeri().DBConn.get();
    if (!backupjob.Connection) throw DbError(QStringLiteral("Veritabanı bağlantısı yok"));
    VeritabaniAdi = DatabaseServer::nameOf(backupjob.Connection->info());
    // A dataset that is already open keeps the fields it has; they are built only while it is
    // closed.
    if (!backupjob.Active()) u4AlanlariYapBag(QStringLiteral("BACKUPJOB"), backupjob, *backupjob.Connection);
    EkranKodu = QStringLiteral("0980");
    TForm1::MasterShow();
    // Period, hour and minute take at most two characters (the edit sets its own length
    // from the field, so the limit is the validator's).
    for (const char* name : {"BCKPERIOD", "BCKSAAT", "BCKDAKIKA"})
        if (auto* e = qobject_cast<QLineEdit*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(name))))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]?|[0-9]{2}")), e));
    mIsiBaslat = ppMenu->addAction(QStringLiteral("İşi Başlat"));
    mIsiBaslat->setObjectName(QStringLiteral("mIsiBaslat"));
    mIsiBaslat->setShortcut(QKeySequence(Qt::Key_F7));
    connect(mIsiBaslat, &QAction::triggered, this, guarded([this] { IsiBaslat(); }));
    placeOperationsButton();
    // A run that ends shows its outcome in the list, when the list is what the user sees.
    connect(&BackupScheduler::instance().runner(), &BackupRunner::finished, this, guarded([this](const QString&, const QString&) {
                if (qry && !onEntryPage()) requeryList(false);
            }));
}

// Reads the current row of the master, so the dataset must be open. Name and path are trimmed, the
// description is not. A null number turns into 0 here, so callers that care about blanks must test
// the fields themselves.
BackupJob TfBackupJob::job() const
{
    DataSet& d = master();
    BackupJob j;
    j.BCKNAME = d.FieldByName(QStringLiteral("BCKNAME")).asString().trimmed();
    j.ACIKLAMA = d.FieldByName(QStringLiteral("ACIKLAMA")).asString();
    j.BCKPATH = d.FieldByName(QStringLiteral("BCKPATH")).asString().trimmed();
    j.BCKPERIOD = d.FieldByName(QStringLiteral("BCKPERIOD")).value().toInt();
    j.BCKSAAT = d.FieldByName(QStringLiteral("BCKSAAT")).value().toInt();
    j.BCKDAKIKA = d.FieldByName(QStringLiteral("BCKDAKIKA")).value().toInt();
    j.BCKBASTAR = d.FieldByName(QStringLiteral("BCKBASTAR")).asDateTime().date();
    return j;
}

// Runs after the base class has prepared the row. The defaults come from the database name read in
// MasterShow, the BCKPATH parameter and the session date, so MasterShow has to come first.
void TfBackupJob::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    const BackupJob j = newBackupJob(VeritabaniAdi, u4ParamOku(QStringLiteral("BCKPATH")), session().OturumTarihi.date());
    DataSet& d = master();
    d.FieldByName(QStringLiteral("BCKNAME")).setValue(j.BCKNAME);
    d.FieldByName(QStringLiteral("BCKPATH")).setValue(j.BCKPATH);
    d.FieldByName(QStringLiteral("BCKPERIOD")).setValue(j.BCKPERIOD);
    d.FieldByName(QStringLiteral("BCKSAAT")).setValue(j.BCKSAAT);
    d.FieldByName(QStringLiteral("BCKDAKIKA")).setValue(j.BCKDAKIKA);
    // The start is stored as a date at midnight; job() takes only the date part back.
    d.FieldByName(QStringLiteral("BCKBASTAR")).setValue(QDateTime(j.BCKBASTAR, QTime(0, 0)));
}

void TfBackupJob::dSetBeforePost()
{
    TForm1::dSetBeforePost();
    DataSet& d = master();
    // A blank number is no hour or minute.
    bool filled = true;
    // Tested on the fields and not on job(), where a blank hour would read as 0 and pass for
    // midnight.
    for (const char* name : {"BCKPERIOD", "BCKSAAT", "BCKDAKIKA"}) filled = filled && !d.FieldByName(QLatin1String(name)).value().isNull();
    const QString refused = filled ? backupJobRefusal(job()) : QStringLiteral("Hatalı bilgi girdiniz");
    if (!refused.isEmpty()) {
        u4Uyari(refused);
        Abort();
    }
    // The running mark and the last run belong to the schedule, not to the card.
    if (d.State() == DataSetState::Insert) d.FieldByName(QStringLiteral("BCKDURUM")).setValue(QString());
}

void TfBackupJob::btnpostClick()
{
    TForm1::btnpostClick();
    // A refused or failed save ends here, so the runner is not started for a row that was not
    // stored.
    if (lastSave() != RecordCycle::Result::Done) return;
    const QString name = master().FieldByName(QStringLiteral("BCKNAME")).asString().trimmed();
    // A saved job runs once at once.
    if (!name.isEmpty()) BackupScheduler::instance().runner().start(*dbDeri().DBConn, name);
}

void TfBackupJob::IsiBaslat()
{
    // A card merely opened is not being changed; a new or changed one must be saved first.
    if (master().State() == DataSetState::Insert || (editing() && unsavedChanges())) {
        u4Uyari(QStringLiteral("Önce Kaydetmelisiniz"));
        return;
    }
    // An open dataset with at least one row is required before BCKNAME is read. Otherwise the name
    // stays empty and the warning below is shown, the same one as when the runner does not start
    // the job.
    const QString name = master().Active() && !master().IsEmpty() ? master().FieldByName(QStringLiteral("BCKNAME")).asString().trimmed() : QString();
    if (name.isEmpty() || !BackupScheduler::instance().runner().start(*dbDeri().DBConn, name))
        u4Uyari(QStringLiteral("İş bulunamadı veya işlem şu an devam ediyor"));
}

TfBackupJob* backupdbAc()
{
    auto* f = openMdiForm<TfBackupJob>(nullptr);
    f->MasterShow();
    return f;
}

} // namespace vx
