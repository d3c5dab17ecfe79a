/*
 * Sets up a database in which the activity form can be opened, filled and saved by a test. The
 * constructor goes from tables to delivered rows, form registration, parameters and finally the
 * test rows, each step resting on the ones before. A test then opens the form through one of the
 * helpers, changes its data sets, saves by the form's own button and compares the stored rows or
 * the messages shown.
 */
#pragma once
// The firm of the activity form's tests: the waybill firm (account C1, item S1, depot D1),
// the activity, quotation and order screens and layouts, the activity parameters, a second
// account C2, an item S2 without a VAT rate, and the stored activity 50 of C1 with two
// products.
#include "crm/gorusmeler.h"
#include "crm/registerforms.h"
#include "orders/registerforms.h"
#include "quotations/registerforms.h"
#include "stockdocs/tests/irsaliyebelgesi.h"
#include "testing/formcleanup.h"

#include <QTabWidget>

namespace vxtest_aktivite {

using namespace vx;
using vx::testing::day;

// A const at namespace scope has internal linkage, so several test files can include this header
// without a duplicate definition.
const QString kKayitOlmadi = QStringLiteral("Kayıt işlemi tamamlanamadı");

class AktiviteFirmasi : public vxtest_irsaliye::IrsaliyeBelgesi {
public:
    AktiviteFirmasi()
    {
        firm.createTables({"GORUSMELER", "STOKHAR_PRM", "UYARI", "BELGE", "NOTYAZ", "TEKLIF", "TEKHAR", "FIRSAT",
                           "PAZPRJM", "KARTISK", "KARTISKV", "STOKPAKET", "MAILMESSAGE", "SIPTAKIPH", "STOKBARKOD",
                           "RENK", "NUMARATORM", "NUMARATORH"});
        vx::testing::copyDeliveredRows(db(), "YITML",
                                       "XOBJ IN ('0082','0151','0152','0156','0157','0158','0159','0161','0099','0100',"
                                       "'0101','0102','0104')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_GORUSMELER','L_STOKHAR_PRM','L_TEKLIF','L_TEKHAR','L_SIPM',"
                                       "'L_SIPDET')");
        // SIPM and SIPH are not in the createTables list above; the other three are, and go
        // through the revision schema as well.
        const auto sysdef = vx::testing::openSysdef();
        for (const char* t : {"GORUSMELER", "TEKLIF", "TEKHAR", "SIPM", "SIPH"})
            createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        session().MiktarOndalik = 2;
        registerQuotationsForms();
        registerOrdersForms();
        registerCrmForms();
        param("AKTYENIKOD", "Y");
        param("DEFAKTKOD", "ZİYARET");
        param("DEFIRTKOD", "TELEFON");
        param("YETKIKODUOTM", "E");
        param("KDV", "20");
        // User 99 holds code Y1 and is also person P1 through KNO; Y2 exists as a code that is not
        // his.
        insert("KULLANH", {{"KNO", "99"}, {"YETKIKODU", "Y1"}});
        insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "Y1"}, {"ACIKLAMA", "Bir"}});
        insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "Y2"}, {"ACIKLAMA", "İki"}});
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Yılmaz"}, {"KNO", "99"}});
        insert("STOKBIRIM", {{"STOKKOD", "S2"}, {"BIRIM", "ADET"}, {"BCARPAN", 1}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Öteki AŞ"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"BIRIM", "ADET"}, {"SATPCNS", "TL"}});
        // S1 now has 8, the KDV parameter says 20 and S2 has no rate, so a test can tell from the
        // number which source was used.
        db().exec("UPDATE STOK SET KDV=8 WHERE STOKKOD='S1'");
        aktivite(50, "C1", day(2024, 3, 1));
        urun(501, 50, "S1", 2);
        urun(502, 50, "S2", 0);
    }
    // Runs before the base class is taken down, so the forms are deleted while the database they
    // work on is still there.
    ~AktiviteFirmasi() override
    {
        resetSeams();
        vx::testing::deleteWindows<TfBaseFormDBM>();
    }

    // The links to quotation, opportunity, order and mail are stored as 0, not left null.
    void aktivite(double no, const char* kodu, const QDateTime& tarih, const char* pazdurum = "")
    {
        insert("GORUSMELER", {{"GORUSNO", no}, {"KODU", kodu}, {"TARIH", tarih}, {"AKTIVITE", "TELEFON"},
                              {"PAZDURUM", pazdurum}, {"TEKLIFNO", 0}, {"FIRSATNO", 0}, {"SIPNO", 0}, {"ROOT_REFNO", 0},
                              {"MAILID", 0}, {"ACIKLAMA", "İlk görüşme"}});
    }
    // PRMREFNO ties the product to its activity's GORUSNO.
    void urun(double refno, double gorusno, const char* kod, double adet)
    {
        insert("STOKHAR_PRM", {{"REFNO", refno}, {"PRMREFNO", gorusno}, {"URUN", kod}, {"ADET", adet}, {"PRM", "H"}});
    }
    // Opens the form as gorusmelerAc does; the arguments most tests leave alone are defaulted.
    Tfgorusmeler* ac(bool yeni, const QString& filtre = QString(), const QString& kodu = QString(),
                     const QString& liste = QString(), QWidget* sahip = nullptr)
    {
        // The last two arguments stand in the opposite order here: gorusmelerAc takes liste before
        // kodu.
        return gorusmelerAc(false, yeni, filtre, 0, QString(), QString(), QString(), sahip, 0, 0, 0, 0, 0, 0, liste,
                            kodu);
    }
    // Activity 50 alone on the entry page.
    Tfgorusmeler* elli()
    {
        // EXPECT_TRUE only records the failure, as ASSERT can't be used in a function that returns
        // a value; a null form is still handed to the caller.
        Tfgorusmeler* f = ac(false, "GORUSNO=50", QString(), "1");
        EXPECT_TRUE(f);
        return f;
    }
    static void alan(Tfgorusmeler* f, const char* ad, const QVariant& v) { f->gorusmeler.FieldByName(ad).setValue(v); }
    static QString metin(Tfgorusmeler* f, const char* ad) { return f->gorusmeler.FieldByName(ad).asString(); }
    // Adds the product in the open form's data set, whereas urun writes a stored row straight to
    // the table.
    static void urunEkle(Tfgorusmeler* f, const char* kod, double adet)
    {
        f->promosyon.Append();
        f->promosyon.FieldByName("URUN").setValue(kod);
        f->promosyon.FieldByName("ADET").setValue(adet);
        f->promosyon.Post();
    }
    // Earlier messages are cleared first, so texts() afterwards holds just those of this save.
    RecordCycle::Result kaydet(Tfgorusmeler* f)
    {
        dialogs.clear();
        f->btnpost->click();
        return f->lastSave();
    }
    // The products stored for an activity, as "URUN:ADET".
    QStringList urunler(double no)
    {
        // Sorted by REFNO for a fixed order: 501 comes before 502.
        return rows("SELECT URUN, ADET FROM STOKHAR_PRM WHERE PRMREFNO=:N ORDER BY REFNO", {{"N", no}});
    }
    QString texts() const { return dialogs.texts().join(" | "); }
};

} // namespace vxtest_aktivite
