#pragma once

class QColor;
class QWidget;

namespace vx {

// The theme's list colour (LISTEZEMIN).
QColor listColour();
// Paints the widget's own background in it.
void setListColour(QWidget& w);
// Puts it under the rows of a list or table view.
void setListRowsColour(QWidget& view);

} // namespace vx
