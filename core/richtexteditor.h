#pragma once
// The rich-text editor on one field of a caller's dataset; the CRM subsystem installs it.
// While none is installed a call does nothing.
#include "core/seam.h"

#include <QString>

namespace vx {

class DataSet;

// Dataset, field name, memo mode. It returns at once; the editor stays open beside the caller.
using TeklifRichEditAcFn = void(DataSet& Veri, const QString& AlanAdi, bool MemoModu);
Seam<TeklifRichEditAcFn>& teklif_RichEditAcSeam();

} // namespace vx
