// The ticket warning window: its three lists at the edges of their times, the button's count
// equal to them, and what a row opens; on the engine of the run.
#include "organiser/ticketuyari.h"

#include "accounts/sublist.h"
#include "core/dmderi.h"
#include "crm/sikayet.h"
#include "crm/tests/sikayetfirmasi.h"
#include "framework/menu.h"
#include "framework/menutimers.h"
#include "framework/seams.h"
#include "framework/u4menu.h"
#include "organiser/animsatici.h"
#include "organiser/registerforms.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>

using namespace vx;
using namespace vxtest_sikayet;

namespace {

// Each test gets this fixture anew. Tests write complaints, escalations and reminders at offsets
// from now, then open the window, so rows must be in place before show() unless the test calls
// ticket_refresh() afterwards.
class TicketUyari : public SikayetFirmasi {
public:
    TicketUyari()
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0121'");
        registerOrganiserForms();
        now = u4SunucuTarihSaat();
    }
    ~TicketUyari() override
    {
        // The QPointer turns null if the window has already been destroyed, so it is not deleted
        // twice. The call after it takes the windows of this type that were not opened through
        // show().
        if (window) delete window.data();
        vx::testing::deleteWindows<Tfticketuyari>();
    }
    Tfticketuyari* show()
    {
        window = new Tfticketuyari;
        window->show();
        return window;
    }
    // Returns the field as whole numbers in row order. A list without a dataset gives the same
    // empty result as one without rows.
    static QStringList listed(SubList& l, const char* field)
    {
        QStringList out;
        if (!l.data) return out;
        for (int r = 0; r < l.data->RecordCount(); ++r)
            out << QString::number(qint64(l.data->rowValue(r, l.data->FieldByName(field)).toDouble()));
        return out;
    }
    // The moment is split over two columns: TARIH holds the day at midnight, SAAT the time on
    // 1899-12-30. Both halves come from the same value, so an offset that crosses midnight stays
    // right: a minute before 00:00:30 is stored as the previous day with 23:59:30.
    void uyari(double refno, const char* kno, const QDateTime& when, const QVariant& okundu, double skrefno)
    {
        insert("UYARI", {{"REFNO", refno}, {"KNO", kno}, {"TARIH", QDateTime(when.date(), QTime(0, 0))},
                         {"SAAT", QDateTime(QDate(1899, 12, 30), when.time())}, {"OKUNDU", okundu},
                         {"SKREFNO", skrefno}});
    }
    // Reads the time afresh instead of using now, so rows need some distance from their limit to
    // fall on the same side in both counts. The three lists must already have their datasets.
    void expectCountsEqualLists(Tfticketuyari* w, const QString& user, const QString& pers)
    {
        const TicketCounts c = ticketCounts(db(), user, pers, u4SunucuTarihSaat());
        EXPECT_EQ(c.escalatedToMe, w->lstBana->data->RecordCount());
        EXPECT_EQ(c.overdueByMe, w->lstBenim->data->RecordCount());
        EXPECT_EQ(c.reminders, w->lstUyari->data->RecordCount());
        EXPECT_EQ(c.total(), w->toplam());
    }
    QDateTime now;
    QPointer<Tfticketuyari> window;
};

TEST_F(TicketUyari, ListsFollowTheLatestStateTheAnswerTimeAndTheReminderTime)
{
    for (int r = 1; r <= 6; ++r) sikayet(r, "C1", now.addDays(-2));
    eskalasyon(1, 1, now.addDays(-1), "P2", "P1", "OPEN");                           // to me
    // Two rows for complaint 2: the later CLOSE outweighs the earlier OPEN, so it appears in
    // neither complaint list.
    eskalasyon(2, 2, now.addDays(-1), "P2", "P1", "OPEN");                           // to me, then closed
    eskalasyon(3, 2, now.addSecs(-3600), "P1", "P2", "CLOSE");
    // Four hours are 14400 seconds. This row is 14460 old, so 60 over; the next is 14340 old,
    // which leaves the test a minute to run before that one falls due too.
    eskalasyon(4, 3, now.addSecs(-4 * 3600 - 60), "P1", "P2", "OPEN", "", 4);        // my 4 hours are over
    eskalasyon(5, 4, now.addSecs(-4 * 3600 + 60), "P1", "P2", "OPEN", "", 4);        // a minute left
    eskalasyon(6, 5, now.addSecs(-60), "P1", "P2", "OPEN", "", QVariant());          // no time: due at once
    eskalasyon(7, 6, now.addSecs(-4 * 3600 - 60), "P1", "P2", "CLOSE", "", 4);       // closed, over time
    uyari(1, "7", now.addSecs(-60), "H", 1);         // due
    uyari(2, "7", now.addSecs(3600), "H", 1);        // later
    uyari(3, "7", now.addDays(-1), "E", 1);          // read
    // A null OKUNDU counts as unread, so this reminder is listed like one marked "H".
    uyari(4, "7", now.addDays(-1), QVariant(), 2);   // never marked
    uyari(5, "7", now.addDays(-1), "H", 0);          // not a complaint's
    uyari(6, "8", now.addDays(-1), "H", 1);          // another user's

    Tfticketuyari* w = show();
    EXPECT_EQ(w->windowTitle(), "Ticket Uyarı");
    EXPECT_EQ(w->objectName(), "fticketuyari");
    EXPECT_EQ(w->size(), QSize(650, 570));
    EXPECT_EQ(listed(*w->lstBana, "REFNO"), QStringList{"1"});
    QStringList benim = listed(*w->lstBenim, "REFNO");
    benim.sort();
    // These are complaint numbers, not escalation numbers: complaints 3 and 5 come from
    // escalations 4 and 6.
    EXPECT_EQ(benim, (QStringList{"3", "5"}));
    QStringList uyarilar = listed(*w->lstUyari, "REFNO");
    uyarilar.sort();
    EXPECT_EQ(uyarilar, (QStringList{"1", "4"}));
    expectCountsEqualLists(w, "7", "P1");

    // Marking a reminder read and closing a ticket take them off at the next reload.
    db().exec("UPDATE UYARI SET OKUNDU='E' WHERE REFNO=1");
    // Newer than the OPEN row of the day before, so it becomes the latest state of complaint 1.
    eskalasyon(8, 1, now.addSecs(-30), "P2", "P1", "CLOSE");
    w->ticket_refresh();
    EXPECT_TRUE(listed(*w->lstBana, "REFNO").isEmpty());
    EXPECT_EQ(listed(*w->lstUyari, "REFNO"), QStringList{"4"});
    expectCountsEqualLists(w, "7", "P1");
}

// Reminders go by the user number, so they appear without a personnel card, while both complaint
// lists stay empty.
TEST_F(TicketUyari, AUserWithoutAPersonnelCardSeesNoComplaints)
{
    sikayet(1, "C1", now.addDays(-2));
    eskalasyon(1, 1, now.addDays(-1), "", "", "OPEN");
    uyari(1, "9", now.addDays(-1), "H", 1);
    // Must come before show(), so that the window loads its lists for this user.
    scope.user("9");
    Tfticketuyari* w = show();
    EXPECT_TRUE(listed(*w->lstBana, "REFNO").isEmpty());
    EXPECT_TRUE(listed(*w->lstBenim, "REFNO").isEmpty());
    EXPECT_EQ(listed(*w->lstUyari, "REFNO"), QStringList{"1"});
    expectCountsEqualLists(w, "9", "");
}

TEST_F(TicketUyari, ARowOpensItsComplaintAndUyariAcItsReminder)
{
    sikayet(1, "C1", now.addDays(-2));
    sikayet(2, "C1", now.addDays(-2));
    eskalasyon(1, 1, now.addDays(-1), "P2", "P1", "OPEN");
    // The reminder's own number 7 differs from its complaint's number 2, so the checks below can
    // tell which of the two was opened.
    uyari(7, "7", now.addDays(-1), "H", 2);
    Tfticketuyari* w = show();
    w->sikayetAcClick(0);
    Tfsikayet* s = last<Tfsikayet>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->SabitFiltre, "REFNO=1");
    EXPECT_EQ(s->CagiranForm.data(), w);
    // Deleted before the next click, so that last() cannot hand back this form in place of the new
    // one.
    delete s;
    // Index 0 took the complaint from lstBana; index 2 takes it from the reminder list, through
    // the row's SKREFNO.
    w->sikayetAcClick(2);
    s = last<Tfsikayet>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->SabitFiltre, "REFNO=2");
    delete s;
    w->btnUyariAcClick();
    Tfanimsatici_m* a = last<Tfanimsatici_m>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->uyari.FieldByName("REFNO").asFloat(), 7);
    delete a;

    // An empty list opens nothing.
    db().exec("DELETE FROM UYARI");
    w->ticket_refresh();
    w->sikayetAcClick(2);
    w->btnUyariAcClick();
    EXPECT_FALSE(last<Tfsikayet>());
    EXPECT_FALSE(last<Tfanimsatici_m>());
}

// The main window's button opens the window once and shows the count of its lists.
TEST_F(TicketUyari, TheTicketButtonOpensTheWindowOnce)
{
    sikayet(1, "C1", now.addDays(-2));
    eskalasyon(1, 1, now.addDays(-1), "P2", "P1", "OPEN");
    uyari(1, "7", now.addDays(-1), "H", 1);
    Tfmenu m;
    seams().u4FormAc = u4FormAc;
    tbTicketClick();
    tbTicketClick();
    int windows = 0;
    // The cast gives null for a widget of another class, so other windows in the area are not
    // counted.
    for (QMdiSubWindow* s : m.mdiArea->subWindowList())
        if (qobject_cast<Tfticketuyari*>(s->widget())) ++windows;
    EXPECT_EQ(windows, 1);
    // One complaint escalated to the user plus one due reminder; nothing is overdue by the user,
    // so 1 + 0 + 1.
    EXPECT_EQ(ticketCount(), 2);
}

} // namespace
