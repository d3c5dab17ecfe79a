/*
 * Lays timed events out as boxes on a graphics view and turns mouse gestures on those boxes back
 * into changed events. Changes to the view, date, resources or events lead to redraw, which
 * rebuilds m_drawn; the layer paints from that list and eventAt searches it, so what is seen and
 * what is hit agree. Scene coordinates link the parts: rectOf maps an event to a box, hit maps a
 * point back to a time and column. Edits pass a before-check, then alter m_events, redraw and emit
 * a signal unless a load is running. A hidden widget is only marked dirty and lays out in
 * showEvent.
 */
#include "framework/scheduler.h"

#include "framework/guarded.h"

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace vx {

namespace {
constexpr double kTimeWidth = 48;   // the hour captions
constexpr double kHeader = 36;      // day and resource captions
constexpr double kSlotHeight = 20;  // one half hour
constexpr double kMonthCell = 110;  // a month day's square
constexpr int kSnapMinutes = 15;

// Rounds to the nearest quarter hour: 10:07 is minute 607, (607 + 7) / 15 * 15 = 600, so 10:00,
// while 10:08 gives 10:15.
QDateTime snapped(const QDateTime& t)
{
    const QTime tm = t.time();
    const int m = (tm.hour() * 60 + tm.minute() + kSnapMinutes / 2) / kSnapMinutes * kSnapMinutes;
    // Seconds are added to midnight because the result can be 24:00, which QTime cannot hold:
    // 23:53 becomes the next day's midnight.
    return QDateTime(t.date(), QTime(0, 0)).addSecs(qint64(m) * 60);
}
} // namespace

namespace {
const QColor kWork(255, 255, 240), kOff(235, 235, 235), kLine(200, 200, 200);
const QColor kEventPen(90, 120, 200), kEventFill(200, 215, 250);
} // namespace

// The view paints the grid as its own background and keeps the caption widgets in step with
// resizing and scrolling.
class SchedulerCanvas : public QGraphicsView {
public:
    explicit SchedulerCanvas(Scheduler* s) : QGraphicsView(s), m_s(s) {}
    void setMargins(int left, int top)
    {
        // A margin change resizes the viewport, which returns here through resizeEvent and
        // placeRulers; the comparison ends that round trip.
        if (viewportMargins() != QMargins(left, top, 0, 0)) setViewportMargins(left, top, 0, 0);
    }

protected:
    void drawBackground(QPainter* p, const QRectF& rect) override { m_s->paintGrid(p, rect); }
    void resizeEvent(QResizeEvent* e) override
    {
        QGraphicsView::resizeEvent(e);
        m_s->placeRulers();
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QGraphicsView::scrollContentsBy(dx, dy);
        // The captions place their text through mapFromScene, so they must be repainted after a
        // scroll. The header depends only on x and the ruler only on y.
        if (dx) m_s->m_header->update();
        if (dy) m_s->m_ruler->update();
    }

private:
    Scheduler* m_s;
};

// The caption row above the canvas and the hour column at its left: each paints with its
// routine of the scheduler.
class SchedulerCaptions : public QWidget {
public:
    using Paint = void (Scheduler::*)(QPainter*) const;
    // The routine arrives as a member pointer taken inside Scheduler's constructor, so this class
    // can call a private method without being a friend.
    SchedulerCaptions(Scheduler* s, Paint paint, QWidget* parent) : QWidget(parent), m_s(s), m_paint(paint) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        runGuarded([this] {
            QPainter p(this);
            (m_s->*m_paint)(&p);
        });
    }

private:
    Scheduler* m_s;
    Paint m_paint;
};

// A single item stands for all events. Its rectangle covers the whole grid, and the boxes inside
// it come from m_drawn.
class SchedulerLayer : public QGraphicsItem {
public:
    // Without this flag exposedRect would be the full bounding rectangle, and paintEvents could
    // not skip boxes outside the area to repaint.
    explicit SchedulerLayer(Scheduler* s) : m_s(s) { setFlag(ItemUsesExtendedStyleOption); }
    QRectF boundingRect() const override { return m_rect; }
    void setRect(const QRectF& r)
    {
        if (r == m_rect) return;
        // Must run before m_rect changes, so that the scene still sees the old bounds when it
        // marks them for repainting.
        prepareGeometryChange();
        m_rect = r;
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget*) override
    {
        runGuarded([&] { m_s->paintEvents(p, o->exposedRect); });
    }

private:
    Scheduler* m_s;
    QRectF m_rect;
};

Scheduler::Scheduler(QWidget* parent)
    : QWidget(parent), m_date(QDate::currentDate()), m_navigator(new QCalendarWidget(this)),
      m_view2d(new SchedulerCanvas(this)), m_scene(new QGraphicsScene(this))
{
    setObjectName(QStringLiteral("Scheduler"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_navigator->setGridVisible(true);
    m_navigator->setMaximumWidth(260);
    m_navigator->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    lay->addWidget(m_navigator, 0, Qt::AlignTop);
    lay->addWidget(m_view2d, 1);
    m_view2d->setScene(m_scene);
    m_view2d->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse and context menu events of a scroll area arrive at its viewport, so the filter goes
    // there and not on the view.
    m_view2d->viewport()->installEventFilter(this);
    // With one item in the scene an index would cost upkeep and find nothing faster.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_layer = new SchedulerLayer(this);
    m_scene->addItem(m_layer);
    // Both rulers and the corner are children of the view, not of its viewport, so they can stand
    // in the margins and do not move with the contents.
    m_header = new SchedulerCaptions(this, &Scheduler::paintHeader, m_view2d);
    m_header->setObjectName(QStringLiteral("SchedulerHeader"));
    m_ruler = new SchedulerCaptions(this, &Scheduler::paintRuler, m_view2d);
    m_ruler->setObjectName(QStringLiteral("SchedulerRuler"));
    m_corner = new QWidget(m_view2d);
    m_corner->setAutoFillBackground(true);
    m_corner->setBackgroundRole(QPalette::Button);
    // The clicked signal comes from the user only, so setDate can select a day in the navigator
    // without being called back.
    connect(m_navigator, &QCalendarWidget::clicked, this, guarded([this](const QDate& d) { setDate(d); }));
    // The widget is not visible yet, so this lays nothing out and leaves m_dirty set for
    // showEvent.
    redraw();
}

void Scheduler::setView(View v)
{
    if (m_view == v) return;
    m_view = v;
    redraw();
    emit rangeChanged(firstDay(), lastDay());
}

void Scheduler::setDate(const QDate& d)
{
    if (!d.isValid() || d == m_date) return;
    const QDate oldFirst = firstDay(), oldLast = lastDay();
    m_date = d;
    m_navigator->setSelectedDate(d);
    // Remembers the drawing count so that the code after the signal can tell whether a handler
    // already caused a redraw.
    const int drawn = m_redraws;
    // Picking another day of the same week or month leaves the range as it was, so the owner is
    // not asked to reload.
    if (firstDay() != oldFirst || lastDay() != oldLast) emit rangeChanged(firstDay(), lastDay());
    // The owner usually reloads on the signal, which draws the new days once.
    if (drawn == m_redraws) redraw();
}

QDate Scheduler::firstDay() const
{
    switch (m_view) {
    case View::Day: return m_date;
    // Weeks begin on Monday, which Qt numbers 1: for a Wednesday (3) this goes back two days.
    case View::Week: return m_date.addDays(1 - m_date.dayOfWeek());
    case View::Month: return QDate(m_date.year(), m_date.month(), 1);
    }
    return m_date;
}

QDate Scheduler::lastDay() const
{
    switch (m_view) {
    case View::Day: return m_date;
    case View::Week: return firstDay().addDays(6);
    case View::Month: return firstDay().addDays(m_date.daysInMonth() - 1);
    }
    return m_date;
}

// Both ends are shown days, hence the added one: a week spans 6 days from first to last and counts
// 7.
int Scheduler::dayCount() const { return int(firstDay().daysTo(lastDay())) + 1; }

void Scheduler::setWorkingHours(const QTime& from, const QTime& to)
{
    // The strict comparison also refuses hours that run past midnight, such as 22:00 to 06:00; the
    // old hours then stay.
    if (!from.isValid() || !to.isValid() || !(from < to)) return;
    m_workFrom = from;
    m_workTo = to;
    redraw();
}

void Scheduler::clearResources()
{
    m_resources.clear();
    redraw();
}

int Scheduler::addResource(const QString& name)
{
    // The id is always the position plus one. rectOf, hit and the header rely on this to turn a
    // resource number into a column, and numbering restarts at 1 after clearResources.
    const int id = int(m_resources.size()) + 1;
    m_resources.append({id, name});
    redraw();
    return id;
}

void Scheduler::beginLoad() { ++m_loading; }

void Scheduler::endLoad()
{
    // Loads may nest, and only the outermost end draws. An endLoad without a matching begin is
    // ignored, so the count cannot go below zero.
    if (m_loading > 0 && --m_loading == 0) redraw();
}

void Scheduler::clearEvents()
{
    m_events.clear();
    redraw();
}

int Scheduler::addEvent(SchedulerEvent e)
{
    // Any id passed in is replaced. Numbers run on after clearEvents, so an old id does not come
    // to mean a new event.
    e.id = m_nextEvent++;
    // A missing or earlier end becomes the start. Later code can thus count on a length that is
    // not negative.
    if (!e.end.isValid() || e.end < e.start) e.end = e.start;
    m_events.append(std::move(e));
    redraw();
    return m_events.back().id;
}

int Scheduler::indexOf(int id) const
{
    for (int i = 0; i < m_events.size(); ++i)
        if (m_events[i].id == id) return i;
    return -1;
}

// The pointer leads into m_events and holds only until that list changes. Copy the event before
// calling anything that may reload.
const SchedulerEvent* Scheduler::event(int id) const
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : &m_events[i];
}

QList<SchedulerEvent> Scheduler::eventsOn(const QDate& d) const
{
    QList<SchedulerEvent> r;
    // Both end days count, so an event from Monday 22:00 to Tuesday 00:00 is also returned for
    // Tuesday.
    for (const SchedulerEvent& e : m_events)
        if (e.start.date() <= d && d <= e.end.date()) r.append(e);
    // Events with the same start keep the order in which they were added.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return r;
}

// The common last step of moving, resizing and renaming. The event stays as it was when the check
// refuses, and a change made during a load is stored without a signal.
bool Scheduler::commit(int index, const SchedulerEvent& after)
{
    if (index < 0) return false;
    if (allowChange && !allowChange(m_events[index], after)) return false;
    m_events[index] = after;
    // The signal carries a copy because a handler may clear or reload m_events.
    const SchedulerEvent copy = after;
    redraw();
    if (!loading()) emit eventChanged(copy);
    return true;
}

bool Scheduler::moveEventTo(int id, const QDateTime& start, int resource)
{
    const int i = indexOf(id);
    if (i < 0 || m_resources.isEmpty() || !start.isValid()) return false;
    if (resource < 1 || resource > m_resources.size()) return false;
    SchedulerEvent after = m_events[i];
    // The length is kept: 09:00 to 10:30 moved to 14:00 ends at 15:30.
    const qint64 length = after.start.secsTo(after.end);
    after.start = start;
    after.end = start.addSecs(length);
    after.resource = resource;
    return commit(i, after);
}

bool Scheduler::resizeEventTo(int id, const QDateTime& end)
{
    const int i = indexOf(id);
    // An end equal to the start is accepted and leaves an event of zero length, which rectOf still
    // gives a visible height.
    if (i < 0 || m_resources.isEmpty() || !end.isValid() || end < m_events[i].start) return false;
    SchedulerEvent after = m_events[i];
    after.end = end;
    return commit(i, after);
}

bool Scheduler::changeCaption(int id, const QString& caption)
{
    const int i = indexOf(id);
    if (i < 0) return false;
    SchedulerEvent after = m_events[i];
    after.caption = caption;
    return commit(i, after);
}

// Returns the new id, or 0 when the start is invalid or the check refuses; 0 cannot be a real id
// because numbering starts at 1.
int Scheduler::createEvent(const QDateTime& start, const QDateTime& end, const QString& caption, int resource)
{
    if (!start.isValid()) return 0;
    SchedulerEvent e;
    e.start = start;
    e.end = end.isValid() && end >= start ? end : start;
    e.caption = caption;
    e.resource = resource;
    // The check receives an empty event with id 0 as the state before, which lets the owner tell a
    // creation from a change.
    SchedulerEvent none;
    if (allowChange && !allowChange(none, e)) return 0;
    // The number is drawn only after the check, so a refused creation uses none up.
    e.id = m_nextEvent++;
    m_events.append(e);
    redraw();
    if (!loading()) emit eventChanged(e);
    return e.id;
}

bool Scheduler::deleteEvent(int id)
{
    const int i = indexOf(id);
    if (i < 0) return false;
    if (allowDelete && !allowDelete(m_events[i])) return false;
    // Taken out of the list by value, so the signal can still describe the event after it is gone.
    const SchedulerEvent gone = m_events.takeAt(i);
    redraw();
    if (!loading()) emit eventDeleted(gone);
    return true;
}

// Drawing ----------------------------------------------------------------------------------
// The grid is painted as the canvas's background, the events by one item over the exposed
// area, the captions by two rulers in the canvas's margins: moving to other days lays out
// boxes only and creates no scene items.

double Scheduler::columnWidth() const
{
    const int cols = std::max<int>(1, int(m_resources.size())) * dayCount();
    const double avail = std::max(300.0, double(m_view2d->viewport()->width()) - 2);
    // Columns share the viewport until they would fall below 60 units. With three resources in a
    // week view, 21 columns in 998 units would get about 47 each, so they become 60 wide and the
    // view scrolls.
    return std::max(60.0, avail / cols);
}

int Scheduler::slotsPerColumnDay() const { return 48; }

// Either output may be null, and both are left untouched when the result is false.
bool Scheduler::hit(const QPointF& p, QDateTime* at, int* resource) const
{
    // Tested before the conversions to int, which round toward zero and would put a point just
    // left of the grid into column 0.
    if (p.x() < 0 || p.y() < 0) return false;
    if (m_view == View::Month) {
        const int col = int(p.x() / kMonthCell), row = int(p.y() / kMonthCell);
        if (col > 6) return false;
        // The month grid starts on the Monday on or before the 1st, so cells of neighbouring
        // months exist but are refused here.
        const QDate first = firstDay().addDays(1 - firstDay().dayOfWeek());
        const QDate d = first.addDays(row * 7 + col);
        if (d < firstDay() || d > lastDay()) return false;
        // A month cell has no time axis, so the start of the working hours stands in for the time.
        if (at) *at = QDateTime(d, m_workFrom);
        if (resource) *resource = m_resources.isEmpty() ? 0 : 1;
        return true;
    }
    const int nres = std::max<int>(1, int(m_resources.size()));
    const int col = int(p.x() / columnWidth());
    if (col >= nres * dayCount()) return false;
    // Columns run through all resources of one day before the next day begins. With three
    // resources, column 7 is day 7 / 3 = 2, counted from 0, and resource 7 % 3 + 1 = 2.
    const QDate d = firstDay().addDays(col / nres);
    const int minutes = int(p.y() / kSlotHeight * 30);
    // For y = 205 the minutes are 307, which snaps to 05:00. A point below the grid is clamped to
    // 23:59 and snaps to the following midnight.
    if (at) *at = snapped(QDateTime(d, QTime(0, 0)).addSecs(qint64(std::clamp(minutes, 0, 24 * 60 - 1)) * 60));
    if (resource) *resource = m_resources.isEmpty() ? 0 : col % nres + 1;
    return true;
}

// The inverse of hit for the day and week views. An empty rectangle means no box: the month view,
// or a start day outside the range.
QRectF Scheduler::rectOf(const SchedulerEvent& e) const
{
    if (m_view == View::Month) return {};
    const int nres = std::max<int>(1, int(m_resources.size()));
    const int day = int(firstDay().daysTo(e.start.date()));
    if (day < 0 || day >= dayCount()) return {};
    // A resource number without a column falls back to the first column.
    const int res = e.resource >= 1 && e.resource <= m_resources.size() ? e.resource - 1 : 0;
    const double w = columnWidth();
    const double x = (day * nres + res) * w;
    const QTime s = e.start.time();
    // By the wall clock: cheap, where a local time's seconds go through the time-zone rules.
    const qint64 len = e.start.date().daysTo(e.end.date()) * 86400 + s.secsTo(e.end.time());
    const double y = (s.hour() * 60 + s.minute()) / 30.0 * kSlotHeight;
    // Short and zero-length events get at least 15 units, enough to see and to grab.
    const double h = std::max(kSlotHeight * 0.75, len / 1800.0 * kSlotHeight);
    return QRectF(x + 2, y, w - 4, h);
}

QRectF Scheduler::eventRect(int id) const
{
    const SchedulerEvent* e = event(id);
    return e ? rectOf(*e) : QRectF();
}

QRect Scheduler::headerRect(const QDate& day, int resource) const
{
    if (m_view == View::Month || !day.isValid() || day < firstDay() || day > lastDay()) return {};
    const int nres = std::max<int>(1, int(m_resources.size()));
    // Without resources the only column is 0; otherwise the valid numbers run from 1 to the count.
    if (m_resources.isEmpty() ? resource != 0 : (resource < 1 || resource > nres)) return {};
    const int col = int(firstDay().daysTo(day)) * nres + std::max(0, resource - 1);
    const double w = columnWidth();
    // The column's scene edges as the viewport shows them, at the header's height.
    const int left = m_view2d->mapFromScene(QPointF(col * w, 0)).x();
    // Each edge is mapped on its own instead of adding a rounded width, so neighbouring captions
    // meet without gaps.
    const int right = m_view2d->mapFromScene(QPointF((col + 1) * w, 0)).x();
    const QPoint origin = m_header->geometry().topLeft();
    return QRect(origin.x() + left, origin.y() + int(kHeader / 2), right - left, int(kHeader - kHeader / 2));
}

void Scheduler::placeRulers()
{
    const bool month = m_view == View::Month;
    const int left = month ? 0 : int(kTimeWidth);
    // Margins come first because they move the viewport, whose geometry places the rulers below.
    // The header shares the viewport's left edge and width, so mapFromScene results serve as x
    // positions inside it.
    static_cast<SchedulerCanvas*>(m_view2d)->setMargins(left, int(kHeader));
    const QRect vp = m_view2d->viewport()->geometry();
    m_header->setGeometry(vp.left(), vp.top() - int(kHeader), vp.width(), int(kHeader));
    m_ruler->setVisible(!month);
    m_corner->setVisible(!month);
    m_ruler->setGeometry(vp.left() - left, vp.top(), left, vp.height());
    m_corner->setGeometry(vp.left() - left, vp.top() - int(kHeader), left, int(kHeader));
    m_header->update();
    m_ruler->update();
}

void Scheduler::paintGrid(QPainter* p, const QRectF& r) const
{
    p->fillRect(r, m_view2d->palette().base());
    if (m_view == View::Month) {
        const QDate first = firstDay().addDays(1 - firstDay().dayOfWeek());
        // A 31-day month starting on a Saturday ends 35 days after the grid's first Monday, and 35
        // / 7 + 1 gives six rows.
        const int rows = int((first.daysTo(lastDay()) / 7) + 1);
        p->setPen(kLine);
        for (int row = std::max(0, int(r.top() / kMonthCell)); row < rows && row * kMonthCell <= r.bottom(); ++row)
            for (int c = std::max(0, int(r.left() / kMonthCell)); c < 7 && c * kMonthCell <= r.right(); ++c) {
                const QDate d = first.addDays(row * 7 + c);
                const QRectF cell(c * kMonthCell, row * kMonthCell, kMonthCell, kMonthCell);
                const bool inMonth = d >= firstDay() && d <= lastDay();
                p->fillRect(cell, inMonth ? kWork : kOff);
                p->drawRect(cell);
                p->setPen(inMonth ? m_view2d->palette().text().color() : QColor(Qt::gray));
                p->drawText(cell.adjusted(4, 2, -4, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(d.day()));
                // The number's pen must not carry over to the next cell's border.
                p->setPen(kLine);
            }
        return;
    }
    const int nres = std::max<int>(1, int(m_resources.size()));
    const double w = columnWidth();
    const int cols = nres * dayCount();
    const double right = std::min(r.right(), cols * w);
    const int s0 = std::max(0, int(r.top() / kSlotHeight)), s1 = std::min(47, int(r.bottom() / kSlotHeight));
    for (int s = s0; s <= s1; ++s) {
        const QTime t(s / 2, (s % 2) * 30);
        // A slot is judged by its start alone: with work from 08:15 the 08:00 slot is shaded as
        // off and the 08:30 slot as work.
        const bool inWork = t >= m_workFrom && t < m_workTo;
        p->fillRect(QRectF(r.left(), s * kSlotHeight, right - r.left(), kSlotHeight), inWork ? kWork : kOff);
    }
    p->setPen(kLine);
    // One line more than there are slots, to close the last one. Lines follow the fills, which
    // would otherwise cover them.
    for (int s = s0; s <= s1 + 1; ++s) p->drawLine(QPointF(r.left(), s * kSlotHeight), QPointF(right, s * kSlotHeight));
    const double bottom = std::min(r.bottom(), 48 * kSlotHeight);
    for (int c = std::max(0, int(r.left() / w)); c <= cols && c * w <= r.right(); ++c) {
        // Every nres-th line begins a new day and is darker than the lines between resources.
        p->setPen(c % nres == 0 ? QColor(Qt::darkGray) : kLine);
        p->drawLine(QPointF(c * w, r.top()), QPointF(c * w, bottom));
    }
}

void Scheduler::paintHeader(QPainter* p) const
{
    const QRect all = m_header->rect();
    p->fillRect(all, m_header->palette().button());
    p->setPen(kLine);
    p->drawLine(all.bottomLeft(), all.bottomRight());
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QPoint origin = m_header->geometry().topLeft();
    QFont bold = p->font();
    bold.setBold(true);
    if (m_view == View::Month) {
        for (int c = 0; c < 7; ++c) {
            const int x0 = m_view2d->mapFromScene(QPointF(c * kMonthCell, 0)).x();
            const int x1 = m_view2d->mapFromScene(QPointF((c + 1) * kMonthCell, 0)).x();
            p->setPen(m_header->palette().buttonText().color());
            p->drawText(QRect(x0 + 4, 0, x1 - x0 - 8, all.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        tr.dayName(c + 1, QLocale::LongFormat));
            p->setPen(kLine);
            p->drawLine(x1, 0, x1, all.height());
        }
        return;
    }
    const int nres = std::max<int>(1, int(m_resources.size()));
    for (int d = 0; d < dayCount(); ++d) {
        const QDate day = firstDay().addDays(d);
        // headerRect answers in the view's coordinates; subtracting the origin gives those of the
        // header widget being painted.
        const QRect first = headerRect(day, m_resources.isEmpty() ? 0 : 1).translated(-origin);
        const QRect last = headerRect(day, m_resources.isEmpty() ? 0 : nres).translated(-origin);
        if (last.right() < 0 || first.left() > all.right()) continue;
        // The day's caption over its columns, kept in sight while the day is partly scrolled off.
        QRect dayRect(first.left(), 0, last.right() - first.left() + 1, int(kHeader / 2));
        p->setFont(bold);
        p->setPen(m_header->palette().buttonText().color());
        const QRect room = dayRect.intersected(all).adjusted(4, 0, -2, 0);
        QString caption;
        // Tries the formats from long to short and stops at the first that fits. The bold font is
        // already set, so the measured width is the drawn one; if none fits, the shortest stays.
        for (const char* format : {"d MMMM dddd", "d MMM ddd", "d.MM ddd", "d.MM"}) {
            caption = tr.toString(day, QString::fromLatin1(format));
            if (p->fontMetrics().horizontalAdvance(caption) <= room.width()) break;
        }
        p->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, caption);
        p->setFont(m_header->font());
        for (int r = 0; r < m_resources.size(); ++r) {
            const QRect c = headerRect(day, r + 1).translated(-origin);
            if (c.right() < 0 || c.left() > all.right()) continue;
            p->setPen(m_header->palette().buttonText().color());
            p->drawText(c.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, m_resources[r].name);
            p->setPen(kLine);
            p->drawLine(c.left(), c.top(), c.left(), c.bottom());
        }
        p->setPen(Qt::darkGray);
        p->drawLine(first.left(), 0, first.left(), all.height());
    }
}

void Scheduler::paintRuler(QPainter* p) const
{
    const QRect all = m_ruler->rect();
    p->fillRect(all, m_ruler->palette().button());
    p->setPen(m_ruler->palette().buttonText().color());
    for (int h = 0; h < 24; ++h) {
        // An hour is two slots, 40 units: 09:00 stands at scene y 360, then shifted by the scroll
        // position.
        const int y = m_view2d->mapFromScene(QPointF(0, h * 2 * kSlotHeight)).y();
        if (y + 2 * kSlotHeight < 0 || y > all.bottom()) continue;
        p->drawText(QRect(4, y + 2, all.width() - 6, int(kSlotHeight)), Qt::AlignLeft | Qt::AlignTop,
                    QTime(h, 0).toString(QStringLiteral("hh:mm")));
    }
}

void Scheduler::paintEvents(QPainter* p, const QRectF& exposed) const
{
    // Later entries paint over earlier ones, and eventAt relies on this order.
    for (const Drawn& d : m_drawn) {
        if (!d.rect.intersects(exposed)) continue;
        p->setPen(kEventPen);
        p->setBrush(kEventFill);
        p->drawRect(d.rect);
        if (d.grip) p->fillRect(QRectF(d.rect.left(), d.rect.bottom() - 4, d.rect.width(), 4), kEventPen);
        p->setPen(Qt::black);
        QRectF room = d.rect.adjusted(3, 1, -2, d.grip ? -4 : 0);
        if (d.grip) {
            // Whole lines only: a line that does not fit is left out, not cut through.
            const qreal line = p->fontMetrics().lineSpacing();
            // With 35 units of room and lines of 15, the height becomes 30. One line is kept even
            // in a box too low for it.
            room.setHeight(std::max(line, std::floor(room.height() / line) * line));
            p->drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, d.text);
        }
        else // a month day's line: one line, cut with an ellipsis
            p->drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(d.text, Qt::ElideRight, int(room.width())));
    }
}

int Scheduler::eventAt(const QPointF& p, bool* resize) const
{
    // Searched backwards, so that of overlapping boxes the one painted last wins.
    for (auto it = m_drawn.crbegin(); it != m_drawn.crend(); ++it)
        if (it->rect.contains(p)) {
            // The same 4 units that paintEvents fills as a bar. Month boxes have no grip and can
            // only be moved.
            if (resize) *resize = it->grip && p.y() >= it->rect.bottom() - 4;
            return it->id;
        }
    return 0;
}

void Scheduler::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Makes up for the redraws skipped while hidden; the widget already counts as visible here.
    if (m_dirty) runGuarded([this] { redraw(); });
}

void Scheduler::redraw()
{
    // Returns before counting, so calls during a load do not look like a finished drawing to
    // setDate.
    if (loading()) return;
    // Counted even while hidden: setDate needs to know that a redraw was asked for, not that it
    // was painted.
    ++m_redraws;
    // A hidden calendar lays out when it is shown.
    m_dirty = !isVisible();
    if (m_dirty) return;
    m_drawn.clear();
    QRectF area;
    if (m_view == View::Month) {
        const QDate first = firstDay().addDays(1 - firstDay().dayOfWeek());
        const int rows = int((first.daysTo(lastDay()) / 7) + 1);
        area = QRectF(0, 0, 7 * kMonthCell, rows * kMonthCell);
        for (QDate d = firstDay(); d <= lastDay(); d = d.addDays(1)) {
            // The offset from the grid's first Monday gives the cell: in a month starting on a
            // Saturday the 10th has offset 14, so row 2, column 0.
            const int i = int(first.daysTo(d)), row = i / 7, c = i % 7;
            int k = 0;
            for (const SchedulerEvent& e : eventsOn(d)) {
                // Four lines fill a cell: the last box starts at 22 + 3 * 20 = 82 and ends at 100
                // of 110 units. Further events of that day are not drawn.
                if (k == 4) break;
                m_drawn.append({QRectF(c * kMonthCell + 3, row * kMonthCell + 22 + k * 20, kMonthCell - 6, 18), e.id,
                                e.start.time().toString(QStringLiteral("hh:mm")) + QLatin1Char(' ') + e.caption, false});
                ++k;
            }
        }
    } else {
        const int nres = std::max<int>(1, int(m_resources.size()));
        area = QRectF(0, 0, columnWidth() * nres * dayCount(), 48 * kSlotHeight);
        m_drawn.reserve(m_events.size());
        for (const SchedulerEvent& e : m_events) {
            const QRectF rc = rectOf(e);
            if (!rc.isNull()) m_drawn.append({rc, e.id, e.caption, true});
        }
    }
    static_cast<SchedulerLayer*>(m_layer)->setRect(area);
    m_scene->setSceneRect(area);
    // The boxes and the scene's area are complete by now, because new margins may resize the
    // viewport and run redraw again.
    placeRulers();
    // setRect does nothing when the area is unchanged, so a repaint must be asked for even if only
    // the boxes differ.
    m_layer->update();
    m_view2d->viewport()->update();
}

// Mouse: drag an event to move it, its lower edge to resize it; double click opens it;
// right click asks the owner for a menu.
bool Scheduler::eventFilter(QObject* o, QEvent* ev)
{
    if (o != m_view2d->viewport()) return QWidget::eventFilter(o, ev);
    bool handled = false;
    runGuarded([&] {
        auto itemAt = [&](const QPoint& vp, bool* resize) { return eventAt(m_view2d->mapToScene(vp), resize); };
        switch (ev->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (me->button() != Qt::LeftButton) break;
            m_dragId = itemAt(me->position().toPoint(), &m_dragResize);
            // Kept in scene coordinates, so the distance stays right if the view scrolls during
            // the drag.
            m_dragFrom = m_view2d->mapToScene(me->position().toPoint());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(ev);
            const int id = m_dragId;
            // Cleared before any early exit and before the owner's check runs, so a finished drag
            // cannot be applied twice.
            m_dragId = 0;
            const QPointF to = m_view2d->mapToScene(me->position().toPoint());
            // Movement below 4 units counts as a click and leaves the event alone.
            if (!id || (to - m_dragFrom).manhattanLength() < 4) break;
            QDateTime at;
            int res = 0;
            if (!hit(to, &at, &res)) break;
            if (m_dragResize) resizeEventTo(id, at);
            else if (const SchedulerEvent* e = event(id)) {
                QDateTime from;
                int fromRes = 0;
                // The event shifts by the distance between the two snapped points, so it does not
                // jump to the pointer. Starting at 09:10, grabbed at 09:32 and dropped at 11:02,
                // it moves by 90 minutes to 10:40, which snaps to 10:45.
                if (hit(m_dragFrom, &from, &fromRes))
                    moveEventTo(id, snapped(e->start.addSecs(from.secsTo(at))), res ? res : e->resource);
            }
            handled = true;
            break;
        }
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (const int id = itemAt(me->position().toPoint(), nullptr))
                if (const SchedulerEvent* e = event(id)) {
                    // A handler may change m_events, which would leave e dangling.
                    const SchedulerEvent copy = *e;
                    emit eventActivated(copy);
                    handled = true;
                }
            break;
        }
        case QEvent::ContextMenu: {
            auto* ce = static_cast<QContextMenuEvent*>(ev);
            QDateTime at;
            int res = 0;
            // The result is not needed: outside the grid the signal still goes out, with an
            // invalid time and resource 0.
            hit(m_view2d->mapToScene(ce->pos()), &at, &res);
            emit contextMenuRequested(itemAt(ce->pos(), nullptr), at, res, ce->globalPos());
            handled = true;
            break;
        }
        // Column widths depend on the viewport's width, so the boxes must be laid out again. The
        // event stays unhandled so that the view also gets it.
        case QEvent::Resize: redraw(); break;
        default: break;
        }
    });
    return handled;
}

} // namespace vx
