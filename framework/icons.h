#pragma once
#include <QIcon>
#include <QString>

class QApplication;

namespace vx {

// The freedesktop icon name of a button or menu caption ("&" and padding ignored); empty when
// the table has none.
QString iconNameOf(const QString& caption);
// The picture of a caption from the installed icon theme; null when the caption has none.
QIcon captionIcon(const QString& caption);
// The picture of a main-menu entry: its caption's, else one for the kind of work its words
// name, else a plain document.
QIcon menuIcon(const QString& caption);
// The program's own icon, drawn here so that no file can go missing.
QIcon programIcon();

// Qt's own Turkish texts and the Turkish locale for every widget, the icon theme, the
// program's icon on every window, and the pictures of tool buttons and menu entries whose
// caption the table knows.
void installProgramLook(QApplication& app);

} // namespace vx
