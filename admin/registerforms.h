#pragma once

namespace vx {

// The administration subsystem: the login sequence and its forms (framework/registerforms.h).
void registerAdminForms();

// The code tables and cards of this module, for a new record typed in a lookup; installs
// the new-code dispatch (framework/yenikodkaydi.h).
void registerCodeTableForms();
// The forms the menu codes of this module open, each code under its own right.
void declareAdminMenuForms();

} // namespace vx
