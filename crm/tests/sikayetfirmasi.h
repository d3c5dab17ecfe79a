/*
 * Builds a small working firm for each test and takes it down afterwards. The constructor creates
 * the tables, then the view that reads them, copies the delivered screen and list definitions,
 * sets user and period, registers the forms and inserts the base rows. Tests add tickets and
 * escalations through two helpers that write straight to the tables, and pick up windows opened by
 * handlers by their type. The destructor runs before that of the base class, so the forms are
 * deleted while the base still exists.
 */
#pragma once
// The firm of the complaint, escalation and call-centre tests: accounts C1 and C2, the user
// "7" with personnel code P1 (and P2, P3 to escalate to), the ticket states, the complaint
// screens and lists, and the view of the latest escalations.
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "crm/registerforms.h"
#include "framework/baseformdbm.h"
#include "testing/formcleanup.h"

#include <QApplication>

namespace vxtest_sikayet {

using namespace vx;
using vx::testing::day;

inline QDateTime at(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

class SikayetFirmasi : public vx::testing::BusinessTest {
public:
    SikayetFirmasi()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART", "PERS", "STOK",
                        "TEKNIKT", "SIKAYET", "SIKAYETESK", "NOTYAZ", "GORUSMELER", "UYARI", "BELGE", "SEMT", "SEHIR",
                        "SORUFORMM"})
    {
        const auto sys = vx::testing::openSysdef();
        // The view's text is read from the delivered dictionary and not repeated here, so the
        // tests run against the definition the program uses.
        db().exec(QStringLiteral("CREATE VIEW SIKESKDURUMVIEW AS ")
                  + sys->scalar(QStringLiteral("SELECT VIEWKOMUT FROM YVIEW WHERE VIEWADI = 'SIKESKDURUMVIEW'")).toString());
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0950', '0952', '1415')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_SIKAYET', 'L_SIKAYETESK', 'L_KART', 'L_SORUFORMM', 'L_UYARI')");
        scope.user("7");
        scope.period(QDate(2020, 1, 1), QDate(2030, 12, 31));
        registerCrmForms();
        insert("KULLAN", {{"KNO", "7"}, {"ADI", "Operatör"}, {"EMAIL", "op@firma.com"}});
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Yılmaz"}, {"KNO", "7"}, {"EMAIL1", "ayse@firma.com"}});
        insert("PERS", {{"PKODU", "P2"}, {"ADSOYAD", "Mehmet Kaya"}, {"EMAIL1", "mehmet@firma.com"}});
        insert("PERS", {{"PKODU", "P3"}, {"ADSOYAD", "Zeynep Ak"}, {"EMAIL1", "zeynep@firma.com"}});
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Anadolu Isı"}, {"TELEFON", "0312 555 11 22"}});
        insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "Ege Yapı"}});
        // Each entry is list, code and parent code. BEKLIYOR is a detail of OPEN and COZULDU one
        // of CLOSE, which the tests use to offer a detail under the wrong state.
        for (const auto& [falan, okod, ust] :
             {std::tuple{"TICKDURUM", "OPEN", ""}, {"TICKDURUM", "CLOSE", ""}, {"TICKDURUMDET", "BEKLIYOR", "OPEN"},
              {"TICKDURUMDET", "COZULDU", "CLOSE"}, {"KAZAN", "KOMBI", ""}, {"SKOKOD1", "SES", ""},
              {"SKOKOD2", "GURULTU", ""}})
            insert("OKOD", {{"FALAN", falan}, {"OKOD", okod}, {"USTOKOD", ust}});
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Kombi"}});
    }
    ~SikayetFirmasi() override
    {
        resetSeams();
        vx::testing::deleteWindows<TfBaseFormDBM>();
    }

    void sikayet(double refno, const char* kodu, const QDateTime& tarih, const char* evrakno = "",
                 const char* metin = "Kombi ses yapıyor")
    {
        insert("SIKAYET", {{"REFNO", refno}, {"KODU", kodu}, {"TARIH", tarih}, {"EVRAKNO", evrakno},
                           {"SIKAYET", metin}, {"KAPALI", "H"}});
    }
    // Writes the row past the form, so no default, check, ticket update or mail takes part. The
    // account is fixed to C1 and the number is derived: eskno 2 becomes "E2".
    void eskalasyon(double eskno, double refno, const QDateTime& tarih, const char* yapan, const char* edilen,
                    const char* durum, const char* det = "", const QVariant& sure = 10)
    {
        insert("SIKAYETESK", {{"ESKNO", eskno}, {"SKREFNO", refno}, {"TARIH", tarih}, {"KODU", "C1"},
                              {"ESKYAPAN", yapan}, {"ESKEDILEN", edilen}, {"DURUM", durum}, {"DURUMDET", det},
                              {"ESKSURE", sure}, {"EVRAKNO", "E" + QString::number(eskno)}});
    }
    // Hidden windows are skipped and null means that none is visible. If several of the type are
    // visible, the one that comes last in Qt's list is returned.
    template <class F>
    static F* last()
    {
        F* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<F*>(w); f && f->isVisible()) found = f;
        return found;
    }
};

} // namespace vxtest_sikayet
