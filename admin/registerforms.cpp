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
#include "framework/menu.h"
#include "framework/menutimers.h"
#include "framework/seams.h"
#include "framework/u4menu.h"

namespace vx {

void registerAdminForms()
{
    seams().LoginFrmAc = LoginFrmAc;
    registerCodeTableForms();
    registerFormClass(QStringLiteral("Tfsordepodurum"), [] {
        auto* f = new Tfsordepodurum;
        f->MasterShow();
        return f;
    });
    registerFormClass(QStringLiteral("Tfvadehesap"), [] { return new Tfvadehesap; });
    registerFormClass(QStringLiteral("Tfcarikart_temdeg"), [] { return new Tfcarikart_temdeg; });
    registerFormClass(QStringLiteral("TFhakkinda"), [] { return new TFhakkinda; });
    registerFormClass(QStringLiteral("Tfdevir"), [] { return new Tfdevir; });
    registerFormClass(QStringLiteral("TfBackupJob"), [] {
        auto* f = new TfBackupJob;
        f->MasterShow();
        return f;
    });
    // Its own window above the main window, not an MDI child.
    registerFormClass(QStringLiteral("Tfozlusoz"), [] { return new Tfozlusoz(fmenu); }, false);
    registerFormClass(QStringLiteral("Tfozlusozler"), [] {
        auto* f = new Tfozlusozler;
        f->MasterShow();
        return f;
    });
    registerFormClass(QStringLiteral("Tfyokodm"), [] { return new Tfyokodm; });
    registerFormClass(QStringLiteral("Tfkodaktarm"), [] { return new Tfkodaktarm; });
    registerFormClass(QStringLiteral("Tfdiger"), [] { return new Tfdiger; });
    registerFormClass(QStringLiteral("TfLogViewList"), [] { return new TfLogViewList; });
    seams().LogListAc = [] { LogListAc(); };
    registerFormClass(QStringLiteral("Tfparl"), [] { return new Tfparl(fmenu); }, false);
    registerFormClass(QStringLiteral("Tfkullan"), [] {
        auto* f = new Tfkullan;
        f->MasterShow();
        return f;
    });
    registerFormClass(QStringLiteral("Tffirma"), [] { return new Tffirma; });
    // Shown modally by the menu, above the main window.
    registerFormClass(QStringLiteral("Tfyetkihak"), [] { return new Tfyetkihak(fmenu); }, false);
    registerFormClass(QStringLiteral("Tfdonem"), [] {
        auto* f = new Tfdonem;
        f->MasterShow();
        return f;
    });
    // The start-up refreshes of contracts and installed systems.
    timerSeams().BakimSozlesmeKapat = [] { BakimSozlesmeKapat(); };
    timerSeams().SistemDurumGuncelle = [] { SistemDurumGuncelle(); };
}

} // namespace vx
