#pragma once
#include "core/ui/dialoghost.h"

#include <QString>

namespace vx {

// Shows a form modally through the dialog seam under its name; `shown` points at it while
// it is up (tests reach the form through it) and is cleared however the dialog ends.
template <class Form>
int showModal(const QString& name, Form& form, Form*& shown)
{
    struct Clear {
        Form*& p;
        ~Clear() { p = nullptr; }
    } clear{shown};
    shown = &form;
    return dialogHost().modal(name, [&form] { return form.exec(); });
}

} // namespace vx
