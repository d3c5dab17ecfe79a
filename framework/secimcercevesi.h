#pragma once
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace vx {

// The selection frame of the screen designer: it frames the bounding box of the selected
// items two pixels outside them with eight sizing handles, moves them with the mouse or the
// arrow keys and sizes a single item by its handles or Shift+arrows. Every selected item has
// the frame's parent as its parent; the frame lies above them.
class SecimCercevesi : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAralik = 2; // frame line outside the items
    static constexpr int kTutamac = 6; // handle size

    // The frame lives on `surface`, the parent of the items it selects.
    explicit SecimCercevesi(QWidget* surface);

    // Adds an item; refused (false) for a widget of another parent or one already held.
    bool ekle(QWidget* item);
    void temizle();
    const QList<QWidget*> secilenler() const;
    int sayi() const;
    bool iceriyor(const QWidget* item) const;
    // Fits the frame to the items again (after they moved by other means).
    void uydur();

    // Moves every item by (dx, dy); sizes the single item by (dw, dh), none below 1 pixel.
    void kaydir(int dx, int dy);
    void boyutla(int dw, int dh);

    // The handle under a point of the frame: 0 top-left, then clockwise to 7 left; -1 none.
    int tutamacAt(const QPoint& p) const;

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& surfacePos);
    void mouseUp(Qt::MouseButton button);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    QRect kutu() const; // bounding box of the items, in the surface
    QList<QRect> tutamaclar() const; // handle rectangles, in the frame
    void surukle(const QPoint& delta);

    QList<QPointer<QWidget>> m_items;
    QWidget* m_surface;
    int m_handle = -1;    // handle being dragged, -1 for a move
    bool m_dragging = false;
    QPoint m_start;       // global position of the press
    QList<QRect> m_startGeometry;
    QPoint m_applied;     // delta applied so far
};

} // namespace vx
