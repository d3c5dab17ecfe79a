#include "framework/vxapplication.h"

#include "core/ui/dialoghost.h"

namespace vx {

VxApplication::VxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VxApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        try {
            ApplicationEvents1Exception(std::current_exception());
        } catch (...) {
            // Showing the error failed as well; there is nobody left to tell.
        }
    }
    return false;
}

int VxApplication::Run()
{
    if (m_terminated) return 0;
    m_running = true;
    const int rc = exec();
    m_running = false;
    return rc;
}

void VxApplication::Terminate()
{
    m_terminated = true;
    // Outside the loop exit() would only make the next nested loop return at once.
    if (m_running) exit(0);
}

} // namespace vx
