#pragma once

namespace vx {

// The forms of the current-accounts subsystem: the account card (its open routine behind
// carikart2AcSeam), the daily rates and the cost-centre cards.
void registerAccountsForms();

} // namespace vx
