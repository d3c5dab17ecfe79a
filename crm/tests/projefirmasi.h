/*
 * Prepares the database and session that the project tests start from and gives them short writers
 * for further rows. The constructor names the tables, copies delivered dictionary and layout rows,
 * sets the user, registers the forms, and then inserts the base rows and sets the period to the
 * year 2024. Steps, hours and plan rows are tied to a project by the number the test passes, and
 * nothing here checks that such a project exists.
 */
#pragma once
// The firm of the project tests: the dictionary, the project screens and layouts, an
// account C1, a person P1, the step state "DEVAM" and the tables that carry a project number.
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "crm/registerforms.h"
#include "framework/baseformdbm.h"
#include "testing/formcleanup.h"

namespace vxtest_proje {

using namespace vx;
using vx::testing::day;

class ProjeFirmasi : public vx::testing::BusinessTest {
public:
    ProjeFirmasi()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "PERS", "KART", "STOK", "BELGE",
                        "TEKPROJE", "TEKPROJEH", "TEKPRJSM", "TEKPRJSH", "TEKPRJPLN", "TEKLIF", "TEKHAR", "SIPH",
                        "GORUSMELER", "CARIHAR", "KASAH", "BANKAH", "KKM", "CEKB", "EMIR", "STOKHAR", "ARZ", "CALGUN",
                        "DONEM", "YVIEW"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0661', '0662', '0665')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_TEKPROJE', 'L_TEKPROJEH', 'L_TEKPRJSM', 'L_TEKPRJSH', "
                                       "'L_TEKPROJEPLN', 'L_GORUSMELER', 'L_SIPDET', 'L_TEKLIF')");
        scope.user("99");
        registerCrmForms();
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}, {"TELEFON", "212 555"}});
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Yılmaz"}});
        insert("OKOD", {{"FALAN", "TEKPRJHDRM"}, {"OKOD", "DEVAM"}, {"ACIKLAMA", "Devam ediyor"}});
        insert("OKOD", {{"FALAN", "PRJISLEMKODU"}, {"OKOD", "MONTAJ"}, {"ACIKLAMA", "Montaj"}});
        session().DonemBaslangic = day(2024, 1, 1);
        session().DonemBitis = day(2024, 12, 31);
    }
    // The destructors of derived fixtures have run by now, so this takes the form windows they
    // left open.
    ~ProjeFirmasi() override { vx::testing::deleteWindows<TfBaseFormDBM>(); }

    // Each project goes to account C1, so a list that joins the account shows "Deneme Ltd" for it.
    // By default it is not closed and has an estimate of 0 hours.
    void proje(double no, const char* kod, const char* kapali = "H", double tahsaat = 0)
    {
        insert("TEKPROJE", {{"PRJNO", no}, {"PRJKOD", kod}, {"KODU", "C1"}, {"ISYUZDE", 0}, {"ACIL", "H"},
                            {"KAPALI", kapali}, {"TAHSAAT", tahsaat}});
    }
    void adim(double refno, double prjno, const char* aciklama, const QDateTime& bas, const QDateTime& bit)
    {
        insert("TEKPROJEH", {{"REFNO", refno}, {"PRJNO", prjno}, {"ACIKLAMA", aciklama}, {"TAHBASTAR", bas},
                             {"TAHBITTAR", bit}, {"ISYUZDE", 0}});
    }
    void saat(double refno, double prjno, double sure)
    {
        insert("TEKPRJSH", {{"PRJSHNO", refno}, {"PRJSMNO", 1}, {"PRJNO", prjno}, {"SURE", sure}});
    }
    // miktar is in person-days, and the project summary reckons 9 hours for each: rows of 2 and 3
    // print as 45,00.
    void plan(double prjno, const QDateTime& tarih, int miktar)
    {
        insert("TEKPRJPLN", {{"PRJNO", prjno}, {"TARIH", tarih}, {"MIKTAR", miktar}});
    }
    QString texts() const { return dialogs.texts().join(" | "); }
};

} // namespace vxtest_proje
