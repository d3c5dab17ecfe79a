/*
 * Exercises a Scheduler from its data calls up to mouse drags. A Board supplies one already loaded
 * with two columns and an event. A change passes the allowChange or allowDelete callback, where
 * one is set, and then reaches the eventChanged or eventDeleted signal, recorded by a QSignalSpy;
 * between beginLoad and endLoad nothing is announced. The later tests turn to geometry: boxes,
 * captions and hit points must agree on where a column and an hour lie, also after scrolling.
 */
#include "framework/scheduler.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// A time in March 2024: at(15, 10) is 10:00 on the 15th.
QDateTime at(int d, int h, int m = 0) { return QDateTime(QDate(2024, 3, d), QTime(h, m)); }

// Two columns, one event of an hour at 10:00 on Friday 15 March 2024.
struct Board {
    Scheduler s;
    int ev = 0;
    Board()
    {
        s.setDate(QDate(2024, 3, 15));
        s.beginLoad();
        s.addResource(QStringLiteral("7"));
        s.addResource(QStringLiteral("8"));
        // The 1 is the column number given to resource "7", not its code. The number returned is
        // what the tests use to address the event later.
        ev = s.addEvent({0, at(15, 10), at(15, 11), QStringLiteral("Ziyaret"), 1, {{QStringLiteral("REFNO"), 5}}});
        s.endLoad();
    }
};

TEST(SchedulerTest, ResourcesAreNumberedFromOneByTheirCodes)
{
    Board b;
    ASSERT_EQ(b.s.resources().size(), 2);
    EXPECT_EQ(b.s.resources()[0].id, 1);
    EXPECT_EQ(b.s.resources()[1].id, 2);
    EXPECT_EQ(b.s.resources()[1].name, QStringLiteral("8"));
    // Clearing the columns starts their numbering over, so the same number can stand for another
    // resource after a reload.
    b.s.clearResources();
    EXPECT_EQ(b.s.addResource(QStringLiteral("9")), 1);
}

TEST(SchedulerTest, MoveAndResizeAnnounceOnceWithTheNewPlace)
{
    Board b;
    QSignalSpy changed(&b.s, &Scheduler::eventChanged);
    // Only the new start and column are passed in; the end is worked out from the old length,
    // 14:00 plus one hour.
    ASSERT_TRUE(b.s.moveEventTo(b.ev, at(15, 14), 2));
    ASSERT_EQ(changed.size(), 1);
    auto e = changed[0][0].value<SchedulerEvent>();
    EXPECT_EQ(e.start, at(15, 14));
    EXPECT_EQ(e.end, at(15, 15)); // the length kept
    EXPECT_EQ(e.resource, 2);
    // The fields given at loading travel with the event through a move.
    EXPECT_EQ(e.field(QStringLiteral("REFNO")).toInt(), 5);

    // Works on the event as already moved: the start stays at 14:00 and the end alone changes.
    ASSERT_TRUE(b.s.resizeEventTo(b.ev, at(15, 16, 30)));
    ASSERT_EQ(changed.size(), 2);
    e = changed[1][0].value<SchedulerEvent>();
    EXPECT_EQ(e.start, at(15, 14));
    EXPECT_EQ(e.end, at(15, 16, 30));
    // An end before the start is no resize.
    EXPECT_FALSE(b.s.resizeEventTo(b.ev, at(15, 9)));
    EXPECT_EQ(changed.size(), 2);
}

TEST(SchedulerTest, OwnerRefusalAndNoColumnKeepTheEventWhereItWas)
{
    // Three ways for a move to fail. The owner agrees in the last two, so there the refusal must
    // come from the scheduler itself; column 3 is one past the two of the Board.
    struct Case {
        const char* name;
        bool clearColumns;
        bool ownerSays;
        int resource;
    };
    const Case cases[] = {
        {"owner refuses", false, false, 2},
        {"no resource column", true, true, 1},
        {"column out of range", false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        if (c.clearColumns) b.s.clearResources();
        int asked = 0;
        // Called with the event as it is and as it would become. The answer comes before anything
        // is stored, so a refusal leaves nothing to undo.
        b.s.allowChange = [&](const SchedulerEvent& before, const SchedulerEvent& after) {
            ++asked;
            EXPECT_EQ(before.start, at(15, 10));
            EXPECT_EQ(after.start, at(15, 12));
            return c.ownerSays;
        };
        QSignalSpy changed(&b.s, &Scheduler::eventChanged);
        EXPECT_FALSE(b.s.moveEventTo(b.ev, at(15, 12), c.resource));
        EXPECT_EQ(changed.size(), 0);
        EXPECT_EQ(b.s.event(b.ev)->start, at(15, 10));
        EXPECT_EQ(b.s.event(b.ev)->resource, 1);
        if (c.clearColumns) {
            // Without columns the move fails before the owner is asked, and a resize fails as
            // well.
            EXPECT_EQ(asked, 0);
            EXPECT_FALSE(b.s.resizeEventTo(b.ev, at(15, 12)));
            EXPECT_EQ(b.s.event(b.ev)->end, at(15, 11));
        }
    }
}

TEST(SchedulerTest, NothingIsAnnouncedWhileLoading)
{
    Board b;
    // The spies are attached after the Board's own loading and so watch only the second one.
    QSignalSpy changed(&b.s, &Scheduler::eventChanged);
    QSignalSpy deleted(&b.s, &Scheduler::eventDeleted);
    b.s.beginLoad();
    b.s.clearEvents();
    const int e = b.s.addEvent({0, at(15, 9), at(15, 9, 30), QStringLiteral("Yeni"), 2, {}});
    // Moves and deletions during a load take effect and report success; just the signals are held
    // back, and endLoad does not send them afterwards.
    EXPECT_TRUE(b.s.moveEventTo(e, at(15, 13), 1));
    EXPECT_TRUE(b.s.deleteEvent(e));
    b.s.endLoad();
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(deleted.size(), 0);
    EXPECT_TRUE(b.s.events().isEmpty());
}

TEST(SchedulerTest, NewAndDeletedEventsAskTheOwner)
{
    Board b;
    bool allow = false;
    // Both callbacks read allow by reference, so changing it further down switches them together.
    b.s.allowChange = [&](const SchedulerEvent&, const SchedulerEvent&) { return allow; };
    b.s.allowDelete = [&](const SchedulerEvent&) { return allow; };
    QSignalSpy changed(&b.s, &Scheduler::eventChanged);
    QSignalSpy deleted(&b.s, &Scheduler::eventDeleted);
    // A new event passes through allowChange too; refused, it yields 0, where an accepted one gets
    // a number above 0.
    EXPECT_EQ(b.s.createEvent(at(15, 8), at(15, 9), QStringLiteral("Toplantı"), 2), 0);
    EXPECT_FALSE(b.s.deleteEvent(b.ev));
    EXPECT_EQ(b.s.events().size(), 1);
    allow = true;
    const int n = b.s.createEvent(at(15, 8), at(15, 9), QStringLiteral("Toplantı"), 2);
    EXPECT_GT(n, 0);
    ASSERT_EQ(changed.size(), 1);
    // An event made here has no fields, in contrast to the loaded one with its REFNO.
    EXPECT_TRUE(changed[0][0].value<SchedulerEvent>().fields.isEmpty());
    EXPECT_TRUE(b.s.deleteEvent(b.ev));
    ASSERT_EQ(deleted.size(), 1);
    // The signal carries the deleted event itself, so its REFNO can still be read though it is
    // gone from events().
    EXPECT_EQ(deleted[0][0].value<SchedulerEvent>().field(QStringLiteral("REFNO")).toInt(), 5);
    EXPECT_EQ(b.s.events().size(), 1);
}

TEST(SchedulerTest, TheThreeViewsShowTheirDays)
{
    // 13 March 2024 is a Wednesday; its week runs from Monday the 11th to Sunday the 17th.
    struct Case {
        Scheduler::View view;
        QDate first, last;
    };
    const Case cases[] = {
        {Scheduler::View::Day, QDate(2024, 3, 13), QDate(2024, 3, 13)},
        {Scheduler::View::Week, QDate(2024, 3, 11), QDate(2024, 3, 17)},
        {Scheduler::View::Month, QDate(2024, 3, 1), QDate(2024, 3, 31)},
    };
    for (const Case& c : cases) {
        Scheduler s;
        s.setDate(QDate(2024, 3, 13));
        QSignalSpy range(&s, &Scheduler::rangeChanged);
        s.setView(c.view);
        EXPECT_EQ(s.firstDay(), c.first);
        EXPECT_EQ(s.lastDay(), c.last);
        // The navigator moves the view; a click inside the shown range announces nothing new.
        range.clear();
        s.setDate(c.last);
        EXPECT_EQ(range.size(), 0);
        // One day past the range must bring up the next one: 14 March for the day, the week from
        // 18 March, and April for the month.
        s.setDate(c.last.addDays(1));
        ASSERT_EQ(range.size(), 1);
        EXPECT_EQ(range.back()[0].toDate(), s.firstDay());
        EXPECT_EQ(s.navigator()->selectedDate(), c.last.addDays(1));
    }
}

TEST(SchedulerTest, EventsLieInTheirColumnAndTime)
{
    Board b;
    b.s.resize(900, 600);
    b.s.setView(Scheduler::View::Week);
    const QRectF r = b.s.eventRect(b.ev);
    ASSERT_FALSE(r.isNull());
    QDateTime t;
    int res = 0;
    // hit() is the way back from a point to time and column. The middle of the box is about 10:30,
    // and any answer within the hour passes.
    ASSERT_TRUE(b.s.hit(r.center(), &t, &res));
    EXPECT_EQ(res, 1);
    EXPECT_EQ(t.date(), QDate(2024, 3, 15));
    EXPECT_GE(t.time(), QTime(10, 0));
    EXPECT_LE(t.time(), QTime(11, 0));
    // The event on another week has no place in this one.
    b.s.setDate(QDate(2024, 3, 22));
    // 22 March is the Friday of the following week; the event still exists but gets a null box.
    EXPECT_TRUE(b.s.eventRect(b.ev).isNull());
}

// An event's box as the canvas shows it, in canvas() coordinates.
QRect shownRect(Scheduler& s, int ev)
{
    // eventRect is in scene coordinates and mapFromScene answers in those of the viewport, so the
    // viewport's own offset is added last.
    QGraphicsView* c = s.canvas();
    return c->mapFromScene(s.eventRect(ev)).boundingRect().translated(c->viewport()->pos());
}

TEST(SchedulerTest, TheCaptionRowStaysPutWhileTheCanvasScrolls)
{
    Board b;
    // Small on purpose: seven days of two columns at 60 px need 840 px, more than the window is
    // wide.
    b.s.resize(640, 360);
    b.s.setView(Scheduler::View::Week);
    b.s.show();
    // Showing and processing events lets the layout settle before positions are read.
    QApplication::processEvents();
    QGraphicsView* c = b.s.canvas();
    QWidget* h = b.s.header();
    const QRect vp = c->viewport()->geometry();
    // Directly above the canvas, as wide as it.
    EXPECT_EQ(h->geometry().bottom() + 1, vp.top());
    EXPECT_EQ(h->geometry().left(), vp.left());
    EXPECT_EQ(h->width(), vp.width());
    EXPECT_TRUE(h->isVisible());
    // Fourteen columns of at least 60 px do not fit: both ways scroll.
    ASSERT_GT(c->horizontalScrollBar()->maximum(), 100);
    ASSERT_GT(c->verticalScrollBar()->maximum(), 100);

    const QDate cuma(2024, 3, 15);
    const QRect caption = b.s.headerRect(cuma, 1);
    ASSERT_FALSE(caption.isEmpty());
    // QRect::right() is the last pixel inside, so the neighbouring caption starts one further.
    EXPECT_EQ(b.s.headerRect(cuma, 2).left(), caption.right() + 1);
    const QRect ev = shownRect(b.s, b.ev);
    // The box is drawn 2 px inside its column; the tolerance of 1 covers rounding in the mapping.
    EXPECT_NEAR(ev.left(), caption.left() + 2, 1); // the event under its column's caption

    struct Step {
        const char* name;
        int dx, dy;
    };
    // The checks take dx and dy as the distance really scrolled, but a scroll bar cuts off values
    // outside its range. The full way down therefore works only from the top, and the way back up
    // undoes exactly that.
    const Step steps[] = {{"down to the night", 0, c->verticalScrollBar()->maximum()},
                          {"to the right", 150, 0},
                          {"back up", 0, -c->verticalScrollBar()->maximum()}};
    QRect lastCaption = caption, lastEvent = ev;
    const QRect place = h->geometry();
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        c->horizontalScrollBar()->setValue(c->horizontalScrollBar()->value() + st.dx);
        c->verticalScrollBar()->setValue(c->verticalScrollBar()->value() + st.dy);
        QApplication::processEvents();
        EXPECT_EQ(h->geometry(), place);
        const QRect nowCaption = b.s.headerRect(cuma, 1), nowEvent = shownRect(b.s, b.ev);
        // Across, the captions follow the columns; down, only the canvas moves.
        EXPECT_EQ(nowCaption.left(), lastCaption.left() - st.dx);
        // Compared with the first caption, not the last one, so a slow drift over the steps would
        // show too.
        EXPECT_EQ(nowCaption.top(), caption.top());
        EXPECT_NEAR(nowEvent.left(), nowCaption.left() + 2, 1);
        EXPECT_EQ(nowEvent.top(), lastEvent.top() - st.dy);
        lastCaption = nowCaption;
        lastEvent = nowEvent;
    }
    // A day not shown and the month view have no column captions.
    EXPECT_TRUE(b.s.headerRect(QDate(2024, 3, 18), 1).isEmpty());
    b.s.setView(Scheduler::View::Month);
    QApplication::processEvents();
    EXPECT_TRUE(b.s.headerRect(cuma, 1).isEmpty());
    EXPECT_FALSE(b.s.timeRuler()->isVisible());
    EXPECT_EQ(b.s.header()->geometry().bottom() + 1, c->viewport()->geometry().top());
}

TEST(SchedulerTest, DraggingWithTheMouseMovesAndResizes)
{
    struct Case {
        const char* name;
        double fromY; // share of the box's height where the drag starts
        int minutes;  // dragged down by
        QDateTime start, end;
    };
    const Case cases[] = {
        {"the box moves", 0.3, 120, at(15, 12), at(15, 13)},
        {"its lower edge resizes", -1, 60, at(15, 10), at(15, 12)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Board b;
        b.s.resize(900, 600);
        b.s.setView(Scheduler::View::Week);
        b.s.show();
        QApplication::processEvents();
        QSignalSpy changed(&b.s, &Scheduler::eventChanged);
        QGraphicsView* c = b.s.canvas();
        const QRectF r = b.s.eventRect(b.ev);
        // A negative share picks the point 1 above the lower edge; 0.3 of a box 40 high is 12
        // below its top.
        const QPointF from(r.center().x(), k.fromY < 0 ? r.bottom() - 1 : r.top() + r.height() * k.fromY);
        // Half an hour is 20 scene units high, so 120 minutes are 80 down and 60 minutes 40.
        const QPointF to = from + QPointF(0, k.minutes / 30.0 * 20);
        // Scrolls the box into view first; the mapping below depends on the scroll position and
        // must follow it.
        c->centerOn(from);
        const QPoint p0 = c->mapFromScene(from), p1 = c->mapFromScene(to);
        QMouseEvent press(QEvent::MouseButtonPress, p0, c->viewport()->mapToGlobal(p0), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, p1, c->viewport()->mapToGlobal(p1), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // The events go to the viewport, where a QGraphicsView gets its mouse input. No move event
        // is sent in between, so the new time must come from the place of the release.
        QApplication::sendEvent(c->viewport(), &press);
        QApplication::sendEvent(c->viewport(), &release);
        // A whole drag counts as a single change.
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(b.s.event(b.ev)->start, k.start);
        EXPECT_EQ(b.s.event(b.ev)->end, k.end);
        EXPECT_EQ(b.s.event(b.ev)->resource, 1);
    }
}

} // namespace
