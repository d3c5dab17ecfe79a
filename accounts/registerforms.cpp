#include "accounts/registerforms.h"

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
#include "core/openroutines.h"

namespace vx {

void registerAccountsForms()
{
    declareCarikart2();
    declareCariharekr();
    declareKur();
    declareMasrafmer();
    declareOdemepln2();
    // The account statement of `kod` (blank: every account), modal: nothing stays open.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfsorcekstre")}, [](const FormOptions& o) -> QWidget* {
                                 sorcekstreAc(o.kod);
                                 return nullptr;
                             }});
    // The menu's row still reaches the statement through its seam.
    sorcekstreAcSeam().install(
        [](const QString& Kodu) { openDeclaredForm(QStringLiteral("Tfsorcekstre"), {.kod = Kodu}); });
    registerFormClass(QStringLiteral("Tfsorchareket"), [] { return new Tfsorchareket; });
    registerFormClass(QStringLiteral("Tfsorcbakiye"), [] { return new Tfsorcbakiye; });
    registerFormClass(QStringLiteral("Tfsorcbakiyelst"), [] {
        auto* f = new Tfsorcbakiyelst;
        f->mastershow();
        return f;
    });
}

} // namespace vx
