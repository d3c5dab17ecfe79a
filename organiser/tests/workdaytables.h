#pragma once
#include "core/db/database.h"
#include "testing/testfirm.h"

#include <QStringList>

namespace vx::testing {

// The tables the daily work centre reads when it opens (its lists, the reminder generator,
// the records a reminder opens), PARL aside.
inline QStringList workdayTables()
{
    return {"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "YKILIT", "NOLAR", "UYARI",
            "KULLAN", "KULLANH", "YETKI", "YETKIH", "PARL2", "PERS", "KART", "OKOD", "ISTAKIP", "ISTAKIPTEL",
            "TEKNIKT", "NUMARATORM", "NUMARATORH", "CEKM", "CEKH", "TEKLIF", "STKFIS", "GORUSMELER", "ROOT_BOLGE", "SIKAYET", "KYSDOF",
            "KRH", "EGITIMKH", "EGITIMK", "BTAKIPM", "BTAKIPH", "LOGBILGI", "YITML", "YITMLKD"};
}

// The delivered list layouts of its three lists.
inline void copyWorkdayLayouts(Database& db)
{
    copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_UYARI','L_ISTAKIP','L_ISTAKIPTEL')");
}

} // namespace vx::testing
