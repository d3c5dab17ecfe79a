#pragma once
#include "core/db/database.h"

#include <QString>

namespace vx {

// The card and line filters of the stock valuation reports; a blank text is no filter.
// Ranges bound each end when it is filled.
struct StokSuzgeci {
    QString stokKod1, stokKod2;
    QString ozelKod1[2], ozelKod2[2], ozelKod3[2], ozelKod4[2]; // A.OK1 .. A.OK4 from / to
    QString hOzelKod1, hOzelKod2;                                // B.OZELKOD from / to
    QString grup, kartTipi, tedarikci;                          // A.SGRUP1, A.STOKTIPI, A.SATICIKOD
    QString depo, raf;                                          // B.DEPOKOD, B.RAFKODU
};

// " AND …" conditions on the card (alias A), their values added to `params`.
QString stokKartKosullari(const StokSuzgeci& s, Params& params);
// The conditions on a movement line (alias B) other than its depot and shelf: the movement
// special code and, without a depot, only lines that are no transfer (DEPOKODK empty).
// Empty when there is none.
QString stokSatirKosulu(const StokSuzgeci& s, Params& params);
// " AND …" on the line's depot and shelf, when given.
QString stokDepoRafKosulu(const StokSuzgeci& s, Params& params);

} // namespace vx
