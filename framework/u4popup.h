#pragma once
#include <QList>
#include <QPixmap>
#include <QString>

class QLabel;
class QMenu;
class QWidget;

namespace vx {

// Position of Control among Panel's direct child widgets (0-based, in creation order);
// -1 when it is not one of them.
int u4KontrolSira(const QWidget* Panel, const QWidget* Control);

// The first label among Parent's direct child widgets whose text is exactly Caption.
QLabel* u4EtiketBul(const QWidget* Parent, const QString& Caption);

// Pops Menu up just below Button's lower-left corner: the point (Button's left,
// Button's bottom + 2) taken in Owner's co-ordinates. Nothing without a menu.
void u4PopupGoster(QWidget* Owner, const QWidget* Button, QMenu* Menu);

// The program's 16-pixel image list, filled once at start.
QList<QPixmap>& imgResim16();

// Puts image ImageIndex of imgResim16 on a button (as its icon) or a label (as its
// picture). No for any other kind of control, or when the list has no such image.
bool u4ResimYukle(int ImageIndex, QWidget* Control);

} // namespace vx
