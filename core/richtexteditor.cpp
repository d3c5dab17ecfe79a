/*
 * Provides the one seam through which callers reach the teklif_RichEditAc routine.
 */
#include "core/richtexteditor.h"

namespace vx {

Seam<TeklifRichEditAcFn>& teklif_RichEditAcSeam()
{
    static Seam<TeklifRichEditAcFn> seam("teklif_RichEditAc");
    return seam;
}

} // namespace vx
