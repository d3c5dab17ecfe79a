#pragma once
#include <QWidget>

namespace vx {

namespace detail {
// Shows a form as an MDI window of the main window (a top-level window without one);
// the form frees itself when it closes.
void showMdiForm(QWidget* form, QWidget* owner);
} // namespace detail

// Creates a form and shows it at once as an MDI child, as every open routine does before
// it sets the form's public fields and calls its MasterShow.
template <class F>
F* openMdiForm(QWidget* owner)
{
    auto* f = new F(nullptr);
    detail::showMdiForm(f, owner);
    return f;
}

} // namespace vx
