/*
 * Tells the form registry how to open the accounts forms by class name, and for some also by menu
 * code. Registering opens nothing: the lambdas run when a form is asked for. Some return a new
 * widget to the registry; the others open their form themselves and return nullptr.
 */
#include "accounts/registerforms.h"

#include "accounts/caritahsilat.h"
#include "accounts/perstahakkuk.h"
#include "accounts/cariharekr.h"
#include "accounts/carikart2.h"
#include "accounts/kur.h"
#include "accounts/masrafmer.h"
#include "accounts/odemepln2.h"
#include "accounts/sorcekstre.h"
#include "accounts/sorchareket.h"
#include "accounts/sorcbakiye.h"
#include "accounts/sorcbakiyelst.h"
#include "framework/formregistry.h"
#include "framework/u4menu.h"

namespace vx {

namespace {

// The menu codes that open these forms, each under its own right.
void declareMenuForms()
{
    // The collections and the payments ("tip") of every account.
    declareMenuForm(QStringLiteral("Tfcari_tah_sor"),
                    {opening(QStringLiteral("162111"), QStringLiteral("M_CARI_TAHSILATLST"),
                             {{QStringLiteral("tip"), QStringLiteral("T")}}),
                     opening(QStringLiteral("162112"), QStringLiteral("M_CARI_ODEMELST"),
                             {{QStringLiteral("tip"), QStringLiteral("O")}})},
                    [](const FormOptions& o) -> QWidget* {
                        // A call without "tip" lists the collections (T). The second argument is
                        // the account code, empty because the menu picks no account.
                        cari_tah_sorAc(o.ek.value(QStringLiteral("tip"), QStringLiteral("T")).toString(), QString());
                        return nullptr;
                    });
    declareMenuForm(QStringLiteral("Tfsorcekstre"),
                    {opening(QStringLiteral("162110"), QStringLiteral("M_CARI_EKSTRE"))},
                    // The account statement of `kod` (blank: every account), modal: nothing stays open.
                    [](const FormOptions& o) -> QWidget* {
                        // The balance list opens this form by its class name too, with the code of
                        // its current row in `kod`.
                        sorcekstreAc(o.kod);
                        return nullptr;
                    });
    declareMenuForm(QStringLiteral("TfPers_Tahakkuk"),
                    {opening(QStringLiteral("2302"), QStringLiteral("M_PERS_TAHAKKUK"))},
                    [](const FormOptions&) -> QWidget* {
                        // The opener makes its own MDI child, so there is no widget to hand back.
                        pers_tahakkukAc();
                        return nullptr;
                    });
}

} // namespace

void registerAccountsForms()
{
    declareCarikart2();
    declareCariharekr();
    declareKur();
    declareMasrafmer();
    declareOdemepln2();
    // The widget is made without a parent, so whoever calls the factory has to take it over.
    declareForm({.formClass = QStringLiteral("Tfsorchareket")}, [] { return new Tfsorchareket; });
    declareForm({.formClass = QStringLiteral("Tfsorcbakiye")}, [] { return new Tfsorcbakiye; });
    declareMenuForm(QStringLiteral("Tfsorcbakiyelst"),
                    {opening(QStringLiteral("162113"), QStringLiteral("M_CARI_BAKIYELST"))},
                    [](const FormOptions&) -> QWidget* {
                        sorcbakiyelstAc();
                        return nullptr;
                    });
    // Must have run before a form is opened by one of these class names.
    declareMenuForms();
}

} // namespace vx
