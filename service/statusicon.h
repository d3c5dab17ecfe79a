#pragma once

class QColor;
class QLabel;
class QPixmap;
class QString;
class QWidget;

namespace vx {

// A 16×16 status picture: image `image` of the shared image list, or (image < 0, or the list
// lacks it) a small drawn mark in `colour` with the hint's first letter.
QPixmap serviceStatusPixmap(int image, const QColor& colour, const QString& hint);
// The same picture on a hidden label.
QLabel* serviceStatusIcon(QWidget* parent, const char* name, int image, const QColor& colour, const QString& hint);

} // namespace vx
