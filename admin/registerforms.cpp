/*
 * Ties the administration windows to the framework at start-up. Menu codes and form class names
 * are registered with factories that build a window on demand, and seams receive the functions
 * other modules call, such as the login, the log list and the timed refreshes. No window is built
 * during registration itself, so it has to run before the menu, the timers or a lookup ask for
 * these entries.
 */
#include "admin/registerforms.h"

#include "admin/backupdb.h"
#include "admin/carikart_temdeg.h"
#include "admin/devir.h"
#include "admin/hakkinda.h"
#include "admin/ozlusoz.h"
#include "admin/sordepodurum.h"
#include "admin/vadehesap.h"
#include "admin/diger.h"
#include "core/sistembakim.h"
#include "admin/donem.h"
#include "admin/firma.h"
#include "admin/kullan.h"
#include "admin/parl.h"
#include "admin/kodaktarm.h"
#include "admin/loglist.h"
#include "admin/loginfrm.h"
#include "admin/yetkihak.h"
#include "admin/yokodm.h"
#include "framework/formregistry.h"
#include "framework/menu.h"
#include "framework/menutimers.h"
#include "framework/seams.h"
#include "framework/u4menu.h"

namespace vx {

void declareAdminMenuForms()
{
    // The empty warehouse code leaves both ends of the window's warehouse range blank. The return
    // type is spelled out because the opener returns its own class, and the options are ignored.
    declareMenuForm(QStringLiteral("Tfsordepodurum"),
                    {opening(QStringLiteral("092202"), QStringLiteral("M_STOK_DEPOBAKIYE"))},
                    [](const FormOptions&) -> QWidget* { return sordepodurumAc(QString()); });
    declareMenuForm(QStringLiteral("TfBackupJob"), {opening(QStringLiteral("3211"), QStringLiteral("M_GNL_YEDEK"))},
                    [](const FormOptions&) -> QWidget* { return backupdbAc(); });
    declareMenuForm(QStringLiteral("Tfozlusozler"),
                    {opening(QStringLiteral("311326"), QStringLiteral("M_TNM_OZLUSOZ"))},
                    [](const FormOptions&) -> QWidget* { return ozlusozlerAc(); });
}

void registerAdminForms()
{
    // The seam lets code outside this module start the login without including its header.
    seams().LoginFrmAc = LoginFrmAc;
    registerCodeTableForms();
    declareAdminMenuForms();
    declareForm({.formClass = QStringLiteral("Tfvadehesap")}, [] { return new Tfvadehesap; });
    declareForm({.formClass = QStringLiteral("Tfcarikart_temdeg")}, [] { return new Tfcarikart_temdeg; });
    declareForm({.formClass = QStringLiteral("TFhakkinda")}, [] { return new TFhakkinda; });
    declareForm({.formClass = QStringLiteral("Tfdevir")}, [] { return new Tfdevir; });
    // Its own window above the main window, not an MDI child.
    declareForm({.formClass = QStringLiteral("Tfozlusoz"), .mdiChild = false}, [] { return new Tfozlusoz(fmenu); });
    declareForm({.formClass = QStringLiteral("Tfyokodm")}, [] { return new Tfyokodm; });
    declareForm({.formClass = QStringLiteral("Tfkodaktarm")}, [] { return new Tfkodaktarm; });
    declareForm({.formClass = QStringLiteral("Tfdiger")}, [] { return new Tfdiger; });
    declareForm({.formClass = QStringLiteral("TfLogViewList")}, [] { return new TfLogViewList; });
    seams().LogListAc = [] { LogListAc(); };
    // fmenu is read when the factory runs, not now, so the main window need not exist yet at
    // registration.
    declareForm({.formClass = QStringLiteral("Tfparl"), .mdiChild = false}, [] { return new Tfparl(fmenu); });
    // This factory and the one of Tfdonem call MasterShow() before handing the form over; the
    // other factories in this function only construct theirs.
    declareForm({.formClass = QStringLiteral("Tfkullan")}, [] {
        auto* f = new Tfkullan;
        f->MasterShow();
        return f;
    });
    declareForm({.formClass = QStringLiteral("Tffirma")}, [] { return new Tffirma; });
    // Shown modally by the menu, above the main window.
    declareForm({.formClass = QStringLiteral("Tfyetkihak"), .mdiChild = false}, [] { return new Tfyetkihak(fmenu); });
    declareForm({.formClass = QStringLiteral("Tfdonem")}, [] {
        auto* f = new Tfdonem;
        f->MasterShow();
        return f;
    });
    // The start-up refreshes of contracts and installed systems.
    timerSeams().BakimSozlesmeKapat = [] { BakimSozlesmeKapat(); };
    // Nothing is refreshed here; the work is done when the timer seams are called.
    timerSeams().SistemDurumGuncelle = [] { SistemDurumGuncelle(); };
}

} // namespace vx
