#pragma once

namespace vx {

// The messaging forms: the SMS composer (its seam), the SMS accounts and the delivery report.
void registerMessagingForms();

} // namespace vx
