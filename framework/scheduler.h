#pragma once
// A calendar of timed events in resource columns: day, week and month views drawn on a
// QGraphicsView, a QCalendarWidget as navigator. The owner fills it in a bulk load,
// answers the before-checks of the user's moves, resizes and deletes, and hears one notice
// after each change the user made (never while it loads).
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QTime>
#include <QVariant>
#include <QWidget>

#include <functional>

class QCalendarWidget;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;
class QPainter;

namespace vx {

struct SchedulerResource {
    int id = 0;   // from 1, in the order added
    QString name; // the code shown as the column's caption
};

struct SchedulerEvent {
    int id = 0; // the widget's own number, from 1
    QDateTime start, end;
    QString caption;
    int resource = 0; // 0: no column
    QHash<QString, QVariant> fields; // the owner's custom fields

    QVariant field(const QString& name) const { return fields.value(name); }
};

class Scheduler : public QWidget {
    Q_OBJECT
public:
    enum class View { Day, Week, Month };

    explicit Scheduler(QWidget* parent = nullptr);

    View view() const { return m_view; }
    void setView(View v);
    QDate date() const { return m_date; }
    void setDate(const QDate& d);
    // The days the view shows: [first, last].
    QDate firstDay() const;
    QDate lastDay() const;

    void setWorkingHours(const QTime& from, const QTime& to);
    QTime workStart() const { return m_workFrom; }
    QTime workEnd() const { return m_workTo; }

    void clearResources();
    int addResource(const QString& name);
    const QList<SchedulerResource>& resources() const { return m_resources; }

    // While loading the owner's additions and clears draw nothing and announce nothing.
    void beginLoad();
    void endLoad();
    bool loading() const { return m_loading > 0; }

    void clearEvents();
    int addEvent(SchedulerEvent e);
    const SchedulerEvent* event(int id) const;
    const QList<SchedulerEvent>& events() const { return m_events; }
    // The events that fall on a day, in start order.
    QList<SchedulerEvent> eventsOn(const QDate& d) const;

    // The user's changes; each asks its before-check and answers whether it took place.
    // Moving and resizing are refused while there is no resource column.
    bool moveEventTo(int id, const QDateTime& start, int resource);
    bool resizeEventTo(int id, const QDateTime& end);
    bool changeCaption(int id, const QString& caption);
    // A new event (no custom fields) from the context menu on empty time.
    int createEvent(const QDateTime& start, const QDateTime& end, const QString& caption, int resource);
    bool deleteEvent(int id);

    // Before-checks: answer no to refuse (the change is then not made). Unset: allowed.
    std::function<bool(const SchedulerEvent& before, const SchedulerEvent& after)> allowChange;
    std::function<bool(const SchedulerEvent& e)> allowDelete;

    QCalendarWidget* navigator() const { return m_navigator; }
    QGraphicsView* canvas() const { return m_view2d; }
    QGraphicsScene* scene() const { return m_scene; }

    // Where a point of the scene falls: its time (snapped to 15 minutes) and column.
    bool hit(const QPointF& scenePos, QDateTime* at, int* resource) const;
    // The scene rectangle of an event in the current view (the first day's part).
    QRectF eventRect(int id) const;

    // The caption row of days and columns above the canvas, which stays put while the
    // canvas scrolls (it follows horizontal scrolling only), and the hour captions at its left.
    QWidget* header() const { return m_header; }
    QWidget* timeRuler() const { return m_ruler; }
    // Where the caption of a day's column stands, in canvas() coordinates; empty when the
    // day is not shown or in the month view. Column `resource` from 1 (0 when there are none).
    QRect headerRect(const QDate& day, int resource) const;

signals:
    void eventChanged(const vx::SchedulerEvent& e);
    void eventDeleted(const vx::SchedulerEvent& e);
    void rangeChanged(const QDate& first, const QDate& last);
    void eventActivated(const vx::SchedulerEvent& e);
    // A right click: on an event (eventId > 0) or on empty time.
    void contextMenuRequested(int eventId, const QDateTime& at, int resource, const QPoint& globalPos);

protected:
    using QWidget::event; // event(int) above looks an event up, it does not hide the widget's
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class SchedulerCanvas;
    friend class SchedulerLayer;

    void redraw();
    QRectF rectOf(const SchedulerEvent& e) const;
    // The event drawn at a scene point (topmost first), whether on its lower edge.
    int eventAt(const QPointF& scenePos, bool* resize) const;
    void paintGrid(QPainter* p, const QRectF& exposed) const;
    void paintHeader(QPainter* p) const;
    void paintRuler(QPainter* p) const;
    void paintEvents(QPainter* p, const QRectF& exposed) const;
    void placeRulers();
    bool commit(int index, const SchedulerEvent& after);
    int indexOf(int id) const;
    int dayCount() const;
    double columnWidth() const;
    int slotsPerColumnDay() const;

    View m_view = View::Day;
    QDate m_date;
    QTime m_workFrom{8, 0}, m_workTo{18, 0};
    QList<SchedulerResource> m_resources;
    QList<SchedulerEvent> m_events;
    int m_nextEvent = 1;
    int m_loading = 0;
    int m_redraws = 0;
    bool m_dirty = true;
    QCalendarWidget* m_navigator;
    QGraphicsView* m_view2d;
    QGraphicsScene* m_scene;
    QWidget* m_header;
    QWidget* m_ruler;
    QWidget* m_corner;
    QGraphicsItem* m_layer; // paints the events of the exposed area
    // What the last drawing laid out: each shown event's box and text, in drawing order.
    struct Drawn {
        QRectF rect;
        int id;
        QString text;
        bool grip;
    };
    QList<Drawn> m_drawn;
    // Mouse drag state
    int m_dragId = 0;
    bool m_dragResize = false;
    QPointF m_dragFrom;
};

} // namespace vx
