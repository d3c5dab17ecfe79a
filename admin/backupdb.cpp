#include "admin/backupdb.h"

#include "admin/plainform.h"
#include "core/db/databaseserver.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/u4menu.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {
constexpr auto kRunning = "C";
constexpr auto kExtension = ".ydk";
} // namespace

BackupJob newBackupJob(const QString& databaseName, const QString& folder, const QDate& today)
{
    BackupJob j;
    j.BCKNAME = databaseName;
    j.BCKPATH = folder;
    j.BCKBASTAR = today;
    return j;
}

QString backupJobRefusal(const BackupJob& j)
{
    if (j.BCKPERIOD < 0 || j.BCKSAAT < 0 || j.BCKSAAT > 23 || j.BCKDAKIKA < 0 || j.BCKDAKIKA > 59)
        return QStringLiteral("Hatalı bilgi girdiniz");
    return {};
}

QDateTime lastScheduledRun(const BackupJob& j, const QDateTime& now)
{
    if (j.BCKPERIOD <= 0 || !j.BCKBASTAR.isValid()) return {};
    const QDateTime first(j.BCKBASTAR, QTime(j.BCKSAAT, j.BCKDAKIKA));
    if (now < first) return {};
    const qint64 days = first.daysTo(now);
    QDateTime t = first.addDays(days - days % j.BCKPERIOD);
    if (t > now) t = t.addDays(-j.BCKPERIOD);
    return t;
}

bool backupDue(const BackupJob& j, const QDateTime& now)
{
    const QDateTime t = lastScheduledRun(j, now);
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

bool claimBackupRun(Database& db, const QString& name, const QDateTime& now, const QDateTime& dueAt)
{
    // A run marked for more than a day died with its workstation: it may be claimed again.
    QString sql = QStringLiteral("UPDATE BACKUPJOB SET BCKDURUM=:C, BCKSONTAR=:NOW WHERE BCKNAME=:N "
                                 "AND (COALESCE(BCKDURUM,'')<>:C OR BCKSONTAR IS NULL OR BCKSONTAR<:STALE)");
    Params p{{QStringLiteral("C"), QString::fromLatin1(kRunning)},
             {QStringLiteral("NOW"), now},
             {QStringLiteral("N"), name},
             {QStringLiteral("STALE"), now.addDays(-1)}};
    if (dueAt.isValid()) {
        sql += QStringLiteral(" AND (BCKSONTAR IS NULL OR BCKSONTAR<:DUE)");
        p.emplace_back(QStringLiteral("DUE"), dueAt);
    }
    return db.exec(sql, p) == 1;
}

void finishBackupRun(Database& db, const QString& name, const QString& result)
{
    db.exec(QStringLiteral("UPDATE BACKUPJOB SET BCKDURUM='', BCKSONUC=:R WHERE BCKNAME=:N"),
            {{QStringLiteral("R"), result.left(255)}, {QStringLiteral("N"), name}});
}

QString runBackupJob(const ConnectionInfo& firm, const BackupJob& j, int kept)
{
    // The name is the file's name: nothing that leaves the folder.
    const QString name = j.BCKNAME.trimmed();
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
        throw DbError(QStringLiteral("Geçersiz yedek adı: %1").arg(name));
    const QDir dir(j.BCKPATH.trimmed());
    if (j.BCKPATH.trimmed().isEmpty() || !dir.exists())
        throw DbError(QStringLiteral("Yedek klasörü bulunamadı: %1").arg(QDir::toNativeSeparators(j.BCKPATH)));
    const QString file = dir.filePath(name + QLatin1String(kExtension));
    const QString temp = dir.filePath(QStringLiteral(".%1.%2.tmp").arg(name).arg(QCoreApplication::applicationPid()));
    try {
        backupDatabase(firm, temp);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // The complete copy replaces the current one; the one before keeps a dated name.
    if (QFileInfo::exists(file)) {
        const QString dated = dir.filePath(QStringLiteral("%1_%2%3").arg(name, QFileInfo(file).lastModified().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                                                                          QLatin1String(kExtension)));
        QFile::remove(dated);
        if (kept > 0) QFile::rename(file, dated);
        else QFile::remove(file);
    }
    if (!QFile::rename(temp, file)) {
        QFile::remove(temp);
        throw DbError(QStringLiteral("Yedek dosyası yazılamadı: %1").arg(QDir::toNativeSeparators(file)));
    }
    QFileInfoList older = dir.entryInfoList({name + QStringLiteral("_????????_??????") + QLatin1String(kExtension)}, QDir::Files, QDir::Name | QDir::Reversed);
    for (int i = kept; i < older.size(); ++i) QFile::remove(older[i].absoluteFilePath());
    return file;
}

// --- Running on a worker thread ------------------------------------------------------

BackupRunner::BackupRunner(QObject* parent) : QObject(parent) {}

bool BackupRunner::start(Database& db, const QString& name, const QDateTime& dueAt)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (!claimBackupRun(db, name, now, dueAt)) return false;
    BackupJob job;
    for (const BackupJob& j : readBackupJobs(db))
        if (j.BCKNAME == name) job = j;
    const ConnectionInfo firm = db.info();
    const int kept = InstallSettings::backupsKept();
    QPointer<BackupRunner> self(this);
    ++m_active;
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
    connect(m_timer, &QTimer::timeout, this, guarded([this] {
                if (Database* db = dbDeri().DBConn; db && db->tableExists(QStringLiteral("BACKUPJOB"))) runDue(*db, QDateTime::currentDateTime());
            }));
    m_timer->start();
}

BackupScheduler& BackupScheduler::instance()
{
    static QPointer<BackupScheduler> s;
    if (!s) s = new BackupScheduler(qApp);
    return *s;
}

QStringList BackupScheduler::runDue(Database& db, const QDateTime& now)
{
    QStringList started;
    for (const BackupJob& j : readBackupJobs(db))
        if (backupDue(j, now) && m_runner.start(db, j.BCKNAME, lastScheduledRun(j, now))) started << j.BCKNAME;
    return started;
}

// --- The window ----------------------------------------------------------------------

namespace {

QLineEdit* field(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength) {
        e->setMaxLength(maxLength);
        e->setValidator(new QIntValidator(-9, 99, e));
    }
    return e;
}

} // namespace

TfBackupJob::TfBackupJob(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fbackupjob"));
    setWindowTitle(QStringLiteral("Yedekleme İşleri"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 330);
    setListColour(*this);
    auto* bar = new GradientToolBar(this, QSize(70, 44));
    btnYeni = bar->addButton(QStringLiteral("Yeni"), "btnYeni");
    btnKaydet = bar->addButton(QStringLiteral("Kaydet"), "btnKaydet");
    btnSil = bar->addButton(QStringLiteral("Sil"), "btnSil");
    btnBaslat = bar->addButton(QStringLiteral("İşi Başlat"), "btnBaslat");
    btnCikis = bar->addButton(QStringLiteral("Çıkış"), "btnCikis");

    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    cmbJob = new QComboBox(panel);
    cmbJob->setObjectName(QStringLiteral("cmbJob"));
    edtBCKNAME = field(panel, "edtBCKNAME");
    edtBCKNAME->setMaxLength(100);
    edtACIKLAMA = field(panel, "edtACIKLAMA");
    edtBCKPATH = field(panel, "edtBCKPATH");
    edtBCKPERIOD = field(panel, "edtBCKPERIOD", 2);
    edtBCKSAAT = field(panel, "edtBCKSAAT", 2);
    edtBCKDAKIKA = field(panel, "edtBCKDAKIKA", 2);
    edtBCKBASTAR = new BlankDateEdit(panel, "edtBCKBASTAR");
    edtSonuc = field(panel, "edtSonuc");
    edtSonuc->setReadOnly(true);
    edtSonuc->setFocusPolicy(Qt::NoFocus);
    int row = 0;
    const std::pair<const char*, QWidget*> rows[] = {
        {"İşler", cmbJob},
        {"İş Adı", edtBCKNAME},
        {"Açıklama", edtACIKLAMA},
        {"Yedek Klasörü", edtBCKPATH},
        {"Periyot (Gün)", edtBCKPERIOD},
        {"Saat", edtBCKSAAT},
        {"Dakika", edtBCKDAKIKA},
        {"Başlangıç Tarihi", edtBCKBASTAR},
        {"Son Çalışma", edtSonuc},
    };
    for (const auto& [caption, control] : rows) addCaptionRow(grid, row, QString::fromUtf8(caption), control);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    stackBarOverPanel(*this, bar, panel);

    connect(btnYeni, &QToolButton::clicked, this, guarded([this] { Yeni(); }));
    connect(btnKaydet, &QToolButton::clicked, this, guarded([this] { Kaydet(); }));
    connect(btnSil, &QToolButton::clicked, this, guarded([this] { Sil(); }));
    connect(btnBaslat, &QToolButton::clicked, this, guarded([this] { IsiBaslat(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { closeForm(*this); }));
    connect(cmbJob, &QComboBox::activated, this, guarded([this] {
                for (const BackupJob& j : readBackupJobs(*dbDeri().DBConn))
                    if (j.BCKNAME == cmbJob->currentText()) load(j);
            }));
    for (QLineEdit* e : {edtBCKNAME, edtACIKLAMA, edtBCKPATH, edtBCKPERIOD, edtBCKSAAT, edtBCKDAKIKA})
        connect(e, &QLineEdit::textEdited, this, guarded([this] { changed(); }));
    connect(edtBCKBASTAR, &QDateEdit::dateChanged, this, guarded([this] { changed(); }));
    connect(&BackupScheduler::instance().runner(), &BackupRunner::finished, this, guarded([this](const QString& name, const QString& result) {
                if (name == m_loadedName && !m_editing) edtSonuc->setText(result);
            }));
}

void TfBackupJob::changed()
{
    if (!m_loading) m_editing = true;
}

void TfBackupJob::fillList(const QString& select)
{
    const QSignalBlocker b(cmbJob);
    cmbJob->clear();
    for (const BackupJob& j : readBackupJobs(*dbDeri().DBConn)) cmbJob->addItem(j.BCKNAME);
    cmbJob->setCurrentText(select);
}

void TfBackupJob::load(const BackupJob& j)
{
    m_loading = true;
    edtBCKNAME->setText(j.BCKNAME);
    edtACIKLAMA->setText(j.ACIKLAMA);
    edtBCKPATH->setText(j.BCKPATH);
    edtBCKPERIOD->setText(QString::number(j.BCKPERIOD));
    edtBCKSAAT->setText(QString::number(j.BCKSAAT));
    edtBCKDAKIKA->setText(QString::number(j.BCKDAKIKA));
    edtBCKBASTAR->setValue(j.BCKBASTAR);
    edtSonuc->setText(j.BCKSONTAR.isValid() ? j.BCKSONTAR.toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral("  ") + j.BCKSONUC
                                            : QString());
    m_loading = false;
}

void TfBackupJob::MasterShow()
{
    const QList<BackupJob> jobs = readBackupJobs(*dbDeri().DBConn);
    fillList(jobs.isEmpty() ? QString() : jobs.first().BCKNAME);
    if (jobs.isEmpty()) {
        Yeni();
        return;
    }
    m_loadedName = jobs.first().BCKNAME;
    load(jobs.first());
    m_editing = false;
}

void TfBackupJob::Yeni()
{
    load(newBackupJob(DatabaseServer::nameOf(dbDeri().DBConn->info()), u4ParamOku(QStringLiteral("BCKPATH")), session().OturumTarihi.date()));
    m_loadedName.clear();
    m_editing = true;
}

BackupJob TfBackupJob::job() const
{
    BackupJob j;
    j.BCKNAME = edtBCKNAME->text().trimmed();
    j.ACIKLAMA = edtACIKLAMA->text();
    j.BCKPATH = edtBCKPATH->text().trimmed();
    j.BCKPERIOD = edtBCKPERIOD->text().trimmed().toInt();
    j.BCKSAAT = edtBCKSAAT->text().trimmed().toInt();
    j.BCKDAKIKA = edtBCKDAKIKA->text().trimmed().toInt();
    j.BCKBASTAR = edtBCKBASTAR->value();
    return j;
}

bool TfBackupJob::Kaydet()
{
    const BackupJob j = job();
    bool ok = false;
    for (QLineEdit* e : {edtBCKPERIOD, edtBCKSAAT, edtBCKDAKIKA}) {
        e->text().trimmed().toInt(&ok);
        if (!ok) break;
    }
    const QString refused = ok ? backupJobRefusal(j) : QStringLiteral("Hatalı bilgi girdiniz");
    if (!refused.isEmpty() || j.BCKNAME.isEmpty()) {
        u4Uyari(refused.isEmpty() ? QStringLiteral("Hatalı bilgi girdiniz") : refused);
        return false;
    }
    Database& db = *dbDeri().DBConn;
    saveBackupJob(db, j, m_loadedName);
    m_loadedName = j.BCKNAME;
    m_editing = false;
    fillList(j.BCKNAME);
    // A saved job runs once at once.
    BackupScheduler::instance().runner().start(db, j.BCKNAME);
    return true;
}

void TfBackupJob::Sil()
{
    if (m_loadedName.isEmpty()) return;
    if (u4Mesaj(QStringLiteral("Kayıt silinecek, emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    deleteBackupJob(*dbDeri().DBConn, m_loadedName);
    MasterShow();
}

void TfBackupJob::IsiBaslat()
{
    if (m_editing) {
        u4Uyari(QStringLiteral("Önce Kaydetmelisiniz"));
        return;
    }
    if (m_loadedName.isEmpty() || !BackupScheduler::instance().runner().start(*dbDeri().DBConn, m_loadedName))
        u4Uyari(QStringLiteral("İş bulunamadı veya işlem şu an devam ediyor"));
}

void TfBackupJob::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F7 && e->modifiers() == Qt::NoModifier) {
        runGuarded([this] { IsiBaslat(); });
        return;
    }
    if (!formKey(e, {}, [this] { closeForm(*this); })) QWidget::keyPressEvent(e);
}

void backupdbAc()
{
    u4FormAc(QStringLiteral("TfBackupJob"), false);
}

} // namespace vx
