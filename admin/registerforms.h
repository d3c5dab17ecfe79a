#pragma once

namespace vx {

// The administration subsystem: the login sequence (framework/registerforms.h).
void registerAdminForms();

} // namespace vx
