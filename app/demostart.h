#pragma once

namespace vx {

// "vx5 --demo": the embedded demo firm is offered in the shared folder's firm list (the
// "DEMO" line on the embedded engine, and user "99" when the list names nobody). Its first
// login creates the firm and brings it to the program's version. An error is shown in the
// program's error box; the program starts all the same.
void offerDemoFirm();

} // namespace vx
