#pragma once
#include "core/db/schema.h"
#include "testing/testfirm.h"

#include <QStringList>

namespace vx::testing {

// The tables of the system card and what it reads, with its delivered screens and layouts.
inline const QStringList& serviceTables()
{
    static const QStringList t{"YDOSYAL", "YSAHA",  "YIND",    "YINDFIELD", "NOLAR",   "LOGBILGI",  "YKILIT",
                               "YITML",   "YITMLKD", "YRAPHAR", "YRAPHARM",  "YETKI",   "YETKIH",    "KULLAN",
                               "KULLANH", "OKOD",   "KART",    "SEMT",      "SEHIR",   "STOK",      "STOKHAR",
                               "TEKNIKT", "TEKNIKT_AKS", "TEKNIKT_KLST", "OTAKIP", "BTAKIPM", "BTAKIPMGH", "BTAKIPH",
                               "NUMARATORM", "NUMARATORH", "NOTYAZT", "BELGE", "ARZ", "DOVIZ"};
    return t;
}

inline void copyServiceDesigns(Database& db)
{
    copyDeliveredRows(db, "YITML", "XOBJ IN ('0009','0240','0191')");
    copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_TEKNIKT','L_OTAKIP4','L_BTAKIPH','L_TEKNIKT_AKS')");
}

} // namespace vx::testing
