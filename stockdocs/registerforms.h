#pragma once

namespace vx {

// The stock-document subsystem: its forms, dialogs and open routines (framework/registerforms.h).
void registerStockDocsForms();

// The forms the menu codes of stock documents open, each code under its own right.
void declareStockDocsMenuForms();

} // namespace vx
