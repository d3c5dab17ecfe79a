#include "crm/registerforms.h"

#include "core/openroutines.h"
#include "core/richtexteditor.h"
#include "crm/aktanalizsor.h"
#include "crm/aktstep.h"
#include "crm/aktyonet2.h"
#include "crm/callcenter.h"
#include "crm/firsat.h"
#include "crm/gorusmeler.h"
#include "crm/gorusmekisit.h"
#include "crm/sevkstep.h"
#include "crm/sikayet.h"
#include "crm/sikayetesk.h"
#include "crm/soruform.h"
#include "crm/soruformm.h"
#include "crm/teklif_richedit.h"
#include "crm/tekprjsm.h"
#include "crm/tekproje.h"
#include "framework/openform.h"
#include "crm/kargo.h"
#include "crm/kartoteks.h"
#include "crm/rootbilgi.h"
#include "crm/rootbolge.h"
#include "framework/u4menu.h"
#include "crm/ekipyetki.h"

namespace vx {

void registerCrmForms()
{
    // The CRM forms declare themselves here as they come; earlier subsystems open them by
    // name. The activity form and the menu's opportunity row still go through their seams
    // (gorusmelerAcSeam, firsatAcSeam).
    declareForm<TfSoruform>();
    declareForm<TfSoruformM>();
    declareForm<Tfaktstep>();
    declareForm<Tfaktsteph>();
    declareForm<TfSevkStep>();
    declareForm<TfSevkSteph>();
    declareGorusmekisit();
    declareGorusmeler();
    teklif_RichEditAcSeam().install(
        [](DataSet& Veri, const QString& AlanAdi, bool MemoModu) { teklif_RichEditAc(Veri, AlanAdi, MemoModu); });
    declareRootbolge();
    declareRootbilgi();
    declareKargo();
    registerFormClass(QStringLiteral("Tfkartoteks"), [] { return new Tfkartoteks; });
    declareSikayet();
    declareForm<Tfsikayetesk>();
    declareCallcenter();
    declareTekproje();
    declareFirsat();
    declareEkipYetki();
    declareForm<TfTekPrjsm>();
    declareAktyonet();
    registerFormClass(QStringLiteral("Tfaktanalizsor"), [] {
        auto* f = new Tfaktanalizsor;
        f->MasterShow();
        return f;
    });
}

} // namespace vx
