#include "admin/backupdb.h"
#include "core/ui/dialoghost.h"
#include "framework/u4ekranyap.h"
#include "core/db/databaseserver.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using namespace vx;

namespace {

BackupJob job(int period, int hour, int minute, const QDate& start = QDate(2026, 12, 1))
{
    BackupJob j;
    j.BCKNAME = "FIRMA";
    j.BCKPERIOD = period;
    j.BCKSAAT = hour;
    j.BCKDAKIKA = minute;
    j.BCKBASTAR = start;
    return j;
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto sys = vx::testing::openSysdef();
        for (const char* t : {"BACKUPJOB", "SERVIS"}) createTable(firm.db(), readTableSchema(*sys, t));
        firm.db().exec("INSERT INTO SERVIS (FIRMAADI, VERSNO) VALUES ('Yedek A.Ş.', '5')");
        BackupJob j = newBackupJob("Yedek'li", folder.path(), QDate(2026, 12, 1));
        saveBackupJob(firm.db(), j);
        stored = readBackupJobs(firm.db()).value(0);
    }
    int rowsIn(const QString& file)
    {
        vx::testing::TempDatabase restored;
        ConnectionInfo ci = restored.info();
        ci.schema = firm.info().schema; // the dump keeps the firm's schema
        restoreDatabase(ci, file);
        Database db(ci);
        db.open();
        return db.scalar("SELECT COUNT(*) FROM SERVIS WHERE FIRMAADI = 'Yedek A.Ş.'").toInt();
    }
    vx::testing::TempFirm firm;
    QTemporaryDir folder;
    BackupJob stored;
};

} // namespace

TEST(BackupSchedule, ChecksAndDueTimes)
{
    struct Case {
        int period, hour, minute;
        bool refused;
    } checks[] = {{1, 17, 30, false}, {0, 0, 0, false}, {-1, 1, 1, true}, {1, 24, 0, true}, {1, 23, 60, true}, {1, -1, 0, true}};
    for (const Case& c : checks)
        EXPECT_EQ(backupJobRefusal(job(c.period, c.hour, c.minute)), c.refused ? "Hatalı bilgi girdiniz" : "") << c.hour << ":" << c.minute;

    const BackupJob every3 = job(3, 17, 30);
    EXPECT_FALSE(lastScheduledRun(every3, QDateTime(QDate(2026, 12, 1), QTime(17, 29))).isValid());
    EXPECT_EQ(lastScheduledRun(every3, QDateTime(QDate(2026, 12, 1), QTime(17, 30))), QDateTime(QDate(2026, 12, 1), QTime(17, 30)));
    EXPECT_EQ(lastScheduledRun(every3, QDateTime(QDate(2026, 12, 4), QTime(17, 0))), QDateTime(QDate(2026, 12, 1), QTime(17, 30)));
    EXPECT_EQ(lastScheduledRun(every3, QDateTime(QDate(2026, 12, 6), QTime(9, 0))), QDateTime(QDate(2026, 12, 4), QTime(17, 30)));
    EXPECT_FALSE(lastScheduledRun(job(0, 17, 30), QDateTime(QDate(2027, 1, 1), QTime(0, 0))).isValid());

    BackupJob ran = every3;
    ran.BCKSONTAR = QDateTime(QDate(2026, 12, 4), QTime(17, 31));
    EXPECT_FALSE(backupDue(ran, QDateTime(QDate(2026, 12, 6), QTime(9, 0))));
    EXPECT_TRUE(backupDue(ran, QDateTime(QDate(2026, 12, 7), QTime(17, 30))));
    ran.running = true;
    EXPECT_FALSE(backupDue(ran, QDateTime(QDate(2026, 12, 7), QTime(17, 30))));
}

TEST_F(BackupTest, NewRowDefaultsAndSaving)
{
    EXPECT_EQ(stored.BCKNAME, "Yedek'li");
    EXPECT_EQ(stored.BCKPATH, folder.path());
    EXPECT_EQ(stored.BCKPERIOD, 1);
    EXPECT_EQ(stored.BCKSAAT, 17);
    EXPECT_EQ(stored.BCKDAKIKA, 30);
    EXPECT_EQ(stored.BCKBASTAR, QDate(2026, 12, 1));
    // A renamed job is the same row under its new name: nothing of the old name is left to run.
    BackupJob renamed = stored;
    renamed.BCKNAME = "Yeni";
    saveBackupJob(firm.db(), renamed, stored.BCKNAME);
    const QList<BackupJob> jobs = readBackupJobs(firm.db());
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].BCKNAME, "Yeni");
}

// Two workstations claim the same run at once: one runs it.
TEST_F(BackupTest, OneOfTwoClaimsWins)
{
    const QDateTime now(QDate(2026, 12, 2), QTime(17, 31)), due(QDate(2026, 12, 2), QTime(17, 30));
    for (int round = 0; round < 5; ++round) {
        firm.db().exec("UPDATE BACKUPJOB SET BCKDURUM = '', BCKSONTAR = NULL");
        std::atomic<int> wins{0};
        std::atomic<int> ready{0};
        auto claim = [&] {
            auto db = firm.connect();
            ++ready;
            while (ready < 2) std::this_thread::yield();
            if (claimBackupRun(*db, stored.BCKNAME, now, due)) ++wins;
        };
        std::thread a(claim), b(claim);
        a.join();
        b.join();
        EXPECT_EQ(wins, 1);
    }
    // Finished, the run is not due again until the next scheduled time; on demand it is.
    finishBackupRun(firm.db(), stored.BCKNAME, "Tamamlandı");
    EXPECT_FALSE(claimBackupRun(firm.db(), stored.BCKNAME, now.addSecs(60), due));
    EXPECT_TRUE(claimBackupRun(firm.db(), stored.BCKNAME, now.addSecs(60)));
    EXPECT_FALSE(claimBackupRun(firm.db(), stored.BCKNAME, now.addSecs(60)));
    // A run whose workstation never finished it is taken over a day later.
    EXPECT_TRUE(claimBackupRun(firm.db(), stored.BCKNAME, now.addDays(2)));
}

// A real backup (pg_dump or SQLite's online backup) restores with its rows; a failed run
// keeps the last good backup, and older ones keep dated names up to the number set.
TEST_F(BackupTest, BackupRestoresAndKeepsOlderCopies)
{
    BackupJob j = stored;
    j.BCKNAME = "FIRMA";
    const QString file = runBackupJob(firm.info(), j, 2);
    EXPECT_EQ(file, QDir(folder.path()).filePath("FIRMA.ydk"));
    EXPECT_EQ(rowsIn(file), 1);

    ConnectionInfo broken = firm.info();
    broken.database += "_yok";
    if (broken.engine == Engine::SQLite) broken.readOnly = true;
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_ANY_THROW(runBackupJob(broken, j, 2));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"FIRMA.ydk"});

    for (int i = 0; i < 3; ++i) {
        // Dated names come from the replaced file's time: make them differ.
        QFile current(file);
        ASSERT_TRUE(current.open(QIODevice::ReadWrite));
        current.setFileTime(QDateTime(QDate(2026, 1, 1 + i), QTime(12, 0)), QFileDevice::FileModificationTime);
        current.close();
        runBackupJob(firm.info(), j, 2);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"FIRMA.ydk", "FIRMA_20260102_120000.ydk", "FIRMA_20260103_120000.ydk"}));
    EXPECT_ANY_THROW(runBackupJob(firm.info(), BackupJob{}, 2));
}

// A job name is its file's name, never a pattern: "*" or "M?RKEZ" are refused and prune no
// copies of another job; only the job's own dated copies count as kept ones. The database
// name reaches pg_dump as a name, so one that reads as a connection string dumps nothing.
TEST_F(BackupTest, JobNamesAreNoPatternsAndTheDatabaseOnlyAName)
{
    const QString refusal = "Hatalı bilgi girdiniz: iş adında / \\ * ? [ ] kullanılamaz, ad nokta ile başlayamaz";
    for (const char* name : {"*", "M?RKEZ", "MERKEZ[12]", "a/b", ".gizli"}) {
        SCOPED_TRACE(name);
        BackupJob j = stored;
        j.BCKNAME = QString::fromUtf8(name);
        EXPECT_EQ(backupJobRefusal(j), refusal);
        EXPECT_ANY_THROW(runBackupJob(firm.info(), j, 1));
    }
    const QDir dir(folder.path());
    const QStringList others{"MERKEZ.ydk", "MERKEZ_20260101_120000.ydk", "MERKEZ_20260102_120000.ydk",
                             "MERKEZ_2_20260101_120000.ydk"};
    for (const QString& f : others) {
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    BackupJob j = stored;
    j.BCKNAME = "MERKEZ_2";
    runBackupJob(firm.info(), j, 5);
    j.BCKNAME = "MERKEZ";
    runBackupJob(firm.info(), j, 1);
    // MERKEZ keeps one dated copy: the one just made (the replaced file's own time); the copy
    // of MERKEZ_2 is not its.
    QStringList left = dir.entryList(QDir::Files);
    EXPECT_TRUE(left.contains("MERKEZ_2.ydk"));
    EXPECT_TRUE(left.contains("MERKEZ_2_20260101_120000.ydk"));
    EXPECT_FALSE(left.contains("MERKEZ_20260101_120000.ydk"));
    EXPECT_EQ(left.filter(QRegularExpression("^MERKEZ_\\d{8}_\\d{6}\\.ydk$")).size(), 1);

    EXPECT_EQ(pgDbnameConninfo("a b='c'\\d"), "dbname='a b=\\'c\\'\\\\d'");
    if (firm.info().engine != Engine::PostgreSQL) return;
    ConnectionInfo other = firm.info();
    other.database = "dbname=" + firm.info().database;
    EXPECT_ANY_THROW(backupDatabase(other, dir.filePath("baska.dump")));
    EXPECT_FALSE(QFileInfo(dir.filePath("baska.dump")).size() > 0);
}

// Saved, a job runs on a worker thread and records its outcome.
TEST_F(BackupTest, RunnerRecordsTheOutcome)
{
    vx::testing::SessionScope scope(firm.db());
    BackupRunner runner;
    QString done;
    QObject::connect(&runner, &BackupRunner::finished, [&](const QString&, const QString& r) { done = r; });
    ASSERT_TRUE(runner.start(firm.db(), stored.BCKNAME));
    EXPECT_FALSE(runner.start(firm.db(), stored.BCKNAME)); // running already
    QElapsedTimer t;
    t.start();
    while (done.isEmpty() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(done.startsWith("Tamamlandı: ")) << qPrintable(done);
    const BackupJob after = readBackupJobs(firm.db()).value(0);
    EXPECT_FALSE(after.running);
    EXPECT_TRUE(after.BCKSONTAR.isValid());
    EXPECT_TRUE(after.BCKSONUC.startsWith("Tamamlandı"));
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath("Yedek'li.ydk")));
}

// The card: a new row's defaults, F7 before saving, a refused hour, a saved row runs once.
class BackupCard : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                           "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN"});
        firm.copyDictionary({"BACKUPJOB"});
        vx::testing::copyDeliveredRows(firm.db(), "YITML", "XOBJ = '0980'");
        vx::testing::copyDeliveredRows(firm.db(), "YRAPHARM", "RKODU = 'L_BACKUPJOB'");
        firm.db().exec("DELETE FROM BACKUPJOB");
        firm.db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('G', 'BCKPATH', :P)", {{"P", folder.path()}});
    }
    void TearDown() override { delete form.data(); }
    QLineEdit* control(const char* field) { return qobject_cast<QLineEdit*>(u4EkranKontrolBul(form->GirisPaneli, field)); }
    void type(const char* field, const QString& text)
    {
        QLineEdit* e = control(field);
        ASSERT_NE(e, nullptr) << field;
        e->setText(text);
        Q_EMIT e->textEdited(text);
    }
    void f7() { QTest::keyClick(form.data(), Qt::Key_F7); }
    QString waitForRun()
    {
        QElapsedTimer t;
        t.start();
        while (done.isEmpty() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QString r = done;
        done.clear();
        return r;
    }
    QPointer<TfBackupJob> form;
    QString done;
};

TEST_F(BackupCard, DefaultsChecksAndASavedRowRunsOnce)
{
    vx::testing::SessionScope scope(firm.db());
    vx::testing::ScriptedDialogHost host;
    QObject context; // the connection goes with the test
    QObject::connect(&BackupScheduler::instance().runner(), &BackupRunner::finished, &context,
                     [&](const QString&, const QString& r) { done = r; });
    form = backupdbAc();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Yedekleme İşleri");
    EXPECT_EQ(form->mIsiBaslat->text(), "İşi Başlat");
    EXPECT_EQ(form->mIsiBaslat->shortcut(), QKeySequence(Qt::Key_F7));
    form->btnyeni->click();
    EXPECT_EQ(control("BCKNAME")->text(), DatabaseServer::nameOf(firm.info()));
    EXPECT_EQ(control("BCKPATH")->text(), folder.path());
    EXPECT_EQ(control("BCKSAAT")->text(), "17");
    EXPECT_EQ(control("BCKDAKIKA")->text(), "30");
    EXPECT_EQ(control("BCKPERIOD")->text(), "1");
    // Period, hour and minute take two characters.
    for (const char* f : {"BCKSAAT", "BCKDAKIKA", "BCKPERIOD"}) {
        control(f)->clear();
        QTest::keyClicks(control(f), "123");
        EXPECT_EQ(control(f)->text(), "12") << f;
    }
    f7();
    EXPECT_EQ(host.texts(), QStringList{"Önce Kaydetmelisiniz"});

    // A refused hour or minute: the message, nothing saved, the values still there.
    for (const char* bad : {"BCKSAAT=24", "BCKDAKIKA=60", "BCKPERIOD=-1", "BCKSAAT="}) {
        const QStringList p = QString::fromLatin1(bad).split(u'=');
        type("BCKSAAT", "9");
        type("BCKDAKIKA", "30");
        type("BCKPERIOD", "1");
        type(p[0].toLatin1().constData(), p[1]);
        host.clear();
        form->btnpost->click();
        EXPECT_EQ(host.texts().value(0), "Hatalı bilgi girdiniz") << bad;
        EXPECT_TRUE(readBackupJobs(firm.db()).isEmpty()) << bad;
        EXPECT_EQ(form->backupjob.State(), DataSetState::Insert) << bad;
    }

    // Saved, the job runs at once; running, it cannot start twice.
    host.clear();
    type("BCKSAAT", "9");
    type("BCKDAKIKA", "5");
    type("BCKPERIOD", "0"); // on demand only: passes the check
    type("BCKNAME", "GUNLUK");
    form->btnpost->click();
    EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" / ").toStdString();
    f7();
    EXPECT_EQ(host.texts(), QStringList{"İş bulunamadı veya işlem şu an devam ediyor"});
    EXPECT_TRUE(waitForRun().startsWith("Tamamlandı"));
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath("GUNLUK.ydk")));
    const BackupJob saved = readBackupJobs(firm.db()).value(0);
    EXPECT_EQ(saved.BCKNAME, "GUNLUK");
    EXPECT_EQ(saved.BCKSAAT, 9);
    EXPECT_EQ(saved.BCKDAKIKA, 5);
    EXPECT_EQ(saved.BCKPERIOD, 0);
    EXPECT_EQ(saved.BCKBASTAR, QDate(2026, 12, 19));

    // Opened from the list, unchanged, F7 runs it; changed, it must be saved first.
    host.clear();
    form->btnCikis->click();
    ASSERT_TRUE(form->qry->Locate("BCKNAME", "GUNLUK"));
    form->DBGrid1DblClick();
    f7();
    EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" / ").toStdString();
    EXPECT_TRUE(waitForRun().startsWith("Tamamlandı"));
    type("ACIKLAMA", "Günlük yedek");
    f7();
    EXPECT_EQ(host.texts(), QStringList{"Önce Kaydetmelisiniz"});

    // A run that ends while the list is shown updates it: here one that finds no folder.
    form->btncancel->click();
    form->btnCikis->click();
    ASSERT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    firm.db().exec("UPDATE BACKUPJOB SET BCKPATH = :P", {{"P", folder.path() + "/yok"}});
    ASSERT_TRUE(BackupScheduler::instance().runner().start(firm.db(), "GUNLUK"));
    EXPECT_TRUE(waitForRun().startsWith("Hata"));
    ASSERT_TRUE(form->qry->Locate("BCKNAME", "GUNLUK"));
    EXPECT_TRUE(form->qry->FieldByName("BCKSONUC").asString().startsWith("Hata")) << form->qry->FieldByName("BCKSONUC").asString().toStdString();
    form->DBGrid1DblClick();

    // Deleted, the row and so its schedule are gone.
    host.clear();
    host.answer(mrYes);
    form->btniptal->click();
    EXPECT_TRUE(readBackupJobs(firm.db()).isEmpty());
}
