#include "framework/menu.h"
#include "framework/qtdialoghost.h"
#include "framework/seams.h"
#include "framework/vxapplication.h"

#include <QGuiApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    vx::VxApplication app(argc, argv);
    vx::QtDialogHost host;
    vx::setDialogHost(&host);

    vx::Tfmenu menu;
    vx::seams().Tftopluserino3();
    // Without a window manager a maximised window keeps its default size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) menu.setGeometry(screen->availableGeometry());
    menu.showMaximized();
    const int rc = app.Run();
    vx::setDialogHost(nullptr);
    return rc;
}
