#pragma once

class QWidget;

namespace vx {

// Paints the widget's own background in the theme's list colour (LISTEZEMIN).
void setListColour(QWidget& w);

} // namespace vx
