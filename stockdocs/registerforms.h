#pragma once

namespace vx {

// The stock-document subsystem: its forms, dialogs and open routines (framework/registerforms.h).
void registerStockDocsForms();

} // namespace vx
