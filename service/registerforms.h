#pragma once

namespace vx {

// The technical service forms in the form registry, and the open-routine seams they fill.
void registerServiceForms();
// Only the declared forms that menu codes open (part of registerServiceForms).
void declareServiceForms();

} // namespace vx
