#pragma once
#include "core/db/schema.h"
#include "testing/testfirm.h"

#include <QApplication>
#include <QStringList>

#include <functional>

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

// The last window of class T open now that `match` accepts (any, without one); none when none is.
template <class T>
T* lastWindow(const std::function<bool(T&)>& match = {})
{
    T* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && (!match || match(*t))) found = t;
    return found;
}

inline void copyServiceDesigns(Database& db)
{
    copyDeliveredRows(db, "YITML", "XOBJ IN ('0009','0240','0191')");
    copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_TEKNIKT','L_OTAKIP4','L_BTAKIPH','L_TEKNIKT_AKS')");
}

} // namespace vx::testing
