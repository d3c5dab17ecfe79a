#include "framework/vxapplication.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "framework/guarded.h"
#include "framework/icons.h"

#include <QFile>

namespace vx {

VxApplication::VxApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    pinLocalTimeZone();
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

void pinLocalTimeZone()
{
#ifdef Q_OS_LINUX
    if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
}

} // namespace vx
