/*
 * Checks the task form and the phone note form against a test database, by opening them as a menu
 * or another form would, setting dataset fields, clicking the save and delete buttons, and then
 * reading back both the tables and the dialogs shown. The fixture supplies the parameters, people,
 * firm and authority codes that the expected values rest on, and it owns the opened forms. Small
 * caller widgets stand in for the forms that open a task and record what comes back on closing.
 * The later tests cover the task report and the menu declarations.
 */
#include "organiser/gorevsahibi.h"
#include "organiser/istakip.h"
#include "organiser/istakiptel.h"
#include "organiser/registerforms.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/formregistry.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "reporting/mrs.h"
#include "core/tests/businessfixture.h"
#include "testing/statementcounter.h"

#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// A refused save shows its reason first and then kFailed, a refused delete its reason and then
// kDeleteFailed. The tests compare both texts in that order.
const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
const QString kDeleteFailed = QStringLiteral("İptal işlemi tamamlanamadı");
const QString kOutOfPeriod = QStringLiteral("Dönem dışı, işlem yapamazsınız");
const QString kNoRight = QStringLiteral("Bu işlemi yapmaya yetkiniz yoktur");

// The callers of the task form, each recording what the form handed back as it closed.
struct Workday : QWidget, WorkdayTaskOwner {
    // Keeps the number of each call and not just a count, because the tests tell a saved task (its
    // REFNO) from a form closed without saving (0).
    QList<double> calls;
    void gorevYeniKayit_refresh(double RefNo) override { calls << RefNo; }
};
struct Meeting : QWidget, MeetingTaskOwner {
    int calls = 0;
    void yapilmasigerekenlerrefresh() override { ++calls; }
};
struct Action : QWidget, ActionTaskOwner {
    int calls = 0;
    void gorevrefresh() override { ++calls; }
};

// Names the tables its tests need, then fills them. Each test starts as user 99 with a period from
// 2000 to 2099; plainUser() switches to the restricted user 7.
class IstakipTest : public vx::testing::BusinessTest {
protected:
    IstakipTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART", "PERS", "ISTAKIP",
                        "ISTAKIPTEL"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0650','0655')");
        // Copies just the layout rows of the two list forms. The report test adds its own row.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_ISTAKIP','L_ISTAKIPTEL')");
        // The server's clock decides a new row's date: the period holds it.
        scope.user("99").period(QDate(2000, 1, 1), QDate(2099, 12, 31));
        registerOrganiserForms();
        // These three parameters make A, B and K the new, waiting and finished states. The test of
        // the team number relies on the same letters.
        param("ISYENIKOD", "A");
        param("ISBEKKOD", "B");
        param("ISBITKOD", "K");
        // Ties user 99 to person P99, which is why the default giver and receiver of a new task
        // are expected to be P99.
        insert("PERS", {{"PKODU", "P99"}, {"KNO", "99"}});
        insert("PERS", {{"PKODU", "P7"}, {"KNO", "7"}});
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Anadolu Ltd"}});
        insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "ANK"}});
        insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "IST"}});
    }
    ~IstakipTest() override
    {
        // Runs before the members and the base are destroyed, so the caller widgets still exist
        // while the forms go. A form that a test deleted itself has left a null QPointer and is
        // skipped.
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
    }
    template <class F> F* keep(F* f)
    {
        // A null form is handed back unregistered, so that the test can assert on it.
        if (f) opened << f;
        return f;
    }
    Tfistakip* task(bool yeni, const QString& filtre = {}, const QString& liste = {}, double refno = 0,
                    QWidget* owner = nullptr)
    {
        // The caller's number is passed under "SahipRefNo" even when it is 0; `liste` and `filtre`
        // select the stored task to show.
        return keep(istakipAc(
            {.yeni = yeni, .filtre = filtre, .liste = liste, .owner = owner, .ek = {{"SahipRefNo", refno}}}));
    }
    // A user with the module right of the form and the authority code ANK.
    void plainUser()
    {
        insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_TEKLIF_PROJE"}, {"YETKI", "E"}});
        insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_ISTAKIP_FISLER"}, {"YETKI", "E"}});
        // ANK is the one code given to user 7. IST exists in the code list but is not granted,
        // which lets the tests tell a forbidden code from an unknown one.
        insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "ANK"}});
        scope.user("7");
    }
    static QString text(DataSet& d, const char* f) { return d.FieldByName(QLatin1String(f)).asString(); }
    QStringList post(TfBaseFormDBM& f)
    {
        // Drops earlier messages, so the result holds only what this click showed. An empty list
        // means the save raised no dialog.
        dialogs.clear();
        f.btnpost->click();
        return dialogs.texts();
    }
    QStringList taskRow(double refno)
    {
        // COALESCE makes a null and an empty or zero value read the same, so the expected rows
        // don't depend on which of the two was stored. The columns come back joined with "|".
        return rows("SELECT COALESCE(GVEREN,''), COALESCE(GALAN,''), COALESCE(ISLAH,''), ALARMGVEREN, ALARMGALAN, "
                    "COALESCE(TREFNO,0), COALESCE(DOFREFNO,0) FROM ISTAKIP WHERE REFNO=:N",
                    {{"N", refno}});
    }
    QList<QPointer<QWidget>> opened;
    Workday workday;
    Meeting meeting;
    Action action;
};

// Who opens a new task decides its receiver and the number it carries.
TEST_F(IstakipTest, ANewTaskTakesItsDefaultsFromItsCaller)
{
    struct Case {
        const char* name;
        QWidget* owner;
        double refno;
        const char* row; // giver|receiver|state|alarms|meeting|action
    };
    // The number 12 lands in the sixth column for a meeting and 34 in the seventh for an action.
    // Only the action leaves the receiver empty.
    const Case cases[] = {
        {"menu", nullptr, 0, "P99|P99|A|H|H|0|0"},
        {"work centre", &workday, 0, "P99|P99|A|H|H|0|0"},
        {"meeting", &meeting, 12, "P99|P99|A|H|H|12|0"},
        {"action", &action, 34, "P99||A|H|H|0|34"},
        // A number from a caller that is neither is not kept.
        {"menu with a number", nullptr, 56, "P99|P99|A|H|H|0|0"},
    };
    // The table starts empty and each case saves its task before the next form opens, so the
    // numbers run from 1 to 5.
    double expectedRef = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tfistakip* f = task(true, {}, {}, c.refno, c.owner);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), "Görevler");
        ASSERT_EQ(f->istakip.State(), DataSetState::Insert);
        // The number is already there in the unsaved row. The increment sits inside the check, so
        // it has to run exactly once per case.
        EXPECT_EQ(f->istakip.FieldByName("REFNO").asFloat(), ++expectedRef);
        const QDateTime bastar = f->istakip.FieldByName("BASTAR").asDateTime();
        EXPECT_TRUE(bastar.isValid());
        // Both alarm dates start equal to the start date, although both alarm flags are stored as
        // "H".
        EXPECT_EQ(f->istakip.FieldByName("ALARMATARIH").asDateTime(), bastar);
        EXPECT_EQ(f->istakip.FieldByName("ALARMGTARIH").asDateTime(), bastar);
        f->istakip.FieldByName("GOREV").setValue(QStringLiteral("Teklif hazırla"));
        EXPECT_EQ(post(*f), QStringList());
        EXPECT_EQ(taskRow(expectedRef), QStringList{QString::fromUtf8(c.row)});
        // After the save the form remembers the number of the row it wrote.
        EXPECT_EQ(f->SonKayitNo, expectedRef);
    }
}

TEST_F(IstakipTest, WithNoNewStateParameterANewTaskHasNoState)
{
    // Replaces the "A" set by the fixture, and must come before the form opens, because the state
    // is filled in when the new row is made.
    param("ISYENIKOD", "");
    Tfistakip* f = task(true);
    EXPECT_EQ(text(f->istakip, "ISLAH"), "");
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(value("SELECT COALESCE(ISLAH,'') FROM ISTAKIP WHERE REFNO=1").toString(), "");
}

// A team number belongs only to the new, waiting and finished states.
TEST_F(IstakipTest, TheTeamNumberIsClearedOutsideTheThreeStates)
{
    // Pairs of state and expected team number: "A" keeps the 5, while "X" and the empty state turn
    // it into 0 (or null, which the query reads as 0).
    const std::pair<const char*, int> cases[] = {{"A", 5}, {"B", 5}, {"K", 5}, {"X", 0}, {"", 0}};
    Tfistakip* f = task(true);
    for (const auto& [state, team] : cases) {
        SCOPED_TRACE(state);
        // One form serves all five cases. The first writes the inserted row; after a save the
        // dataset is in Browse and needs Edit() before a field is set.
        if (f->istakip.State() == DataSetState::Browse) f->istakip.Edit();
        f->istakip.FieldByName("ISLAH").setValue(QString::fromLatin1(state));
        // Set again in every case, since the one before may have cleared it.
        f->istakip.FieldByName("EKIPNO").setValue(5);
        EXPECT_EQ(post(*f), QStringList());
        EXPECT_EQ(value("SELECT COALESCE(EKIPNO,0) FROM ISTAKIP WHERE REFNO=1").toInt(), team);
    }
}

TEST_F(IstakipTest, AnAuthorityCodeTheUserMayNotUseStopsTheSave)
{
    // The user has to change before the form is opened, so that the form works under the rights of
    // user 7.
    plainUser();
    Tfistakip* f = task(true);
    f->istakip.FieldByName("YETKIKODU").setValue(QStringLiteral("IST"));
    EXPECT_EQ(post(*f), (QStringList{kNoRight, kFailed}));
    // The refused row stays in Insert with its values, so correcting the code and saving again on
    // the same form is enough.
    EXPECT_EQ(f->istakip.State(), DataSetState::Insert);
    EXPECT_EQ(count("ISTAKIP"), 0);
    f->istakip.FieldByName("YETKIKODU").setValue(QStringLiteral("ANK"));
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(count("ISTAKIP"), 1);

    // For the administrator a code missing from the list.
    scope.user("99");
    Tfistakip* g = task(true);
    // No OKOD row holds YOK. User 99 is not stopped by the right to a code, as user 7 was, but by
    // the missing code itself.
    g->istakip.FieldByName("YETKIKODU").setValue(QStringLiteral("YOK"));
    EXPECT_EQ(post(*g), (QStringList{"Yetki kodu bulunamadı", kFailed}));
    EXPECT_EQ(count("ISTAKIP"), 1);
}

TEST_F(IstakipTest, ATaskOutsideTheActivePeriodIsNeitherSavedNorDeleted)
{
    Tfistakip* f = task(true);
    // Moves the start date to before 1 January 2000, the first day of the fixture's period.
    f->istakip.FieldByName("BASTAR").setValue(day(1999, 6, 1));
    EXPECT_EQ(post(*f), (QStringList{kOutOfPeriod, kFailed}));
    EXPECT_EQ(count("ISTAKIP"), 0);

    // Written straight into the table, because the form itself would refuse to save a task with
    // this date.
    insert("ISTAKIP", {{"REFNO", 40}, {"GOREV", "Eski"}, {"BASTAR", day(1999, 6, 1)}});
    Tfistakip* g = task(false, "REFNO=40", "1");
    ASSERT_EQ(g->istakip.FieldByName("REFNO").asInteger(), 40);
    dialogs.clear();
    // The answer must be queued before the click, which asks the question while it runs.
    dialogs.answer(mrYes); // "Kayıt silinecek?"
    g->btniptal->click();
    // mid(1) leaves out the delete question and keeps the refusal.
    EXPECT_EQ(dialogs.texts().mid(1), (QStringList{kOutOfPeriod, kDeleteFailed}));
    EXPECT_EQ(count("ISTAKIP"), 1);
}

// "Görev Detay" for a task outside the user's codes: the authority filter joins the condition.
TEST_F(IstakipTest, ATaskOutsideTheUsersCodesShowsAnEmptyList)
{
    insert("ISTAKIP", {{"REFNO", 50}, {"GOREV", "İstanbul"}, {"YETKIKODU", "IST"}});
    insert("ISTAKIP", {{"REFNO", 51}, {"GOREV", "Ankara"}, {"YETKIKODU", "ANK"}});
    plainUser();
    Tfistakip* hidden = task(false, "REFNO=50", "1", 0, &workday);
    EXPECT_TRUE(hidden->qry->IsEmpty());
    // The condition of the caller comes first and the authority filter is joined with "and". Row
    // 50 has the code IST, so for a user with ANK both together find nothing.
    EXPECT_TRUE(hidden->SabitFiltre.startsWith("REFNO=50 and ")) << hidden->SabitFiltre.toStdString();
    Tfistakip* shown = task(false, "REFNO=51", "1", 0, &workday);
    EXPECT_EQ(shown->qry->RecordCount(), 1);
    EXPECT_EQ(text(shown->istakip, "GOREV"), "Ankara");
    // The menu's list: every task the user may see.
    Tfistakip* all = task(false);
    // Two tasks are stored, 50 and 51, and only the one with ANK is listed.
    EXPECT_EQ(all->qry->RecordCount(), 1);
}

// Once the session has opened it, "Görev Detay" reads its list row and its task and nothing
// of the dictionary, the screen, the layout or the rights, yet shows what changed since.
TEST_F(IstakipTest, ARepeatedTaskDetailReadsOnlyItsListRowAndItsTask)
{
    insert("ISTAKIP", {{"REFNO", 51}, {"GOREV", "Ankara"}, {"YETKIKODU", "ANK"}, {"BASTAR", day(2026, 6, 1)}});
    plainUser();
    // The first opening pays for what the session keeps. Deleting the form makes the second
    // opening build a new one instead of reusing this one.
    delete task(false, "REFNO=51", "1");
    // Changed behind the form's back: a task served from memory would still show the old text.
    db().exec("UPDATE ISTAKIP SET GOREV = 'Ankara şubesi' WHERE REFNO = 51");
    Tfistakip* f = nullptr;
    {
        // Lives only inside this block, so that the checks and the save below add nothing to the
        // count.
        vx::testing::StatementCounter counter;
        f = task(false, "REFNO=51", "1");
        // One statement for the list row and one for the task. Both name ISTAKIP, as the next
        // check confirms, so nothing else was read.
        EXPECT_EQ(counter.count(), 2) << counter.statements().join('\n').toStdString();
        EXPECT_EQ(counter.count("ISTAKIP"), 2);
    }
    EXPECT_EQ(text(f->istakip, "GOREV"), "Ankara şubesi");
    // The edit button is visible here and hidden at the end of the test; the pair shows that the
    // denied right made the difference.
    EXPECT_FALSE(f->btnedit->isHidden());
    // The entry page edits the row it was opened on.
    f->istakip.FieldByName("SONUC").setValue("Tamam");
    EXPECT_EQ(post(*f), QStringList{});
    EXPECT_EQ(value("SELECT SONUC FROM ISTAKIP WHERE REFNO=51").toString(), "Tamam");
    delete f;

    // A right taken away in the session counts at the next opening.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_TEKLIF_PROJE"}, {"YETKIKODU", "UPD"}, {"YETKI", "H"}});
    // Created after the insert above, which names YETKIH too and would otherwise be counted.
    vx::testing::StatementCounter counter;
    f = task(false, "REFNO=51", "1");
    EXPECT_TRUE(f->btnedit->isHidden());
    EXPECT_EQ(counter.count("YETKIH"), 2) << counter.statements().join('\n').toStdString(); // M_YTK and the form's module
}

TEST_F(IstakipTest, ClosingTheTaskFormReloadsItsCallersList)
{
    Tfistakip* w = task(true, {}, {}, 0, &workday);
    w->istakip.FieldByName("GOREV").setValue(QStringLiteral("Ara"));
    post(*w);
    // Saving alone must not call the caller back; that happens on closing.
    EXPECT_TRUE(workday.calls.isEmpty());
    w->close();
    // 1 is the REFNO of the task just saved.
    EXPECT_EQ(workday.calls, QList<double>{1});

    // Opened from the list, nothing saved: no task to name.
    Tfistakip* m = task(false, {}, {}, 0, &workday);
    m->close();
    // The second close adds 0, since that form saved nothing.
    EXPECT_EQ(workday.calls, (QList<double>{1, 0}));

    Tfistakip* t = task(true, {}, {}, 12, &meeting);
    t->istakip.FieldByName("GOREV").setValue(QStringLiteral("Tutanak"));
    post(*t);
    t->close();
    EXPECT_EQ(meeting.calls, 1);

    // Shows the task saved at the start of this test, now with the action as its caller.
    Tfistakip* a = task(false, "REFNO=1", "1", 0, &action);
    a->close();
    EXPECT_EQ(action.calls, 1);
    // Each form calls back its own caller: closing the action's form leaves the counts of the
    // other two as they were.
    EXPECT_EQ(meeting.calls, 1);
    EXPECT_EQ(workday.calls.size(), 2);
}

// --- Phone notes ---------------------------------------------------------------------

TEST_F(IstakipTest, ANewPhoneNoteTakesItsDefaultsAndShowsTheFirm)
{
    TfIstakipTel* f = keep(istakiptelAc({.yeni = true, .owner = &workday}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Telefon Notları");
    ASSERT_EQ(f->istakiptel.State(), DataSetState::Insert);
    EXPECT_EQ(f->istakiptel.FieldByName("REFNO").asInteger(), 1);
    EXPECT_EQ(text(f->istakiptel, "ACIL"), "H");
    EXPECT_TRUE(f->istakiptel.FieldByName("TARIH").asDateTime().isValid());
    f->istakiptel.FieldByName("KODU").setValue(QStringLiteral("C1"));
    f->istakiptel.FieldByName("PKODU").setValue(QStringLiteral("P7"));
    // Setting KODU to C1 brings the name from KART while the note is still unsaved.
    EXPECT_EQ(text(f->istakiptel, "FIRMA"), "Anadolu Ltd");
    EXPECT_EQ(f->istakiptel.FieldByName("FIRMA").DisplayLabel, "Firma");
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(rows("SELECT KODU, PKODU, ACIL FROM ISTAKIPTEL"), QStringList{"C1|P7|H"});
    // The looked-up name must also survive the save, after which the row is shown again.
    EXPECT_EQ(text(f->istakiptel, "FIRMA"), "Anadolu Ltd");
    f->close();
    EXPECT_TRUE(workday.calls.isEmpty()); // the caller is kept, never called back
}

TEST_F(IstakipTest, APhoneNoteOutsideThePeriodIsNotSavedAndARefusedDeleteStays)
{
    TfIstakipTel* f = keep(istakiptelAc({.yeni = true}));
    f->istakiptel.FieldByName("TARIH").setValue(day(1999, 1, 5));
    EXPECT_EQ(post(*f), (QStringList{kOutOfPeriod, kFailed}));
    EXPECT_EQ(count("ISTAKIPTEL"), 0);

    // Inserted directly, as the form refuses this date.
    insert("ISTAKIPTEL", {{"REFNO", 9}, {"TARIH", day(1999, 1, 5)}, {"KODU", "C1"}});
    TfIstakipTel* g = keep(istakiptelAc());
    // A lambda because the row is opened twice: the refused delete puts the form back on its list.
    // A failed ASSERT leaves only the lambda and not the test.
    const auto show = [&] {
        ASSERT_TRUE(g->qry->Locate("REFNO", 9));
        runGuarded([&] { g->DBGrid1DblClick(); });
        ASSERT_EQ(g->istakiptel.FieldByName("REFNO").asInteger(), 9);
    };
    show();
    EXPECT_EQ(text(g->istakiptel, "FIRMA"), "Anadolu Ltd");
    dialogs.clear();
    dialogs.answer(mrYes); // "Kayıt silinecek?"
    g->btniptal->click();
    // As with the task, the first text is the question and is left out.
    EXPECT_EQ(dialogs.texts().mid(1), (QStringList{kOutOfPeriod, kDeleteFailed}));
    EXPECT_EQ(count("ISTAKIPTEL"), 1);
    // Back on the list, the note still there.
    EXPECT_EQ(g->PageControl1->currentWidget(), g->TabSheet2);
    EXPECT_EQ(g->qry->RecordCount(), 1);

    // Inside the period the delete goes through.
    scope.period(QDate(1999, 1, 1), QDate(1999, 12, 31));
    // The same form is used on, so this also shows that the period is checked at the moment of the
    // delete and not fixed when the form opened.
    show();
    dialogs.answer(mrYes);
    g->btniptal->click();
    EXPECT_EQ(count("ISTAKIPTEL"), 0);
}

// The report "Görev Listesi" (menu "301703") lists the tasks saved here with their firms.
TEST_F(IstakipTest, TheTaskReportListsTheSavedTasks)
{
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'R_ISTAKIP_RAP'");
    // Both tasks name the same firm on purpose: the report must list two rows and not one for the
    // firm.
    for (const char* kodu : {"C1", "C1"}) {
        Tfistakip* f = task(true);
        f->istakip.FieldByName("GOREV").setValue(QStringLiteral("Ziyaret"));
        f->istakip.FieldByName("KODU").setValue(QString::fromLatin1(kodu));
        EXPECT_EQ(post(*f), QStringList());
    }
    Tfmrs* r = keep(mrsshwAc("R_ISTAKIP_RAP", "M_ISTAKIP_RAP"));
    ASSERT_TRUE(r);
    r->tbListeClick();
    // An ASSERT, because the loop below reads row 0.
    ASSERT_EQ(r->qSorgu->RecordCount(), 2);
    bool firm = false;
    // Searches every column of the first row, so the test doesn't depend on the column order. The
    // tasks store only the code C1, so the name has to come from KART.
    for (int c = 0; c < r->cxGrid1->model()->columnCount(); ++c) firm |= r->cxGrid1->model()->cellText(0, c) == "Anadolu Ltd";
    EXPECT_TRUE(firm);
}

TEST(IstakipDeclaration, TheMenuCodesOpenTheFormsOnTheirRights)
{
    // This test has no fixture and so must register the forms itself before it looks them up.
    registerOrganiserForms();
    const DeclaredForm* t = formOfMenuCode("3009");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->declaration.formClass, "Tfistakip");
    EXPECT_EQ(t->declaration.module, "M_TEKLIF_PROJE");
    // The module of the form and the right of its menu entry differ here: M_TEKLIF_PROJE against
    // M_ISTAKIP.
    EXPECT_EQ(t->declaration.rightOfMenu(), "M_ISTAKIP");
    const DeclaredForm* n = formOfMenuCode("3010");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->declaration.formClass, "TfIstakipTel");
    EXPECT_EQ(n->declaration.rightOfMenu(), "M_ISTAKIP_FISLER");
}

} // namespace
