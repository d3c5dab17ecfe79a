#pragma once

class QColor;
class QLabel;
class QString;
class QWidget;

namespace vx {

// A hidden 16×16 status picture: image `image` of the shared image list, or (image < 0, or the
// list lacks it) a small drawn mark in `colour` with the hint's first letter.
QLabel* serviceStatusIcon(QWidget* parent, const char* name, int image, const QColor& colour, const QString& hint);

} // namespace vx
