#pragma once

namespace vx {

// The technical service forms in the form registry, and the open-routine seams they fill.
void registerServiceForms();

} // namespace vx
