#pragma once
#include "core/hesapplani.h"
#include "core/sistemtablolari.h"
#include "admin/registerforms.h"
#include "core/tests/chartfixture.h"
#include "finance/registerforms.h"

#include "testing/printers.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

namespace vx::testing {

// A firm with the cash and bank tables, the delivered screens and list layouts of their
// forms, the chart of accounts with its level view and the cost centres; the period is
// 2024 and the local currency "TL".
class FinanceTest : public ChartTest {
protected:
    FinanceTest()
        : ChartTest({"YDOSYAL", "YSAHA",   "YIND",      "YINDFIELD",  "NOLAR",    "LOGBILGI", "YKILIT", "YITML",
                        "YITMLKD", "YRAPHAR", "YRAPHARM",  "YETKI",      "YETKIH",   "KULLAN",   "KULLANH", "KULLANHK",
                        "OKOD",    "YVIEW",   "MHHESAPPLAN", "MHMASRAF", "KASAM",    "KASAH",    "KASAMASRAF", "TEKPROJE",
                        "DOVIZ",   "BANKA",   "BANKAH",    "CARIHAR",    "CEKB",     "CEKM",     "CEKH",    "KART", "KUR"})
    {
        copyDeliveredRows(db(), "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
        copyDeliveredRows(db(), "YITML", "XOBJ IN ('0072', '0073', '0074', '0077', '0078')");
        copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_KASAM', 'L_KASAH', 'L_BANKA', 'R_BOZET', 'F_KASAH1')");
        u4ViewlariOlustur(db());
        scope.period(QDate(2024, 1, 1), QDate(2024, 12, 31));
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().TutarOndalik = 2;
        registerFinanceForms();
        registerCodeTableForms();
    }
    // A cash movement as a source leaves it.
    void cashRow(double krefno, const QString& kasa, const QString& ka, const QString& yetki = QString(),
                 double tutar = 100)
    {
        insert("KASAH", {{"KREFNO", krefno}, {"KASAKOD", kasa}, {"KA", ka}, {"HTARIH", day(2024, 3, 1)}, {"BA", "A"},
                         {"TUTAR", tutar}, {"TUTARTL", tutar}, {"DOVKOD", "TL"}, {"ICINSI", "N"}, {"ISLEMTUR", "01"},
                         {"YETKIKODU", yetki}});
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
