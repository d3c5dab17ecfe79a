#pragma once

namespace vx {

// The stock and production subsystem: its forms and open routines (framework/registerforms.h).
void registerStockForms();

} // namespace vx
