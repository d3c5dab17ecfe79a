/*
 * Drives the main menu's timer handlers by direct call against a temporary firm database and
 * checks what they count, open, refresh and leave running. The fixture builds the tables and a
 * session for one user, and its small insert helpers give each test its rows. Where a handler
 * would open or refresh a window, a seam is replaced by a lambda that notes the call in a string
 * list, so the tests compare lists. Most tests create a Tfmenu before calling a handler, because
 * the checks read its timers, ticket button and MDI area. The last test runs the handlers once
 * while they have to wait and once right after.
 */
#include "fixture.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/menu.h"
#include "framework/menutimers.h"
#include "framework/registerforms.h"
#include "framework/seams.h"
#include "testing/sessionscope.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>

using namespace vx;

namespace {

// The user number and the personnel code are separate keys: messages and reminders are matched by
// kUser or the name, escalations by kPers.
const QString kUser = QStringLiteral("7");
const QString kUserName = QStringLiteral("Ayşe Yılmaz");
const QString kPers = QStringLiteral("P7");
// Fixed noon handed to ticketCounts, so the due times in the count test do not depend on the day
// the test runs.
const QDateTime kNow(QDate(2026, 12, 19), QTime(12, 0));

// Same month and year as kNow, so at(18, ...) is yesterday and at(19, ...) is today.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

// A time of day as the reminder's SAAT holds it.
QDateTime clock(int hour, int minute)
{
    // 30 December 1899 is day zero of Delphi date values, so only the time part carries meaning.
    return QDateTime(QDate(1899, 12, 30), QTime(hour, minute));
}

class TimerTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        firm = std::make_unique<vx::testing::TempFirm>();
        // YMSGSRV, UYARI, SIKAYETESK and PARL are filled by the helpers below; a test that needs a
        // KULLAN or PERS row inserts it itself.
        firm->createTables({"YDOSYAL", "YSAHA", "PARL", "KULLAN", "PERS", "YMSGSRV", "SIKAYET", "SIKAYETESK", "UYARI", "YETKIH"});
        const auto sys = vx::testing::openSysdef();
        const QString view = sys->scalar(QStringLiteral("SELECT VIEWKOMUT FROM YVIEW WHERE VIEWADI = 'SIKESKDURUMVIEW'"))
                                 .toString();
        // A fatal failure here ends the set-up and skips the test body, but TearDown still runs;
        // scope is then null, and resetting a null pointer does nothing.
        ASSERT_FALSE(view.isEmpty());
        db().exec(QStringLiteral("CREATE VIEW SIKESKDURUMVIEW AS ") + view);
        scope = std::make_unique<vx::testing::SessionScope>(db(), kUser);
        // SessionScope is given the user number only. The name is needed as well, because messages
        // without a recipient code are matched by it.
        session().KullaniciAdi = kUserName;
    }
    void TearDown() override
    {
        // The session scope was built on the firm's database, so it has to go before the firm
        // does.
        scope.reset();
        firm.reset();
        FrameworkTest::TearDown();
    }
    // Usable only between SetUp and TearDown, as it dereferences firm.
    Database& db() { return firm->db(); }

    void parameter(const QString& code, const QString& value)
    {
        db().exec(QStringLiteral("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :D)"),
                  {{"K", code}, {"D", value}});
    }
    void complaint(int refno) { db().exec("INSERT INTO SIKAYET (REFNO) VALUES (:R)", {{"R", refno}}); }
    // Takes the escalating person before the receiving one. hours is a QVariant so that a test can
    // store NULL, which makes the step due at its own start time.
    void escalation(int eskno, int refno, const QDateTime& when, const QString& by, const QString& to,
                    const QString& state, const QVariant& hours)
    {
        db().exec("INSERT INTO SIKAYETESK (ESKNO, SKREFNO, TARIH, ESKYAPAN, ESKEDILEN, DURUM, ESKSURE) "
                  "VALUES (:E, :R, :T, :Y, :D, :S, :H)",
                  {{"E", eskno}, {"R", refno}, {"T", when}, {"Y", by}, {"D", to}, {"S", state}, {"H", hours}});
    }
    // The due moment is split over two columns: the date from day and the clock time from time.
    // at(18, 0) with clock(23, 0) means 18 December, 23:00.
    void reminder(int refno, const QString& user, const QDateTime& day, const QDateTime& time, const QVariant& read,
                  const QVariant& complaintNo)
    {
        db().exec("INSERT INTO UYARI (REFNO, KNO, TARIH, SAAT, OKUNDU, SKREFNO) VALUES (:R, :K, :T, :S, :O, :C)",
                  {{"R", refno}, {"K", user}, {"T", day}, {"S", time}, {"O", read}, {"C", complaintNo}});
    }
    // Leaves KIMESILDI unset, so the message counts as still in the recipient's box until a test
    // updates that column.
    void message(int id, const QVariant& toCode, const QVariant& toName, const QString& read)
    {
        db().exec("INSERT INTO YMSGSRV (MSGID, KIMEKNO, KIME, OKUNDU) VALUES (:I, :K, :N, :O)",
                  {{"I", id}, {"K", toCode}, {"N", toName}, {"O", read}});
    }

    // Declared before scope, so that plain member destruction would also drop the scope first.
    std::unique_ptr<vx::testing::TempFirm> firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
};

TEST_F(TimerTest, TicketCountsFollowTheLatestEscalationAndDueReminders)
{
    for (int r = 1; r <= 6; ++r) complaint(r);
    // 1: escalated to the user once, then by the user to another; its 10 hours ran out at 20:00 yesterday.
    escalation(1, 1, at(18, 9), "P1", kPers, "OPEN", 5);
    // This later step hides step 1: complaint 1 no longer counts as escalated to the user, but as
    // overdue by the user, since 10:00 plus 10 hours is past by noon today.
    escalation(2, 1, at(18, 10), kPers, "P9", "OPEN", 10);
    // 2: open and last escalated to the user.
    escalation(3, 2, at(19, 8), "P1", kPers, "OPEN", 10);
    // 3: closed.
    escalation(4, 3, at(19, 8), "P1", kPers, "CLOSE", 10);
    // 4: escalated by the user, due at 18:00 today.
    escalation(5, 4, at(19, 8), kPers, "P9", "OPEN", 10);
    // 5: escalated by the user without hours: due at once.
    escalation(6, 5, at(19, 11), kPers, "P9", "OPEN", QVariant());
    // 6: two steps at the same moment; the greater number is the latest.
    escalation(10, 6, at(19, 9), "P1", kPers, "OPEN", 1);
    // Were step 10 taken as the latest, complaint 6 would count as escalated to the user and the
    // first figure would be 2.
    escalation(11, 6, at(19, 9), "P1", "P9", "OPEN", 1);

    reminder(1, kUser, at(18, 0), clock(23, 0), "H", 1);       // yesterday evening
    reminder(2, kUser, at(19, 0), clock(11, 59), "H", 2);      // a minute ago
    reminder(3, kUser, at(19, 0), clock(9, 0), QVariant(), 2); // never marked
    reminder(4, kUser, at(19, 0), clock(12, 30), "H", 2);      // later today
    reminder(5, kUser, at(18, 0), clock(9, 0), "E", 2);        // read
    reminder(6, kUser, at(18, 0), clock(9, 0), "H", QVariant()); // not a complaint's
    reminder(7, "8", at(18, 0), clock(9, 0), "H", 2);          // another user's

    const TicketCounts c = ticketCounts(db(), kUser, kPers, kNow);
    // Only complaint 2 is left: 1 and 6 have moved on to P9, and 3 is closed.
    EXPECT_EQ(c.escalatedToMe, 1);
    // Complaints 1 and 5. Complaint 4 runs until 18:00, six hours after kNow.
    EXPECT_EQ(c.overdueByMe, 2);
    // Reminders 1, 2 and 3; a NULL read mark counts as unread, just like "H".
    EXPECT_EQ(c.reminders, 3);
    EXPECT_EQ(c.total(), 6);

    // Without a personnel record the escalations count against an empty code.
    const TicketCounts none = ticketCounts(db(), "8", QString(), kNow);
    EXPECT_EQ(none.escalatedToMe + none.overdueByMe, 0);
    // Reminder 7, the one row that belongs to user "8".
    EXPECT_EQ(none.reminders, 1);
}

TEST_F(TimerTest, TicketTimerSetsTheButtonAndRefreshesTheWarningWindow)
{
    // Links the user to the personnel code; the handler is not passed one, and without it neither
    // escalation below would be counted.
    db().exec("INSERT INTO PERS (PKODU, KNO) VALUES (:P, :K)", {{"P", kPers}, {"K", kUser}});
    complaint(1);
    complaint(2);
    // The handler takes no time argument, so the rows lie far from any real run date: 2020 is
    // overdue and 2099 is not yet due.
    const QDateTime past(QDate(2020, 1, 6), QTime(8, 0));
    escalation(1, 1, past, "P1", kPers, "OPEN", 10);
    escalation(2, 2, past, kPers, "P1", "OPEN", 10);
    reminder(1, kUser, past, clock(8, 0), "H", 1);
    reminder(2, kUser, QDateTime(QDate(2099, 1, 1), QTime(0, 0)), clock(8, 0), "H", 1);

    Tfmenu w;
    QStringList refreshed;
    auto undo = timerSeams().ticket_refresh.scoped([&](QWidget* f) { refreshed << f->objectName(); });
    timerTicketFlashTimer();
    EXPECT_EQ(w.tbTicket->text(), "Ticket (0)");

    // The handler recognises an open window by its object name, so a plain QWidget is enough here.
    w.addMdiChild(new QWidget)->widget()->setObjectName("fticketuyari");
    timerTicketTimer();
    // One escalation to the user, one overdue by the user and one due reminder; the 2099 reminder
    // stays out.
    EXPECT_EQ(ticketCount(), 3);
    EXPECT_EQ(refreshed, QStringList{"fticketuyari"});
    EXPECT_TRUE(w.timerTicket->isActive());
    timerTicketFlashTimer();
    // The flash handler shows the figure left by the last ticket run, which is why the same call
    // gave 0 before it.
    EXPECT_EQ(w.tbTicket->text(), "Ticket (3)");
}

TEST_F(TimerTest, TicketButtonBringsTheOpenWindowForwardOrOpensOne)
{
    Tfmenu w;
    QStringList opened, refreshed;
    auto open = seams().u4FormAc.scoped([&](const QString& c, bool modal) { opened << c + (modal ? " modal" : ""); });
    auto refresh = timerSeams().ticket_refresh.scoped([&](QWidget* f) { refreshed << f->objectName(); });
    tbTicketClick();
    EXPECT_EQ(opened, QStringList{"Tfticketuyari"});

    QMdiSubWindow* ticket = w.addMdiChild(new QWidget);
    ticket->widget()->setObjectName("fticketuyari");
    QMdiSubWindow* other = w.addMdiChild(new QWidget);
    // Puts another window in front first, otherwise the final check would pass even if the click
    // did not activate anything.
    w.mdiArea->setActiveSubWindow(other);
    tbTicketClick();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(refreshed, QStringList{"fticketuyari"});
    EXPECT_EQ(w.mdiArea->activeSubWindow(), ticket);
}

TEST_F(TimerTest, UnreadCountTakesRowsByCodeAndByNameOnlyWithoutACode)
{
    struct Case {
        QVariant toCode, toName;
        QString read;
        QVariant removed;
        bool counted;
    };
    // The name decides only when the code is NULL or blank. A code that differs rules the row out
    // even if the name fits.
    const Case cases[] = {
        {kUser, kUserName, "H", QVariant(), true},
        {kUser, "Başka Ad", "H", QVariant(), true},       // by code, whatever the name
        {QVariant(), kUserName, "H", QVariant(), true},   // no code: by name
        {"", kUserName, "H", QVariant(), true},
        {"8", kUserName, "H", QVariant(), false},         // a namesake's message
        {kUser, kUserName, "E", QVariant(), false},
        {kUser, kUserName, "H", "E", false},              // removed from the user's box
    };
    int id = 0;
    for (const Case& c : cases) {
        // id is read before it is incremented below, so a failure shows the zero-based index of
        // the case.
        SCOPED_TRACE(id);
        // One row at a time keeps the expected count at 0 or 1, and lets the UPDATE below do
        // without a WHERE.
        db().exec("DELETE FROM YMSGSRV");
        message(++id, c.toCode, c.toName, c.read);
        db().exec("UPDATE YMSGSRV SET KIMESILDI = :S", {{"S", c.removed}});
        EXPECT_EQ(unreadMessageCount(db(), kUser, kUserName), c.counted ? 1 : 0);
    }
}

TEST_F(TimerTest, MessageTimerOpensOrRefreshesTheMessageWindow)
{
    Tfmenu w;
    QStringList opened, refreshed;
    auto open = seams().u4FormAc.scoped([&](const QString& c, bool) { opened << c; });
    auto refresh = timerSeams().msg_refresh.scoped([&](QWidget* f) { refreshed << f->objectName(); });

    message(1, kUser, QVariant(), "E");        // read
    message(2, "8", "Başkası", "H");           // someone else's
    Timer1Timer();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(w.Timer1->isActive());

    // Stays unread to the end of the test, so each later run has something to report.
    message(3, QVariant(), kUserName, "H");    // by name only
    Timer1Timer();
    EXPECT_EQ(opened, QStringList{"Tfmsgekr"});

    // Open: refreshed and brought forward, unless a message is being written.
    QMdiSubWindow* list = w.addMdiChild(new QWidget);
    list->widget()->setObjectName("fmsgekr");
    QMdiSubWindow* writing = w.addMdiChild(new QWidget);
    writing->widget()->setObjectName("fmsgyaz");
    w.mdiArea->setActiveSubWindow(writing);
    Timer1Timer();
    EXPECT_EQ(refreshed, QStringList{"fmsgekr"});
    EXPECT_EQ(w.mdiArea->activeSubWindow(), writing);

    QMdiSubWindow* card = w.addMdiChild(new QWidget);
    // An active window that is not fmsgyaz does not hold the list back, so this run brings it to
    // the front.
    w.mdiArea->setActiveSubWindow(card);
    Timer1Timer();
    EXPECT_EQ(refreshed.size(), 2);
    EXPECT_EQ(w.mdiArea->activeSubWindow(), list);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(TimerTest, FailingMessagePollStaysOffUntilTheNextLogin)
{
    Tfmenu w;
    db().exec("DROP TABLE YMSGSRV");
    // Started by hand so that the inactive state checked below can only come from the failed run.
    w.Timer1->start(1000);
    EXPECT_ANY_THROW(Timer1Timer());
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(TimerTest, StartUpChecksRunOnceByParameters)
{
    struct Case {
        const char* name;
        const char* group;    // KULLAN.GRUPKOD
        const char* blackGrp; // KARALST_GRP
        const char* bakim;    // BAKIMPASIF
        const char* sisdurum; // SISDURUM
        QStringList calls;
    };
    // A check turns on with "E"; "H" and blank leave it off. The lists are compared in order, so
    // amyworkdayAc must also come first.
    const QList<Case> cases = {
        {"nothing set", "", "", "H", "H", {"amyworkdayAc"}},
        {"black-list group", "SATIS", "SATIS", "", "", {"amyworkdayAc", "arz_karaliste_kntAc"}},
        {"other group", "SATIS", "SERVIS", "", "", {"amyworkdayAc"}},
        {"blank group never matches", "", "", "", "", {"amyworkdayAc"}},
        {"contracts and systems", "", "", "E", "E", {"amyworkdayAc", "BakimSozlesmeKapat", "SistemDurumGuncelle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM PARL");
        db().exec("DELETE FROM KULLAN");
        db().exec("INSERT INTO KULLAN (KNO, GRUPKOD) VALUES (:K, :G)", {{"K", kUser}, {"G", c.group}});
        parameter("KARALST_GRP", c.blackGrp);
        parameter("BAKIMPASIF", c.bakim);
        parameter("SISDURUM", c.sisdurum);
        QStringList calls;
        TimerSeams& t = timerSeams();
        auto a = t.amyworkdayAc.scoped([&] { calls << "amyworkdayAc"; });
        auto b = t.arz_karaliste_kntAc.scoped([&] { calls << "arz_karaliste_kntAc"; });
        auto d = t.BakimSozlesmeKapat.scoped([&] { calls << "BakimSozlesmeKapat"; });
        auto e = t.SistemDurumGuncelle.scoped([&] { calls << "SistemDurumGuncelle"; });
        Tfmenu w;
        // Running beforehand, so the check below shows that the handler itself stops the timer and
        // the start-up checks do not repeat.
        w.Timer_Uyari->start(500);
        Timer_UyariTimer();
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(w.Timer_Uyari->isActive());
    }
}

TEST_F(TimerTest, KeepAliveSwallowsABrokenConnection)
{
    Tfmenu w;
    EXPECT_NO_THROW(timerUniConnTimer());
    // A missing table makes the keep-alive fail; it must neither throw nor put up a dialog, as it
    // runs unasked in the background.
    db().exec("DROP TABLE YDOSYAL");
    EXPECT_NO_THROW(timerUniConnTimer());
    EXPECT_TRUE(host->shown().isEmpty());
}

TEST_F(TimerTest, HourlyTimerTakesTheServersDate)
{
    // A date the server cannot report, so a handler that did nothing would fail the last check.
    session().OturumTarihi = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    TimerSaatTimer();
    EXPECT_EQ(session().OturumTarihi, u4SunucuTarih());
    EXPECT_EQ(session().OturumTarihi.time(), QTime(0, 0));
    EXPECT_NE(session().OturumTarihi.date(), QDate(2001, 1, 1));
}

// After "Evet" to the exit question the message, keep-alive and ticket timers do nothing.
TEST_F(TimerTest, ClosingStopsTheMessageAndTicketTimers)
{
    registerFrameworkForms();
    QStringList opened;
    // Unread and addressed to the user, so a message run after closing would open a form and show
    // up in the list.
    message(1, kUser, kUserName, "H");
    seams().LoginFrmAc = [](bool) {
        session().KullaniciKodu = kUser;
        session().KullaniciAdi = kUserName;
    };
    seams().u4FormAc = [&](const QString& c, bool) { opened << c; };
    Tfmenu w;
    w.show();
    ASSERT_TRUE(w.isVisible());
    // Drops whatever was opened while the window came up; only forms opened after the close
    // matter.
    opened.clear();
    host->answer(mrYes);
    w.close();
    ASSERT_TRUE(w.closing());
    // Raises the signal by name, whether or not the timer is running, and the direct connection
    // finishes the handlers before the checks.
    QMetaObject::invokeMethod(w.Timer1, "timeout", Qt::DirectConnection);
    QMetaObject::invokeMethod(w.timerTicket, "timeout", Qt::DirectConnection);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(w.tbTicket->property("Tag").toInt(), 0);
}

} // namespace

// A run waits while the firm connection holds a transaction open or a dialog is open, and
// comes at the next tick after.
TEST_F(TimerTest, TimersSkipTheirRunDuringATransactionOrADialog)
{
    Tfmenu w;
    message(1, kUser, kUserName, "H");
    QStringList opened, startUp;
    auto open = seams().u4FormAc.scoped([&](const QString& c, bool) { opened << c; });
    auto a = timerSeams().amyworkdayAc.scoped([&] { startUp << "amyworkdayAc"; });
    // Each case supplies a wrapper that calls run while its blocking state holds and has ended
    // that state by the time it returns.
    const struct {
        const char* name;
        std::function<void(const std::function<void()>&)> during;
    } cases[] = {
        {"transaction", [this](const std::function<void()>& run) {
             // Lives until the lambda returns, so the transaction is open exactly as long as run
             // works.
             vx::Transaction t(db());
             run();
         }},
        {"dialog", [this](const std::function<void()>& run) {
             // Registers what happens while the dialog is up; the modal call below then triggers
             // it, so run executes with the dialog open.
             host->onModal("Bekleyen", [&] {
                 run();
                 return mrOk;
             });
             dialogHost().modal("Bekleyen", [] { return mrOk; });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second half of each round changes all of this, so it is set again for the next case.
        opened.clear();
        startUp.clear();
        w.Timer1->start(1000);
        w.Timer_Uyari->start(500);
        // No ticket rows exist, so a run that was not held back would turn this 5 into 0, as the
        // later check shows.
        w.tbTicket->setProperty("Tag", 5);
        session().OturumTarihi = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
        c.during([&] {
            EXPECT_TRUE(timersWait());
            Timer1Timer();
            Timer_UyariTimer();
            timerTicketTimer();
            TimerSaatTimer();
            EXPECT_NO_THROW(timerUniConnTimer());
        });
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(startUp.isEmpty());
        // A skipped run must not use up the single start-up run, so this timer has to keep
        // ticking.
        EXPECT_TRUE(w.Timer_Uyari->isActive()); // still to run once
        EXPECT_EQ(w.tbTicket->property("Tag").toInt(), 5);
        EXPECT_EQ(session().OturumTarihi.date(), QDate(2001, 1, 1));
        // The next tick runs.
        EXPECT_FALSE(timersWait());
        Timer1Timer();
        Timer_UyariTimer();
        timerTicketTimer();
        TimerSaatTimer();
        EXPECT_EQ(opened, QStringList{"Tfmsgekr"});
        EXPECT_EQ(startUp, QStringList{"amyworkdayAc"});
        EXPECT_EQ(w.tbTicket->property("Tag").toInt(), 0);
        EXPECT_NE(session().OturumTarihi.date(), QDate(2001, 1, 1));
    }
}
