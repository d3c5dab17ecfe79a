#include "ledger/registerforms.h"

#include "framework/formregistry.h"
#include "framework/u4menu.h"
#include "ledger/hesapkodbosliste.h"
#include "ledger/ledgerseams.h"
#include "ledger/masrafdurumrap.h"
#include "ledger/mhmutabakatformu.h"
#include "ledger/mhentegrebaglantikodlari.h"
#include "ledger/mhentegrefisler.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/mhhesapozeti.h"
#include "ledger/mhgecmisdonem1.h"
#include "ledger/mhhesplan.h"
#include "ledger/mhmalibilancoform.h"
#include "ledger/mhkebirkasa.h"
#include "ledger/mhmasrafmerkezi.h"
#include "ledger/mhmuavindefteri.h"
#include "ledger/mhyevmiyedefteri.h"
#include "ledger/mhyevmiyenover.h"
#include "ledger/toplufisbasimi.h"

namespace vx {

namespace {

// The books, the journal numbering and the statements: dialogs opened by their menu codes.
void registerDefterler()
{
    const auto defter = [](const char* cls, const char* module, const char* code, std::function<void()> ac) {
        FormDeclaration d;
        d.formClass = QLatin1String(cls);
        d.module = QLatin1String(module);
        d.menuCodes = {QLatin1String(code)};
        declareForm(DeclaredForm{d, [ac](const FormOptions&) -> QWidget* {
                                     ac();
                                     return nullptr;
                                 }});
    };
    defter("TfmhYevmiyeDefteri_Sorgu", "M_MUH_YEVMIYE", "220502", [] { mhYevmiyeDefteri_SorguAc(); });
    defter("TfmhYevmiyeNo_Ver", "M_MUH_YEVMIYENO", "221301", [] { mhYevmiyeNo_VerAc(); });
    defter("TfmhMuavinDefteri_Sorgu", "M_MUH_MUAVIN", "220501", [] { mhMuavinDefteri_SorguAc(QString()); });
    defter("TfmhKebirDefteri_Sorgu", "M_MUH_KEBIR", "220503", [] { mhKebirDefteri_SorguAc(); });
    defter("TfmhKasaDefteri_Sorgu", "M_MUH_KASADEFTER", "220504", [] { mhKasaDefteri_SorguAc(); });
    defter("TfmhMaliBilanco", "M_MUH_BILANCO", "220701", [] { mhMaliBilancoAc(); });
    defter("TfmhMaliGelir", "M_MUH_GELIR", "220702", [] { mhMaliGelirAc(); });
    defter("TfmhMaliSatMal", "M_MUH_SATMAL", "220703", [] { mhMaliSatMalAc(); });
    // The voucher form's F8: the subsidiary ledger of the line's account.
    mhMuavinDefteriSorguAcSeam().install([](const QString& HesapKodu, QWidget*) { mhMuavinDefteri_SorguAc(HesapKodu); });
}

} // namespace

void registerLedgerForms()
{
    declareForm<TfMhHesPlan>();
    declareForm<TfmhMasrafMerkezi>();
    declareForm<TfmhFisGririsi>();
    declareForm<TfGecmisDonem1>();
    registerEntegreBaglantiKodlari();
    registerDefterler();
    declareForm({.formClass = QStringLiteral("TfMasrafDurumRap"), .mdiChild = false}, [] { return new TfMasrafDurumRap; });
    declareForm({.formClass = QStringLiteral("Tfmhmutabakatformu"), .mdiChild = false}, [] { return new Tfmhmutabakatformu; });
    declareForm({.formClass = QStringLiteral("Tftoplufisbasimi")}, [] { return new Tftoplufisbasimi; });
    declareForm({.formClass = QStringLiteral("Tfhesapkodbosliste")}, [] { return new Tfhesapkodbosliste; });
    mhHesapOzetiAcSeam().install([](const QString& kod, QWidget* sahip) { mhHesapOzetiAc(kod, sahip); });
    mhMasrafHesapOzetiAcSeam().install([](const QString& kod, QWidget* sahip) { mhMasrafHesapOzetiAc(kod, sahip); });
    // The voucher form's F9: the movements an integrated voucher holds.
    mhEntegreFislerAcSeam().install([](const QString& kaynak, double fisNo, QWidget*) { mhEntegreFislerAc(kaynak, fisNo); });
    masrafEkstresiSeam().install([](const QString& kod, QWidget* sahip) { masrafEkstresiAc(kod, sahip); });
}

} // namespace vx
