#pragma once
#include <QPoint>
#include <QTreeView>
#include <QWidget>

class QMimeData;

namespace vx {

// The mime type of a menu entry dragged from the menu tree onto the shortcut window.
inline constexpr char kMenuEntryMime[] = "application/x-vortanix-menu-entry";

// A dragged menu entry: its code, caption and image.
struct MenuEntryDrag {
    QString code;
    QString caption;
    int imageIndex = -1;
};
QMimeData* menuEntryMime(const MenuEntryDrag& e);
// False when the data holds no menu entry.
bool readMenuEntryMime(const QMimeData* data, MenuEntryDrag& e);

// The 24-pixel picture of a menu entry (the 16-pixel image enlarged, else its caption's
// theme picture).
QIcon menuIcon24(int imageIndex, const QString& caption = QString());
// Paints a window in the theme's list background colour.
void paintListBackground(QWidget* w);

class Tftreemenu;

class MenuTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit MenuTreeView(Tftreemenu* owner);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Tftreemenu* m_owner;
    QPoint m_pressPos;
};

// The menu tree window "Menü Ağacı" over the tree u4menuyap fills.
class Tftreemenu : public QWidget {
    Q_OBJECT
public:
    explicit Tftreemenu(QWidget* parent = nullptr);

    MenuTreeView* tree_menu;

    // Dispatches the selected leaf.
    void tree_menuDblClick();
    // Enter: a node with children opens or closes, a leaf is dispatched; true when consumed.
    bool tree_menuKeyPress(int key);
    // Left button held over a node: select it; a leaf moved 5 pixels from the press starts a drag.
    void tree_menuMouseMove(const QPoint& pos, const QPoint& pressPos, Qt::MouseButtons buttons);
    // The drag of a node: null for a node with children.
    QMimeData* dragMime(const QModelIndex& node) const;

protected:
    void closeEvent(QCloseEvent* e) override;
};

// Shows a window of the menu (tree, shortcuts) as an MDI child at its saved place.
void showMenuWindow(QWidget* form);
// Opens the menu tree window; the caller fills it with u4menuyap.
Tftreemenu* treemenuAc();

} // namespace vx
