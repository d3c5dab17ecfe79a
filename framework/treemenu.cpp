/*
 * Shows the menu tree in a window, starts the chosen entry and lets leaves be dragged out as mime
 * data. MenuTreeView only catches mouse and key events and passes them to its owner Tftreemenu
 * inside runGuarded; the owner decides what the node under the pointer, or the current one, should
 * do. Dispatching means handing the node's code to seams().u4fprg. The nodes come from the model
 * menuTreeModel() refers to, not from the window itself.
 */
#include "framework/treemenu.h"

#include "core/session.h"
#include "framework/guarded.h"
#include "framework/icons.h"
#include "framework/menu.h"
#include "framework/seams.h"
#include "framework/u4menu.h"
#include "framework/u4pencere.h"
#include "framework/u4popup.h"
#include "framework/listcolour.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

namespace vx {

QMimeData* menuEntryMime(const MenuEntryDrag& e)
{
    auto* m = new QMimeData;
    // The caption goes last because it may contain line breaks itself; the code must not. Code
    // "A1", image 3 and caption "Stock" become "A1", "3" and "Stock" on three lines.
    const QString text = e.code + u'\n' + QString::number(e.imageIndex) + u'\n' + e.caption;
    m->setData(QLatin1String(kMenuEntryMime), text.toUtf8());
    return m;
}

bool readMenuEntryMime(const QMimeData* data, MenuEntryDrag& e)
{
    if (!data || !data->hasFormat(QLatin1String(kMenuEntryMime))) return false;
    const QString text = QString::fromUtf8(data->data(QLatin1String(kMenuEntryMime)));
    const QStringList parts = text.split(u'\n');
    // On a refusal e is left as it was. The trimming serves only this test; the code is passed on
    // untrimmed.
    if (parts.size() < 3 || parts[0].trimmed().isEmpty()) return false;
    e.code = parts[0];
    bool ok = false;
    e.imageIndex = parts[1].toInt(&ok);
    // An unreadable image number costs only the picture, not the entry.
    if (!ok) e.imageIndex = -1;
    // Puts a caption that was split at its own line breaks together again.
    e.caption = parts.mid(2).join(u'\n');
    return true;
}

QIcon menuIcon24(int imageIndex, const QString& caption)
{
    const QList<QPixmap>& images = imgResim16();
    // An index outside the list or an empty picture falls through to the caption's theme icon, and
    // from there to the style's plain file icon.
    if (imageIndex >= 0 && imageIndex < images.size() && !images[imageIndex].isNull())
        return QIcon(images[imageIndex].scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const QIcon themed = menuIcon(caption);
    return themed.isNull() ? QApplication::style()->standardIcon(QStyle::SP_FileIcon) : themed;
}

void paintListBackground(QWidget* w)
{
    setListColour(*w);
}

MenuTreeView::MenuTreeView(Tftreemenu* owner) : QTreeView(owner), m_owner(owner) {}

void MenuTreeView::mousePressEvent(QMouseEvent* e)
{
    // Kept in view coordinates, like the later move positions it is compared with.
    m_pressPos = e->position().toPoint();
    QTreeView::mousePressEvent(e);
}

void MenuTreeView::mouseMoveEvent(QMouseEvent* e)
{
    // The tree's own drag and rubber band stay off; the window decides.
    const QPoint pos = e->position().toPoint();
    runGuarded([&] { m_owner->tree_menuMouseMove(pos, m_pressPos, e->buttons()); });
}

void MenuTreeView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex node = indexAt(e->position().toPoint());
    // Parents are left to the base class, which opens or closes them.
    if (node.isValid() && model()->hasChildren(node)) {
        QTreeView::mouseDoubleClickEvent(e);
        return;
    }
    // A grey node (its form is not built yet) opens nothing, not the node selected before.
    if (node.isValid() && !(node.flags() & Qt::ItemIsEnabled)) return;
    // Needed before the call below, which takes the current node and not the clicked one.
    if (node.isValid()) setCurrentIndex(node);
    runGuarded([this] { m_owner->tree_menuDblClick(); });
}

void MenuTreeView::keyPressEvent(QKeyEvent* e)
{
    // Stays false if the handler does not get as far as returning a value, and the tree then
    // treats the key as usual.
    bool consumed = false;
    runGuarded([&] { consumed = m_owner->tree_menuKeyPress(e->key()); });
    if (!consumed) QTreeView::keyPressEvent(e);
}

Tftreemenu::Tftreemenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ftreemenu"));
    setWindowTitle(QStringLiteral("Menü Ağacı"));
    // Closing destroys the window, so a pointer kept from treemenuAc is dangling afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(260, 480);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(5, 5, 5, 5);
    tree_menu = new MenuTreeView(this);
    tree_menu->setObjectName(QStringLiteral("tree_menu"));
    tree_menu->setModel(&menuTreeModel());
    tree_menu->setHeaderHidden(true);
    tree_menu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_menu->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_menu->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_menu->setIndentation(35);
    tree_menu->setIconSize(QSize(24, 24));
    tree_menu->setExpandsOnDoubleClick(true);
    lay->addWidget(tree_menu);
}

void Tftreemenu::tree_menuDblClick()
{
    const QModelIndex node = tree_menu->currentIndex();
    if (!node.isValid() || tree_menu->model()->hasChildren(node) || !(node.flags() & Qt::ItemIsEnabled)) return;
    seams().u4fprg(menuCodeOf(node));
}

bool Tftreemenu::tree_menuKeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    const QModelIndex node = tree_menu->currentIndex();
    // Enter counts as consumed even without a node or on a grey leaf, so the base class never sees
    // it.
    if (!node.isValid()) return true;
    if (tree_menu->model()->hasChildren(node)) tree_menu->setExpanded(node, !tree_menu->isExpanded(node));
    else if (node.flags() & Qt::ItemIsEnabled) seams().u4fprg(menuCodeOf(node));
    return true;
}

void Tftreemenu::tree_menuMouseMove(const QPoint& pos, const QPoint& pressPos, Qt::MouseButtons buttons)
{
    if (!(buttons & Qt::LeftButton)) return;
    const QModelIndex node = tree_menu->indexAt(pos);
    if (!node.isValid()) return;
    // Comes before the distance test, so the selection follows the held button from the first
    // move.
    tree_menu->setCurrentIndex(node);
    // Horizontal and vertical distance are added: 3 right and 2 down start a drag, 2 and 2 do not.
    if ((pos - pressPos).manhattanLength() < 5) return;
    QMimeData* mime = dragMime(node);
    if (!mime) return;
    auto* drag = new QDrag(tree_menu);
    // The drag takes over the mime data, so it is not deleted here.
    drag->setMimeData(mime);
    drag->setPixmap(menuIcon24(node.data(MenuImageIndexRole).toInt(), node.data(Qt::DisplayRole).toString()).pixmap(24, 24));
    drag->exec(Qt::CopyAction);
}

QMimeData* Tftreemenu::dragMime(const QModelIndex& node) const
{
    if (!node.isValid() || node.model()->hasChildren(node)) return nullptr;
    return menuEntryMime({menuCodeOf(node), node.data(Qt::DisplayRole).toString(), node.data(MenuImageIndexRole).toInt()});
}

void Tftreemenu::closeEvent(QCloseEvent* e)
{
    e->accept();
}

void showMenuWindow(QWidget* form)
{
    paintListBackground(form);
    // Without a main window the form gets no MDI parent, but its colour and the call below still
    // apply.
    if (fmenu) fmenu->addMdiChild(form);
    u4FormKonumOku(form);
}

Tftreemenu* treemenuAc()
{
    auto* f = new Tftreemenu;
    showMenuWindow(f);
    return f;
}

} // namespace vx
