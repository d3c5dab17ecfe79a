#pragma once
// The firm of the CRM report windows' tests: the dictionary, the windows' delivered layouts,
// accounts, contacts, activities and contracts as each test adds them, the administrator.
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "crm/registerforms.h"
#include "testing/formcleanup.h"

#include <QDateTime>
#include <QStringList>

namespace vxtest_crmrapor {

using namespace vx;
using vx::testing::day;

class CrmRaporFirmasi : public vx::testing::BusinessTest {
public:
    CrmRaporFirmasi()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH",
                        "KULLAN", "OKOD", "PERS", "KART", "KARTSEKTOR", "GORUSMELER", "BTAKIPM"})
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_GORUSMELER2', 'L_BTAKIPM2', 'L_KARTYETKILI2', 'aktivite_listesi', "
                                       "'pazdurum') OR RKODU LIKE 'L_PAZDURUM%'");
        scope.user("99");
        registerCrmForms();
    }

    void kart(const char* kodu, const char* firma, const char* ckp = "K", const Params& diger = {})
    {
        Params p{{"KODU", kodu}, {"FIRMA", firma}, {"CKP", ckp}};
        p.insert(p.end(), diger.begin(), diger.end());
        insert("KART", p);
    }
    void aktivite(double no, const char* kodu, const QDateTime& tarih, const Params& diger = {})
    {
        Params p{{"GORUSNO", no}, {"KODU", kodu}, {"TARIH", tarih}};
        p.insert(p.end(), diger.begin(), diger.end());
        insert("GORUSMELER", p);
    }
    // The values of one field over the rows, in row order; numbers whole.
    static QStringList sutun(const DataSet& d, const char* alan)
    {
        QStringList out;
        const Field& f = d.FieldByName(QLatin1String(alan));
        for (int r = 0; r < d.RecordCount(); ++r) {
            const QVariant v = d.rowValue(r, f);
            out << (v.isNull() ? QString() : f.isNumeric() ? QString::number(v.toDouble(), 'f', 0) : v.toString());
        }
        return out;
    }
    QString texts() const { return dialogs.texts().join(" | "); }
};

} // namespace vxtest_crmrapor
