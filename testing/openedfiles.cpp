/*
 * Registers the object as the handler of file URLs, invoked by slot name, so opened files end up
 * as recorded local paths.
 */
#include "testing/openedfiles.h"

#include <QDesktopServices>

namespace vx::testing {

OpenedFiles::OpenedFiles()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

OpenedFiles::~OpenedFiles()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void OpenedFiles::open(const QUrl& url)
{
    paths << url.toLocalFile();
}

} // namespace vx::testing
