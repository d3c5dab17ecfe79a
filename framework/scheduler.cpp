#include "framework/scheduler.h"

#include "framework/guarded.h"

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>

#include <algorithm>

namespace vx {

namespace {
constexpr double kTimeWidth = 48;   // the hour captions
constexpr double kHeader = 36;      // day and resource captions
constexpr double kSlotHeight = 20;  // one half hour
constexpr double kMonthCell = 110;  // a month day's square
constexpr int kSnapMinutes = 15;
constexpr int kEventIdKey = 0;
constexpr int kResizeKey = 1;

QDateTime snapped(const QDateTime& t)
{
    const QTime tm = t.time();
    const int m = (tm.hour() * 60 + tm.minute() + kSnapMinutes / 2) / kSnapMinutes * kSnapMinutes;
    return QDateTime(t.date(), QTime(0, 0)).addSecs(qint64(m) * 60);
}
} // namespace

Scheduler::Scheduler(QWidget* parent)
    : QWidget(parent), m_date(QDate::currentDate()), m_navigator(new QCalendarWidget(this)),
      m_view2d(new QGraphicsView(this)), m_scene(new QGraphicsScene(this))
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
    m_view2d->viewport()->installEventFilter(this);
    connect(m_navigator, &QCalendarWidget::clicked, this, guarded([this](const QDate& d) { setDate(d); }));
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
    const int drawn = m_redraws;
    if (firstDay() != oldFirst || lastDay() != oldLast) emit rangeChanged(firstDay(), lastDay());
    // The owner usually reloads on the signal, which draws the new days once.
    if (drawn == m_redraws) redraw();
}

QDate Scheduler::firstDay() const
{
    switch (m_view) {
    case View::Day: return m_date;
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

int Scheduler::dayCount() const { return int(firstDay().daysTo(lastDay())) + 1; }

void Scheduler::setWorkingHours(const QTime& from, const QTime& to)
{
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
    const int id = int(m_resources.size()) + 1;
    m_resources.append({id, name});
    redraw();
    return id;
}

void Scheduler::beginLoad() { ++m_loading; }

void Scheduler::endLoad()
{
    if (m_loading > 0 && --m_loading == 0) redraw();
}

void Scheduler::clearEvents()
{
    m_events.clear();
    redraw();
}

int Scheduler::addEvent(SchedulerEvent e)
{
    e.id = m_nextEvent++;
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

const SchedulerEvent* Scheduler::event(int id) const
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : &m_events[i];
}

QList<SchedulerEvent> Scheduler::eventsOn(const QDate& d) const
{
    QList<SchedulerEvent> r;
    for (const SchedulerEvent& e : m_events)
        if (e.start.date() <= d && d <= e.end.date()) r.append(e);
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return r;
}

bool Scheduler::commit(int index, const SchedulerEvent& after)
{
    if (index < 0) return false;
    if (allowChange && !allowChange(m_events[index], after)) return false;
    m_events[index] = after;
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
    const qint64 length = after.start.secsTo(after.end);
    after.start = start;
    after.end = start.addSecs(length);
    after.resource = resource;
    return commit(i, after);
}

bool Scheduler::resizeEventTo(int id, const QDateTime& end)
{
    const int i = indexOf(id);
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

int Scheduler::createEvent(const QDateTime& start, const QDateTime& end, const QString& caption, int resource)
{
    if (!start.isValid()) return 0;
    SchedulerEvent e;
    e.start = start;
    e.end = end.isValid() && end >= start ? end : start;
    e.caption = caption;
    e.resource = resource;
    SchedulerEvent none;
    if (allowChange && !allowChange(none, e)) return 0;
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
    const SchedulerEvent gone = m_events.takeAt(i);
    redraw();
    if (!loading()) emit eventDeleted(gone);
    return true;
}

// Drawing ----------------------------------------------------------------------------------

double Scheduler::columnWidth() const
{
    const int cols = std::max<int>(1, int(m_resources.size())) * dayCount();
    const double avail = std::max(300.0, double(m_view2d->viewport()->width()) - kTimeWidth - 4);
    return std::max(60.0, avail / cols);
}

int Scheduler::slotsPerColumnDay() const { return 48; }

bool Scheduler::hit(const QPointF& p, QDateTime* at, int* resource) const
{
    if (m_view == View::Month) {
        const int col = int(p.x() / kMonthCell), row = int((p.y() - kHeader) / kMonthCell);
        if (p.y() < kHeader || col < 0 || col > 6 || row < 0) return false;
        const QDate first = firstDay().addDays(1 - firstDay().dayOfWeek());
        const QDate d = first.addDays(row * 7 + col);
        if (d < firstDay() || d > lastDay()) return false;
        if (at) *at = QDateTime(d, m_workFrom);
        if (resource) *resource = m_resources.isEmpty() ? 0 : 1;
        return true;
    }
    if (p.x() < kTimeWidth || p.y() < kHeader) return false;
    const int nres = std::max<int>(1, int(m_resources.size()));
    const int col = int((p.x() - kTimeWidth) / columnWidth());
    if (col >= nres * dayCount()) return false;
    const QDate d = firstDay().addDays(col / nres);
    const int minutes = int((p.y() - kHeader) / kSlotHeight * 30);
    if (at) *at = snapped(QDateTime(d, QTime(0, 0)).addSecs(qint64(std::clamp(minutes, 0, 24 * 60 - 1)) * 60));
    if (resource) *resource = m_resources.isEmpty() ? 0 : col % nres + 1;
    return true;
}

QRectF Scheduler::eventRect(int id) const
{
    const SchedulerEvent* e = event(id);
    if (!e || m_view == View::Month) return {};
    const int nres = std::max<int>(1, int(m_resources.size()));
    const int day = int(firstDay().daysTo(e->start.date()));
    if (day < 0 || day >= dayCount()) return {};
    const int res = e->resource >= 1 && e->resource <= m_resources.size() ? e->resource - 1 : 0;
    const double w = columnWidth();
    const double x = kTimeWidth + (day * nres + res) * w;
    const QTime s = e->start.time();
    const qint64 len = e->start.secsTo(e->end);
    const double y = kHeader + (s.hour() * 60 + s.minute()) / 30.0 * kSlotHeight;
    const double h = std::max(kSlotHeight * 0.75, len / 1800.0 * kSlotHeight);
    return QRectF(x + 2, y, w - 4, h);
}

void Scheduler::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_dirty) runGuarded([this] { redraw(); });
}

void Scheduler::redraw()
{
    if (loading()) return;
    ++m_redraws;
    // A hidden calendar draws when it is shown.
    m_dirty = !isVisible();
    if (m_dirty) return;
    m_scene->clear();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QColor work(255, 255, 240), off(235, 235, 235), line(200, 200, 200);
    if (m_view == View::Month) {
        const QDate first = firstDay().addDays(1 - firstDay().dayOfWeek());
        for (int c = 0; c < 7; ++c) {
            auto* t = m_scene->addSimpleText(tr.dayName(c + 1, QLocale::LongFormat));
            t->setPos(c * kMonthCell + 4, 6);
        }
        for (int row = 0; row < 6; ++row)
            for (int c = 0; c < 7; ++c) {
                const QDate d = first.addDays(row * 7 + c);
                if (row > 0 && d > lastDay() && c == 0) break;
                const bool inMonth = d >= firstDay() && d <= lastDay();
                m_scene->addRect(c * kMonthCell, kHeader + row * kMonthCell, kMonthCell, kMonthCell, QPen(line),
                                 inMonth ? QBrush(work) : QBrush(off));
                auto* n = m_scene->addSimpleText(QString::number(d.day()));
                n->setPos(c * kMonthCell + 4, kHeader + row * kMonthCell + 4);
                if (!inMonth) continue;
                int k = 0;
                for (const SchedulerEvent& e : eventsOn(d)) {
                    if (k == 4) break;
                    auto* r = m_scene->addRect(c * kMonthCell + 3, kHeader + row * kMonthCell + 22 + k * 20,
                                               kMonthCell - 6, 18, QPen(QColor(90, 120, 200)),
                                               QBrush(QColor(200, 215, 250)));
                    r->setData(kEventIdKey, e.id);
                    r->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
                    auto* t = m_scene->addSimpleText(e.start.time().toString(QStringLiteral("hh:mm")) + QLatin1Char(' ')
                                               + e.caption);
                    t->setParentItem(r);
                    t->setPos(c * kMonthCell + 5, kHeader + row * kMonthCell + 24 + k * 20);
                    ++k;
                }
            }
        return;
    }
    const int nres = std::max<int>(1, int(m_resources.size()));
    const double w = columnWidth();
    const int days = dayCount();
    const double bottom = kHeader + 48 * kSlotHeight;
    for (int s = 0; s < 48; ++s) {
        const QTime t(s / 2, (s % 2) * 30);
        const bool inWork = t >= m_workFrom && t < m_workTo;
        m_scene->addRect(kTimeWidth, kHeader + s * kSlotHeight, w * nres * days, kSlotHeight, QPen(line),
                         inWork ? QBrush(work) : QBrush(off));
        if (s % 2 == 0) m_scene->addSimpleText(t.toString(QStringLiteral("hh:mm")))->setPos(4, kHeader + s * kSlotHeight + 2);
    }
    for (int d = 0; d < days; ++d) {
        const QDate day = firstDay().addDays(d);
        auto* dt = m_scene->addSimpleText(tr.toString(day, QStringLiteral("d MMMM dddd")));
        dt->setPos(kTimeWidth + d * nres * w + 4, 2);
        for (int r = 0; r < nres; ++r) {
            const double x = kTimeWidth + (d * nres + r) * w;
            m_scene->addLine(x, kHeader / 2, x, bottom, QPen(r == 0 ? Qt::darkGray : line));
            if (r < m_resources.size()) m_scene->addSimpleText(m_resources[r].name)->setPos(x + 4, kHeader / 2 + 1);
        }
    }
    for (const SchedulerEvent& e : m_events) {
        const QRectF rc = eventRect(e.id);
        if (rc.isNull()) continue;
        auto* item = m_scene->addRect(rc, QPen(QColor(90, 120, 200)), QBrush(QColor(200, 215, 250)));
        item->setData(kEventIdKey, e.id);
        item->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
        auto* t = m_scene->addSimpleText(e.caption);
        t->setParentItem(item);
        t->setPos(rc.topLeft() + QPointF(3, 2));
        auto* grip = m_scene->addRect(QRectF(rc.left(), rc.bottom() - 4, rc.width(), 4), Qt::NoPen,
                                      QBrush(QColor(90, 120, 200)));
        grip->setParentItem(item);
        grip->setData(kEventIdKey, e.id);
        grip->setData(kResizeKey, true);
    }
    m_scene->setSceneRect(m_scene->itemsBoundingRect());
}

// Mouse: drag an event to move it, its lower edge to resize it; double click opens it;
// right click asks the owner for a menu.
bool Scheduler::eventFilter(QObject* o, QEvent* ev)
{
    if (o != m_view2d->viewport()) return QWidget::eventFilter(o, ev);
    bool handled = false;
    runGuarded([&] {
        auto itemAt = [&](const QPoint& vp, bool* resize) {
            for (QGraphicsItem* it : m_view2d->items(vp)) {
                const int id = it->data(kEventIdKey).toInt();
                if (id > 0) {
                    if (resize) *resize = it->data(kResizeKey).toBool();
                    return id;
                }
            }
            return 0;
        };
        switch (ev->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (me->button() != Qt::LeftButton) break;
            m_dragId = itemAt(me->position().toPoint(), &m_dragResize);
            m_dragFrom = m_view2d->mapToScene(me->position().toPoint());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(ev);
            const int id = m_dragId;
            m_dragId = 0;
            const QPointF to = m_view2d->mapToScene(me->position().toPoint());
            if (!id || (to - m_dragFrom).manhattanLength() < 4) break;
            QDateTime at;
            int res = 0;
            if (!hit(to, &at, &res)) break;
            if (m_dragResize) resizeEventTo(id, at);
            else if (const SchedulerEvent* e = event(id)) {
                QDateTime from;
                int fromRes = 0;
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
            hit(m_view2d->mapToScene(ce->pos()), &at, &res);
            emit contextMenuRequested(itemAt(ce->pos(), nullptr), at, res, ce->globalPos());
            handled = true;
            break;
        }
        case QEvent::Resize: redraw(); break;
        default: break;
        }
    });
    return handled;
}

} // namespace vx
