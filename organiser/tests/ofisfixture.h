#pragma once
#include "organiser/registerforms.h"

#include "core/tests/businessfixture.h"
#include "framework/baseformdbm.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>

namespace vx::testing {

// A firm with the training, trip and document-log tables, their delivered screens and
// layouts, and the organiser's forms declared; forms opened by a test are freed after it.
class OfisTest : public BusinessTest {
protected:
    OfisTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART", "PERS", "BELGE",
                        "SERVIS", "SEYAHAT", "EVRAKT", "EGITIM", "EGITIMK", "EGITIMKH", "EGITIMKN"})
    {
        copyDeliveredRows(db(), "YITML", "XOBJ IN ('0958','0959','0962','0963','1110','1111')");
        copyDeliveredRows(db(), "YRAPHARM",
                          "RKODU IN ('L_SEYAHAT','L_EVRAKT','L_EGITIM','L_EGITIMK','L_EGITIMKH_P','L_EGITIMKH_K',"
                          "'L_EGITIMKN','egitimkatilimformu')");
        scope.user("7").period(QDate(2024, 1, 1), QDate(2024, 12, 31));
        registerOrganiserForms();
    }
    ~OfisTest() override
    {
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
    }
    template <class F> F* keep(F* f)
    {
        if (f) opened << f;
        return f;
    }
    // Presses "Kaydet" and returns what it said.
    QStringList post(TfBaseFormDBM& f)
    {
        dialogs.clear();
        f.btnpost->click();
        return dialogs.texts();
    }
    QList<QPointer<QWidget>> opened;
};

inline const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
inline const QString kDonemDisi = QStringLiteral("Dönem dışı, işlem yapamazsınız");

} // namespace vx::testing
