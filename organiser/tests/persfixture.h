#pragma once
#include "organiser/registerforms.h"

#include "core/tests/businessfixture.h"

#include <QPointer>
#include <QWidget>

namespace vx::testing {

// A firm with the personnel and leave tables, their delivered screens, layouts and designs,
// and the organiser's forms declared; forms opened by a test are freed after it.
class PersTest : public BusinessTest {
protected:
    PersTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART", "PERS", "PERSIZIN",
                        "ARZ", "GORUSMELER", "SEMT", "SEHIR", "BELGE", "SERVIS"})
    {
        copyDeliveredRows(db(), "YITML", "XOBJ IN ('0500','0501','0502','0506')");
        copyDeliveredRows(db(), "YRAPHARM",
                          "RKODU IN ('L_PERS','L_PERSIZIN','persr_on','persr_arka','pers_izin_cizelge')");
        scope.user("99").period(QDate(2000, 1, 1), QDate(2099, 12, 31));
        registerOrganiserForms();
    }
    ~PersTest() override
    {
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
    }
    template <class F> F* keep(F* f)
    {
        if (f) opened << f;
        return f;
    }
    QList<QPointer<QWidget>> opened;
};

inline const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
inline const QString kDeleteFailed = QStringLiteral("İptal işlemi tamamlanamadı");

} // namespace vx::testing
