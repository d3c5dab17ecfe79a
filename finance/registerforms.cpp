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

namespace vx {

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
}

} // namespace vx
