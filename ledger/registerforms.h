#pragma once

namespace vx {

// The forms of the general ledger: the chart of accounts and the cost centres, with their
// menu codes and the new records of a typed account or cost-centre code.
void registerLedgerForms();

} // namespace vx
