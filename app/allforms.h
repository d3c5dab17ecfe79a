#pragma once

namespace vx {

// Registers the forms, seams and services of every subsystem, then the menu dispatcher:
// what the program does before its main window shows.
void registerAllForms();

} // namespace vx
