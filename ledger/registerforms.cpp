#include "ledger/registerforms.h"

#include "ledger/mhentegrebaglantikodlari.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/mhhesplan.h"
#include "ledger/mhmasrafmerkezi.h"

namespace vx {

void registerLedgerForms()
{
    declareForm<TfMhHesPlan>();
    declareForm<TfmhMasrafMerkezi>();
    declareForm<TfmhFisGririsi>();
    registerEntegreBaglantiKodlari();
}

} // namespace vx
