#include "ledger/registerforms.h"

#include "framework/u4menu.h"
#include "ledger/ledgerseams.h"
#include "ledger/masrafdurumrap.h"
#include "ledger/mhentegrebaglantikodlari.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/mhhesapozeti.h"
#include "ledger/mhhesplan.h"
#include "ledger/mhmasrafmerkezi.h"

namespace vx {

void registerLedgerForms()
{
    declareForm<TfMhHesPlan>();
    declareForm<TfmhMasrafMerkezi>();
    declareForm<TfmhFisGririsi>();
    registerEntegreBaglantiKodlari();
    registerFormClass(QStringLiteral("TfMasrafDurumRap"), [] { return new TfMasrafDurumRap; }, false);
    mhHesapOzetiAcSeam().install([](const QString& kod, QWidget* sahip) { mhHesapOzetiAc(kod, sahip); });
    mhMasrafHesapOzetiAcSeam().install([](const QString& kod, QWidget* sahip) { mhMasrafHesapOzetiAc(kod, sahip); });
    masrafEkstresiSeam().install([](const QString& kod, QWidget* sahip) { masrafEkstresiAc(kod, sahip); });
}

} // namespace vx
