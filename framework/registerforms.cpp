/*
 * Connects the framework's windows and routines to the places that call them indirectly.
 * registerFrameworkForms() fills the seams with functions, gives form classes a factory that makes
 * a new instance, and ends with declareFrameworkMenuForms(), which binds names to the main
 * window's actions. Routines run after they are declared, so those that act on the main window
 * look up fmenu at that moment and do nothing while there is none. The tree and shortcut windows
 * are toggled: the same routine opens and closes them.
 */
#include "framework/registerforms.h"

#include "core/u4genel.h"
#include "framework/filterfrm.h"
#include "framework/baseformdbmd.h"
#include "framework/belge.h"
#include "framework/form1.h"
#include "framework/formdizayn.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/mastdet2.h"
#include "framework/mastgrid.h"
#include "framework/menu.h"
#include "framework/partema.h"
#include "framework/kisayolmenu.h"
#include "framework/listdizmas.h"
#include "framework/logview.h"
#include "framework/menutimers.h"
#include "framework/ppyeni.h"
#include "framework/seams.h"
#include "framework/treemenu.h"
#include "framework/u4menu.h"
#include "framework/datagrid.h"
#include "framework/u4listac.h"

#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

namespace vx {

namespace {

// The open window is freed without its close handling (the shortcut window saves nothing),
// else opened. Freed later: the code may come from a button of that very window.
void toggleWindow(const char* formName, const std::function<void()>& open)
{
    if (!fmenu) return;
    if (QWidget* w = fmenu->findForm(QLatin1String(formName))) {
        // Inside the MDI area the form sits in a QMdiSubWindow; the frame has to go too, or it
        // would stay behind empty. A form with any other parent is removed itself.
        QWidget* window = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        // deleteLater() acts only once the event loop runs again, so the window is hidden now to
        // vanish at once.
        window->hide();
        window->deleteLater();
        return;
    }
    open();
}

} // namespace

void declareFrameworkMenuForms()
{
    declareMenuForm(QStringLiteral("Tfpartema"), {opening(QStringLiteral("3111"), QStringLiteral("M_TNM_TEMA"))},
                    [](const FormOptions&) -> QWidget* {
                        // The call does the whole job, so no widget is handed back.
                        partemaAc();
                        return nullptr;
                    });
    // What the main window's menu codes run, by name.
    const auto onWindow = [](void (Tfmenu::*action)()) {
        // Keeps the member pointer but reads fmenu on each run, so the routine can be declared
        // before the main window exists.
        return [action] {
            if (fmenu) (fmenu->*action)();
        };
    };
    declareRoutine(QStringLiteral("bakimrpr"), onWindow(&Tfmenu::bakimrpr));
    declareRoutine(QStringLiteral("gunluk_kasa_rap"), onWindow(&Tfmenu::gunluk_kasa_rap));
    declareRoutine(QStringLiteral("EkrKaydet"), onWindow(&Tfmenu::EkrKaydet));
    declareRoutine(QStringLiteral("YardimAc"), onWindow(&Tfmenu::YardimAc));
    declareRoutine(QStringLiteral("Cikis"), [] {
        if (fmenu) fmenu->close();
    });
    declareRoutine(QStringLiteral("AracCubugu"), [] {
        // isVisibleTo() tells whether the bar would show with the main window, so the toggle is
        // right even while that window is hidden.
        if (fmenu) fmenu->ToolBar1->setVisible(!fmenu->ToolBar1->isVisibleTo(fmenu));
    });
    declareRoutine(QStringLiteral("DurumCubugu"), [] {
        if (fmenu) fmenu->StatusBar->setVisible(!fmenu->StatusBar->isVisibleTo(fmenu));
    });
    declareRoutine(QStringLiteral("MenuAgaci"), [] {
        toggleWindow("ftreemenu", [] {
            // Runs only when the tree window is being opened, not when the toggle closes it.
            treemenuAc();
            seams().u4menuyap(false);
        });
    });
    declareRoutine(QStringLiteral("Kisayol"), [] { toggleWindow("fkisayolmenu", [] { kisayolmenuAc(); }); });
    declareRoutine(QStringLiteral("KullaniciDegistir"), [] { seams().LoginFrmAc(false); });
    declareRoutine(QStringLiteral("LogList"), [] { seams().LogListAc(); });
}

void registerFrameworkForms()
{
    Seams& s = seams();
    // Plain assignments: a second call puts the same functions in again.
    s.u4menuyap = u4menuyap;
    s.u4FormAc = u4FormAc;
    queryScreenSeam() = filtreEkrani;
    DataGrid::setDefaultLookupOpener(listColumnLookup);
    installLogView();
    formSeams().formdizaynAc = formdizaynAc;
    s.ppYeniDoldur = [] { ppYeniDoldur(); };
    s.KisayolKaydet = [] { KisayolKaydet(); };
    s.kisayolmenuAc = [] { kisayolmenuAc(); };
    s.treemenuAc = [] { treemenuAc(); };
    s.Timer1Timer = Timer1Timer;
    s.Timer_UyariTimer = Timer_UyariTimer;
    s.timerUniConnTimer = timerUniConnTimer;
    s.timerTicketTimer = timerTicketTimer;
    s.timerTicketFlashTimer = timerTicketFlashTimer;
    s.TimerSaatTimer = TimerSaatTimer;
    s.tbTicketClick = tbTicketClick;
    declareForm({.formClass = QStringLiteral("Tfbelge")}, [] { return new Tfbelge; });
    declareForm({.formClass = QStringLiteral("Tflistdizmas")}, [] { return new Tflistdizmas; });
    declareForm({.formClass = QStringLiteral("TForm1")}, [] { return new TForm1; });
    declareForm({.formClass = QStringLiteral("TfBaseFormDBMD")}, [] { return new TfBaseFormDBMD; });
    declareForm({.formClass = QStringLiteral("Tfmastdet2")}, [] { return new Tfmastdet2; });
    declareForm({.formClass = QStringLiteral("Tfmastdet2i")}, [] { return new Tfmastdet2i; });
    declareForm({.formClass = QStringLiteral("TFmastgrid")}, [] { return new TFmastgrid; });
    declareFrameworkMenuForms();
}

} // namespace vx
