/*
 * Drives RecordCycle through saving, deleting and loading DEPO records on a real test database and
 * checks the rows, the locks in YKILIT, the messages shown and the state of the record afterwards.
 * A Workstation ties a DataSet to a cycle; putting a loaded record into edit takes its lock, and a
 * finished save, a cancel or another load releases it. Tests replace the cycle's hooks or the
 * record's events to make a step fail, and answers to questions must be queued in the dialog host
 * before the call that asks them. Two tests add a second workstation on its own connection.
 */
#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/recordcycle.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

const QString kDepot = QStringLiteral("D01");
const QString kOtherDepot = QStringLiteral("D02");
const QString kSaveFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
const QString kDeleteFailed = QStringLiteral("İptal işlemi tamamlanamadı");
const QString kDeleteQuestion = QStringLiteral("Kayıt silinecek?");
const QString kHandlerRefusal = QStringLiteral("Bu depoda hareket var");
const QString kLockedByA1 = QStringLiteral("Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: A1");

// One workstation: its connection, the record it edits and its cycle.
struct Workstation {
    explicit Workstation(std::unique_ptr<Database> connection) : ownDb(std::move(connection)), db(*ownDb) { setUp(); }
    explicit Workstation(Database& shared) : db(shared) { setUp(); }
    void setUp()
    {
        // The record gets its fields from the DEPO definition before it is opened, and the cycle
        // is built on the open record. The policy names DEPOKOD as the key and DEPOADI as a field
        // that must be filled.
        u4AlanlariYapBag("DEPO", record, db);
        record.Open();
        RecordCyclePolicy p = singleTablePolicy("DEPO", {"DEPOKOD"});
        p.requiredFields = {"DEPOADI"};
        cycle = std::make_unique<RecordCycle>(record, db, std::move(p));
        cycle->bindEvents();
        cycle->afterSave = [this] { ++saves; };
        cycle->afterDelete = [this] { ++deletes; };
    }
    // Must stay declared before db, which the first constructor binds to *ownDb. Members are
    // destroyed in reverse order, so the cycle goes first, then the record, and the connection
    // last. It stays null when the connection is shared.
    std::unique_ptr<Database> ownDb;
    Database& db;
    DataSet record;
    std::unique_ptr<RecordCycle> cycle;
    int saves = 0, deletes = 0;
};

// Starts each test with one depot, D01 "Merkez" with DEPOSIRA 3, and workstation a on the firm's
// own connection, signed in as A1.
class RecordCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "DEPO"});
        // The revision table is built from the DEPO definition, so it can hold a copy of a depot
        // row; the delete tests read it as DEPO_LOG.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "DEPO")));
        db().exec("UPDATE YDOSYAL SET LOGDOSYA = 'E' WHERE DOSYA = 'DEPO'");
        db().exec("INSERT INTO DEPO (DEPOKOD, DEPOADI, DEPOSIRA) VALUES (:K, 'Merkez', 3)", {{"K", kDepot}});
        a = std::make_unique<Workstation>(db());
    }
    Database& db() { return firm.db(); }
    int count(const QString& table, const QString& where = "1=1")
    {
        return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where).toInt();
    }
    QString depotName(const QString& code)
    {
        return db().scalar("SELECT DEPOADI FROM DEPO WHERE DEPOKOD = :K", {{"K", code}}).toString();
    }
    // The depot opened on the entry page: loaded and put into edit.
    void open(Workstation& w, const QString& code)
    {
        // The order matters: the lock is taken by Edit() for the key that load() has just brought
        // in.
        w.cycle->load({code});
        w.record.Edit();
    }
    void newDepot(Workstation& w, const QString& code, const QString& name)
    {
        // Leaves the record in Insert with DEPOSIRA unset; the caller saves or cancels it.
        w.record.Append();
        w.record.FieldByName("DEPOKOD").setValue(code);
        w.record.FieldByName("DEPOADI").setValue(name);
    }

    // Declared first so that it is destroyed last: the session scope and the workstation both use
    // its connection.
    TempFirm firm;
    SessionScope scope{firm.db(), "A1"};
    ScriptedDialogHost host;
    std::unique_ptr<Workstation> a;
};

} // namespace

TEST_F(RecordCycleTest, EditTakesTheLockAndTheSaveReplacesTheRowAndReleasesIt)
{
    open(*a, kDepot);
    // The lock row holds the table, the key value and the user code, which is how another user's
    // message can name A1.
    EXPECT_EQ(count("YKILIT", "DOSYA = 'DEPO' AND XWHERE = 'D01' AND KNO = 'A1'"), 1);
    a->record.FieldByName("DEPOADI").setValue("Merkez Depo");
    EXPECT_EQ(a->cycle->save(), RecordCycle::Result::Done);
    EXPECT_EQ(depotName(kDepot), "Merkez Depo");
    EXPECT_EQ(db().scalar("SELECT DEPOSIRA FROM DEPO").toInt(), 3); // the whole row written again
    // The lock goes with the successful save, not with a later close of the record.
    EXPECT_EQ(count("YKILIT"), 0);
    EXPECT_EQ(a->record.State(), DataSetState::Browse);
    EXPECT_EQ(a->saves, 1);
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(RecordCycleTest, NewRecordIsInsertedWithoutALock)
{
    // There is no stored row to lock yet, so YKILIT stays empty before and after the save.
    newDepot(*a, kOtherDepot, "Şube");
    EXPECT_EQ(count("YKILIT"), 0);
    EXPECT_EQ(a->cycle->save(), RecordCycle::Result::Done);
    EXPECT_EQ(depotName(kOtherDepot), "Şube");
    EXPECT_TRUE(db().scalar("SELECT DEPOSIRA FROM DEPO WHERE DEPOKOD = 'D02'").isNull()); // null left out
    EXPECT_EQ(count("DEPO"), 2);
    // Edited again after the save, it is found by the key it was saved with.
    a->record.Edit();
    a->record.FieldByName("DEPOADI").setValue("Şube 2");
    EXPECT_EQ(a->cycle->save(), RecordCycle::Result::Done);
    EXPECT_EQ(depotName(kOtherDepot), "Şube 2");
    EXPECT_EQ(count("YKILIT"), 0);
}

// The missing-field text names every empty field of the list by its caption, in the list's
// order, each once; fields the record lacks are passed over.
TEST(MissingFields, NameEachEmptyFieldByItsCaption)
{
    // DEPO is given no caption, so the text falls back to its field name. The record stays in
    // Insert for all the cases, and each case sets all three fields again.
    DataSet d;
    d.addField("KOD", u'V', 10).DisplayLabel = QStringLiteral("Kodu");
    d.addField("ADI", u'V', 10).DisplayLabel = QStringLiteral("Adı");
    d.addField("DEPO", u'V', 10);
    d.Open();
    d.Append();
    struct Case {
        const char* what;
        QVariant kod, adi, depo;
        bool trimmed;
        QString text;
    } cases[] = {
        {"none empty", "K", "A", "D", false, QString()},
        {"one", "K", "", "D", false, "Eksik bilgi girdiniz (Adı)"},
        {"two in the list's order, no caption: the name", "", "A", "", false, "Eksik bilgi girdiniz (Kodu, DEPO)"},
        {"blanks count as empty when trimmed", "  ", "A", "D", true, "Eksik bilgi girdiniz (Kodu)"},
        {"blanks are a value otherwise", "  ", "A", "D", false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.FieldByName("KOD").setValue(c.kod);
        d.FieldByName("ADI").setValue(c.adi);
        d.FieldByName("DEPO").setValue(c.depo);
        // YOK is not a field of the record, and "kod" is KOD again in other letters. With KOD and
        // DEPO empty the text must read "Kodu, DEPO", without YOK and with Kodu named once.
        EXPECT_EQ(missingFieldsText(d, {"KOD", "ADI", "YOK", "DEPO", "kod"}, QStringLiteral("Eksik bilgi girdiniz"), c.trimmed),
                  c.text);
    }
}

// Refused means that the save stopped before its transaction; Failed means that it got past that
// point and was undone. The second adds the general save message after the specific one.
TEST_F(RecordCycleTest, ChecksRefuseBeforeAnyTransaction)
{
    struct Case {
        const char* what;
        const char* code;
        const char* name;
        bool checks;
        RecordCycle::Result result;
        QStringList texts;
    } cases[] = {
        {"required field empty", "D05", "", true, RecordCycle::Result::Refused, {"Eksik bilgi girdiniz (Depo Adı)"}},
        {"key taken", "D01", "Kopya", true, RecordCycle::Result::Refused, {"Kod Mevcut"}},
        // Without a screen no check runs, but the write still does not replace the row.
        {"key taken, no checks", "D01", "Kopya", false, RecordCycle::Result::Failed, {"Kod Mevcut", kSaveFailed}},
        {"required field empty, no checks", "D05", "", false, RecordCycle::Result::Done, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear();
        // The policy is changed on the live cycle, so each save has to follow the value set just
        // before it.
        a->cycle->policy().fieldChecks = c.checks;
        newDepot(*a, c.code, c.name);
        bool asked = false;
        // Notes whether the save got as far as this hook, which must run while no transaction is
        // open yet.
        a->cycle->beforeTransaction = [&] { asked = true; EXPECT_FALSE(db().inTransaction()); };
        EXPECT_EQ(a->cycle->save(), c.result);
        EXPECT_EQ(host.texts(), c.texts);
        EXPECT_EQ(asked, c.result != RecordCycle::Result::Refused);
        EXPECT_EQ(depotName(kDepot), "Merkez");
        // An unsuccessful save leaves the record in Insert with what was typed. It is cancelled
        // here so that the next case can append afresh.
        if (c.result != RecordCycle::Result::Done) {
            EXPECT_EQ(a->record.State(), DataSetState::Insert);
            EXPECT_EQ(a->record.FieldByName("DEPOADI").asString(), c.name);
            a->record.Cancel();
        }
        EXPECT_FALSE(db().inTransaction());
    }
    // D01 from the setup and D05 from the last case, which was saved with an empty name because
    // the checks were off.
    EXPECT_EQ(count("DEPO"), 2);
}

TEST_F(RecordCycleTest, QuestionCancelledBeforeTheTransactionWritesNothing)
{
    open(*a, kDepot);
    a->record.FieldByName("DEPOADI").setValue("Yeni ad");
    // Abort() in this hook ends the save as Refused and without a message. The record stays in
    // Edit, so the user can go on from where the question was cancelled.
    a->cycle->beforeTransaction = [] { Abort(); };
    EXPECT_EQ(a->cycle->save(), RecordCycle::Result::Refused);
    EXPECT_EQ(depotName(kDepot), "Merkez");
    EXPECT_EQ(a->record.State(), DataSetState::Edit);
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(RecordCycleTest, RefusalInTheHandlerRollsBackAndKeepsTheEdit)
{
    open(*a, kDepot);
    a->record.BeforePost = [this](DataSet&) {
        // Written in the save's transaction, then undone with it.
        db().exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D09', 'Yan kayıt')");
        u4Uyari(kHandlerRefusal);
        Abort();
    };
    a->record.FieldByName("DEPOADI").setValue("Değişti");
    // The same Abort() gives Failed here, because BeforePost runs inside the transaction. The
    // handler's own message comes first, then the general one.
    EXPECT_EQ(a->cycle->save(), RecordCycle::Result::Failed);
    EXPECT_EQ(host.texts(), (QStringList{kHandlerRefusal, kSaveFailed}));
    EXPECT_EQ(a->record.State(), DataSetState::Edit);
    EXPECT_EQ(a->record.FieldByName("DEPOADI").asString(), "Değişti");
    EXPECT_EQ(depotName(kDepot), "Merkez");
    EXPECT_EQ(count("DEPO", "DEPOKOD = 'D09'"), 0);
    EXPECT_EQ(count("YKILIT"), 1); // still editing: still locked
    EXPECT_EQ(a->saves, 0);
    // The edit was still open after the failed save, so it is this cancel that gives the lock
    // back.
    a->record.Cancel();
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(RecordCycleTest, FailureAfterTheWriteUndoesTheWriteAndTheUnlock)
{
    open(*a, kDepot);
    // Takes the place of the handler set by bindEvents(), so it must call written() itself. The
    // throw then comes after the cycle's own work but before the commit.
    a->record.AfterPost = [this](DataSet&) {
        a->cycle->written();
        throw DbError("bağlantı koptu");
    };
    a->record.FieldByName("DEPOADI").setValue("Değişti");
    EXPECT_EQ(a->cycle->save(), RecordCycle::Result::Failed);
    EXPECT_EQ(host.texts(), QStringList{kSaveFailed});
    EXPECT_EQ(depotName(kDepot), "Merkez");
    EXPECT_EQ(count("DEPO"), 1);
    // The lock row is back because its removal belonged to the same transaction as the write.
    // Without that, the record would still be in Edit but open to others.
    EXPECT_EQ(count("YKILIT"), 1);
    EXPECT_EQ(a->record.State(), DataSetState::Edit);
    EXPECT_EQ(a->record.FieldByName("DEPOADI").asString(), "Değişti");
    // The user tries again once the fault is gone.
    a->cycle->bindEvents();
    host.clear();
    // bindEvents() has put the cycle's own AfterPost back in place of the throwing one. The typed
    // value was kept, so it is saved without being entered again.
    EXPECT_EQ(a->cycle->save(), RecordCycle::Result::Done);
    EXPECT_EQ(depotName(kDepot), "Değişti");
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(RecordCycleTest, SaveJoinsTheOpenTransactionAndCommitsIt)
{
    // The caller's transaction already holds D07 when save() starts. The save adds D02 and commits
    // both, which with D01 makes three rows, and leaves no transaction open.
    db().beginTransaction();
    db().exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D07', 'Önceden')");
    newDepot(*a, kOtherDepot, "Şube");
    EXPECT_EQ(a->cycle->save(), RecordCycle::Result::Done);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count("DEPO"), 3);
    EXPECT_EQ(a->saves, 1);
}

TEST_F(RecordCycleTest, DeleteCopiesTheRowFirstAndReleasesTheLock)
{
    open(*a, kDepot);
    // The answer is queued first because remove() asks its question before it returns.
    host.answer(mrYes);
    EXPECT_EQ(a->cycle->remove(), RecordCycle::Result::Done);
    EXPECT_EQ(host.texts(), QStringList{kDeleteQuestion});
    EXPECT_EQ(host.lastCaption(), "Dikkat");
    EXPECT_EQ(count("DEPO"), 0);
    // The copy carries the deleted row's values, the type D and the user who deleted it.
    EXPECT_EQ(count("DEPO_LOG", "LOGTIP = 'D' AND DEPOKOD = 'D01' AND DEPOADI = 'Merkez' AND LOGUSER = 'A1'"), 1);
    EXPECT_EQ(count("YKILIT"), 0);
    EXPECT_EQ(a->deletes, 1);
}

TEST_F(RecordCycleTest, DeleteAnsweredNoOrRefusedChangesNothing)
{
    // Loaded but not put into edit, so no lock is held when the delete starts.
    a->cycle->load({kDepot});
    host.answer(mrNo);
    EXPECT_EQ(a->cycle->remove(), RecordCycle::Result::Refused);
    EXPECT_EQ(count("DEPO"), 1);

    // Takes the delete lock and then refuses, so the rollback has both a lock and a revision copy
    // to undo.
    a->record.BeforeDelete = [this](DataSet&) {
        a->cycle->lockForDelete();
        u4Uyari(kHandlerRefusal);
        Abort();
    };
    host.clear();
    host.answer(mrYes);
    EXPECT_EQ(a->cycle->remove(), RecordCycle::Result::Failed);
    EXPECT_EQ(host.texts(), (QStringList{kDeleteQuestion, kHandlerRefusal, kDeleteFailed}));
    EXPECT_EQ(count("DEPO"), 1);
    EXPECT_EQ(count("DEPO_LOG"), 0); // the revision copy went with the rollback
    // Unlike a failed save, a failed delete leaves no lock here: the record was not being edited,
    // so nothing needs to stay held.
    EXPECT_EQ(count("YKILIT"), 0);
    EXPECT_EQ(a->record.RecordCount(), 1);
    EXPECT_EQ(a->deletes, 0);
}

TEST_F(RecordCycleTest, SecondWorkstationIsRefusedTheLockedRecord)
{
    open(*a, kDepot);
    Workstation b(firm.connect());
    {
        // Inside this block the test acts as the second workstation, so the connection and the
        // user are both switched. The user is set back by hand before the block ends.
        ConnectionSwap onB(&b.db);
        scope.user("B2");
        b.cycle->load({kDepot});
        // The refusal shows who holds the record and then leaves Edit() by an exception, so the
        // record never gets into the Edit state.
        EXPECT_THROW(b.record.Edit(), SilentAbort);
        EXPECT_EQ(host.texts(), QStringList{kLockedByA1});
        EXPECT_EQ(b.record.State(), DataSetState::Browse);
        host.clear();
        host.answer(mrYes);
        EXPECT_EQ(b.cycle->remove(), RecordCycle::Result::Failed); // its delete needs the lock too
        EXPECT_EQ(host.texts(), (QStringList{kDeleteQuestion, kLockedByA1, kDeleteFailed}));
        scope.user("A1");
    }
    EXPECT_EQ(count("DEPO"), 1);
    // The refused attempts left A1's lock in place; it goes when A1 cancels.
    EXPECT_EQ(count("YKILIT"), 1);
    a->record.Cancel();
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(RecordCycleTest, RecordDeletedElsewhereIsNotCreatedAgain)
{
    // Without Edit() there is no lock, which is what lets the other workstation delete the row
    // meanwhile.
    a->cycle->load({kDepot}); // on screen, not yet edited
    Workstation b(firm.connect());
    {
        ConnectionSwap onB(&b.db);
        scope.user("B2");
        b.cycle->load({kDepot});
        host.answer(mrYes);
        ASSERT_EQ(b.cycle->remove(), RecordCycle::Result::Done);
        scope.user("A1");
    }
    host.clear();
    a->record.Edit();
    a->record.FieldByName("DEPOADI").setValue("Geç kalan");
    // The row's absence comes to light at the save, not at Edit(). The save must fail instead of
    // inserting the depot again, and the typed name must stay on screen.
    EXPECT_EQ(a->cycle->save(), RecordCycle::Result::Failed);
    ASSERT_EQ(host.texts().size(), 2);
    EXPECT_EQ(host.texts()[0], RecordCycleTexts().recordGone);
    EXPECT_EQ(host.texts()[1], kSaveFailed);
    EXPECT_EQ(count("DEPO"), 0);
    EXPECT_EQ(a->record.State(), DataSetState::Edit);
    EXPECT_EQ(a->record.FieldByName("DEPOADI").asString(), "Geç kalan");
    a->record.Cancel();
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(RecordCycleTest, LoadingAnotherRowReleasesThePendingLock)
{
    db().exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D02', 'Şube')");
    open(*a, kDepot);
    // Loading while D01 is still in edit drops that edit and its lock, then shows D02 without
    // locking it.
    EXPECT_TRUE(a->cycle->load({kOtherDepot}));
    EXPECT_EQ(count("YKILIT"), 0);
    EXPECT_EQ(a->record.FieldByName("DEPOADI").asString(), "Şube");
    a->record.Edit();
    EXPECT_EQ(count("YKILIT", "XWHERE = 'D02'"), 1);
    // An unknown key returns false but still leaves the old row: the record then holds one empty
    // row, and the lock on D02 is released.
    EXPECT_FALSE(a->cycle->load({"YOK"}));
    EXPECT_EQ(a->record.RecordCount(), 1);
    EXPECT_TRUE(a->record.FieldByName("DEPOKOD").isNull());
    EXPECT_EQ(count("YKILIT"), 0);
}
