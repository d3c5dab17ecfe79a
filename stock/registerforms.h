#pragma once

namespace vx {

// The stock and production subsystem: its forms and open routines (framework/registerforms.h).
void registerStockForms();

// The forms the menu codes of stock open, each code under its own right.
void declareStockMenuForms();

} // namespace vx
