/*
 * Drives the meeting form against a test database and checks what ends up in the tables, in the
 * rows held in memory and in the dialogs shown. The fixture's constructor stores persons, users
 * and authority codes for each test; its helpers store a meeting with its rows, open it in edit
 * and add rows through the form's own buttons. Rows added that way stay in memory until post()
 * saves the meeting, so memoryRows shows what the form holds and storedParticipants and
 * storedAgenda show what was written. Dialog answers have to be queued before the click that
 * raises the question.
 */
#include "organiser/linkedtasks.h"
#include "organiser/toplantitakibi.h"
#include "organiser/tests/linkedtasksfixture.h"

#include "core/raporyazdir.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/fu4list.h"
#include "framework/formregistry.h"
#include "messaging/msgyaz.h"
#include "reporting/mrs.h"
#include "reporting/tests/pdftext.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vx;
using vx::testing::day;

namespace {

const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
const QString kNoRight = QStringLiteral("Bu işlemi yapmaya yetkiniz yoktur");

// A time of day on the fixed date 1899-12-30, the zero day of Delphi style date values. The form
// prints just hours and minutes, so saat(9, 5) comes out as "09:05" and the date part is not seen.
QDateTime saat(int h, int m)
{
    return QDateTime(QDate(1899, 12, 30), QTime(h, m));
}

class ToplantiTest : public vx::testing::LinkedTasksTest {
protected:
    ToplantiTest()
    {
        // P1 and P2 are tied to users 7 and 99 through KNO, while P3 has no KNO. P3 is therefore a
        // valid participant who yields an empty recipient in the message test. Tests that do not
        // call scope.user run as user 99, so what that user creates is tied to P2.
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Kılıç"}, {"KNO", "7"}});
        insert("PERS", {{"PKODU", "P2"}, {"ADSOYAD", "Mehmet Öz"}, {"KNO", "99"}});
        insert("PERS", {{"PKODU", "P3"}, {"ADSOYAD", "Kullanıcısız"}});
        insert("KULLAN", {{"KNO", "7"}, {"ADI", "Ayşe"}});
        insert("KULLAN", {{"KNO", "99"}, {"ADI", "Yönetici"}});
        insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "ANK"}});
        insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "IST"}});
    }
    // Seen as "5" wherever the expected strings hold the REFNOM or TREFNO of this meeting.
    static constexpr double kMeeting = 5;
    // The trailing blank of "Bütçe " and the leading one of " Salon 1" matter: the message has to
    // trim them, while a comparison with the stored TOPADI has to include the blank. The default
    // yetki gives a meeting without an authority code.
    void storeMeeting(double refno = kMeeting, const char* yetki = "")
    {
        insert("TOPLANTIM", {{"REFNO", refno},
                             {"TARIH", day(2024, 3, 20)},
                             {"BASSAAT", saat(9, 5)},
                             {"BITSAAT", saat(10, 30)},
                             {"TOPADI", "Bütçe "},
                             {"TOPYERI", " Salon 1"},
                             {"TOPDURUM", "P"},
                             {"YETKIKODU", yetki}});
    }
    void participant(double refno, double meeting, const char* pkodu, const char* durum)
    {
        insert("TOPLANTIK", {{"REFNO", refno}, {"REFNOM", meeting}, {"PKODU", pkodu}, {"DURUM", durum}});
    }
    void agenda(double refno, double meeting, const char* gundem, const char* sonuc)
    {
        insert("TOPLANTIG", {{"REFNO", refno}, {"REFNOM", meeting}, {"GUNDEMACIKLAMA", gundem}, {"SONUCACIKLAMA", sonuc}});
    }
    // The stored meeting on the entry page, being edited as the entry page does.
    Tftoplantitakibi* showMeeting(double refno = kMeeting)
    {
        // Opening by filter finds the record, and the double click then brings it to the entry
        // page in edit. ASSERT needs a function that returns void, so this helper uses EXPECT and
        // returns null on failure; callers assert the pointer themselves.
        Tftoplantitakibi* f = toplantitakibiAc({.filtre = "REFNO=:REFNO", .parametreler = {{"REFNO", refno}}});
        EXPECT_TRUE(f);
        if (!f) return nullptr;
        EXPECT_EQ(f->qry->RecordCount(), 1);
        runGuarded([&] { f->DBGrid1DblClick(); });
        EXPECT_EQ(f->dSet.FieldByName("REFNO").asFloat(), refno);
        return f;
    }
    static QStringList memoryRows(const DataSet& d, const QStringList& fields)
    {
        QStringList out;
        // Reads by row number through rowValue, so the cursor stays where it is and a row being
        // edited is not disturbed. A null cell becomes an empty text between the bars.
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList cells;
            for (const QString& f : fields) cells << d.rowValue(r, d.FieldByName(f)).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // Going through the button lets OnNewRecord fill REFNO and REFNOM, and setting PKODU runs the
    // check against PERS. Post ends the row in memory; the table is written when the meeting is
    // saved. The meeting must be in edit or insert, otherwise the click adds nothing and the state
    // check fails. That ASSERT leaves this helper, not the calling test.
    void addParticipant(Tftoplantitakibi& f, const char* pkodu, const char* durum)
    {
        runGuarded([&] { f.katilimcilar->btnEkle->click(); });
        DataSet& k = f.katilimcilar->data;
        ASSERT_EQ(k.State(), DataSetState::Insert);
        k.FieldByName("PKODU").setValue(QString::fromUtf8(pkodu));
        k.FieldByName("DURUM").setValue(QString::fromUtf8(durum));
        k.Post();
    }
    // Takes the same path as addParticipant, but no code is checked here and sonuc may be empty.
    void addAgenda(Tftoplantitakibi& f, const char* gundem, const char* sonuc)
    {
        runGuarded([&] { f.gundem->btnEkle->click(); });
        DataSet& g = f.gundem->data;
        ASSERT_EQ(g.State(), DataSetState::Insert);
        g.FieldByName("GUNDEMACIKLAMA").setValue(QString::fromUtf8(gundem));
        g.FieldByName("SONUCACIKLAMA").setValue(QString::fromUtf8(sonuc));
        g.Post();
    }
    QStringList storedParticipants() { return rows("SELECT REFNO, REFNOM, PKODU, DURUM FROM TOPLANTIK ORDER BY REFNO"); }
    QStringList storedAgenda() { return rows("SELECT REFNO, REFNOM, GUNDEMACIKLAMA, SONUCACIKLAMA FROM TOPLANTIG ORDER BY REFNO"); }
};

TEST_F(ToplantiTest, ANewMeetingTakesItsNumberStateAndTheUsersFirstAuthorityCode)
{
    // User 99 holds ANK in both rounds. With the parameter at "E" the new meeting takes it over;
    // with an empty parameter the field stays empty although the user still has the code.
    insert("KULLANH", {{"KNO", "99"}, {"YETKIKODU", "ANK"}});
    struct Case {
        const char* param;
        const char* yetki;
    };
    for (const Case& c : {Case{"E", "ANK"}, Case{"", ""}}) {
        SCOPED_TRACE(c.param);
        param("YETKIKODUOTM", c.param);
        Tftoplantitakibi* f = toplantitakibiAc({.yeni = true});
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), "Toplantı Takibi");
        ASSERT_EQ(f->dSet.State(), DataSetState::Insert);
        EXPECT_EQ(text(f->dSet, "TOPDURUM"), "P");
        EXPECT_EQ(text(f->dSet, "YETKIKODU"), QString::fromLatin1(c.yetki));
        EXPECT_TRUE(f->katilimcilar->data.IsEmpty());
        EXPECT_TRUE(f->gundem->data.IsEmpty());
        EXPECT_EQ(f->PageControl2->currentWidget(), f->tsGundem);
        delete f;
    }
    // Each of the two forms drew a number as soon as its new record began, so the counter stands
    // at 2 although neither meeting was saved.
    EXPECT_EQ(value("SELECT FLAGNO FROM NOLAR WHERE FLAG='TOPLANTIMREFNO'").toInt(), 2);
}

TEST_F(ToplantiTest, ASaveWritesParticipantsAndAgendaWithTheMeeting)
{
    Tftoplantitakibi* f = toplantitakibiAc({.yeni = true});
    ASSERT_TRUE(f);
    f->dSet.FieldByName("TOPADI").setValue(QStringLiteral("Kalite"));
    addParticipant(*f, "P1", "Katıldı");
    addParticipant(*f, "P2", "Katılmadı");
    addAgenda(*f, "Hedefler", "Onaylandı");
    // XADSOYAD is looked up in PERS by PKODU, so the names are there before anything is saved.
    EXPECT_EQ(memoryRows(f->katilimcilar->data, {"PKODU", "XADSOYAD"}), (QStringList{"P1|Ayşe Kılıç", "P2|Mehmet Öz"}));
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(rows("SELECT REFNO, TOPADI, TOPDURUM FROM TOPLANTIM"), QStringList{"1|Kalite|P"});
    // Each table has its own counter: the participants get 1 and 2, and the agenda row starts at 1
    // again. The middle column is the number of the meeting in both tables.
    EXPECT_EQ(storedParticipants(), (QStringList{"1|1|P1|Katıldı", "2|1|P2|Katılmadı"}));
    EXPECT_EQ(storedAgenda(), QStringList{"1|1|Hedefler|Onaylandı"});

    // Saved again, edited: the rows are replaced as a whole.
    runGuarded([&] { f->btnedit->click(); });
    // Deleting the first row takes P1 out of memory, and the save then replaces both stored rows
    // with the one left. P2 keeps REFNO 2 because rows are written with the number they already
    // hold; the added agenda row draws 2 because its counter goes on.
    f->katilimcilar->data.First();
    runGuarded([&] { f->katilimcilar->btnSil->click(); });
    addAgenda(*f, "Bütçe", "");
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(storedParticipants(), QStringList{"2|1|P2|Katılmadı"});
    EXPECT_EQ(storedAgenda(), (QStringList{"1|1|Hedefler|Onaylandı", "2|1|Bütçe|"}));
}

// A participant row the database refuses, or an authority code the user may not use: nothing
// of the save is kept, the stored rows stay.
TEST_F(ToplantiTest, AFailedSaveLeavesTheStoredRows)
{
    storeMeeting(kMeeting, "ANK");
    participant(1, kMeeting, "P1", "Katıldı");
    agenda(1, kMeeting, "Hedefler", "Onaylandı");
    participant(9, 6, "P2", "Katıldı"); // another meeting's participant
    const QStringList participants = storedParticipants(), agendaRows = storedAgenda();

    Tftoplantitakibi* f = showMeeting();
    ASSERT_TRUE(f);
    f->dSet.FieldByName("TOPADI").setValue(QStringLiteral("Değişti"));
    addAgenda(*f, "Yeni gündem", "");
    addParticipant(*f, "P2", "Katıldı");
    // The new row gets key 9, which a row of meeting 6 holds. The save deletes by REFNOM=5, so
    // that row stays and the key is still taken when P2 is inserted. Participants are written
    // before the agenda and before the meeting itself, so the failure comes ahead of both.
    f->katilimcilar->data.Last();
    f->katilimcilar->data.Edit();
    f->katilimcilar->data.FieldByName("REFNO").setValue(9); // the key of the other meeting's row
    f->katilimcilar->data.Post();
    EXPECT_EQ(post(*f).value(0), kFailed);
    EXPECT_EQ(storedParticipants(), participants);
    EXPECT_EQ(storedAgenda(), agendaRows);
    EXPECT_EQ(value("SELECT TOPADI FROM TOPLANTIM").toString(), "Bütçe ");

    // The user's codes lack the meeting's.
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_TOPLANTITAKIBI"}, {"YETKI", "E"}});
    // User 7 may use the module but holds just IST, so ANK is refused before any row is written.
    // Two messages are expected: the refusal and the failed save.
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "IST"}});
    scope.user("7");
    Tftoplantitakibi* g = toplantitakibiAc({.yeni = true});
    ASSERT_TRUE(g);
    g->dSet.FieldByName("YETKIKODU").setValue(QStringLiteral("ANK"));
    addParticipant(*g, "P1", "Katıldı");
    EXPECT_EQ(post(*g), (QStringList{kNoRight, kFailed}));
    EXPECT_EQ(storedParticipants(), participants);
    EXPECT_EQ(count("TOPLANTIM"), 1);
}

TEST_F(ToplantiTest, CancelDropsUnsavedRowsAndASavedMeetingTakesNoRowsUntilEdited)
{
    storeMeeting();
    participant(1, kMeeting, "P1", "Katıldı");
    agenda(1, kMeeting, "Hedefler", "Onaylandı");
    Tftoplantitakibi* f = showMeeting();
    ASSERT_TRUE(f);
    EXPECT_EQ(memoryRows(f->katilimcilar->data, {"PKODU", "DURUM"}), QStringList{"P1|Katıldı"});
    EXPECT_EQ(f->PageControl2->currentWidget(), f->tsGundem);
    // The editable flag follows the state of the meeting: it is set here in Edit, and the same
    // cell is expected without it once the meeting is back in Browse.
    EXPECT_TRUE(f->katilimcilar->grid->model()->flags(f->katilimcilar->grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    addParticipant(*f, "P2", "Katılmadı");
    addAgenda(*f, "Bütçe", "");
    // Cancelling reloads both row sets from their tables, which still hold one row each because
    // the added rows existed in memory alone.
    runGuarded([&] { f->btncancel->click(); });
    EXPECT_EQ(memoryRows(f->katilimcilar->data, {"PKODU", "DURUM"}), QStringList{"P1|Katıldı"});
    EXPECT_EQ(memoryRows(f->gundem->data, {"GUNDEMACIKLAMA"}), QStringList{"Hedefler"});
    EXPECT_EQ(count("TOPLANTIK"), 1);

    // Not being edited: "Ekle" and "Sil" of the rows do nothing, tasks can still be added.
    ASSERT_EQ(f->dSet.State(), DataSetState::Browse);
    for (QToolButton* b : {f->katilimcilar->btnEkle, f->katilimcilar->btnSil, f->gundem->btnEkle, f->gundem->btnSil})
        runGuarded([&] { b->click(); });
    EXPECT_EQ(f->katilimcilar->data.RecordCount(), 1);
    EXPECT_EQ(f->gundem->data.RecordCount(), 1);
    EXPECT_FALSE(f->katilimcilar->grid->model()->flags(f->katilimcilar->grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    // Tasks are records of their own in ISTAKIP, so adding one does not wait for the meeting to be
    // in edit.
    runGuarded([&] { f->gorevler->btnEkle->click(); });
    saveNewTask(QStringLiteral("Tutanağı dağıt"));
    // The new task carries TREFNO 5 for the meeting, no DOFREFNO, which COALESCE turns into 0, and
    // GALAN P2, the person behind user 99.
    EXPECT_EQ(rows("SELECT GOREV, TREFNO, COALESCE(DOFREFNO,0), GALAN FROM ISTAKIP"), QStringList{"Tutanağı dağıt|5|0|P2"});
    ASSERT_TRUE(f->gorevler->list.data);
    EXPECT_EQ(f->gorevler->list.data->RecordCount(), 1); // reloaded when the task form closed
}

TEST_F(ToplantiTest, TasksOfAMeetingOpenAndGoOnYesOnly)
{
    storeMeeting();
    insert("ISTAKIP", {{"REFNO", 11}, {"TREFNO", kMeeting}, {"GOREV", "Rapor yaz"}});
    insert("ISTAKIP", {{"REFNO", 12}, {"TREFNO", kMeeting}, {"GOREV", "Teklif al"}});
    // This task hangs on meeting 6, so the list of meeting 5 has to show two of the three.
    insert("ISTAKIP", {{"REFNO", 13}, {"TREFNO", 6}, {"GOREV", "Başka toplantı"}});
    Tftoplantitakibi* f = showMeeting();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->gorevler->list.data->RecordCount(), 2);
    ASSERT_TRUE(f->gorevler->list.data->Locate("REFNO", 12));
    runGuarded([&] { f->DBGrid4DblClick(); });
    ASSERT_EQ(opened<Tfistakip>().size(), 1);
    EXPECT_EQ(text(opened<Tfistakip>().first()->istakip, "GOREV"), "Teklif al");
    const Tfistakip* gorev = opened<Tfistakip>().first();
    // The task form is bound by both keys, 12 for the task and 5 for the meeting, so a task of
    // another meeting could not match.
    EXPECT_TRUE(gorev->SabitFiltre.startsWith("REFNO=:REFNO AND TREFNO=:TREFNO")) << gorev->SabitFiltre.toStdString();
    ASSERT_EQ(gorev->SabitParametreler.size(), 2u);
    EXPECT_EQ(gorev->SabitParametreler[0].second.toLongLong(), 12);
    EXPECT_EQ(gorev->SabitParametreler[1].first, "TREFNO");
    EXPECT_EQ(gorev->SabitParametreler[1].second.toLongLong(), 5);

    dialogs.clear();
    // The first click is answered No and must leave all three rows. Row 12 is located again before
    // the second click, so that Yes is certain to meet that row and not its neighbour.
    dialogs.answer(mrNo);
    runGuarded([&] { f->gorevler->btnSil->click(); });
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(count("ISTAKIP"), 3);
    ASSERT_TRUE(f->gorevler->list.data->Locate("REFNO", 12));
    dialogs.answer(mrYes);
    runGuarded([&] { f->gorevler->btnSil->click(); });
    EXPECT_EQ(rows("SELECT REFNO FROM ISTAKIP ORDER BY REFNO"), (QStringList{"11", "13"}));
    EXPECT_EQ(f->gorevler->list.data->RecordCount(), 1);
}

TEST_F(ToplantiTest, DeletingAMeetingTakesItsRowsAndLeavesItsTasks)
{
    storeMeeting();
    // The second meeting and its participant show that rows are deleted by REFNOM: those of
    // meeting 6 must outlive the delete of meeting 5.
    storeMeeting(6);
    participant(1, kMeeting, "P1", "Katıldı");
    participant(2, 6, "P2", "Katıldı");
    agenda(1, kMeeting, "Hedefler", "");
    // The form has no page for TOPLANTIA, yet its rows hang on the meeting through REFNOM and have
    // to go with it.
    insert("TOPLANTIA", {{"REFNO", 1}, {"REFNOM", kMeeting}, {"ACIKLAMA", "Ek"}});
    insert("ISTAKIP", {{"REFNO", 11}, {"TREFNO", kMeeting}, {"GOREV", "Rapor yaz"}});
    Tftoplantitakibi* f = showMeeting();
    ASSERT_TRUE(f);
    dialogs.clear();
    dialogs.answer(mrYes); // "Kayıt silinecek?"
    runGuarded([&] { f->btniptal->click(); });
    EXPECT_EQ(rows("SELECT REFNO FROM TOPLANTIM"), QStringList{"6"});
    EXPECT_EQ(rows("SELECT REFNOM FROM TOPLANTIK"), QStringList{"6"});
    EXPECT_EQ(count("TOPLANTIG"), 0);
    EXPECT_EQ(count("TOPLANTIA"), 0);
    // The task still names meeting 5 after that meeting is gone, since the delete does not touch
    // ISTAKIP.
    EXPECT_EQ(rows("SELECT TREFNO FROM ISTAKIP"), QStringList{"5"});
}

TEST_F(ToplantiTest, AParticipantsCodeMustBeAPersons)
{
    storeMeeting();
    Tftoplantitakibi* f = showMeeting();
    ASSERT_TRUE(f);
    runGuarded([&] { f->katilimcilar->btnEkle->click(); });
    Field& pkodu = f->katilimcilar->data.FieldByName("PKODU");
    dialogs.clear();
    dialogs.answer(mrNo); // no new personnel card
    // Set outside runGuarded, so the abort raised in OnValidate reaches the test. Answering No
    // makes the code check report "0", and the field keeps its former, empty value.
    EXPECT_THROW(pkodu.setValue(QStringLiteral("YOK")), SilentAbort);
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().value(0).endsWith("Kod bulunamadı. Yeni Kayıt?")) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(pkodu.asString(), "");
    dialogs.clear();
    // A known code passes without a question, and the name follows through the lookup while the
    // row is still in insert.
    pkodu.setValue(QStringLiteral("P2"));
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(f->katilimcilar->data.FieldByName("XADSOYAD").asString(), "Mehmet Öz");
}

// The "..." of a participant's code: a typed code missing from PERS stops it (no new card
// wanted), else the personnel list opens and the chosen code goes into the row.
TEST_F(ToplantiTest, TheParticipantsButtonChecksTheTypedCodeThenListsThePersonnel)
{
    storeMeeting();
    participant(1, kMeeting, "P1", "Katıldı");
    Tftoplantitakibi* f = showMeeting();
    ASSERT_TRUE(f);
    int lists = 0;
    // Plays the user in the modal list: finds P3, chooses it and closes with OK. The counter tells
    // whether the list was opened at all, which the later steps depend on.
    dialogs.onModal("Tfu4list", [&] {
        ++lists;
        DataSet& q = fu4list->qry();
        EXPECT_TRUE(q.Locate("PKODU", QStringLiteral("P3")));
        fu4list->ToolButton3Click();
        return int(mrOk);
    });
    DataSet& k = f->katilimcilar->data;
    k.First();
    // P1 exists, so the check passes and the list opens. The row is in Browse at this point, so
    // the handler has to put it into edit before it can set P3.
    f->DBGrid2PKODUButtonClick();
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(memoryRows(k, {"PKODU", "XADSOYAD"}), QStringList{"P3|Kullanıcısız"});

    // A code typed into a new row that no person has: the question, no list.
    runGuarded([&] { f->katilimcilar->btnEkle->click(); });
    {
        const auto quiet = k.suspendEvents(); // typed as the cell editor leaves it, unchecked yet
        k.FieldByName("PKODU").setValue(QStringLiteral("YOK"));
    }
    dialogs.clear();
    dialogs.answer(mrNo);
    // No person has the code YOK, so the handler returns after the question and the count of lists
    // stays at 1.
    f->DBGrid2PKODUButtonClick();
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(dialogs.texts().size(), 1);

    // Saved, not edited: the button does nothing.
    k.Cancel();
    // The row holding YOK has been cancelled, so one row is left to write. The save takes the
    // meeting out of edit, which is the state the last click meets. The stored row keeps REFNO 1
    // and DURUM; its code alone has changed.
    EXPECT_EQ(post(*f), QStringList());
    f->DBGrid2PKODUButtonClick();
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(storedParticipants(), QStringList{"1|5|P3|Katıldı"});
}

// More participants than the old list's 100 all receive the message; one without a user
// code leaves an empty entry in its place.
TEST_F(ToplantiTest, TheMessageNamesTheMeetingAndEveryParticipant)
{
    storeMeeting();
    participant(1, kMeeting, "P1", "Katıldı");
    participant(2, kMeeting, "P3", "Katıldı");
    participant(3, kMeeting, "P2", "Katılmadı");
    // The codes run from X000 to X099 and their KNO from UX000 to UX099. With P1, P3 and P2 in
    // front that makes 103 participants.
    for (int i = 0; i < 100; ++i) {
        const QString kod = QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0'));
        insert("PERS", {{"PKODU", kod}, {"KNO", "U" + kod}});
        participant(10 + i, kMeeting, kod.toLatin1().constData(), "Katıldı");
    }
    Tftoplantitakibi* f = showMeeting();
    ASSERT_TRUE(f);
    const ToplantiMesaji m = toplantiMesaji(db(), f->dSet, f->katilimcilar->data);
    ASSERT_EQ(m.alicilar.size(), 103);
    // Recipients stand in the order of the rows, so the empty entry of P3 is second, between "7"
    // for P1 and "99" for P2.
    EXPECT_EQ(m.alicilar.mid(0, 4), (QStringList{"7", "", "99", "UX000"}));
    EXPECT_EQ(m.alicilar.last(), "UX099");
    const QString head = QStringLiteral("Toplantı : 20.03.2024 09:05 - 10:30 Konu : Bütçe Yeri : Salon 1\n\nKatılımcılar : \n\n"
                                        "P1\nP3\nP2\nX000\n");
    EXPECT_TRUE(m.metin.startsWith(head)) << m.metin.left(200).toStdString();
    EXPECT_TRUE(m.metin.endsWith("X099\n"));

    // The hundred X codes alone take 500 characters, five for each with its line break, so
    // together with the heading the text is longer than the memo's limit.
    f->MesajGonder1->trigger();
    ASSERT_EQ(opened<Tfmsgyaz>().size(), 1);
    Tfmsgyaz* w = opened<Tfmsgyaz>().first();
    // The composer's memo holds 500 characters; every participant is ticked all the same.
    EXPECT_EQ(w->Memo1->toPlainText(), m.metin.left(500));
    // KULLAN holds users 7 and 99, so the UX codes and the empty entry have no line to tick.
    // Kodlar runs parallel to the lines of the box, and sorting makes the result independent of
    // their order.
    QStringList ticked;
    for (int i = 0; i < w->CheckListBox1->count(); ++i)
        if (w->CheckListBox1->item(i)->checkState() == Qt::Checked) ticked << w->Kodlar.value(i);
    ticked.sort();
    EXPECT_EQ(ticked, (QStringList{"7", "99"}));
}

TEST_F(ToplantiTest, TheMinutesPrintTheMeetingItsParticipantsAgendaAndTasks)
{
    storeMeeting();
    participant(1, kMeeting, "P1", "Katıldı");
    participant(2, kMeeting, "P2", "Katılmadı");
    agenda(1, kMeeting, "Satış planı", "Onaylandı");
    insert("ISTAKIP", {{"REFNO", 11}, {"TREFNO", kMeeting}, {"GOREV", "Rapor yaz"}, {"GALAN", "P1"}, {"GVEREN", "P2"}});
    Tftoplantitakibi* f = showMeeting();
    ASSERT_TRUE(f);
    // Moves to the second participant first, so that RecNo 1 during the print proves the form went
    // back to the start.
    f->katilimcilar->data.Last();
    // Printed while being edited: the record stays in edit, its change unsaved and printed.
    ASSERT_EQ(f->dSet.State(), DataSetState::Edit);
    f->dSet.FieldByName("TOPADI").setValue(QStringLiteral("Bütçe görüşmesi"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tutanak.pdf"));
    QStringList sets;
    {
        // Takes the place of the printer while this block lasts and looks at the request. Each
        // set's name is joined with its record count: "katilimcilar2" means two participants,
        // "logo0" an empty SERVIS.
        auto printer = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
            EXPECT_EQ(r.DizaynKodu, "toplantitutanaği");
            for (const RaporVeri& v : r.Veriler) sets << v.Ad + QString::number(v.Veri->RecordCount());
            EXPECT_EQ(f->katilimcilar->data.RecNo(), 1); // from the first row
        });
        f->ToplantiTutanagi1->trigger();
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(f->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(text(f->dSet, "TOPADI"), "Bütçe görüşmesi");
    // The changed title reached the paper but not the table, which still has the old one with its
    // trailing blank.
    EXPECT_EQ(value("SELECT TOPADI FROM TOPLANTIM").toString(), "Bütçe ");
    EXPECT_EQ(sets, (QStringList{"toplantim1", "katilimcilar2", "toplantisonucu1", "yapgerekenler1", "logo0"}));
    // simplified() turns each run of white space into one blank, so the expected texts do not
    // depend on line breaks or column gaps in the PDF.
    const QString text = vx::testing::pdfText(pdf).simplified();
    for (const char* s : {"TOPLANTI TUTANAĞI", "Toplantı Konusu : Bütçe görüşmesi", "Toplantı Tarihi : 20.03.2024 09:05 - 10:30",
                          "Toplantı Yeri : Salon 1", "Katıldı / Katılmadı", "P1 Ayşe Kılıç Katıldı",
                          "P2 Mehmet Öz Katılmadı", "Toplantı Gündemi", "Gündem Başlıkları", "Sonuçlar",
                          "Satış planı Onaylandı", "Yapılması Gerekenler", "Rapor yaz P1 P2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

TEST_F(ToplantiTest, TheListJoinsTheUsersAuthorityFilterAndTheReportListsTasks)
{
    // User 7 holds ANK alone, so of the meetings 5 and 6 one is left in the list although both
    // satisfy REFNO>0.
    storeMeeting(kMeeting, "ANK");
    storeMeeting(6, "IST");
    insert("ISTAKIP", {{"REFNO", 11}, {"TREFNO", kMeeting}, {"GOREV", "Rapor yaz"}});
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_TOPLANTITAKIBI"}, {"YETKI", "E"}});
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "ANK"}});
    scope.user("7");
    Tftoplantitakibi* f = toplantitakibiAc({.filtre = "REFNO>0"});
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->SabitFiltre.startsWith("REFNO>0 and ")) << f->SabitFiltre.toStdString();
    EXPECT_EQ(f->qry->RecordCount(), 1);

    scope.user("99");
    const DeclaredForm* d = formOfMenuCode("2508");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, "Tftoplantitakibi");
    EXPECT_FALSE(d->declaration.queryFirst);
    Tfmrs* r = mrsshwAc("R_TOP_GOREVLISTE", "M_TOP_GOREVLISTE");
    ASSERT_TRUE(r);
    // The report lists tasks, not meetings: two meetings are stored but one task, so one row is
    // expected.
    r->tbListeClick();
    EXPECT_EQ(r->qSorgu->RecordCount(), 1);
}

} // namespace
