#pragma once

class QWidget;

namespace vx {

// Centres a shown form on the desktop: an MDI window within the main window's work
// area, a window of its own on its screen.
void ortala(QWidget& form);

} // namespace vx
