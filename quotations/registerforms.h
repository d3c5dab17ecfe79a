#pragma once

namespace vx {

// The quotations subsystem: its forms, dialogs and open routines (framework/registerforms.h).
void registerQuotationsForms();

// The forms the menu codes of quotations open, each code under its own right.
void declareQuotationsMenuForms();

} // namespace vx
