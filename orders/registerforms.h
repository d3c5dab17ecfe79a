#pragma once

namespace vx {

// The orders subsystem: its forms, dialogs and open routines (framework/registerforms.h).
void registerOrdersForms();

} // namespace vx
