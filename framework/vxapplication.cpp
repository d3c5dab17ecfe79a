#include "framework/vxapplication.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "framework/guarded.h"
#include "framework/icons.h"

namespace vx {

VxApplication::VxApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    installProgramLook(*this);
}

VxApplication::~VxApplication()
{
    dbDeri().releaseConnection().reset();
}

bool VxApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Only for what no handler boundary caught: Qt's frames are already unwound here.
        detail::handlerFailed(std::current_exception());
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
