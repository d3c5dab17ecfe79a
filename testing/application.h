#pragma once

namespace vx::testing {

// Makes the application object that sockets and timers need, once per test process.
void ensureCoreApplication();

} // namespace vx::testing
