#pragma once

namespace vx {

// The organiser subsystem: reminders, the daily work centre, tasks, quality documents and
// personnel (framework/registerforms.h).
void registerOrganiserForms();

} // namespace vx
