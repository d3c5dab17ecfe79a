/*
 * Enters the general ledger's forms in the form registry and fills the seams through which other
 * ledger code opens them. registerLedgerForms is the one entry point and calls the two local
 * helpers. Forms are declared by class, by a factory that returns the widget, or by an opener that
 * shows its own dialog and gives the registry no widget. Where one form serves several menu codes,
 * each opening carries an extra option, and the factory reads it back to choose the variant.
 */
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
#include "ledger/mhentegrasyon.h"
#include "ledger/mhmizann.h"
#include "ledger/babsform.h"

#include <tuple>
#include <vector>

namespace vx {

namespace {

// The books, the journal numbering and the statements: dialogs opened by their menu codes.
void registerDefterler()
{
    // Declares one dialog under a single menu code and right. The opener is a void function, so
    // the factory has no widget to return and answers null after running it. The factory ignores
    // the form options, so such a dialog can't be told a filter or a record.
    const auto defter = [](const char* cls, const char* module, const char* code, std::function<void()> ac) {
        FormDeclaration d;
        d.formClass = QLatin1String(cls);
        d.module = QLatin1String(module);
        d.menuCodes = {QLatin1String(code)};
        // `ac` is captured by value because the registered factory runs long after this lambda and
        // its arguments are gone.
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

namespace {

// The menu codes that open these forms, each under its own right.
void declareMenuForms()
{
    // No option is needed here, as a single menu code leads to this form.
    declareMenuForm(QStringLiteral("Tfmhmizann"), {opening(QStringLiteral("220901"), QStringLiteral("M_MUH_MIZAN"))},
                    [](const FormOptions&) -> QWidget* { return mhMizannAc(); });
    // The purchase and the sales forms ("turu").
    declareMenuForm(QStringLiteral("Tfbabsform"),
                    {opening(QStringLiteral("221101"), QStringLiteral("M_BEYAN_FORMBA"),
                             {{QStringLiteral("turu"), QStringLiteral("BA")}}),
                     opening(QStringLiteral("221102"), QStringLiteral("M_BEYAN_FORMBS"),
                             {{QStringLiteral("turu"), QStringLiteral("BS")}})},
                    [](const FormOptions& o) -> QWidget* {
                        // The opening's "turu" picks the kind: 221102 arrives with "BS". An
                        // opening without the option falls back to "BA".
                        return babsformAc(o.sorgu, o.yeni, o.ek.value(QStringLiteral("turu"), QStringLiteral("BA")).toString(),
                                          o.filtre, QString(), o.liste);
                    });
    // The integration of one source ("kaynak") into the ledger.
    std::vector<MenuOpening> entegrasyon;
    // The source numbers do not follow the menu order: 221504 carries 6, while 221505 to 221507
    // carry 3 to 5. They are the values handed to mhEntegrasyonAc, so renumbering them by position
    // would open the wrong source.
    for (const auto& [code, module, kaynak] : {std::tuple{"221501", "M_MUH_ENT_CARI", 0}, std::tuple{"221502", "M_MUH_ENT_BANKA", 1},
                                               std::tuple{"221503", "M_MUH_ENT_CEK", 2}, std::tuple{"221504", "M_MUH_ENT_SENET", 6},
                                               std::tuple{"221505", "M_MUH_ENT_KREDIKARTI", 3}, std::tuple{"221506", "M_MUH_ENT_ALIS", 4},
                                               std::tuple{"221507", "M_MUH_ENT_SATIS", 5}})
        entegrasyon.push_back(opening(QLatin1String(code), QLatin1String(module), {{QStringLiteral("kaynak"), kaynak}}));
    // A missing "kaynak" reads as 0, the same source as menu code 221501.
    declareMenuForm(QStringLiteral("TfmhEntegrasyon"), std::move(entegrasyon), [](const FormOptions& o) -> QWidget* {
        return mhEntegrasyonAc(o.ek.value(QStringLiteral("kaynak"), 0).toInt());
    });
}

} // namespace

// Call once the registry can take declarations. Installing the seams here lets their callers open
// these forms without including their headers.
void registerLedgerForms()
{
    declareForm<TfMhHesPlan>();
    declareForm<TfmhMasrafMerkezi>();
    declareForm<TfmhFisGririsi>();
    declareForm<TfGecmisDonem1>();
    registerEntegreBaglantiKodlari();
    registerDefterler();
    // With mdiChild off, this form and the next are declared apart from the two after them, which
    // keep the default.
    declareForm({.formClass = QStringLiteral("TfMasrafDurumRap"), .mdiChild = false}, [] { return new TfMasrafDurumRap; });
    declareForm({.formClass = QStringLiteral("Tfmhmutabakatformu"), .mdiChild = false}, [] { return new Tfmhmutabakatformu; });
    declareForm({.formClass = QStringLiteral("Tftoplufisbasimi")}, [] { return new Tftoplufisbasimi; });
    declareForm({.formClass = QStringLiteral("Tfhesapkodbosliste")}, [] { return new Tfhesapkodbosliste; });
    // The owner widget is passed on here, unlike in the voucher and subsidiary ledger seams, which
    // drop theirs.
    mhHesapOzetiAcSeam().install([](const QString& kod, QWidget* sahip) { mhHesapOzetiAc(kod, sahip); });
    mhMasrafHesapOzetiAcSeam().install([](const QString& kod, QWidget* sahip) { mhMasrafHesapOzetiAc(kod, sahip); });
    // The voucher form's F9: the movements an integrated voucher holds.
    mhEntegreFislerAcSeam().install([](const QString& kaynak, double fisNo, QWidget*) { mhEntegreFislerAc(kaynak, fisNo); });
    masrafEkstresiSeam().install([](const QString& kod, QWidget* sahip) { masrafEkstresiAc(kod, sahip); });
    declareMenuForms();
}

} // namespace vx
