// Shows one page of the setup window for a screenshot: setup_shots setup MEDIUM PAGE (1-4),
// page 4 being the progress list once the run has finished. Quits after a few seconds.
#include "setup/installer.h"
#include "setup/setupwindow.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// The arguments begin after the page's name, so argv[1] is the medium and argv[2] the number. The
// blocks build on each other: page 4 also goes through those for 2 and 3. A number that cannot be
// read becomes 0 and shows the first page.
int shotPage(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    vx::SetupOptions o;
    o.medium = QString::fromLocal8Bit(argv[1]);
    o.engine = vx::SetupEngine::Server;
    vx::SetupWindow w(o);
    w.move(40, 40);
    const int page = QString::fromLocal8Bit(argv[2]).toInt();
    if (page >= 2) {
        w.rbKabul->setChecked(true);
        w.btnIleriClick();
    }
    if (page >= 3) {
        // No installer runs here: marks and log lines are fixed samples, so the picture is the
        // same each time and the machine stays unchanged.
        w.startProgress(vx::SetupEngine::Server);
        w.setMark(0, QStringLiteral("X"));
        w.setMark(1, QStringLiteral("B"));
        w.log->appendPlainText(QStringLiteral("Korundu: PostgreSQL sunucusu 127.0.0.1:5432 çalışıyor; kurulmadı"));
        w.log->appendPlainText(QStringLiteral("Program dosyaları: 214 kopyalandı (/opt/VX/Prg)"));
        w.log->appendPlainText(QStringLiteral("Firma \"VORTA\" (VORTA): sürüm güncellemesi çalışıyor..."));
    }
    if (page >= 4) {
        w.setMark(1, QStringLiteral("X"));
        w.log->appendPlainText(QStringLiteral("Kurulum tamamlandı."));
        w.btnBitti->setText(QStringLiteral("İşlem Tamamlandı"));
        w.btnBitti->setEnabled(true);
        w.btnBitti->setFocus();
    }
    w.show();
    QTimer::singleShot(6000, &app, &QApplication::quit);
    return app.exec();
}

// The initialiser registers the page during static initialisation; the constant itself is not
// read.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("setup", shotPage);

} // namespace
