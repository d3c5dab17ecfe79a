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
#include "framework/u4menu.h"
#include "finance/masrafbaksor.h"
#include "finance/sorgkasa.h"
#include "finance/sorgunkasa.h"
#include "finance/kredi_odmpln.h"
#include "framework/formregistry.h"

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
    registerFormClass(QStringLiteral("TFKURR"), [] { return new TFKURR; });
    registerFormClass(QStringLiteral("TfNakitAkisLst"), [] {
        auto* f = new TfNakitAkisLst;
        f->mastershow();
        return f;
    });
    registerFormClass(QStringLiteral("Tfodemepln2List"), [] {
        auto* f = new Tfodemepln2List;
        f->MasterShow();
        return f;
    });
    registerCashReportForms();
    // The repayment plan of one loan, by its KREDIKODU.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("TfKredi_OdmPln")}, [](const FormOptions& o) -> QWidget* {
                                 return Kredi_OdmPlnAc(o.ek.value(QStringLiteral("KREDIKODU")).toString());
                             }});
}

// The cash reports and the cost-centre balances, as the menu's form classes.
void registerCashReportForms()
{
    registerFormClass(QStringLiteral("Tfsorgunkasa"), [] {
        auto* f = new Tfsorgunkasa;
        f->FormShow();
        return f;
    });
    registerFormClass(QStringLiteral("Tfsorgkasa"), [] {
        auto* f = new Tfsorgkasa;
        f->FormShow();
        return f;
    });
    registerFormClass(
        QStringLiteral("Tfmasrafbaksor"),
        [] {
            auto* f = new Tfmasrafbaksor;
            f->Tur = masrafbaksorTuru();
            f->FormShow();
            return f;
        },
        false);
}

} // namespace vx
