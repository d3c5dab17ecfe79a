#pragma once
#include "core/formoptions.h"

namespace vx {

// The document dialogs of the stock documents that orders, quotations, the service slip and
// opportunities open by name on their own header and lines (`ek` datasets, datasetOption):
// "Tffatbarkodgirisi", the barcode line entry, and "Tfstokmaliyet", the cost and margin
// window; their openers in the stock documents say what each reads.

} // namespace vx
