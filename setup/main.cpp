/*
 * Starts the installer either without a window or with one. The raw arguments are searched for
 * --unattended first, because the answer decides which Qt application object is built. Both paths
 * then parse the arguments in full, and a SetupError from parsing goes to stderr with exit code 2.
 */
#include "setup/installer.h"
#include "setup/setupoptions.h"
#include "setup/setupwindow.h"
#include "framework/qtdialoghost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstring>

namespace {

bool unattendedArgument(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--unattended") == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // An unattended run needs no display.
    if (unattendedArgument(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("vxsetup"));
        try {
            const vx::SetupCommandLine c = vx::parseSetupArguments(app.arguments(), QCoreApplication::applicationDirPath());
            return vx::runUnattended(c.options, stdout, stderr);
        } catch (const vx::SetupError& e) {
            std::fputs(("Hata: " + e.message() + '\n').toUtf8().constData(), stderr);
            return 2;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorta Zavid Eduvera Zivadoravo Kurulumu"));
    vx::QtDialogHost host;
    vx::setDialogHost(&host);
    vx::SetupCommandLine c;
    try {
        c = vx::parseSetupArguments(app.arguments(), QCoreApplication::applicationDirPath());
    } catch (const vx::SetupError& e) {
        std::fputs(("Hata: " + e.message() + '\n').toUtf8().constData(), stderr);
        return 2;
    }
    vx::SetupWindow w(c.options);
    // rect().center() is half the window's size, so the subtraction centres it: 800x600 on an
    // available 1920x1080 moves to 959-399 = 560, 539-299 = 240.
    if (const QScreen* s = QGuiApplication::primaryScreen()) w.move(s->availableGeometry().center() - w.rect().center());
    w.show();
    const int rc = app.exec();
    // The host is a local of main, so it is unregistered before it goes away.
    vx::setDialogHost(nullptr);
    return rc;
}
