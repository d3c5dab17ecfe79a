/*
 * Supplies a QCoreApplication on demand and leaves an existing one in place.
 */
#include "testing/application.h"

#include <QCoreApplication>

namespace vx::testing {

void ensureCoreApplication()
{
    if (QCoreApplication::instance()) return;
    // Static, because Qt needs argc and argv to outlive the application.
    static int argc = 1;
    static char name[] = "vx_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

} // namespace vx::testing
