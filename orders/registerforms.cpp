#include "orders/registerforms.h"

#include "orders/fiyattalep.h"
#include "orders/siparis.h"
#include "orders/talepgiris.h"
#include "orders/talepyonetim.h"
#include "framework/formregistry.h"

namespace vx {

void registerOrdersForms()
{
    declareSiparis();
    declareTalepGiris();
    declareFiyatTalep();
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tftalepyonetim")},
                             [](const FormOptions& o) -> QWidget* { return talepyonetimAc(o); }});
}

} // namespace vx
