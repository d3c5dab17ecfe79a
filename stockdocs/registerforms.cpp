#include "stockdocs/registerforms.h"

#include "core/belgediyalogseams.h"
#include "stockdocs/fatbarkodgirisi.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/irsanaliz.h"
#include "stockdocs/stokmaliyet.h"
#include "stockdocs/uretimhar.h"

namespace vx {

void registerStockDocsForms()
{
    // The totals and the document dialogs are called directly; the waybill form declares
    // itself here as it comes.
    declareUretimhar();
    declareIrsaliye();
    declareIrsAnaliz();
    // The document dialogs other subsystems open on their own header and lines.
    fatbarkodgirisiAcSeam().install(fatbarkodgirisiAc);
    stokmaliyetAcSeam().install(stokmaliyetAc);
}

} // namespace vx
