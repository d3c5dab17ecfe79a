#pragma once
#include "core/hesapplani.h"
#include "core/sistemtablolari.h"
#include "admin/registerforms.h"
#include "testing/printers.h"
#include "core/db/schema.h"
#include "core/tests/chartfixture.h"
#include "ledger/registerforms.h"

#include <QApplication>
#include <QPointer>

namespace vx::testing {

// A firm with the chart of accounts and the cost centres, their level views as delivered,
// the screens and list layouts of both editors, and the tables that use an account.
class LedgerTest : public ChartTest {
protected:
    LedgerTest()
        : ChartTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "YVIEW", "MHHESAPPLAN",
                        "MHMASRAF", "MHFISH", "BANKA", "KART", "KASAM", "MHENTEGRE", "MHMALIH", "STOK"})
    {
        createTable(db(), revisionSchema(readTableSchema(*openSysdef(), "MHHESAPPLAN")));
        copyDeliveredRows(db(), "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
        copyDeliveredRows(db(), "YITML", "XOBJ IN ('1250', '1251')");
        copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_MHHESAPPLAN', 'L_MHMASRAF')");
        u4ViewlariOlustur(db());
        scope.user("99");
        registerLedgerForms();
        registerCodeTableForms();
    }
    void line(double refno, const QString& column, const QString& code)
    {
        insert("MHFISH", {{"REFNO", refno}, {"FISNO", 1}, {column, code}});
    }
    template <class F>
    F* shown()
    {
        F* found = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<F*>(w)) found = f;
        return found;
    }
};

} // namespace vx::testing
