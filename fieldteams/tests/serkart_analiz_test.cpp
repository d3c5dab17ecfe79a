// The authorised-service statistics sheet and the service performance pivot.
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "fieldteams/serkart_analiz.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "testing/formcleanup.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::day;

namespace {

// Customers M1 and M3 in region R1, M2 in R2; the services S1 (whose own region is R2) and
// S2 (R1). Slips: 101, 102 (M1, S1, done), 103 (M2, S1, "A"), 104 (M3, S2, done, 2022), 105
// (M3, no service, done), 106 (M2, S2, "B", no date). Complaints R1 (M1, S1, 2023, closed),
// R2 (M2, S1, open), R3 (M3, S2, result on day zero), R4 (M1, no service, open).
class ServiceStatistics : public vx::testing::BusinessTest {
public:
    // Fills the tables with few enough rows that the expected figures can be counted by hand.
    // Several rows exist to be left out of one figure while they count in another, so a changed
    // row usually shifts more than one expectation.
    ServiceStatistics()
        : BusinessTest({"KART", "ARZ", "TEKNIKT", "PERS", "SIKAYET", "SORUFORMM", "KARTSORU", "OKOD", "YRAPHARM", "YRAPHAR"})
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='serkart_analiz'");
        // KART holds customers and services alike, told apart by CKP: A for the three customers, S
        // for the two services. The customer count must therefore be 3 and not 5.
        for (const auto& [kodu, ckp, bolge] : {std::tuple{"M1", "A", "R1"}, std::tuple{"M2", "A", "R2"}, std::tuple{"M3", "A", "R1"},
                                              std::tuple{"S1", "S", "R2"}, std::tuple{"S2", "S", "R1"}})
            insert("KART", {{"KODU", kodu}, {"CKP", ckp}, {"BOLGEKOD", bolge}, {"FIRMA", QStringLiteral("Firma ") + kodu}});
        slip(101, "M1", "1", "S1", day(2023, 5, 1), "K");
        slip(102, "M1", "1", "S1", day(2024, 2, 1), "K");
        slip(103, "M2", "1", "S1", day(2024, 3, 1), "A");
        slip(104, "M3", "2", "S2", day(2022, 1, 1), "K");
        slip(105, "M3", "1", nullptr, day(2024, 1, 5), "K");
        slip(106, "M2", "2", "S2", {}, "B");
        // M1's system 9 has no slip. It counts among the 6 systems of the whole firm and the 4 of
        // region R1, but not among the 2 that S1 has slips for.
        for (const auto& [kodu, sisno] : {std::pair{"M1", "1"}, std::pair{"M2", "1"}, std::pair{"M2", "2"}, std::pair{"M3", "1"},
                                          std::pair{"M3", "2"}, std::pair{"M1", "9"}})
            insert("TEKNIKT", {{"KODU", kodu}, {"SISNO", sisno}});
        // P3 is not active and drops out of the head count and the schools, which leaves P1 and P2
        // for S1 and P4 for S2.
        pers("P1", "E", "S1", "LİSE");
        pers("P2", "E", "S1", "ÜNİVERSİTE MEZUNU");
        pers("P3", "H", "S1", "LİSE");
        pers("P4", "E", "S2", "LİSE");
        complaint(1, "M1", "S1", day(2023, 3, 1), day(2023, 3, 5));
        complaint(2, "M2", "S1", day(2024, 1, 10), {});
        complaint(3, "M3", "S2", day(2024, 2, 10), day(1900, 1, 1));
        complaint(4, "M1", nullptr, day(2024, 2, 11), {});
        // The score chart averages the inspections of a year: S1 has (80 + 60) / 2 = 70 in 2023,
        // and the whole firm has (90 + 30) / 2 = 60 in 2024.
        form(1, "S1", "H", day(2023, 6, 1), 80);
        form(2, "S1", "H", day(2023, 7, 1), 60);
        form(3, "S1", "H", day(2024, 1, 1), 90);
        form(4, "S1", "E", day(2024, 2, 1), 10); // a survey, not an inspection
        form(5, "S2", "H", day(2024, 1, 1), 30);
        // Code B gets no row here, so slip 106 is charted as "B-" with an empty description.
        insert("OKOD", {{"FALAN", "ISLAH"}, {"OKOD", "K"}, {"ACIKLAMA", "KAPANDI"}});
        insert("OKOD", {{"FALAN", "ISLAH"}, {"OKOD", "A"}, {"ACIKLAMA", "ARIZA KAYDI"}});
        // Both services answer the same question code with different texts, so the printed sheet
        // shows whose answers were picked.
        insert("KARTSORU", {{"KODU", "S1"}, {"SORUKOD", "Q1"}, {"SORU", "Yedek parça deposu var mı"}, {"VARYOK", "V"},
                            {"ACIKLAMA", "Yeterli"}});
        insert("KARTSORU", {{"KODU", "S2"}, {"SORUKOD", "Q1"}, {"SORU", "Servis aracı var mı"}, {"VARYOK", "Y"}});
    }
    // Closes the sheet even when a failed assertion has left the test early, and does so while the
    // base fixture's database still exists.
    ~ServiceStatistics() override { windows.close<Tfserkart_analiz>(); }

    void slip(double afis, const char* kodu, const char* sisno, const char* ys, const QDateTime& gtarih, const char* islah)
    {
        // A null service or an invalid date is stored as SQL NULL, which is how slip 105 has no
        // service and slip 106 no date.
        insert("ARZ", {{"AFIS", afis}, {"KODU", kodu}, {"SISNO", sisno}, {"YSKODU", ys ? QVariant(ys) : QVariant()},
                       {"GTARIH", gtarih.isValid() ? QVariant(gtarih) : QVariant()}, {"ISLAH", islah}, {"TEKN", "T1"}});
    }
    void pers(const char* kodu, const char* aktif, const char* ys, const char* okul)
    {
        insert("PERS", {{"PKODU", kodu}, {"AKTIF", aktif}, {"YSKODU", ys}, {"OKUL", okul}});
    }
    void complaint(double no, const char* kodu, const char* ys, const QDateTime& tarih, const QDateTime& sonuc)
    {
        // An invalid result date is stored as NULL and the complaint counts as open. Complaint 3
        // does hold a date, 1 January 1900, and must count as open as well.
        insert("SIKAYET", {{"REFNO", no}, {"KODU", kodu}, {"YSKODU", ys ? QVariant(ys) : QVariant()}, {"TARIH", tarih},
                           {"SONUCTAR", sonuc.isValid() ? QVariant(sonuc) : QVariant()}});
    }
    void form(double no, const char* ys, const char* anket, const QDateTime& tarih, double puan)
    {
        // ANKETMI tells the two kinds of form apart: E is a survey, H an inspection that enters
        // the score chart.
        insert("SORUFORMM", {{"ANKETNO", no}, {"YSKODU", ys}, {"ANKETMI", anket}, {"TARIH", tarih}, {"PUANTOPM", puan}});
    }
    // Flattens a chart to "label:value" pairs in their given order, so a comparison checks the
    // order too; no rows give an empty string. In the score chart ADET carries the average, not a
    // count.
    static QString chart(const QList<IstatistikSatiri>& rows)
    {
        QStringList out;
        for (const IstatistikSatiri& r : rows) out << r.CKP + u':' + QString::number(r.ADET);
        return out.join(u' ');
    }
    vx::testing::OpenedWindows windows;
};

TEST_F(ServiceStatistics, TheFiguresWithAServiceARegionBothAndNeither)
{
    const struct {
        const char *ys, *bolge;
        const char* figures; // customers systems personnel slips complaints open general% customer%
        const char *years, *states, *schools, *complaintYears, *scores;
    } cases[] = {
        {"", "", "3 6 3 6 4 3 100 133.33", "2024:3 2023:1 2022:1", "K-KAPANDI:4 A-ARIZA KA:1 B-:1", "LİSE:2 ÜNİVERSİTE:1",
         "2024:3 2023:1", "2024:60 2023:70"},
        {"S1", "", "2 2 2 3 2 1 50 100", "2024:2 2023:1", "K-KAPANDI:2 A-ARIZA KA:1", "LİSE:1 ÜNİVERSİTE:1", "2024:1 2023:1",
         "2024:90 2023:70"},
        // The region narrows by the customer's region, the states by the service's own; it
        // leaves the open complaints, the personnel and the scores alone.
        {"", "R1", "2 4 3 4 3 3 75 150", "2024:2 2023:1 2022:1", "B-:1 K-KAPANDI:1", "LİSE:2 ÜNİVERSİTE:1", "2024:2 2023:1",
         "2024:60 2023:70"},
        {"S1", "R1", "1 1 2 2 1 1 25 100", "2024:1 2023:1", "", "LİSE:1 ÜNİVERSİTE:1", "2023:1", "2024:90 2023:70"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ys) + "/" + c.bolge);
        // For S1 the figures come from slips 101 to 103: customers M1 and M2 with one system each.
        // Complaints 1 and 2 are half of the four in all, hence 50, and two for two customers,
        // hence 100. With R1 added only M1 remains, yet the open count stays 1, because complaint
        // 2 of M2 is not narrowed by region.
        const YetkiliServisIstatistik s = yetkiliServisIstatistik(db(), c.ys, c.bolge);
        // The eight figures go into one string so that a failure shows them together. The
        // percentages are rounded to two decimals: 4 complaints for 3 customers give 133.33.
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                      .arg(s.MusteriAdedi)
                      .arg(s.CihazAdedi)
                      .arg(s.PersonelAdedi)
                      .arg(s.ServisAdedi)
                      .arg(s.KonuAdedi)
                      .arg(s.SonuclanmayanKonu)
                      .arg(QString::number(std::round(s.GenelKonuYuzde * 100) / 100))
                      .arg(QString::number(std::round(s.MusteriKonuYuzde * 100) / 100)),
                  c.figures);
        // Slip 106 has no date and appears in no year, so the years add up to 5 while the slip
        // count is 6.
        EXPECT_EQ(chart(s.ServisYillari), c.years);
        // With R1 alone the slips of S2 remain, 104 and 106, and slip 105 drops out for want of a
        // service. S1 belongs to R2, so S1 with R1 leaves this chart empty although the other
        // figures are not.
        EXPECT_EQ(chart(s.TakipKodlari), c.states);
        EXPECT_EQ(chart(s.OgrenimDurumlari), c.schools);
        EXPECT_EQ(chart(s.KonuYillari), c.complaintYears);
        EXPECT_EQ(chart(s.DenetlemePuanlari), c.scores);
    }
    EXPECT_EQ(yetkiliServisBasligi("S1", "R1"), "Yetkili Servis: S1  Bölge Kodu: R1");
    // The two spaces belong to the region part and stay in front even when no service precedes it.
    EXPECT_EQ(yetkiliServisBasligi("", "R1"), "  Bölge Kodu: R1");
    EXPECT_EQ(yetkiliServisBasligi("", ""), "");

    // No complaints at all, no customers: both percentages are 0.
    db().exec("DELETE FROM SIKAYET");
    // S9 has no customers and the table of complaints is now empty, so both percentages would
    // divide by zero.
    const YetkiliServisIstatistik none = yetkiliServisIstatistik(db(), "S9", "");
    EXPECT_EQ(none.MusteriAdedi, 0);
    EXPECT_EQ(none.GenelKonuYuzde, 0);
    EXPECT_EQ(none.MusteriKonuYuzde, 0);
}

TEST_F(ServiceStatistics, TheSheetPrintsTheFiguresChartsAndTheServicesChecklist)
{
    QTemporaryDir dir;
    auto* f = serkart_analizAc("S1");
    // The lines below use the pointer, so the test stops here if no form was opened.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Yetkili Servis Firma İstatistikleri");
    EXPECT_EQ(f->edtYSKODU->text(), "S1");
    const QString pdf = dir.filePath("s1.pdf");
    RaporYazdirIstegi seen;
    {
        // The block ends the capture after one print, so the second print below can go to a file
        // of its own.
        auto capture = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { seen = r; });
        QTest::mouseClick(f->ToolButton3, Qt::LeftButton);
    }
    ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(seen.DizaynKodu, "serkart_analiz");
    const QString text = vx::testing::pdfText(pdf);
    // "50,00" is S1's share of the complaints, 2 of 4, printed with a decimal comma.
    for (const char* s : {"YETKİLİ SERVİS FİRMA İSTATİSTİKLERİ", "Yetkili Servis: S1", "Genel bilgi", "Müşteri takibi",
                          "Müşteri Adedi", "Servis Adedi", "Yıl bazında servis adedi", "Takip kodu bazında servis adedi",
                          "Öğrenim durumu bazında personel dağılımı", "Yıl bazında denetleme formu ortalama puan dağılımı",
                          "Genel konu toplamı içindeki konu %", "50,00", "Soru Kod", "Yedek parça deposu var mı", "Yeterli"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains("Servis aracı var mı")) << "another service's answers";
    // Spaces are taken out first, so the check does not depend on how the PDF text spaces the page
    // numbers.
    EXPECT_TRUE(QString(text).remove(u' ').contains("1/1")) << "the page and the pages";
    // The figures are typed: numbers stay numbers.
    for (const RaporParametre& p : seen.Parametreler)
        if (p.Ad == "SERVISADEDI" || p.Ad == "GENELKONUYUZDE") {
            EXPECT_NE(p.Deger.typeId(), QMetaType::QString) << p.Ad.toStdString();
        }

    // Neither a service nor a region: the whole firm, and no checklist.
    f->edtYSKODU->clear();
    const QString all = dir.filePath("all.pdf");
    {
        auto capture = vx::testing::printIntoPdf(all);
        // Return on the form prints just as the button does.
        QTest::keyClick(f, Qt::Key_Return);
    }
    const QString genel = vx::testing::pdfText(all);
    // With no service set, all 4 complaints are divided by all 3 customers.
    EXPECT_TRUE(genel.contains("133,33")) << "complaints per customer";
    EXPECT_FALSE(genel.contains("Soru Kod"));
    EXPECT_FALSE(genel.contains("Yedek parça deposu var mı"));
    EXPECT_FALSE(genel.contains("Yetkili Servis:"));
    QTest::keyClick(f, Qt::Key_Escape);
}

TEST_F(ServiceStatistics, ThePerformancePivotGetsTheSlipsOffTheBoard)
{
    // Slips whose state is one of these codes stay out of the pivot: 103 has A and 106 has B. The
    // four slips in state K remain. The parameters are set before the form is created.
    param("ARTKOD", "A");
    param("BEKKOD", "B");
    param("BITKOD", "C");
    // The form takes its default dates from the session date, from 1 January of that year to the
    // day itself, so this must be set before MasterShow().
    session().OturumTarihi = day(2024, 3, 15);
    auto* f = new Tfyseranalizsor;
    // The form deletes itself when closed, so f must not be used after the close() at the end.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->MasterShow();
    EXPECT_EQ(f->edtTarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->edtTarih2->date(), QDate(2024, 3, 15));
    QStringList fisler, alanlar, basliklar;
    QList<TDimGroup> yerler;
    QString baslik;
    // Stands in for the window that would show the pivot and records what it is given. The
    // replacement lasts as long as undo lives, and fisler is emptied on each call so that it holds
    // the latest result alone.
    auto undo = cubeAnalizAcSeam().scoped([&](DataSet* d, const QString& c, const QStringList& fl, const QStringList& cl,
                                               const QList<TDimSumType>&, const QList<TDimGroup>& g,
                                               const QList<TFunctionTipleri>&, QWidget*) {
        baslik = c;
        alanlar = fl;
        basliklar = cl;
        yerler = g;
        fisler.clear();
        // Walks the whole dataset and writes each slip as number/service/state/month.
        for (d->First(); !d->Eof(); d->Next())
            fisler << d->FieldByName("AFIS").asString() + u'/' + d->FieldByName("YSKODU").asString() + u'/'
                          + d->FieldByName("TAKIPKODU").asString() + u'/' + d->FieldByName("AY").asString();
    });
    f->ToolButton3->click();
    EXPECT_EQ(baslik, "Servis Performans Değerlendirme");
    // Slip 101 is from 2023 and falls outside the dates. Slip 103 falls within them but is in
    // state A.
    EXPECT_EQ(fisler, QStringList({"102/S1/K-KAPANDI/02-ŞUBAT", "105//K-KAPANDI/01-OCAK"})) << "a slip without a service shows blank";
    EXPECT_EQ(alanlar, QStringList({"KODU", "TEKN", "TEKN2", "ARZKOD", "YSKODU", "TAKIPKODU", "YIL", "AY", "AFIS"}));
    EXPECT_EQ(basliklar.at(4), "Yet.Servis");
    // The lists run in parallel: position 4 is YSKODU, laid out as rows, and position 5 is
    // TAKIPKODU, laid out as columns.
    EXPECT_EQ(yerler.at(4), dgRow);
    EXPECT_EQ(yerler.at(5), dgCol);
    f->edtTarih1->setDate(QDate());
    f->edtTarih2->setDate(QDate());
    f->ToolButton3->click();
    // These are 101, 102, 104 and 105, the slips in state K.
    EXPECT_EQ(fisler.size(), 4) << "no dates: every year";
    f->edtYSKODU->setText("S1");
    f->ToolButton3->click();
    // The dates are still empty, so slip 101 of 2023 comes back beside 102.
    EXPECT_EQ(fisler, QStringList({"101/S1/K-KAPANDI/05-MAYIS", "102/S1/K-KAPANDI/02-ŞUBAT"}));
    // Emptied so that a title found afterwards would prove that the pivot had been opened. S9 has
    // no slips, and a message must appear instead.
    baslik.clear();
    f->edtYSKODU->setText("S9");
    f->ToolButton3->click();
    EXPECT_TRUE(baslik.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{"Listelenecek kayıt bulunamadı"});
    f->close();
}

} // namespace
