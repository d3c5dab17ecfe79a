/*
 * Holds the one shared seam behind the Word output call.
 */
#include "core/worddocument.h"

namespace vx {

Seam<WordDokumAlFn>& WordDokumAlSeam()
{
    static Seam<WordDokumAlFn> seam("WordDokumAl");
    return seam;
}

} // namespace vx
