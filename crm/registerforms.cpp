#include "crm/registerforms.h"

#include "core/openroutines.h"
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
    // The CRM forms declare themselves here as they come, and install the open routines
    // that earlier subsystems reach through core/openroutines.h (gorusmelerAcSeam,
    // sikayetAcSeam, firsatAcSeam, tekprojeAcSeam).
    declareForm<TfSoruform>();
    declareForm<TfSoruformM>();
    declareForm<Tfaktstep>();
    declareForm<Tfaktsteph>();
    declareForm<TfSevkStep>();
    declareForm<TfSevkSteph>();
    declareForm<Tfgorusmekisit>();
    gorusmekisitAcSeam().install([](bool SorguModu, bool YeniKayit, const QString& SabitFiltre, const QString& Metin,
                                    const QString& CariKod, const QString& ListeSecenek, QWidget* Sahip) {
        gorusmekisitAc(SorguModu, YeniKayit, SabitFiltre, Sahip, ListeSecenek, CariKod, Metin);
    });
    declareGorusmeler();
    teklif_RichEditAcSeam().install(
        [](DataSet& Veri, const QString& AlanAdi, bool MemoModu) { teklif_RichEditAc(Veri, AlanAdi, MemoModu); });
    declareRootbolge();
    declareRootbilgi();
    declareKargo();
    declareForm({.formClass = QStringLiteral("Tfkartoteks")}, [] { return new Tfkartoteks; });
    declareSikayet();
    declareForm<Tfsikayetesk>();
    declareCallcenter();
    declareTekproje();
    declareFirsat();
    declareEkipYetki();
    declareForm<TfTekPrjsm>();
    declareAktyonet();
    declareForm({.formClass = QStringLiteral("Tfaktanalizsor")}, [] {
        auto* f = new Tfaktanalizsor;
        f->MasterShow();
        return f;
    });
}

} // namespace vx
