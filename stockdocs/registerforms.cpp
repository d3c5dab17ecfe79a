#include "stockdocs/registerforms.h"

#include "stockdocs/fatbarkodgirisi.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/irsanaliz.h"
#include "stockdocs/stokmaliyet.h"
#include "stockdocs/uretimhar.h"
#include "framework/formregistry.h"
#include "stockdocs/stokkonsinye.h"

namespace vx {

void declareStockDocsMenuForms()
{
    declareMenuForm(QStringLiteral("TfIrsAnaliz"),
                    {opening(QStringLiteral("081104"), QStringLiteral("M_IRSALIYE_IRSANL"))},
                    [](const FormOptions&) -> QWidget* { return IrsAnalizAc(QString()); });
    declareMenuForm(QStringLiteral("TfStokKonsinye"),
                    {opening(QStringLiteral("092218"), QStringLiteral("M_STOK_KONSINYE"))},
                    [](const FormOptions&) -> QWidget* { return StokKonsinyeAc(QString(), QString()); });
}

void registerStockDocsForms()
{
    // The totals and the document dialogs are called directly; the waybill form declares
    // itself here as it comes.
    declareUretimhar();
    declareIrsaliye();
    declareIrsAnaliz();
    // The document dialogs other subsystems open by name on their own header and lines.
    for (const auto& [name, open] : {std::pair{"Tffatbarkodgirisi", &fatbarkodgirisiAc},
                                     std::pair{"Tfstokmaliyet", &stokmaliyetAc}})
        declareForm(DeclaredForm{{.formClass = QLatin1String(name), .mdiChild = false},
                                 [open](const FormOptions& o) -> QWidget* {
                                     open(o);
                                     return nullptr;
                                 }});
    declareStockDocsMenuForms();
}

} // namespace vx
