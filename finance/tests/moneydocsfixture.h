#pragma once
#include "finance/tests/financefixture.h"

#include "core/db/schema.h"
#include "framework/guarded.h"
#include "testing/testfirm.h"

#include <vector>

namespace vx::testing {

// The firm of the money documents: the cash and bank firm with the voucher and card-slip
// tables, the revision tables of the documents, their screens and layouts; three
// accounts in TL ("B1", "B2"), one in dollars ("BUSD") and a credit card ("KK"); a cash
// box "K1", two accounts "C1" and "C2", the expense codes "GENEL" with "YAKIT" below it.
class MoneyDocsTest : public FinanceTest {
protected:
    MoneyDocsTest()
    {
        firm.createTables({"BANKAHARM", "CARIHARM", "KKM", "KKH", "STKFISTIP", "MHFISM"});
        for (const char* t : {"BANKAH", "CARIHAR", "BANKAHARM", "CARIHARM", "KKM", "KKH"})
            createTable(db(), revisionSchema(readTableSchema(*openSysdef(), QLatin1String(t))));
        copyDeliveredRows(db(), "YITML", "XOBJ IN ('0070', '0071', '0075', '0076', '0306')");
        copyDeliveredRows(db(), "YRAPHARM",
                          "RKODU IN ('L_BANKAH', 'L_BANKAHARM', 'L_BANKAHFIS', 'L_CARIHARM', 'L_CARIHARTOPLU', 'L_KKM', "
                          "'L_KKH', 'R_BANKAEKSTRE', 'F_BANKAHARTOPLU', 'F_CARIHARTOPLU')");
        scope.user("99");
        insert("BANKA", {{"BKODU", "B1"}, {"BADI", "Ziraat"}, {"BK", "B"}, {"DOVKOD", "TL"}});
        insert("BANKA", {{"BKODU", "B2"}, {"BADI", "Garanti"}, {"BK", "B"}, {"DOVKOD", "TL"}});
        insert("BANKA", {{"BKODU", "BUSD"}, {"BADI", "Dolar hesabı"}, {"BK", "B"}, {"DOVKOD", "D"}});
        insert("BANKA", {{"BKODU", "KK"}, {"BADI", "Şirket kartı"}, {"BK", "K"}, {"DOVKOD", "TL"}, {"KSONGUN", 31}});
        insert("KASAM", {{"KASAKOD", "K1"}, {"KASAADI", "Merkez kasa"}});
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Anadolu"}});
        insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "Ege"}});
        insert("KASAMASRAF", {{"MASKOD", "GENEL"}});
        insert("KASAMASRAF", {{"MASKOD", "YAKIT"}, {"USTMASKOD", "GENEL"}});
        insert("DOVIZ", {{"DOVKOD", "TL"}});
        insert("DOVIZ", {{"DOVKOD", "D"}});
        for (const auto& [no, ad] : std::vector<std::pair<const char*, const char*>>{
                 {"71", "Nakit Tahsilat"}, {"72", "Nakit Ödeme"}, {"73", "Borç Dekont"}, {"74", "Alacak Dekont"},
                 {"75", "Virman Fişi"}, {"76", "Cari Açılış Fişi"}, {"80", "Banka İşlem Fişi"}, {"81", "Gelen Havale"},
                 {"82", "Gönderilen Havale"}, {"83", "Banka Açılış Fişi"}, {"84", "Banka Masrafları"},
                 {"85", "Banka Gelirleri"}})
            insert("STKFISTIP", {{"FISNO", no}, {"FISKOD", ad}});
        session().OturumTarihi = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    }
    template <class F>
    void showRow(F& f, const char* key, double value)
    {
        if (f.PageControl1->currentWidget() != f.TabSheet2) f.btnCikis->click();
        f.qry->Refresh();
        ASSERT_TRUE(f.qry->Locate(QLatin1String(key), value));
        runGuarded([&] { f.DBGrid1DblClick(); });
    }
};

} // namespace vx::testing
