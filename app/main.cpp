#include "framework/backupjobs.h"
#include "app/allforms.h"
#include "app/demostart.h"
#include "app/menukodlari.h"
#include "core/diaglog.h"
#include "framework/menu.h"
#include "framework/qtdialoghost.h"
#include "framework/vxapplication.h"

#include <QGuiApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    vx::VxApplication app(argc, argv);
    vx::installDiagnosticLog();
    vx::QtDialogHost host;
    vx::setDialogHost(&host);

    vx::registerAllForms();
    // The backup schedule runs while the program does; registering forms starts nothing.
    vx::BackupScheduler::instance();
    if (app.arguments().contains(QStringLiteral("--demo"))) vx::offerDemoFirm();

    vx::Tfmenu menu;
    // Without a window manager a maximised window keeps its default size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) menu.setGeometry(screen->availableGeometry());
    menu.showMaximized();
    const int rc = app.Run();
    vx::setDialogHost(nullptr);
    return rc;
}
