/*
 * Makes the stock forms known to the form framework, so that they can be opened by class name or
 * by menu code. registerStockForms is the entry point: it runs the declare functions that some
 * forms bring along, declares others by their type, and gives a few a factory of their own. It
 * ends with declareStockMenuForms, which joins menu codes and the right of each to a small opening
 * function. No form is created while declaring; the lambdas hold that work for the moment of
 * opening.
 */
#include "stock/registerforms.h"

#include "framework/formregistry.h"
#include "stock/fiyatguncelleme.h"
#include "stock/stok.h"
#include "stock/stokarzkod.h"
#include "stock/stokbarkod.h"
#include "stock/stokagac.h"
#include "stock/stokbilgi.h"
#include "stock/sayim.h"
#include "stock/emir.h"
#include "stock/recete.h"
#include "stock/malzihtlist.h"
#include "stock/stex1s.h"
#include "stock/stokhar.h"
#include "stock/rapstokortsatsure.h"
#include "stock/sorgugenelderidurum.h"
#include "framework/u4menu.h"
#include "framework/u4pencere.h"
#include "framework/menu.h"
#include "stock/aylikdagilim.h"
#include "stock/serinotakip.h"
#include "stock/siph2uret.h"
#include "stock/sordepodurum2.h"
#include "stock/stok_barkodbas.h"
#include "stock/stok_karzarar.h"
#include "stock/stok_toplamsatisrakam.h"
#include "stock/stokanalizsor.h"
#include "stock/stokbakiye_fifo.h"
#include "stock/stokbakiyesor.h"
#include "stock/stokfiyat.h"

namespace vx {

// An opening pairs a menu code with the module right that guards it. Where one form serves two
// codes, the opening's third argument carries a named value that comes back to the lambda in
// FormOptions::ek, so a new variant needs an opening here and a reader in the lambda. A lambda
// returns the opened widget, or nullptr where it hands none back, so null does not mean that the
// opening failed.
void declareStockMenuForms()
{
    declareMenuForm(QStringLiteral("TfStokFiyat"), {opening(QStringLiteral("0904"), QStringLiteral("M_STOK_FIYAT"))},
                    [](const FormOptions&) -> QWidget* { return stokfiyatAc(); });
    declareMenuForm(QStringLiteral("Tfserinotakip"),
                    {opening(QStringLiteral("0919"), QStringLiteral("M_STOK_SERINOTAKIP"))},
                    [](const FormOptions&) -> QWidget* { return serinotakipAc(QString(), QString()); });
    declareMenuForm(QStringLiteral("Tfstok_barkodbas"),
                    {opening(QStringLiteral("0920"), QStringLiteral("M_STOK_BARKODBAS"))},
                    [](const FormOptions&) -> QWidget* { return stok_barkodbasAc(); });
    // The opener's result is not passed on, so the framework gets nullptr and has no widget to
    // work with after the call.
    declareMenuForm(QStringLiteral("TfSorDepoDurum2"),
                    {opening(QStringLiteral("092203"), QStringLiteral("M_STOK_DEPOBAKIYE_MUS"))}, [](const FormOptions&) -> QWidget* {
        SorDepoDurum2Ac();
        return nullptr;
    });
    // The item statement, or with "finansal" its financial report.
    declareMenuForm(QStringLiteral("Tfstex1s"),
                    {opening(QStringLiteral("092206"), QStringLiteral("M_STOK_EKSTRE"),
                             {{QStringLiteral("finansal"), false}}),
                     opening(QStringLiteral("092207"), QStringLiteral("M_STOK_EKSTREFIN_RAP"),
                             {{QStringLiteral("finansal"), true}})},
                    [](const FormOptions& o) -> QWidget* {
                        // Code 092207 puts finansal=true into ek, so this becomes stex1sAc("",
                        // true); 092206 gives false, as does an opening that carries no value.
                        return stex1sAc(QString(), o.ek.value(QStringLiteral("finansal"), false).toBool());
                    });
    // The item balances, or with "envanter" the inventory.
    declareMenuForm(QStringLiteral("TfStokBakiyeSor"),
                    {opening(QStringLiteral("092208"), QStringLiteral("M_STOK_BAKIYE"),
                             {{QStringLiteral("envanter"), false}}),
                     opening(QStringLiteral("092209"), QStringLiteral("M_STOK_ENVANTER"),
                             {{QStringLiteral("envanter"), true}})},
                    [](const FormOptions& o) -> QWidget* {
                        // The same scheme: 092209 calls with true for the inventory, 092208 with
                        // false, and a missing value counts as false.
                        return StokBakiyeSorAc(o.ek.value(QStringLiteral("envanter"), false).toBool());
                    });
    declareMenuForm(QStringLiteral("TfStokBakiye_Fifo"),
                    {opening(QStringLiteral("092210"), QStringLiteral("M_STOK_FIFO"))},
                    [](const FormOptions&) -> QWidget* { return StokBakiye_FifoAc(); });
    declareMenuForm(QStringLiteral("Tfstok_karzarar"),
                    {opening(QStringLiteral("092211"), QStringLiteral("M_STOK_KARZARAR"))},
                    [](const FormOptions&) -> QWidget* { return stok_karzararAc(); });
    declareMenuForm(QStringLiteral("TfstokAnalizSor"),
                    {opening(QStringLiteral("092215"), QStringLiteral("M_STOK_ANALIZ"))},
                    [](const FormOptions&) -> QWidget* { return stokAnalizSorAc(); });
    // The monthly sales ("S") or purchases ("A") by account ("tur").
    declareMenuForm(QStringLiteral("Tfstok_aylikrap_cari"),
                    {opening(QStringLiteral("09222401"), QStringLiteral("M_STOK_AYLIKSATIS_CARI"),
                             {{QStringLiteral("tur"), QStringLiteral("S")}}),
                     opening(QStringLiteral("09222501"), QStringLiteral("M_STOK_AYLIKALIS_CARI"),
                             {{QStringLiteral("tur"), QStringLiteral("A")}})},
                    [](const FormOptions& o) -> QWidget* {
                        // Code 09222501 arrives here as "A" and 09222401 as "S". The fallback "S"
                        // means that an opening without "tur" shows sales.
                        stok_aylikrap_cariAc(o.ek.value(QStringLiteral("tur"), QStringLiteral("S")).toString());
                        return nullptr;
                    });
    // The monthly sales ("S") or purchases ("A") by item ("tur").
    declareMenuForm(QStringLiteral("Tfstok_ayliksatrap"),
                    {opening(QStringLiteral("09222402"), QStringLiteral("M_STOK_AYLIKSATIS_STOK"),
                             {{QStringLiteral("tur"), QStringLiteral("S")}}),
                     opening(QStringLiteral("09222502"), QStringLiteral("M_STOK_AYLIKALIS_STOK"),
                             {{QStringLiteral("tur"), QStringLiteral("A")}})},
                    [](const FormOptions& o) -> QWidget* {
                        // The key "tur" must be spelled as in the openings above: a misspelt key
                        // raises no error but falls back to "S", and the purchase code would then
                        // show sales.
                        stok_ayliksatrapAc(o.ek.value(QStringLiteral("tur"), QStringLiteral("S")).toString());
                        return nullptr;
                    });
    declareMenuForm(QStringLiteral("Tfstok_toplamsatisrakam"),
                    {opening(QStringLiteral("092226"), QStringLiteral("M_STOK_TOPLAMSATIS"))},
                    [](const FormOptions&) -> QWidget* { return stok_toplamsatisrakamAc(); });
    declareMenuForm(QStringLiteral("Tfsiph2uret"),
                    {opening(QStringLiteral("111303"), QStringLiteral("M_SIPARIS_URETIM"))}, [](const FormOptions&) -> QWidget* {
        // Opened from the menu with fixed arguments and no order chosen beforehand; as above,
        // nullptr goes back in place of a widget.
        siph2uretAc(false, 0, fmenu);
        return nullptr;
    });
}

// Collects the declarations of the subsystem in one place; a new stock form has to be added here
// or in declareStockMenuForms to be known to the framework.
void registerStockForms()
{
    declareStok();
    declareFiyatguncelleme();
    // Declared by type alone: no factory is given here, unlike the forms further down.
    declareForm<Tfstokbarkod>();
    declareForm<Tfstokarzkod>();
    declareStokagac();
    declareStokbilgi();
    declareStokhar();
    declareStex1s();
    declareSayim();
    declareRecete();
    declareEmir();
    // Only formClass is filled in; the other parts of the declaration keep their defaults. The
    // factory runs FormShow itself before it returns, so the caller receives a form that is
    // already set up, without a parent, as a raw pointer.
    declareForm({.formClass = QStringLiteral("Tfsdepodurum")}, [] {
        auto* f = new Tfsdepodurum;
        f->FormShow();
        return f;
    });
    declareForm({.formClass = QStringLiteral("Tfmalzihtlist")}, [] {
        auto* f = new Tfmalzihtlist;
        f->FormShow();
        return f;
    });
    // Besides its declaration the class is entered through its meta object, which exists without
    // an instance and lives as long as the program, so the pointer may be kept.
    u4FormDiziEkle(&Tfmalzihtlist::staticMetaObject);
    declareForm({.formClass = QStringLiteral("Tfrapstokortsatsure")}, [] {
        auto* f = new Tfrapstokortsatsure;
        f->FormShow();
        return f;
    });
    declareStockMenuForms();
}

} // namespace vx
