/*
 * Frames the selected sibling widgets on a surface and turns mouse and arrow keys into moves and
 * resizes. ekle() fills m_items, and uydur() refits the frame around them after each change. A
 * left press records the start geometries, surukle() reapplies the whole distance to them on each
 * move, and the release ends the drag. Presses, releases and keys are also passed on as signals.
 */
#include "framework/secimcercevesi.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vx {

namespace {

// Handles are centred on the frame line, so half of one, 3 pixels, lies on either side of it.
constexpr int kHalf = SecimCercevesi::kTutamac / 2;

} // namespace

SecimCercevesi::SecimCercevesi(QWidget* surface)
    : QWidget(surface)
    , m_surface(surface)
{
    setObjectName(QStringLiteral("SecimCercevesi"));
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setCursor(Qt::SizeAllCursor);
    setMouseTracking(true);
    hide();
}

bool SecimCercevesi::ekle(QWidget* item)
{
    // Item geometries are used as surface coordinates, which holds only for direct children of the
    // surface.
    if (!item || item == this || item->parentWidget() != m_surface || iceriyor(item)) return false;
    m_items.append(item);
    uydur();
    return true;
}

void SecimCercevesi::temizle()
{
    m_items.clear();
    // Ends a running drag too, so that later mouse moves do not reach surukle().
    m_dragging = false;
    hide();
}

const QList<QWidget*> SecimCercevesi::secilenler() const
{
    QList<QWidget*> out;
    // The QPointer turns null when an item is deleted elsewhere; such entries stay in m_items and
    // are skipped here.
    for (const QPointer<QWidget>& w : m_items)
        if (w) out << w.data();
    return out;
}

int SecimCercevesi::sayi() const
{
    return int(secilenler().size());
}

bool SecimCercevesi::iceriyor(const QWidget* item) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [item](const QPointer<QWidget>& w) { return w == item; });
}

QRect SecimCercevesi::kutu() const
{
    QRect r;
    // A null rectangle means that no item has been taken in yet, so the first geometry starts the
    // box.
    for (QWidget* w : secilenler()) r = r.isNull() ? w->geometry() : r.united(w->geometry());
    return r;
}

void SecimCercevesi::uydur()
{
    const QRect box = kutu();
    if (box.isNull()) {
        hide();
        return;
    }
    // 2 + 3 = 5 pixels of room on each side: an item of 100x20 at (10,10) gets a frame widget of
    // 110x30 at (5,5).
    const int m = kAralik + kHalf;
    setGeometry(box.adjusted(-m, -m, m, m));
    show();
    raise();
    update();
}

QList<QRect> SecimCercevesi::tutamaclar() const
{
    // The extra pixel on the right and bottom makes up for drawRect, which paints a one-pixel
    // outline that far beyond the rectangle.
    const QRect r = rect().adjusted(kHalf, kHalf, -kHalf - 1, -kHalf - 1); // the frame line
    const int cx = r.center().x(), cy = r.center().y();
    const QPoint centres[8] = {r.topLeft(),     {cx, r.top()},    r.topRight(),     {r.right(), cy},
                               r.bottomRight(), {cx, r.bottom()}, r.bottomLeft(),   {r.left(), cy}};
    QList<QRect> out;
    for (const QPoint& c : centres) out << QRect(c.x() - kHalf, c.y() - kHalf, kTutamac, kTutamac);
    return out;
}

int SecimCercevesi::tutamacAt(const QPoint& p) const
{
    if (sayi() != 1) return -1; // several items are moved, never sized
    const QList<QRect> h = tutamaclar();
    for (int i = 0; i < h.size(); ++i)
        if (h[i].adjusted(-1, -1, 1, 1).contains(p)) return i;
    return -1;
}

void SecimCercevesi::kaydir(int dx, int dy)
{
    for (QWidget* w : secilenler()) w->move(w->pos() + QPoint(dx, dy));
    uydur();
}

void SecimCercevesi::boyutla(int dw, int dh)
{
    const QList<QWidget*> items = secilenler();
    if (items.size() != 1) return;
    QWidget* w = items.first();
    w->resize(std::max(1, w->width() + dw), std::max(1, w->height() + dh));
    uydur();
}

void SecimCercevesi::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect line = rect().adjusted(kHalf, kHalf, -kHalf - 1, -kHalf - 1);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(line);
    const bool sizable = sayi() == 1;
    p.setPen(Qt::black);
    p.setBrush(sizable ? QBrush(Qt::black) : QBrush(Qt::gray));
    for (const QRect& h : tutamaclar()) p.drawRect(h.adjusted(0, 0, -1, -1));
}

void SecimCercevesi::mousePressEvent(QMouseEvent* e)
{
    // Emitted before the button checks, so right clicks and Ctrl+clicks are reported too, and a
    // selection changed by a directly connected receiver is the one recorded below.
    emit mouseDown(e->button(), e->modifiers(), mapToParent(e->position().toPoint()));
    if (e->button() != Qt::LeftButton || (e->modifiers() & Qt::ControlModifier)) return;
    setFocus();
    m_dragging = true;
    m_handle = tutamacAt(e->position().toPoint());
    // Global positions, because the frame itself moves under the mouse during a drag and local
    // ones would shift with it.
    m_start = e->globalPosition().toPoint();
    m_startGeometry.clear();
    for (QWidget* w : secilenler()) m_startGeometry << w->geometry();
    m_applied = QPoint();
}

// Works from the geometries at the press, not the current ones, so clamping does not add up: a
// width of 10 dragged by -30 becomes 1, and back at +5 it is 15.
void SecimCercevesi::surukle(const QPoint& delta)
{
    const QList<QWidget*> items = secilenler();
    // An item deleted during the drag would pair the others with the wrong start geometry.
    if (items.size() != m_startGeometry.size()) return;
    if (m_handle < 0) {
        for (int i = 0; i < items.size(); ++i) items[i]->setGeometry(m_startGeometry[i].translated(delta));
    } else {
        QRect r = m_startGeometry.first();
        const int dx = delta.x(), dy = delta.y();
        switch (m_handle) {
        case 0: r.setTopLeft(r.topLeft() + QPoint(dx, dy)); break;
        case 1: r.setTop(r.top() + dy); break;
        case 2: r.setTopRight(r.topRight() + QPoint(dx, dy)); break;
        case 3: r.setRight(r.right() + dx); break;
        case 4: r.setBottomRight(r.bottomRight() + QPoint(dx, dy)); break;
        case 5: r.setBottom(r.bottom() + dy); break;
        case 6: r.setBottomLeft(r.bottomLeft() + QPoint(dx, dy)); break;
        case 7: r.setLeft(r.left() + dx); break;
        }
        if (r.width() < 1) r.setWidth(1);
        if (r.height() < 1) r.setHeight(1);
        items.first()->setGeometry(r);
    }
    m_applied = delta;
    uydur();
}

void SecimCercevesi::mouseMoveEvent(QMouseEvent* e)
{
    // Mouse tracking delivers moves without a button; they only choose the cursor for the handle
    // underneath.
    if (!m_dragging) {
        const int h = tutamacAt(e->position().toPoint());
        static const Qt::CursorShape shapes[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                  Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                  Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        setCursor(h < 0 ? Qt::SizeAllCursor : shapes[h]);
        return;
    }
    surukle(e->globalPosition().toPoint() - m_start);
}

void SecimCercevesi::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_dragging && e->button() == Qt::LeftButton) {
        // Applies the release position itself, which the last move event need not have reached.
        surukle(e->globalPosition().toPoint() - m_start);
        m_dragging = false;
    }
    emit mouseUp(e->button());
}

void SecimCercevesi::keyPressEvent(QKeyEvent* e)
{
    int dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: break;
    }
    if (dx || dy) {
        // Shift wins over Ctrl: Shift sizes by 1 pixel, Ctrl moves by 8, a plain arrow moves by 1.
        if (e->modifiers() & Qt::ShiftModifier) boyutla(dx, dy);
        else if (e->modifiers() & Qt::ControlModifier) kaydir(dx * 8, dy * 8);
        else kaydir(dx, dy);
    }
    // Arrow keys are reported as well, after they have acted; accepting the event keeps it from
    // the parent.
    emit keyDown(e->key(), e->modifiers());
    e->accept();
}

void SecimCercevesi::keyReleaseEvent(QKeyEvent* e)
{
    // Auto-repeat sends releases while the key is still held; those are not reported.
    if (!e->isAutoRepeat()) emit keyUp(e->key(), e->modifiers());
    e->accept();
}

bool SecimCercevesi::focusNextPrevChild(bool)
{
    return false; // Tab reaches keyPressEvent and goes out as keyDown
}

} // namespace vx
