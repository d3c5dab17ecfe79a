// The service-survey customer query: its conditions on the engine of the run, and the choice
// written into the answer sheet.
#include "core/tests/businessfixture.h"
#include "core/u4liste.h"
#include "crm/registerforms.h"
#include "crm/serankcarsor.h"
#include "crm/serankcarsorgu.h"
#include "crm/soruformm.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

using namespace vx;

namespace {

// Two customers and two services with three slips, which the tests tell apart by number: 1 is C1
// on 1 March, 2 is C2 on 5 March, 3 is C1 again on 5 March at 17:30. C1 went to S1, C2 to S2.
class SurveyQuery : public vx::testing::BusinessTest {
public:
    SurveyQuery()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "KART", "ARZ", "TEKNIKT",
                        "SERANKET", "SORUFORM", "SORUFORH", "SORUFORMM", "SORUFORMH", "ANKETPRJM"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0955')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU LIKE 'L_SORUFOR%' OR RKODU='L_KART2'");
        scope.user("99");
        registerCrmForms();
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Ayşe Yılmaz"}, {"TELEFON", "02125551234"}, {"CKP", "A"}});
        // This phone sits in CEPTEL2 while that of C1 is in TELEFON, so a phone search has to look
        // at more than one column.
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Mehmet Öz"}, {"CEPTEL2", "5321112233"}, {"CKP", "A"}});
        insert("KART", {{"KODU", "S1"}, {"FIRMA", "Servis Bir"}, {"CKP", "S"}});
        insert("KART", {{"KODU", "S2"}, {"FIRMA", "Servis İki"}, {"CKP", "S"}});
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "1"}, {"SERINO", "ab-100"}});
        // The serial number is in SERINO2 and in capitals, that of C1 in SERINO and in small
        // letters; the searches below use the opposite case.
        insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "1"}, {"SERINO2", "XZ-200"}});
        slip(1, "C1", "1", vx::testing::day(2024, 3, 1), "S1", "TAMAM");
        slip(2, "C2", "1", vx::testing::day(2024, 3, 5), "S2", "BEKLE");
        slip(3, "C1", "1", QDateTime(QDate(2024, 3, 5), QTime(17, 30)), "S1", "TAMAM");
    }
    void slip(double afis, const char* kodu, const char* sisno, const QDateTime& t, const char* ys, const char* islah)
    {
        insert("ARZ", {{"AFIS", afis}, {"KODU", kodu}, {"SISNO", sisno}, {"GTARIH", t}, {"YSKODU", ys}, {"ISLAH", islah}});
    }
    // Runs the query for the criteria and returns the first column of each row, the slip number.
    // The lists are compared in order, so the sequence of the rows counts too.
    QStringList slips(SerAnketKriter k)
    {
        Params p;
        const QString sql = serAnketSorgusu(db(), k, p);
        QStringList out;
        for (const QString& r : rows(sql, p)) out << r.section(u'|', 0, 0);
        return out;
    }
};

TEST_F(SurveyQuery, TheConditionsNarrowTheSlips)
{
    SerAnketKriter all;
    EXPECT_EQ(slips(all), QStringList({"1", "2", "3"}));
    SerAnketKriter k;
    k.tarih1 = QDate(2024, 3, 5); // the last date takes the first; a time on the day is in
    EXPECT_EQ(slips(k), QStringList({"2", "3"}));
    // Conditions add up: slip 1 is also of S1, but the date kept from above shuts it out.
    // Unrelated cases start with k = {}.
    k.ysKodu = "S1";
    EXPECT_EQ(slips(k), QStringList({"3"}));
    k = {};
    // Compared with ISLAH, after the blanks around the code are dropped.
    k.takipKodu = " BEKLE ";
    EXPECT_EQ(slips(k), QStringList({"2"}));
    // A phone typed in groups finds the number stored without blanks, in any phone column.
    k = {};
    // Without blanks 53211122, the beginning of 5321112233.
    k.kart2.value = "532 111 22";
    EXPECT_EQ(slips(k), QStringList({"2"}));
    // The end of 02125551234, so a match may lie anywhere in the number.
    k.kart2.value = "5551234";
    EXPECT_EQ(slips(k), QStringList({"1", "3"}));
    k = {};
    // Finds "Ayşe Yılmaz": part of the field is enough, and case does not matter.
    k.kart1 = {"FIRMA", "İÇİNDE", "yılmaz"};
    EXPECT_EQ(slips(k), QStringList({"1", "3"}));
    k.kart1 = {"KODU", "=", "C2"};
    EXPECT_EQ(slips(k), QStringList({"2"}));
    // The system card: both serial numbers, case of a-z ignored.
    k = {};
    k.sistem.value = "xz";
    EXPECT_EQ(slips(k), QStringList({"2"}));
    k.sistem = {"SERINO", "İÇİNDE", "AB"};
    EXPECT_EQ(slips(k), QStringList({"1", "3"}));
    // A value is never part of the statement.
    k = {};
    // Spliced into the SQL, the OR would let all slips through; as a bound value it is just a code
    // that no card has.
    k.kart1 = {"KODU", "=", "C1' OR '1'='1"};
    EXPECT_EQ(slips(k), QStringList{});
    // A field outside the list is refused.
    k = {};
    // A field name cannot be bound like a value and has to stand in the SQL itself, hence the
    // check against a list.
    k.kart1 = {"KODU=KODU OR 1", "=", "x"};
    // Emptied first, so the count below covers just this refusal.
    dialogs.clear();
    EXPECT_ANY_THROW(slips(k));
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(SurveyQuery, ChoosingARowWritesTheCustomerAndAsksForAnEarlierSurvey)
{
    insert("SORUFORM", {{"FORMNO", "F1"}, {"AKTIF", "E"}});
    insert("SORUFORH", {{"FORMNO", "F1"}, {"SIRANO", 1}, {"SORU", "S"}, {"ACIKLAMA", "Evet;Hayır"}, {"PUAN", "1;0"}, {"AKTIF", "E"}});
    // C2 was surveyed earlier and C1 was not, so only C2 should raise the question.
    insert("SERANKET", {{"KODU", "C2"}, {"TARIH", vx::testing::day(2024, 2, 1)}});
    QPointer<TfSoruformM> sheet = SoruformMAc(false, true, anketFiltresi(true), nullptr, true, "1", 0, 0, "F1", {}, {});
    ASSERT_TRUE(sheet);
    {
        // The dialog lives in its own block: what the second one below still knows must have been
        // kept outside this object.
        Tfserankcarsor f(*sheet);
        f.FormShow();
        // The grid lays out the delivered list of slips and their customers.
        QStringList captions;
        for (const GridColumnDef& c : f.DBGrid1->gridDef().columns) captions << c.caption;
        EXPECT_EQ(captions, (QStringList{"Fiş No", "Gidilen Tarih", "Yetkili Servis", "Cari Kodu", "Firma Adı", "Semt",
                                         "Şehir", "Adres", "Telefon", "Cep Telefonu"}));
        EXPECT_EQ(f.cbKart2->currentText(), "Tüm Telefonlar");
        EXPECT_EQ(f.cbIsaret1->currentText(), "İÇİNDE");
        // Only the first date is set; listing fills in the second with the same day, which leaves
        // slips 2 and 3.
        f.edTarih1->setDate(QDate(2024, 3, 5));
        f.tbListeClick();
        EXPECT_EQ(f.edTarih2->date(), QDate(2024, 3, 5));
        ASSERT_EQ(f.liste->RecordCount(), 2);
        ASSERT_TRUE(f.liste->Locate("AFIS", 2));
        dialogs.clear();
        // Queued before the double click, because the question is asked and answered within that
        // call.
        dialogs.answer(mrNo);
        f.DBGrid1DblClick();
        EXPECT_EQ(dialogs.texts(),
                  QStringList{"Tarih : 01.02.2024\r\nKodu : C2\r\nBu müşteriye anket yapılmış\r\nDevam etmek istiyor musunuz?"});
        // After No, the sheet still has no customer.
        EXPECT_TRUE(sheet->soruformm.FieldByName("KODU").isNull());
        ASSERT_TRUE(f.liste->Locate("AFIS", 3));
        dialogs.clear();
        f.DBGrid1DblClick();
        EXPECT_EQ(dialogs.texts(), QStringList{});
    }
    // Read after the dialog is gone: customer and service of slip 3 now belong to the sheet.
    EXPECT_EQ(sheet->soruformm.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(sheet->soruformm.FieldByName("YSKODU").asString(), "S1");
    EXPECT_EQ(sheet->SorguKodu, "C1");
    // Reopened: the same list, on the customer chosen last.
    {
        Tfserankcarsor f(*sheet);
        f.FormShow();
        EXPECT_EQ(f.edTarih1->date(), QDate(2024, 3, 5));
        ASSERT_TRUE(f.liste);
        EXPECT_EQ(f.liste->RecordCount(), 2);
        // Slip 2 of C2 comes before slip 3 in the query's order, so standing on C1 shows that the
        // position was restored.
        EXPECT_EQ(f.liste->FieldByName("KODU").asString(), "C1");
    }
    // Deleted last, since both dialogs were built on it.
    delete sheet.data();
}

} // namespace
