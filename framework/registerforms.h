#pragma once

namespace vx {

// Each subsystem installs its seams and registers its form classes in one function of its
// own, called from app/ (and from the test mains that need them): static libraries drop
// objects that would register themselves. Calling one twice is harmless.
//
//     void registerAccountsForms()
//     {
//         registerFormClass(QStringLiteral("Tfcarikart2"), [] { return new Tfcarikart2; });
//         carikart2AcSeam() = carikart2Ac;
//     }

// The framework: the menu builder, the opener of form classes by name, the main window's
// timers, shortcut and tree windows, quick-new menu and the document list.
void registerFrameworkForms();

} // namespace vx
