#include "accounts/registerforms.h"
#include "admin/backupdb.h"
#include "admin/registerforms.h"
#include "admin/webservices.h"
#include "app/demostart.h"
#include "app/menukodlari.h"
#include "core/diaglog.h"
#include "crm/registerforms.h"
#include "fieldteams/registerforms.h"
#include "framework/menu.h"
#include "framework/qtdialoghost.h"
#include "framework/registerforms.h"
#include "framework/vxapplication.h"
#include "ledger/registerforms.h"
#include "messaging/registerforms.h"
#include "organiser/registerforms.h"
#include "reporting/registerforms.h"
#include "service/registerforms.h"
#include "stock/registerforms.h"
#include "stockdocs/registerforms.h"

#include <QGuiApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    vx::VxApplication app(argc, argv);
    vx::installDiagnosticLog();
    vx::QtDialogHost host;
    vx::setDialogHost(&host);

    vx::registerFrameworkForms();
    vx::registerAdminForms();
    vx::registerReportingForms();
    vx::registerMessagingForms();
    vx::registerAccountsForms();
    vx::registerStockForms();
    vx::registerStockDocsForms();
    vx::registerLedgerForms();
    vx::registerServiceForms();
    vx::registerFieldteamsForms();
    vx::registerCrmForms();
    vx::registerOrganiserForms();
    vx::registerWebServices();
    vx::registerAppForms();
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
