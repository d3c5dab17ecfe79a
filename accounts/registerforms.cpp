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
    sorcekstreAcSeam().install([](const QString& Kodu) { sorcekstreAc(Kodu); });
    declareForm({.formClass = QStringLiteral("Tfsorchareket")}, [] { return new Tfsorchareket; });
    declareForm({.formClass = QStringLiteral("Tfsorcbakiye")}, [] { return new Tfsorcbakiye; });
    declareForm({.formClass = QStringLiteral("Tfsorcbakiyelst")}, [] {
        auto* f = new Tfsorcbakiyelst;
        f->mastershow();
        return f;
    });
}

} // namespace vx
