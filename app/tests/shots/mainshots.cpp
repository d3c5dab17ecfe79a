// The main window over the demo firm, for screenshots under Xvfb (not a test):
//   app_shots main OUT.png main|kod|pencere|renk|dosya|takvim
// main: the window after the login; kod: a code table open; pencere: the "Pencere" menu
// open over two forms; renk, dosya, takvim: the colour picker, the file dialog and the
// calendar of an empty date field, as the program shows them; menu:CODE opens a menu entry;
// kapat:CODE,CODE opens two entries, closes the second and shows what the screen then holds;
// giris:CODE opens an entry through its query dialog and shows its entry page.
#include "core/firmlist.h"
#include "admin/loginfrm.h"
#include "admin/surumdegis.h"
#include "core/webservices.h"
#include "app/allforms.h"
#include "app/menukodlari.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "framework/baseformdbm.h"
#include "framework/folders.h"
#include "framework/menu.h"
#include "framework/registerforms.h"
#include "framework/seams.h"
#include "framework/u4fmsgform.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QMdiArea>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace vx;

int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString which = QString::fromLocal8Bit(argv[2]);
    QApplication::setStyle(QStringLiteral("Fusion"));

    if (which == QLatin1String("soru")) {
        // A question of the program: "Soru" in its title bar, as the window manager shows it.
        // Xvfb draws no title bars: the box sits in a frame that draws its own.
        QMdiArea area;
        area.resize(560, 300);
        auto* d = new Tfu4fmsg(QStringLiteral("Bu hazır mesaj silinsin mi?"), QStringLiteral("Soru"), 1);
        QMdiSubWindow* sub = area.addSubWindow(d);
        sub->move(10, 10);
        area.show();
        // The box centres itself on the screen as it shows; the frame lays it out again.
        QTimer::singleShot(400, [&] { sub->resize(sub->size() + QSize(1, 1)); });
        QTimer::singleShot(800, [&] {
            area.grab().save(out);
            app.quit();
        });
        return app.exec();
    }
    if (which == QLatin1String("renk") || which == QLatin1String("dosya") || which == QLatin1String("kaydet")
        || which == QLatin1String("takvim")) {
        QWidget* shown = nullptr;
        if (which == QLatin1String("renk")) {
            auto* d = new QColorDialog(QColor(0x30, 0x60, 0xa0));
            d->setOption(QColorDialog::DontUseNativeDialog);
            shown = d;
        } else if (which == QLatin1String("kaydet")) {
            // A save dialog as the program opens one: in the user's documents, in Turkish.
            auto* d = new QFileDialog(nullptr, QStringLiteral("Kaydet"));
            d->setOption(QFileDialog::DontUseNativeDialog);
            d->setAcceptMode(QFileDialog::AcceptSave);
            d->setDirectory(documentsFolder());
            shown = d;
        } else if (which == QLatin1String("dosya")) {
            auto* d = new QFileDialog(nullptr, QString(), QDir::homePath());
            d->setOption(QFileDialog::DontUseNativeDialog);
            d->setAcceptMode(QFileDialog::AcceptOpen);
            shown = d;
        } else {
            auto* c = new QCalendarWidget;
            c->setGridVisible(true);
            c->setSelectedDate(QDate::currentDate());
            shown = c;
        }
        shown->show();
        QTimer::singleShot(800, [&] {
            shown->grab().save(out);
            app.quit();
        });
        return app.exec();
    }

    QTemporaryDir home;
    qputenv("VX5_HOME", home.path().toUtf8());
    InstallSettings::setPath(home.filePath("vx5.conf"));
    QDir().mkpath(sharedFolder());
    addDemoFirm(sharedFolder());
    // Messages are acknowledged without a box: the upgrade's notice would stop the picture.
    vx::testing::ScriptedDialogHost host;
    registerAllForms();

    const auto dialog = loginSeams().showDialog.scoped([](TLoginForm& f) {
        f.FormShow();
        f.edtFirma->setEditText(QStringLiteral("DEMO"));
        f.edtUserName->setEditText(QStringLiteral("99"));
        return f.BtnTamamClick() ? mrOk : mrCancel;
    });
    const auto upgrade = loginSeams().runUpgrade.scoped([&home](const QString& user) {
        Tfsurumdegis f(*dbDeri().DBConn, vx::testing::sysdefPath(), home.filePath("SurumLog.txt"), user, fmenu);
        f.show();
        f.tbBaslat->click();
        f.tbBaslat->click();
        return f.finished();
    });

    Tfmenu menu;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) menu.setGeometry(screen->availableGeometry());
    menu.show();
    // The saying of the day and the login's own windows settle first.
    QTimer::singleShot(500, [&] {
        if (which == QLatin1String("kod") || which == QLatin1String("pencere")) u4fprg(QStringLiteral("311312"));
        if (which == QLatin1String("pencere")) u4fprg(QStringLiteral("3102"));
        // "menu:<code>" opens that menu entry in the main window.
        if (which.startsWith(QLatin1String("menu:"))) u4fprg(which.mid(5));
        // "kasa": two cash movements and their list, its query dialog answered with "Tamam".
        // "giris:<code>": that entry through its query dialog, then the entry page of the
        // list's first row (of a new record on an empty list).
        const bool giris = which.startsWith(QLatin1String("giris:"));
        if (which == QLatin1String("kasa") || giris) {
            for (int i = 1; i <= 2 && !giris; ++i)
                dbDeri().DBConn->exec(QStringLiteral("INSERT INTO KASAH (KREFNO, KASAKOD, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, "
                                                     "CEVRAK, CACIKLAMA) VALUES (:N, '01', :T, 'A', :U, :U, 'TL', :E, 'Tahsilat')"),
                                      {{QStringLiteral("N"), i}, {QStringLiteral("T"), QDateTime(QDate::currentDate(), QTime(0, 0))},
                                       {QStringLiteral("U"), 1250.5 * i}, {QStringLiteral("E"), QStringLiteral("M-%1").arg(i)}});
            host.onModal(QStringLiteral("TfmFilterFrm"), [] {
                for (QWidget* w : QApplication::allWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w); d && w->inherits("vx::TfmFilterFrm"))
                        if (auto* ok = d->findChild<QToolButton*>(QStringLiteral("ToolButton3"))) {
                            ok->click();
                            return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
                        }
                return int(mrCancel);
            });
            u4fprg(giris ? which.mid(6) : QStringLiteral("161501"));
            QMdiSubWindow* s = menu.mdiArea->activeSubWindow();
            if (auto* f = s ? qobject_cast<TfBaseFormDBM*>(s->widget()) : nullptr; f && giris) {
                if (f->qry && f->qry->Active() && !f->qry->IsEmpty()) f->DBGrid1DblClick();
                else f->btnyeni->click();
            }
        }
        // "kapat:<code>,<code>": both open, the second over the first, and it closes again.
        if (which.startsWith(QLatin1String("kapat:")))
            for (const QString& c : which.mid(6).split(u',')) u4fprg(c);
    });
    QTimer::singleShot(1700, [&] {
        if (!which.startsWith(QLatin1String("kapat:"))) return;
        if (QWidget* top = QApplication::activeModalWidget()) top->close();
        else if (QMdiSubWindow* s = menu.mdiArea->activeSubWindow()) s->close();
    });
    QTimer::singleShot(1200, [&] {
        if (which != QLatin1String("pencere")) return;
        for (QAction* a : menu.MainMenu1->actions())
            if (QString(a->text()).remove(u'&').trimmed() == QLatin1String("Pencere")) {
                menu.MainMenu1->setActiveAction(a);
                break;
            }
    });
    QTimer::singleShot(which.startsWith(QLatin1String("kapat:")) ? 3200 : 2200, [&] {
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        if (shot.isNull() || (which != QLatin1String("pencere") && !which.startsWith(QLatin1String("kapat:"))))
            shot = menu.grab();
        shot.save(out);
        // What the widgets paint beside what the screen shows: a stale screen is a paint
        // that never reached it.
        if (which.startsWith(QLatin1String("kapat:"))) menu.grab().save(QString(out).replace(QLatin1String(".png"), QLatin1String("-pencere.png")));
        for (QMdiSubWindow* s : menu.MDIChildren()) delete s;
        app.exit(0);
    });
    return app.exec();
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("main", shotPage);

} // namespace
