/*
 * Creates the shared folder when it is missing, then adds the demo firm there, catching whatever
 * is thrown.
 */
#include "app/demostart.h"

#include "core/firmlist.h"
#include "framework/folders.h"
#include "core/ui/dialoghost.h"

#include <QDir>

#include <exception>

namespace vx {

void offerDemoFirm()
{
    try {
        QDir().mkpath(sharedFolder());
        addDemoFirm(sharedFolder());
    } catch (...) {
        ApplicationEvents1Exception(std::current_exception());
    }
}

} // namespace vx
