#pragma once

namespace vx {

// The administration subsystem: the login sequence and its forms (framework/registerforms.h).
void registerAdminForms();

} // namespace vx
