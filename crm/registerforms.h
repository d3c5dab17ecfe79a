#pragma once

namespace vx {

// The CRM subsystem: activities, complaints, the call centre, opportunities, campaigns,
// projects and surveys (framework/registerforms.h).
void registerCrmForms();

} // namespace vx
