#pragma once

namespace vx {

// The quotations subsystem: its forms, dialogs and open routines (framework/registerforms.h).
void registerQuotationsForms();

} // namespace vx
