#pragma once

namespace vx {

// The cash and bank forms: cash boxes and their movements, bank accounts, the daily rates
// view, with their menu codes, their open-routine seams and the new records of typed codes.
void registerFinanceForms();

} // namespace vx
