#pragma once

namespace vx {

// The administration subsystem: the login sequence and its tool windows (framework/registerforms.h).
void registerAdminForms();

} // namespace vx
