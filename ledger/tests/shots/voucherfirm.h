#pragma once
// The scratch firm of the voucher pictures: the tables the voucher form reads, its screen,
// the chart's views and the layouts asked for (an RKODU condition).
#include "core/sistemtablolari.h"
#include "testing/testfirm.h"

namespace vx::testing {

inline void voucherShotFirm(TempFirm& firm, const QString& layouts)
{
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "PARL", "OKOD", "YVIEW", "MHHESAPPLAN",
                       "MHMASRAF", "MHFISH", "MHFISM", "DOVIZ", "STKFISTIP", "SERVIS", "CARIHAR", "BANKAH", "KART", "KASAM",
                       "BANKA", "MHENTEGRE", "MHMALIH", "STOK"});
    Database& db = firm.db();
    copyDeliveredRows(db, "YRAPHARM", layouts);
    copyDeliveredRows(db, "YITML", "XOBJ = '1252'");
    copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
    u4ViewlariOlustur(db);
}

} // namespace vx::testing
