#pragma once

namespace vx {

// The administration subsystem: the login sequence and its forms (framework/registerforms.h).
void registerAdminForms();

// The code tables and cards of this module, for a new record typed in a lookup; installs
// the new-code dispatch (framework/yenikodkaydi.h).
void registerCodeTableForms();

} // namespace vx
