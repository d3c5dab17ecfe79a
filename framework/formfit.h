#pragma once

class QMdiSubWindow;

namespace vx {

// Grows a shown MDI window until its form fits: the layout's size hint, and every designed
// entry page (u4EkranYap) large enough for its placed controls. Never beyond the work area,
// never smaller than it was; a maximized or fixed-size window is left as it is.
void fitFormToContent(QMdiSubWindow& sub);

} // namespace vx
