#pragma once

namespace vx {

// The forms of the current-accounts subsystem: the account card (opened by its class name),
// the daily rates and the cost-centre cards.
void registerAccountsForms();

} // namespace vx
