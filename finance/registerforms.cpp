#include "finance/registerforms.h"

#include "finance/banka.h"
#include "finance/banka_haraketfisi.h"
#include "finance/bnkh01.h"
#include "finance/caritopluhareket.h"
#include "finance/cek.h"
#include "finance/cekkart.h"
#include "finance/kasah01.h"
#include "finance/kasam.h"
#include "finance/kredi.h"
#include "finance/kredik.h"
#include "finance/masrafavans.h"
#include "finance/masrafgiris.h"
#include "finance/nakitakislst.h"
#include "finance/odemepln2list.h"
#include "finance/kurr.h"
#include "finance/sormuscek.h"
#include "finance/tahminigelirgider.h"
#include "framework/formregistry.h"
#include "framework/u4menu.h"
#include "finance/masrafbaksor.h"
#include "finance/sorgkasa.h"
#include "finance/sorgunkasa.h"
#include "finance/kredi_odmpln.h"
#include "core/openroutines.h"

namespace vx {

void registerCashReportForms();

void registerFinanceForms()
{
    declareKasam();
    declareKasah01();
    declareBanka();
    declareBnkh01();
    declareBankaHaraketFisi();
    declareCaritopluhareket();
    declareKredik();
    declareCek();
    declareCekKart();
    declareCekListeleri();
    declareKredi();
    declareMasrafGiris();
    declareMasrafAvans();
    declareTahminigelirgider();
    declareForm({.formClass = QStringLiteral("TFKURR")}, [] { return new TFKURR; });
    declareForm({.formClass = QStringLiteral("TfNakitAkisLst")}, [] {
        auto* f = new TfNakitAkisLst;
        f->mastershow();
        return f;
    });
    declareForm({.formClass = QStringLiteral("Tfodemepln2List")}, [] {
        auto* f = new Tfodemepln2List;
        f->MasterShow();
        return f;
    });
    registerCashReportForms();
    Kredi_OdmPlnAcSeam().install([](const QString& KrediKodu) { Kredi_OdmPlnAc(KrediKodu); });
}

// The cash reports and the cost-centre balances, as the menu's form classes.
void registerCashReportForms()
{
    declareForm({.formClass = QStringLiteral("Tfsorgunkasa")}, [] {
        auto* f = new Tfsorgunkasa;
        f->FormShow();
        return f;
    });
    declareForm({.formClass = QStringLiteral("Tfsorgkasa")}, [] {
        auto* f = new Tfsorgkasa;
        f->FormShow();
        return f;
    });
    declareForm({.formClass = QStringLiteral("Tfmasrafbaksor"), .mdiChild = false}, [] {
        auto* f = new Tfmasrafbaksor;
        f->Tur = masrafbaksorTuru();
        f->FormShow();
        return f;
    });
}

} // namespace vx
