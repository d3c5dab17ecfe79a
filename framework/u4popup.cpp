#include "framework/u4popup.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace vx {

namespace {

QList<QWidget*> childWidgets(const QWidget* parent)
{
    return parent ? parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : QList<QWidget*>();
}

} // namespace

int u4KontrolSira(const QWidget* Panel, const QWidget* Control)
{
    const QList<QWidget*> children = childWidgets(Panel);
    for (int i = 0; i < children.size(); ++i)
        if (children[i] == Control) return i;
    return -1;
}

QLabel* u4EtiketBul(const QWidget* Parent, const QString& Caption)
{
    for (QWidget* w : childWidgets(Parent))
        // The data-aware text and picture are no labels, though drawn by one.
        if (auto* label = qobject_cast<QLabel*>(w); label && !w->inherits("vx::DBText") && !w->inherits("vx::DBImage") && label->text() == Caption)
            return label;
    return nullptr;
}

void u4PopupGoster(QWidget* Owner, const QWidget* Button, QMenu* Menu)
{
    if (!Menu || !Owner || !Button) return;
    // Just under the button, wherever it sits inside the owner.
    const QPoint local(0, Button->height() + 2);
    // popup() does not block: the menu runs in the main event loop.
    Menu->popup(Button->mapToGlobal(local));
}

QList<QPixmap>& imgResim16()
{
    static QList<QPixmap> images;
    return images;
}

bool u4ResimYukle(int ImageIndex, QWidget* Control)
{
    auto* button = qobject_cast<QAbstractButton*>(Control);
    auto* label = qobject_cast<QLabel*>(Control);
    if (!button && !label) return false;
    const QList<QPixmap>& images = imgResim16();
    if (ImageIndex < 0 || ImageIndex >= images.size() || images[ImageIndex].isNull()) return false;
    if (button) button->setIcon(QIcon(images[ImageIndex]));
    else label->setPixmap(images[ImageIndex]);
    return true;
}

} // namespace vx
