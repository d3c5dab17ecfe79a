// The technician planner and its list through their handlers, on the engine of the run.
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4kilit.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/ekiptakipplan.h"
#include "fieldteams/ekiptakipplanlst.h"
#include "fieldteams/tests/ekiptakipfixture.h"
#include "fieldteams/registerforms.h"
#include "framework/formregistry.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/scheduler.h"
#include "service/arz_b.h"
#include "service/registerforms.h"
#include "reporting/tests/pdftext.h"
#include "service/tests/fixture.h"
#include "testing/statementcounter.h"
#include "testing/formopening.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

const QDate kGun(2024, 3, 20); // a Wednesday

QDateTime at(const QDate& d, int h, int m = 0) { return QDateTime(d, QTime(h, m)); }

// Seeds the two kinds of planner side by side. Kind "E" shows slips from ARZ, people flagged in
// SELEMAN and teams from EKIPM; kind "A" shows activities from GORUSMELER, people flagged in
// SATELEMAN and steps from AKTSTEP. A test stores ticks with isaretle() and then opens the planner
// with ac(), because the columns are built from the stored ticks.
class EkipTakipPlanTest : public vx::testing::BusinessTest {
public:
    EkipTakipPlanTest()
        : BusinessTest(vx::testing::serviceTables()
                       + QStringList{"PARL2", "PERS", "EKIPM", "AKTSTEP", "GORUSMELER", "STOKHAR_ARZ", "STOKHAR_ARZO",
                                     "ARZ_ISLEM", "ARZ_OH", "ARZ_T", "STKFIS", "IRSM", "NOTYAZ", "STOKARZKOD",
                                     "SERPRIMKOD", "CARIHAR", "KULLANHK"})
    {
        vx::testing::copyServiceDesigns(db());
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0027','0036')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_ARZ','L_ARZISPLAN','L_GORUS_ISPLAN')");
        // Set before any tick is stored or planner opened, since the ticks are kept per user in
        // PARL2.
        scope.user("99");
        registerServiceForms();
        registerFieldteamsForms();
        // The firm's own state codes: the planner must not rely on "A", "B" and "*".
        param("ARTKOD", "AC");
        param("BEKKOD", "BK");
        param("BITKOD", "BT");
        // Activities have three state codes of their own. Activity 501 below carries "A", which is
        // none of them, so the planner leaves it off while the list still shows it.
        param("AKTYENIKOD", "Y");
        param("AKTBEKKOD", "W");
        param("AKTBITKOD", "K");
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Ege AŞ"}});
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}});
        pers("P1", "E", "");
        pers("P2", "E", "");
        pers("P3", "E", "");
        // P9 carries "H" and so is missing from the staff list, yet slip 105 is assigned to him;
        // it is the slip that shows up once no column restricts the day.
        pers("P9", "H", "");
        pers("S1", "", "E");
        pers("S2", "", "E");
        // P2 is in teams 5 and 3 (the lowest counts), P3 in team 7; P1 in none.
        ekip("EKIPM", 5, "P2", "");
        // Inserted after team 5 and with P2 in the second column: a lookup that took the first row
        // stored, or read TEKN alone, would give 5 where the tests expect 3.
        ekip("EKIPM", 3, "", "P2");
        ekip("EKIPM", 7, "P3", "");
        insert("EKIPM", {{"EKIPNO", 10}, {"EKIPADI", "Açık"}, {"ISLAH", "AC"}, {"TEKN", ""}, {"TEKN2", ""}});
        ekip("AKTSTEP", 4, "S1", "");
        // The same trap for activities: S1 is in steps 4 and 2, and the lower one is stored later
        // and in TEKN2. S2 is in no step.
        ekip("AKTSTEP", 2, "", "S1");
        // The one slip with several technicians, the last of them in column TEKN15, and the one
        // slip with an RTEKN. Tests with SERISPLAN depend on the other slips having none.
        fis(100, "C1", "AC", day(2024, 3, 20), 10, 0, 11, 30, {{"TEKN", "P1"}, {"TEKN2", "P2"}, {"TEKN15", "P3"}, {"RTEKN", "P1"}});
        fis(101, "C2", "BK", day(2024, 3, 20), 14, 0, -1, 0, {{"TEKN", "P2"}});
        fis(102, "C1", "X", day(2024, 3, 20), 9, 0, 9, 30, {{"TEKN", "P1"}});
        fis(103, "C1", "BT", QDateTime(), 9, 0, 9, 30, {{"TEKN", "P1"}});
        fis(104, "C2", "AC", day(2024, 3, 21), 9, 0, 9, 30, {{"TEKN", "P1"}});
        fis(105, "C1", "BT", day(2024, 3, 20), 16, 0, 17, 0, {{"TEKN", "P9"}});
        aktivite(500, "Y", 13, 14, "S1", "S2");
        aktivite(501, "A", 15, 16, "S1", "");
    }
    ~EkipTakipPlanTest() override
    {
        // The windows are gathered as guarded pointers before the first delete, because deleting
        // one may take another with it; its pointer then turns null and the second delete does
        // nothing.
        QList<QPointer<QWidget>> acik;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("vx::TfEkipTakipPlan") || w->inherits("vx::TfEkipTakipPlanLst") || w->inherits("vx::Tfarz_b"))
                acik << w;
        for (const QPointer<QWidget>& w : acik) delete w.data();
        resetSeams();
    }

    void pers(const char* kod, const char* servis, const char* satis)
    {
        insert("PERS", {{"PKODU", kod}, {"ADSOYAD", kod}, {"SELEMAN", servis}, {"SATELEMAN", satis}});
    }
    // EKIPM and AKTSTEP share these columns, so one helper fills both tables.
    void ekip(const char* tablo, double no, const char* t1, const char* t2)
    {
        insert(tablo, {{"EKIPNO", no}, {"EKIPADI", QStringLiteral("Ekip %1").arg(no)}, {"ISLAH", ""}, {"TEKN", t1}, {"TEKN2", t2}});
    }
    // A negative h2 stores a NULL end time, as for slip 101, and an invalid rtarih a NULL date.
    // The technician columns come in as name and value pairs, so a test row can fill TEKN15 or
    // RTEKN without a longer parameter list.
    void fis(double no, const char* kodu, const char* islah, const QDateTime& rtarih, int h1, int m1, int h2, int m2,
             const Params& teknler)
    {
        Params p{{"AFIS", no}, {"KODU", kodu}, {"SISNO", "S1"}, {"ISLAH", islah},
                 {"RTARIH", rtarih.isValid() ? QVariant(rtarih) : QVariant()}, {"RSAAT", timeValue(QTime(h1, m1))},
                 {"RSAAT2", h2 < 0 ? QVariant() : QVariant(timeValue(QTime(h2, m2)))}, {"EKIPNO", 0},
                 {"BARIZ", QStringLiteral("Arıza %1").arg(no)}};
        // Appended after the fixed fields, so teknler must not name one of them again.
        p.insert(p.end(), teknler.begin(), teknler.end());
        insert("ARZ", p);
    }
    // Activities are seeded on 20 March 2024 in whole hours, for customer C1.
    void aktivite(double no, const char* islah, int h1, int h2, const char* g1, const char* g2)
    {
        insert("GORUSMELER", {{"GORUSNO", no}, {"KODU", "C1"}, {"ISLAH", islah}, {"RTARIH", day(2024, 3, 20)},
                              {"RSAAT", timeValue(QTime(h1, 0))}, {"RSAAT2", timeValue(QTime(h2, 0))}, {"GORUSEN", g1},
                              {"GORUSEN2", g2}, {"ACIKLAMA", "Sunum"}, {"EKIPNO", 0}});
    }
    // Stores the code as both key and value, which reads back from PARL2 as "P1|P1". The ticks
    // belong to the user current at the call, so a test that changes the user does it first.
    void isaretle(const char* grup, const QStringList& kodlar)
    {
        for (const QString& k : kodlar) u4KulParamYaz(QString::fromLatin1(grup), k, k);
    }
    // The day is set after opening, so the appointments are loaded for the seeded date. The plan
    // member holds just the latest planner; a test that opens another one deletes the former
    // first.
    TfEkipTakipPlan* ac(const char* tur, const QDate& gun = kGun)
    {
        plan = EkipTakipPlanAc(nullptr, QString::fromLatin1(tur));
        plan->cxScheduler1->setDate(gun);
        return plan;
    }
    // The appointments as "caption|column|start-end|source column|key", in start order.
    QStringList randevular()
    {
        QStringList out;
        QList<SchedulerEvent> ev = plan->cxScheduler1->events();
        // Ties on start are ordered by column. Where the column is 0 for all of them, the stable
        // sort keeps the planner's own order, which gives TEKN, TEKN2, TEKN15 for slip 100.
        std::stable_sort(ev.begin(), ev.end(), [](const auto& a, const auto& b) {
            return a.start != b.start ? a.start < b.start : a.resource < b.resource;
        });
        for (const SchedulerEvent& e : ev) {
            // Column numbers start at 1 while the list starts at 0, so column 2 reads entry 1.
            // Column 0 means no column and is written as "-".
            const QString kolon = e.resource > 0 ? plan->cxScheduler1->resources()[e.resource - 1].name : QStringLiteral("-");
            out << QStringLiteral("%1|%2|%3 %4-%5|%6|%7")
                       .arg(e.caption, kolon, e.start.date().toString("dd.MM"), e.start.time().toString("HH:mm"),
                            e.end.time().toString("HH:mm"), e.field("TEKNFLD").toString())
                       .arg(e.field(plan->tablolar().isAnahtar).toDouble());
        }
        return out;
    }
    // One slip can have several appointments, so the key alone is not enough and the technician
    // column is compared as well. The result 0 means that no such appointment is shown, which
    // tests use as a check of its own.
    int olay(double no, const char* alan)
    {
        for (const SchedulerEvent& e : plan->cxScheduler1->events())
            if (e.field(plan->tablolar().isAnahtar).toDouble() == no && e.field("TEKNFLD").toString() == alan) return e.id;
        return 0;
    }
    // Gives the column of a person by code, or 0 when he is not ticked. The number depends on the
    // ticks: P3 is column 2 with P1 and P3 ticked, and column 3 with P2 ticked too.
    int kolon(const char* kod)
    {
        for (const SchedulerResource& r : plan->cxScheduler1->resources())
            if (r.name == kod) return r.id;
        return 0;
    }
    // What a move wrote: date, times, the technician columns and the team.
    QString fisSatiri(double no)
    {
        // NULL columns come out as empty text, so the untouched slip 101 reads "20.03.2024 00:00
        // 14:00-|P2|||0". The 00:00 belongs to RTARIH, which holds the day; the hours stand in
        // RSAAT and RSAAT2.
        Query q(db(), "SELECT RTARIH, RSAAT, RSAAT2, TEKN, TEKN2, TEKN15, EKIPNO FROM ARZ WHERE AFIS=:N");
        q.bind("N", no).exec();
        if (!q.next()) return {};
        return QStringLiteral("%1 %2-%3|%4|%5|%6|%7")
            .arg(parseDateText(q.value(0).toString()).toString("dd.MM.yyyy HH:mm"), hhmm(q.value(1)), hhmm(q.value(2)),
                 q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString());
    }
    // Lists one field in the order of the dataset and leaves the cursor behind the last row.
    QStringList kodlar(DataSet& d, const char* alan)
    {
        QStringList out;
        for (d.First(); !d.Eof(); d.Next()) out << d.FieldByName(alan).asString();
        return out;
    }
    // Counts updates of the two planned tables, with and without quotes around the name. Lock rows
    // and stored ticks go to other tables and do not add to the sum.
    static int yazilan(const vx::testing::StatementCounter& n)
    {
        int out = 0;
        for (const char* s : {"UPDATE ARZ", "UPDATE GORUSMELER", "UPDATE \"ARZ\"", "UPDATE \"GORUSMELER\""}) out += n.count(s);
        return out;
    }

    // The planner's one-shot reload runs.
    void bekle()
    {
        // Gives up after five seconds without failing, so a test that depends on the reload checks
        // the timer afterwards. The pointer is tested on each round because processing events may
        // destroy the planner.
        QElapsedTimer t;
        t.start();
        while (plan && plan->Timer1->isActive() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QPointer<TfEkipTakipPlan> plan;
};

// Checks the staff grid and the columns together for both kinds. The grid lists the admitted
// people whether ticked or not, while the scheduler gets a column for the ticked ones.
TEST_F(EkipTakipPlanTest, TheStaffListAdmitsTheKindsPeopleWithTheUsersTicks)
{
    isaretle("ETP_CHKBX", {"P1", "P3"});
    isaretle("ATP_CHKBX", {"S2"});
    // A row is written as "tick|code"; the columns are the ticked codes in grid order.
    struct Case {
        const char* tur;
        QStringList satirlar, kolonlar;
    } cases[] = {
        {"E", {"1|P1", "0|P2", "1|P3"}, {"P1", "P3"}},
        {"A", {"0|S1", "1|S2"}, {"S2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tur);
        ac(c.tur);
        EXPECT_EQ(plan->windowTitle(), QStringLiteral("İş Planı"));
        EXPECT_EQ(plan->cxGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Personel Kodu"));
        QStringList satirlar;
        for (int i = 0; i < plan->cxGrid1->rowCount(); ++i)
            satirlar << QStringLiteral("%1|%2").arg(plan->cxGrid1->item(i, 0)->checkState() == Qt::Checked ? 1 : 0)
                            .arg(plan->cxGrid1->item(i, 1)->text());
        EXPECT_EQ(satirlar, c.satirlar);
        QStringList kolonlar;
        for (const SchedulerResource& r : plan->cxScheduler1->resources()) kolonlar << QString::number(r.id) + r.name;
        // Columns are numbered without gaps: with P1 and P3 ticked, P3 becomes "2P3" although it
        // is the third row of the grid.
        QStringList beklenen;
        for (int i = 0; i < c.kolonlar.size(); ++i) beklenen << QString::number(i + 1) + c.kolonlar[i];
        EXPECT_EQ(kolonlar, beklenen);
        EXPECT_EQ(plan->cxScheduler1->view(), Scheduler::View::Day);
        EXPECT_EQ(plan->cxScheduler1->workStart(), QTime(9, 0));
        EXPECT_EQ(plan->cxScheduler1->workEnd(), QTime(18, 0));
        delete plan.data();
    }
}

TEST_F(EkipTakipPlanTest, EachTechnicianOfAPlannedRowHasAnAppointmentInHisColumnOnTheDaysShown)
{
    isaretle("ETP_CHKBX", {"P1", "P2", "P3"});
    ac("E");
    // Three technicians of slip 100, one of 101 without an end; the slip of another state, the one
    // without a date, the next day's and the unticked technician's stay off.
    EXPECT_EQ(randevular(), (QStringList{"C1 // Deneme Ltd|P1|20.03 10:00-11:30|TEKN|100",
                                         "C1 // Deneme Ltd|P2|20.03 10:00-11:30|TEKN2|100",
                                         "C1 // Deneme Ltd|P3|20.03 10:00-11:30|TEKN15|100",
                                         "C2 // Ege AŞ|P2|20.03 14:00-14:00|TEKN|101"}));
    const SchedulerEvent* e = plan->cxScheduler1->event(olay(100, "TEKN"));
    ASSERT_TRUE(e);
    // The message text is the BARIZ of the slip, which fis() builds from its number.
    EXPECT_EQ(e->field("MESAJ").toString(), QStringLiteral("Arıza 100"));
    // The week shown: the next day's slip comes in.
    plan->cxScheduler1->setView(Scheduler::View::Week);
    // Four appointments of Wednesday plus slip 104 of Thursday, whose technician P1 is ticked.
    EXPECT_EQ(randevular().size(), 5);
    EXPECT_EQ(randevular().back(), QStringLiteral("C2 // Ege AŞ|P1|21.03 09:00-09:30|TEKN|104"));
    // With nobody ticked every appointment of the day stands in the single column, the
    // unticked technician's too.
    plan->cxScheduler1->setView(Scheduler::View::Day);
    plan->Resources_checkAll(false);
    EXPECT_TRUE(plan->cxScheduler1->resources().isEmpty());
    // Slip 105 joins the four because no column filters it out any more. Slip 102 with state X and
    // slip 103 without a date still stay off, so the state and date conditions hold without
    // columns too.
    EXPECT_EQ(randevular(), (QStringList{"C1 // Deneme Ltd|-|20.03 10:00-11:30|TEKN|100",
                                         "C1 // Deneme Ltd|-|20.03 10:00-11:30|TEKN2|100",
                                         "C1 // Deneme Ltd|-|20.03 10:00-11:30|TEKN15|100",
                                         "C2 // Ege AŞ|-|20.03 14:00-14:00|TEKN|101",
                                         "C1 // Deneme Ltd|-|20.03 16:00-17:00|TEKN|105"}));
    // ... and none of them moves or stretches.
    const int id = olay(100, "TEKN");
    EXPECT_FALSE(plan->cxScheduler1->moveEventTo(id, at(kGun, 12), 1));
    EXPECT_FALSE(plan->cxScheduler1->resizeEventTo(id, at(kGun, 12)));
    // The row is read back to show that the refusals reached the database as well, not just the
    // scheduler.
    EXPECT_EQ(fisSatiri(100), QStringLiteral("20.03.2024 00:00 10:00-11:30|P1|P2|P3|0"));
}

// With SERISPLAN set to "E" the planner places a slip by RTEKN instead of by its technician
// columns. Slip 101 has no RTEKN and disappears, although its TEKN is ticked.
TEST_F(EkipTakipPlanTest, WithSerisplanASlipShowsOnceUnderItsAppointmentTechnician)
{
    param("SERISPLAN", "E");
    isaretle("ETP_CHKBX", {"P1", "P2", "P3"});
    ac("E");
    EXPECT_EQ(randevular(), (QStringList{"C1 // Deneme Ltd|P1|20.03 10:00-11:30|RTEKN|100"}));
    // The slip lasts 90 minutes, so a start at 12:00 ends at 13:30. The new person goes into
    // RTEKN, the columns TEKN, TEKN2 and TEKN15 keep their values, and the team becomes 7, the one
    // that lists P3.
    ASSERT_TRUE(plan->cxScheduler1->moveEventTo(olay(100, "RTEKN"), at(kGun, 12), kolon("P3")));
    EXPECT_EQ(value("SELECT RTEKN FROM ARZ WHERE AFIS=100").toString(), QStringLiteral("P3"));
    EXPECT_EQ(fisSatiri(100), QStringLiteral("20.03.2024 00:00 12:00-13:30|P1|P2|P3|7"));
}

TEST_F(EkipTakipPlanTest, TheStatesShownAreTheParametersCodes)
{
    isaretle("ETP_CHKBX", {"P2"});
    // Slip 101 is taken through the codes. "A", "B" and "*" must stay hidden here, because this
    // firm's parameters are AC, BK and BT.
    struct Case {
        const char* islah;
        bool gorunur;
    } cases[] = {{"AC", true}, {"BK", true}, {"BT", true}, {"A", false}, {"B", false}, {"*", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.islah);
        db().exec("UPDATE ARZ SET ISLAH=:I WHERE AFIS=101", {{"I", c.islah}});
        ac("E");
        EXPECT_EQ(olay(101, "TEKN") != 0, c.gorunur);
        delete plan.data();
    }
    // The activities by their own three parameters; a blank parameter shows no blank state.
    isaretle("ATP_CHKBX", {"S1", "S2"});
    // Makes parameter and state blank together: a plain comparison of the two would match and show
    // activity 501.
    param("AKTBEKKOD", "");
    db().exec("UPDATE GORUSMELER SET ISLAH='' WHERE GORUSNO=501");
    ac("A");
    EXPECT_EQ(randevular(), (QStringList{"C1 // Deneme Ltd|S1|20.03 13:00-14:00|GORUSEN|500",
                                         "C1 // Deneme Ltd|S2|20.03 13:00-14:00|GORUSEN2|500"}));
    db().exec("UPDATE GORUSMELER SET ISLAH='K' WHERE GORUSNO=501");
    // Reloads the open planner without reopening it. Activity 501 now has the code K and S1 as its
    // one person, which brings the two appointments to three.
    plan->gecDoldur();
    EXPECT_EQ(randevular().size(), 3);
}

// Runs four changes on slip 100 in a row; each starts from the row the one before it left, so the
// steps cannot be reordered or dropped singly.
TEST_F(EkipTakipPlanTest, AMoveWritesTheDateTimesTechnicianColumnAndTeamOfItsRow)
{
    isaretle("ETP_CHKBX", {"P1", "P2", "P3"});
    ac("E");
    vx::testing::StatementCounter n;
    // The length is kept on a move: 10:00-11:30 becomes 15:00-16:30, and after the stretch
    // 15:00-17:45 becomes 08:15-11:00. The team follows the person of the appointment that was
    // changed, on a stretch too: the third step touches the one of P1, who is in no team, and the
    // team goes from 3 to 0. The last step moves the one of P2 and brings back 3.
    struct Step {
        const char* ne;
        const char* alan;
        QDateTime bas;   // a move's new start, or a stretch's new end
        const char* kolon;
        bool uzat;
        const char* satir;
    } steps[] = {
        // Another time in the same column: the slip's times, and the team of its technician.
        {"later", "TEKN15", at(kGun, 15), "P3", false, "20.03.2024 00:00 15:00-16:30|P1|P2|P3|7"},
        // Onto another technician: only the column it came from, the lowest team listing him.
        {"other technician", "TEKN15", at(kGun, 15), "P2", false, "20.03.2024 00:00 15:00-16:30|P1|P2|P2|3"},
        // Stretched: the end time alone.
        {"stretched", "TEKN", at(kGun, 17, 45), "", true, "20.03.2024 00:00 15:00-17:45|P1|P2|P2|0"},
        // Another day (in the week view): the day without a time.
        {"next day", "TEKN2", at(kGun.addDays(2), 8, 15), "P2", false, "22.03.2024 00:00 08:15-11:00|P1|P2|P2|3"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ne);
        // The week view brings the target day on screen, and it is chosen before the appointment
        // is looked up so that the id belongs to what is shown.
        if (s.bas.date() != kGun) plan->cxScheduler1->setView(Scheduler::View::Week);
        const int id = olay(100, s.alan);
        ASSERT_NE(id, 0);
        n.clear();
        const bool oldu = s.uzat ? plan->cxScheduler1->resizeEventTo(id, s.bas)
                                 : plan->cxScheduler1->moveEventTo(id, s.bas, kolon(s.kolon));
        EXPECT_TRUE(oldu);
        // Day, times, technician and team go out in a single UPDATE, so the row cannot be left
        // half moved.
        EXPECT_EQ(yazilan(n), 1);
        EXPECT_EQ(fisSatiri(100), QString::fromUtf8(s.satir));
        // The reload follows on the timer, never inside the notice.
        EXPECT_TRUE(plan->Timer1->isActive());
        EXPECT_EQ(plan->Timer1->interval(), 50);
        n.clear();
        bekle();
        // The reload sets the appointments anew, and that must not be taken for a user's move and
        // written back.
        EXPECT_EQ(yazilan(n), 0);
        EXPECT_FALSE(plan->Timer1->isActive());
    }
    // After the reload all three appointments of the slip stand at its new time.
    QStringList saatler;
    // Keeps the column and time parts of slip 100's rows: "C1 // Deneme Ltd|P1|22.03
    // 08:15-11:00|TEKN|100" becomes "P1|22.03 08:15-11:00". The two appointments that were not
    // dragged last show the new time because it belongs to the slip.
    for (const QString& r : randevular())
        if (r.endsWith("|100")) saatler << r.section('|', 1, 2);
    EXPECT_EQ(saatler, (QStringList{"P1|22.03 08:15-11:00", "P2|22.03 08:15-11:00", "P2|22.03 08:15-11:00"}));
}

TEST_F(EkipTakipPlanTest, AnActivityMoveWritesItsPersonAndTheLowestBoardStep)
{
    isaretle("ATP_CHKBX", {"S1", "S2"});
    ac("A");
    // Moves the second person's appointment, so GORUSEN2 changes from S2 to S1 and GORUSEN stays.
    // The hour from 13:00 to 14:00 becomes 09:30 to 10:30, and of the steps 4 and 2 that list S1
    // the lower one is written.
    ASSERT_TRUE(plan->cxScheduler1->moveEventTo(olay(500, "GORUSEN2"), at(kGun, 9, 30), kolon("S1")));
    EXPECT_EQ(rows("SELECT GORUSEN, GORUSEN2, EKIPNO FROM GORUSMELER WHERE GORUSNO=500"), QStringList{"S1|S1|2"});
    Query q(db(), "SELECT RTARIH, RSAAT, RSAAT2 FROM GORUSMELER WHERE GORUSNO=500");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(parseDateText(q.value(0).toString()), day(2024, 3, 20));
    EXPECT_EQ(hhmm(q.value(1)) + '-' + hhmm(q.value(2)), QStringLiteral("09:30-10:30"));
    // Onto a person no step lists: team 0.
    bekle();
    // The wait before this lets the reload finish, so the appointment is looked up among the
    // current ones.
    ASSERT_TRUE(plan->cxScheduler1->moveEventTo(olay(500, "GORUSEN"), at(kGun, 9, 30), kolon("S2")));
    EXPECT_EQ(rows("SELECT GORUSEN, GORUSEN2, EKIPNO FROM GORUSMELER WHERE GORUSNO=500"), QStringList{"S2|S1|0"});
}

TEST_F(EkipTakipPlanTest, NothingIsWrittenWhileTheAppointmentsLoad)
{
    isaretle("ETP_CHKBX", {"P1", "P2", "P3"});
    // Started before the planner opens, so the first load is counted along with the tick sweep and
    // the direct reload.
    vx::testing::StatementCounter n;
    ac("E");
    plan->Resources_checkAll(true);
    plan->gecDoldur();
    EXPECT_EQ(yazilan(n), 0);
    // A notice that comes while the planner loads is not written back.
    plan->Yukleniyor = true;
    EXPECT_TRUE(plan->cxScheduler1->moveEventTo(olay(101, "TEKN"), at(kGun, 8), kolon("P1")));
    plan->Yukleniyor = false;
    EXPECT_EQ(yazilan(n), 0);
    EXPECT_EQ(fisSatiri(101), QStringLiteral("20.03.2024 00:00 14:00-|P2|||0"));
}

TEST_F(EkipTakipPlanTest, AnAppointmentIsNotStretchedOrMovedPastMidnightNorCreatedRenamedOrDeleted)
{
    isaretle("ETP_CHKBX", {"P1"});
    ac("E");
    const int id = olay(100, "TEKN");
    vx::testing::StatementCounter n;
    // The end would fall at 01:00 of the next day. The move after it fails for the same reason:
    // 23:00 plus 90 minutes is 00:30.
    EXPECT_FALSE(plan->cxScheduler1->resizeEventTo(id, at(kGun.addDays(1), 1)));
    EXPECT_FALSE(plan->cxScheduler1->moveEventTo(id, at(kGun, 23), kolon("P1")));
    EXPECT_EQ(yazilan(n), 0);
    EXPECT_EQ(plan->cxScheduler1->event(id)->start, at(kGun, 10));
    EXPECT_EQ(plan->cxScheduler1->event(id)->end, at(kGun, 11, 30));
    // The refusal is silent: no message is shown, and the appointment keeps its old times.
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // Nor is one created, renamed or deleted.
    EXPECT_EQ(plan->cxScheduler1->createEvent(at(kGun, 8), at(kGun, 9), "Yeni", kolon("P1")), 0);
    EXPECT_FALSE(plan->cxScheduler1->changeCaption(id, "Başka"));
    EXPECT_FALSE(plan->cxScheduler1->deleteEvent(id));
    EXPECT_EQ(plan->cxScheduler1->events().size(), 1);
    EXPECT_EQ(yazilan(n), 0);
    // Up to the last minutes of the day it is.
    EXPECT_TRUE(plan->cxScheduler1->moveEventTo(id, at(kGun, 22, 15), kolon("P1")));
    EXPECT_EQ(fisSatiri(100), QStringLiteral("20.03.2024 00:00 22:15-23:45|P1|P2|P3|0"));
}

// A second user on his own connection, as on another workstation, has the slip open.
TEST_F(EkipTakipPlanTest, ASlipAnotherUserHasOpenIsNotMovedAndItsAppointmentStays)
{
    isaretle("ETP_CHKBX", {"P1", "P2"});
    ac("E");
    // A connection of its own is needed so that the lock is held by someone other than the
    // planner's session.
    const std::unique_ptr<Database> other = firm.connect();
    QPointer<Tfarz_b> fis;
    {
        // While the swap is in scope the slip form opens over the second connection. The user code
        // is separate from it, so it is set to 8 for the opening and put back to 99 by hand before
        // the block ends.
        ConnectionSwap swap(other.get());
        scope.user("8");
        fis = arz_bAc(false, "AFIS=100", false, QString(), QString(), nullptr, 0, QString(), "1");
        ASSERT_TRUE(fis);
        // The form may come up in browse state; the slip has to be in edit for the rest of the
        // test, so the edit button is pressed when needed.
        if (fis->dSet.State() != DataSetState::Edit) fis->btnedit->click();
        EXPECT_EQ(fis->dSet.State(), DataSetState::Edit);
        scope.user("99");
    }
    // Drops whatever was shown while the form opened, so that the comparison below sees the
    // refusal alone.
    dialogs.clear();
    const int id = olay(100, "TEKN2");
    EXPECT_FALSE(plan->cxScheduler1->moveEventTo(id, at(kGun, 15), kolon("P1")));
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 8"});
    // After the refusal the appointment stands at its old time and in its old column, in step with
    // the row that was not written.
    EXPECT_EQ(plan->cxScheduler1->event(id)->start, at(kGun, 10));
    EXPECT_EQ(plan->cxScheduler1->event(id)->resource, kolon("P2"));
    EXPECT_FALSE(plan->cxScheduler1->resizeEventTo(id, at(kGun, 12)));
    EXPECT_EQ(fisSatiri(100), QStringLiteral("20.03.2024 00:00 10:00-11:30|P1|P2|P3|0"));
    // A slip nobody holds moves, and leaves no lock behind.
    EXPECT_TRUE(plan->cxScheduler1->moveEventTo(olay(101, "TEKN"), at(kGun, 15), kolon("P1")));
    EXPECT_EQ(value("SELECT COUNT(*) FROM YKILIT WHERE KNO='99'").toInt(), 0);
    // Once the other user gives the slip up, the move goes through.
    {
        // The slip is given up as it was taken, over the second connection and as user 8.
        ConnectionSwap swap(other.get());
        scope.user("8");
        fis->btncancel->click();
        fis->close();
        scope.user("99");
    }
    dialogs.clear();
    EXPECT_TRUE(plan->cxScheduler1->moveEventTo(id, at(kGun, 15), kolon("P1")));
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // The same appointment as in the refused attempt now goes through: TEKN2 changes from P2 to
    // P1, and P1's team is 0.
    EXPECT_EQ(fisSatiri(100), QStringLiteral("20.03.2024 00:00 15:00-16:30|P1|P1|P3|0"));
    // An activity held by another user is refused the same way.
    delete plan.data();
    isaretle("ATP_CHKBX", {"S1", "S2"});
    ac("A");
    // An empty answer means the lock was obtained. It is taken directly over the second
    // connection, without opening an activity form.
    ASSERT_TRUE(tryRecordLock(*other, "GORUSMELER", "500", "8", session().OturumTarihi).isEmpty());
    dialogs.clear();
    EXPECT_FALSE(plan->cxScheduler1->moveEventTo(olay(500, "GORUSEN"), at(kGun, 16), kolon("S2")));
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 8"});
    EXPECT_EQ(rows("SELECT GORUSEN, GORUSEN2 FROM GORUSMELER WHERE GORUSNO=500"), QStringList{"S1|S2"});
}

// Follows the ticks from the grid to the columns and then through the two ways of leaving, of
// which the exit button stores them and the close box does not.
TEST_F(EkipTakipPlanTest, TicksRebuildTheColumnsAndOnlyExitKeepsThem)
{
    isaretle("ETP_CHKBX", {"P1"});
    ac("E");
    // Row 2 is P3. Ticking the item is enough to rebuild the columns, and the appointment in
    // TEKN15 of slip 100 appears with it.
    plan->cxGrid1->item(2, 0)->setCheckState(Qt::Checked);
    QStringList kolonlar;
    for (const SchedulerResource& r : plan->cxScheduler1->resources()) kolonlar << r.name;
    EXPECT_EQ(kolonlar, (QStringList{"P1", "P3"}));
    EXPECT_NE(olay(100, "TEKN15"), 0);
    // "Tümünü Seç" rebuilds once.
    vx::testing::StatementCounter n;
    plan->btnTumunuSec->click();
    // A single query on ARZ for the whole sweep; a reload for each box that changes would run more
    // as the staff grows.
    EXPECT_EQ(n.count("FROM ARZ"), 1);
    EXPECT_EQ(plan->cxScheduler1->resources().size(), 3);
    plan->btnTumunuKaldir->click();
    // Leaves P2 as the one tick on screen while P1 is still stored, so that the check after
    // closing can tell the two apart.
    plan->cxGrid1->item(1, 0)->setCheckState(Qt::Checked);
    // The close box keeps the stored choice ...
    plan->close();
    QApplication::processEvents();
    EXPECT_EQ(rows("SELECT PARKOD, PARDATA FROM PARL2 WHERE KNO='99' AND PARGRP='ETP_CHKBX'"), QStringList{"P1|P1"});
    // ... "Çıkış" stores the ticks.
    ac("E");
    plan->cxGrid1->item(0, 0)->setCheckState(Qt::Unchecked);
    plan->cxGrid1->item(1, 0)->setCheckState(Qt::Checked);
    plan->cxGrid1->item(2, 0)->setCheckState(Qt::Checked);
    plan->ToolButton7->click();
    QApplication::processEvents();
    // The guarded pointer is null, so leaving by the button destroyed the window. The stored rows
    // are now P2 and P3: the new ticks replace the former set, and P1's row is gone.
    EXPECT_FALSE(plan);
    EXPECT_EQ(rows("SELECT PARKOD, PARDATA FROM PARL2 WHERE KNO='99' AND PARGRP='ETP_CHKBX' ORDER BY PARKOD"),
              (QStringList{"P2|P2", "P3|P3"}));
}

TEST_F(EkipTakipPlanTest, OpenAndNewRecordOpenTheKindsFormWhichReloadsThePlannerWhenItCloses)
{
    isaretle("ETP_CHKBX", {"P1", "P2", "P3"});
    ac("E");
    // The call returns the menu for an appointment and also fixes which one the menu's action
    // works on. With 0, an empty spot, it returns the other menu, so the call for slip 101 is
    // repeated before the action is triggered.
    QMenu* m = plan->randevuMenusu(olay(101, "TEKN"));
    ASSERT_EQ(m, plan->PopupMenu1);
    EXPECT_EQ(m->defaultAction()->text(), QStringLiteral("Aç"));
    EXPECT_EQ(plan->randevuMenusu(0)->actions().front()->text(), QStringLiteral("Yeni Kayıt"));
    plan->randevuMenusu(olay(101, "TEKN"));
    plan->Ac1->trigger();
    Tfarz_b* fis = vx::testing::lastWindow<Tfarz_b>();
    ASSERT_TRUE(fis);
    // The filter carries more text after the key condition, so its first word alone is compared.
    EXPECT_EQ(fis->SabitFiltre.section(' ', 0, 0), QStringLiteral("AFIS=101"));
    EXPECT_EQ(fis->dSet.FieldByName("AFIS").asFloat(), 101);
    EXPECT_EQ(fis->CagiranForm.data(), plan.data());
    // Leaves edit state first, so closing the form has no pending change to deal with.
    if (fis->dSet.State() != DataSetState::Browse) fis->btncancel->click();
    EXPECT_FALSE(plan->Timer1->isActive());
    fis->close();
    // Closing the slip starts the planner's reload timer; the check before the close shows that
    // opening and cancelling did not.
    EXPECT_TRUE(plan->Timer1->isActive());
    bekle();

    // Kind "A" opens the activity record through its open routine.
    delete plan.data();
    isaretle("ATP_CHKBX", {"S1"});
    ac("A");
    QStringList acilan;
    // Replaces the opener of the activity form while it is in scope, so the request can be
    // recorded without a window. An entry reads "new|filter|list|owned by the planner": opening
    // gives the bound key 500, a new record has neither filter nor list value.
    ScopedFormOpener undo(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
        const bool yeni = o.yeni;
        const QString filtre = vx::testing::boundFilter(o);
        QWidget* sahip = o.owner;
        const QString liste = o.liste;
        acilan << QStringLiteral("%1|%2|%3|%4").arg(yeni).arg(filtre, liste).arg(sahip == plan.data());
        return nullptr;
    });
    plan->randevuMenusu(olay(500, "GORUSEN"));
    plan->Ac1->trigger();
    plan->YeniKayit1->trigger();
    EXPECT_EQ(acilan, (QStringList{"0|GORUSNO=:GORUSNO [500]|1|1", "1|||1"}));
    // The activity record's hand-back.
    static_cast<GorusmeSahibi*>(plan.data())->gorusmeKapandi(false, "GORUSNO=500", 0, 500);
    EXPECT_TRUE(plan->Timer1->isActive());
}

TEST_F(EkipTakipPlanTest, RowsOfAnotherAuthorityCodeStayOffThePlannerAndItsList)
{
    // Activity 501 gets the state Y as well, so that its state no longer hides it and the
    // authority code Y2 is what keeps it off.
    db().exec("UPDATE GORUSMELER SET ISLAH='Y', YETKIKODU='Y2' WHERE GORUSNO=501");
    db().exec("UPDATE GORUSMELER SET YETKIKODU='Y1' WHERE GORUSNO=500");
    insert("KULLAN", {{"KNO", "5"}, {"ADI", "Beş"}});
    insert("KULLANH", {{"KNO", "5"}, {"YETKIKODU", "Y1"}});
    // The user is changed before the ticks are stored and the planner is opened, because both the
    // ticks and the permitted codes belong to the current user. User 5 is given Y1 alone.
    scope.user("5");
    isaretle("ATP_CHKBX", {"S1"});
    ac("A");
    EXPECT_EQ(randevular(), (QStringList{"C1 // Deneme Ltd|S1|20.03 13:00-14:00|GORUSEN|500"}));
    QueryDataSet d(&db());
    // The list's statement is built outside the form, which checks the authority condition on its
    // own; the builder also fills the dataset's parameters, so it has to run before Open.
    d.SQL = planListeSql("A", "", {{kGun}, {"S1"}}, d.Parameters);
    d.Open();
    EXPECT_EQ(kodlar(d, "GORUSNO"), QStringList{"500"});
    // The slips keep to the codes as well.
    db().exec("UPDATE ARZ SET YETKIKODU='Y2' WHERE AFIS=101");
    db().exec("UPDATE ARZ SET YETKIKODU='Y1' WHERE AFIS=100");
    isaretle("ETP_CHKBX", {"P2"});
    delete plan.data();
    ac("E");
    EXPECT_EQ(olay(101, "TEKN"), 0);
    EXPECT_NE(olay(100, "TEKN2"), 0);
    QueryDataSet s(&db());
    s.SQL = planListeSql("E", "", {{kGun}, {"P2"}}, s.Parameters);
    s.Open();
    EXPECT_EQ(kodlar(s, "AFIS"), QStringList{"100"});
}

TEST_F(EkipTakipPlanTest, TheQuotationBoardAndTheMenuOpenTheActivityPlanner)
{
    // Opens the planner by its registered name with the kind as an extra option, the way a caller
    // without access to the class does.
    openDeclaredForm("TfEkipTakipPlan", {.ek = {{"Tur", "A"}}});
    TfEkipTakipPlan* f = vx::testing::lastWindow<TfEkipTakipPlan>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Tur, QStringLiteral("A"));
    EXPECT_EQ(f->chkbxGrubu(), QStringLiteral("ATP_CHKBX"));
    // Two rows, S1 and S2: the kind passed in the option also selects the staff.
    EXPECT_EQ(f->cxGrid1->rowCount(), 2);
}

TEST_F(EkipTakipPlanTest, TheListShowsEverySlipOfTheDaysAndColumnsWhateverItsState)
{
    // The order of the first case shows the sort: slips without an RTEKN come first by time, 102
    // at 09:00, 101 at 14:00 and 105 at 16:00, then slip 100 with RTEKN P1 although it starts at
    // 10:00. With SERISPLAN, P1 finds slip 100 alone, since 102 and 104 have him in TEKN. S2 finds
    // nothing because he is the second person of activity 500, and the list goes by the first.
    struct Case {
        const char* ne;
        const char* tur;
        const char* seri;
        QList<QDate> gunler;
        QStringList teknler;
        QStringList anahtarlar;
    } cases[] = {
        {"any technician", "E", "", {kGun}, {}, {"102", "101", "105", "100"}},
        {"a fifteenth technician", "E", "", {kGun}, {"P3"}, {"100"}},
        {"two columns, two days", "E", "", {kGun, kGun.addDays(1)}, {"P2", "P9"}, {"101", "105", "100"}},
        {"appointment technician", "E", "E", {kGun, kGun.addDays(1)}, {"P1"}, {"100"}},
        {"other day", "E", "", {kGun.addDays(5)}, {"P1"}, {}},
        {"first person only", "A", "", {kGun}, {"S2"}, {}},
        {"activities", "A", "", {kGun}, {"S1"}, {"500", "501"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ne);
        param("SERISPLAN", c.seri);
        QueryDataSet d(&db());
        d.SQL = planListeSql(c.tur, c.seri, {c.gunler, c.teknler}, d.Parameters);
        d.Open();
        // The key field follows the kind: AFIS for slips, GORUSNO for activities.
        EXPECT_EQ(kodlar(d, c.tur[0] == 'E' ? "AFIS" : "GORUSNO"), c.anahtarlar);
    }
    // The form reads the planner's day and columns once, and lays them out.
    param("SERISPLAN", "");
    isaretle("ETP_CHKBX", {"P3"});
    ac("E");
    plan->ToolButton1->click();
    TfEkipTakipPlanLst* l = vx::testing::lastWindow<TfEkipTakipPlanLst>();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("İş Planı"));
    // The list takes over the planner's day and ticked columns as its condition, and P3 leads to
    // slip 100 through TEKN15.
    EXPECT_EQ(l->Kosul.gunler, QList<QDate>{kGun});
    EXPECT_EQ(l->Kosul.teknisyenler, QStringList{"P3"});
    EXPECT_EQ(kodlar(l->qArz, "AFIS"), QStringList{"100"});
    // The grid shows the times of day alone.
    const GridDef& g = l->cxGrid1->gridDef();
    // Columns are found by field name, so the check does not depend on their order in the layout.
    EXPECT_EQ(l->cxGrid1->model()->cellText(0, u4cxKolonNo(g, "RSAAT")), QStringLiteral("10:00"));
    EXPECT_EQ(l->cxGrid1->model()->cellText(0, u4cxKolonNo(g, "RSAAT2")), QStringLiteral("11:30"));
    EXPECT_EQ(l->cxGrid1->model()->cellText(0, u4cxKolonNo(g, "RTARIH")), QStringLiteral("20.03.2024"));
    QStringList basliklar;
    for (const GridColumnDef& g : l->cxGrid1->gridDef().columns) basliklar << g.caption;
    EXPECT_EQ(basliklar.mid(0, 4), (QStringList{"R.Tarihi", "R.Saati", "R.Bitiş Saati", "Randevu Teknisyeni"}));
    // "Rapor" prints the grid with the form's caption as its title.
    ASSERT_EQ(l->ToolButton1->text(), QStringLiteral("Rapor"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("plan.pdf");
    // Held in a variable so that the redirection to the file is still in force when the button
    // prints.
    auto capture = vx::testing::printIntoPdf(pdf);
    l->ToolButton1->click();
    const QStringList satirlar = vx::testing::pdfLines(pdf);
    ASSERT_FALSE(satirlar.isEmpty());
    EXPECT_TRUE(satirlar.contains(QStringLiteral("İş Planı"))) << satirlar.join('\n').toStdString();
    // The lines are joined with spaces before the search, so date, start and end match even when
    // the text of one row is read back in pieces.
    EXPECT_TRUE(satirlar.join(' ').contains(QStringLiteral("20.03.2024 10:00 11:30"))) << satirlar.join('\n').toStdString();
}

} // namespace

namespace {

// The board's fixture does not create PARL2, but the planner reads its ticks from it, so the table
// is added before a test opens one.
class PanoPlani : public vx::testing::EkipTakip {
public:
    PanoPlani() { firm.createTables({"PARL2"}); }
};

TEST_F(PanoPlani, ThePlannerOfTheDispatchBoardRefreshesItsColumnsWhenItCloses)
{
    ac();
    board->tbIsPlani->click();
    TfEkipTakipPlan* plan = vx::testing::lastWindow<TfEkipTakipPlan>();
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->Tur, QStringLiteral("E"));
    // This link back to the board is what lets the planner refresh it on closing.
    EXPECT_EQ(plan->Cagiran.data(), board.data());
    // Changes the team behind the board's back. Column 2 still shows C7 alone, which proves that
    // the refresh checked further down comes from closing the planner.
    db().exec("UPDATE ARZ SET EKIPNO=2 WHERE AFIS=100");
    EXPECT_EQ(kodlar(2), (QStringList{"C7"}));
    plan->close();
    // Slip 100 of customer C1 has left column 1 for column 2, so both the old and the new column
    // were read again.
    EXPECT_EQ(kodlar(2), (QStringList{"C1", "C7"}));
    EXPECT_EQ(kodlar(1), (QStringList{"C2"}));
}

} // namespace
