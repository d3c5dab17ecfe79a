#pragma once

namespace vx {

// The orders subsystem: its forms, dialogs and open routines (framework/registerforms.h).
void registerOrdersForms();

// The forms the menu codes of orders open, each code under its own right.
void declareOrdersMenuForms();

} // namespace vx
