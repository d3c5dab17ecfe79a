#pragma once

class QWidget;

namespace vx {

// Centres a shown form on the desktop: an MDI window within the main window's work
// area, a window of its own on its screen.
void ortala(QWidget& form);
// A form that closes itself (not its MDI window) takes its MDI window with it, so no
// empty frame stays behind in the main window. May be called before the form is put
// into its MDI window.
void mdiPenceresiyleKapat(QWidget& form);

} // namespace vx
