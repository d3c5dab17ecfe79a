#pragma once

namespace vx {

// The field-team subsystem: the team boards, the appointment planner and the service
// analyses (framework/registerforms.h).
void registerFieldteamsForms();

} // namespace vx
