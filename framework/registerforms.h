#pragma once

namespace vx {

// Each subsystem installs its seams and registers its form classes in one function of its
// own, called from app/ (and from the test mains that need them): static libraries drop
// objects that would register themselves. Calling one twice is harmless.
//
//     void registerAccountsForms()
//     {
//         declareForm<Tfcarikart2>();
//     }

// The framework: the menu builder, the opener of form classes by name, the main window's
// timers, shortcut and tree windows, quick-new menu, the document list and the routines of
// the main window's menu codes.
void registerFrameworkForms();
// The forms and routines the framework's menu codes open and run, each code under its own
// right (the theme, the main window's bars, windows, help and exit).
void declareFrameworkMenuForms();

} // namespace vx
