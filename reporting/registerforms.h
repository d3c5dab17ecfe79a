#pragma once

namespace vx {

// The reporting subsystem: the print-mode dialog and the text preview (framework/registerforms.h).
void registerReportingForms();

} // namespace vx
