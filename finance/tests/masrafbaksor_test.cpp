/*
 * Seeds a small expense-code tree with cash, current-account and bank movements, then checks the
 * balances worked out from them and the reports printed from them. The fixture's constructor
 * writes the same rows for every test, so all expected figures trace back to that one set. Two
 * tests run masrafBakiyeleriHazirla over a date range and a third over a year, comparing the
 * resulting rows as text. The last drives the form itself, prints into a PDF and searches its
 * text. A new seeded movement can therefore shift expected values in several tests at once.
 */
#include "finance/masrafbaksor.h"
#include "finance/tests/cashreportsfixture.h"

#include "framework/unboundedits.h"
#include "reporting/registerforms.h"
#include "reporting/reportengine.h"
#include "reporting/tests/pdftext.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

class CostCentreTest : public vx::testing::CashReportsTest {
protected:
    CostCentreTest()
    {
        registerReportingForms();
        // An empty ust marks a top-level code. X1 and X2 name each other as parent, so a walk up
        // the tree from either one has no natural end; the expected rows show both codes with 5
        // once, not added up repeatedly.
        const struct {
            const char* kod;
            const char* ust;
            const char* ad;
        } kodlar[] = {{"100", "", "Genel Giderler"}, {"100.1", "100", "Ofis"},   {"100.1.1", "100.1", "Kırtasiye"},
                      {"100.2", "100", "Yol"},         {"200", "", "Banka Giderleri"}, {"300", "", "Dış Alım"},
                      {"X1", "X2", "Döngü 1"},         {"X2", "X1", "Döngü 2"}};
        for (const auto& k : kodlar) insert("KASAMASRAF", {{"MASKOD", k.kod}, {"USTMASKOD", k.ust}, {"MASADI", k.ad}});
        db().exec("UPDATE KASAMASRAF SET MASOKOD1 = 'OK1' WHERE MASKOD IN ('200')");
        // One counter runs through all three lambdas, so the eleven seeded movements take the
        // numbers 1 to 11 with no repeat across the tables. A test that inserts its own movement
        // has to pick a number beyond these.
        double n = 0;
        const auto kasa = [&](const char* mas, const char* ba, double tutar, double tl, const char* dov, const QDateTime& t) {
            insert("KASAH", {{"KREFNO", ++n}, {"KASAKOD", "K1"}, {"MASKOD", mas}, {"BA", ba}, {"TUTAR", tutar},
                             {"TUTARTL", tl}, {"DOVKOD", dov}, {"HTARIH", t}});
        };
        kasa("100.1.1", "B", 100, 100, "TL", day(2024, 3, 5));
        // Side A in the cash table stays out: 200 is expected at 50, which comes from the bank
        // movement alone. The bank table works the other way round, where the A row counts and the
        // B row of 777 does not.
        kasa("200", "A", 1234, 1234, "TL", day(2024, 3, 5));
        kasa("X1", "B", 5, 5, "TL", day(2024, 5, 1));
        kasa("300", "B", 20, 600, "CHF", day(2024, 6, 1));
        // One hour before the range opens. The 70 must not appear, which is why 100.1 is expected
        // at 100, the amount of its child 100.1.1, and not at 170.
        kasa("100.1", "B", 70, 70, "TL", day(2023, 12, 31).addSecs(23 * 3600));
        const auto cari = [&](const char* mas, const char* ka, const char* icinsi, double tutar, double tl, const char* dov,
                              const QDateTime& t) {
            insert("CARIHAR", {{"CREFNO", ++n}, {"MASKOD", mas}, {"BA", "B"}, {"KA", ka}, {"ICINSI", icinsi}, {"TUTAR", tutar},
                               {"TUTARTL", tl}, {"DOVKOD", dov}, {"HTARIH", t}});
        };
        // Of the three movements on 100.2, the ones with ICINSI F and K count and the one with N
        // does not, so 999 shows up in no expected row.
        cari("100.2", "C", "F", 10, 300, "USD", day(2024, 4, 10));
        cari("100.2", "C", "N", 999, 999, "TL", day(2024, 4, 10));
        // At 22:00 on the closing day this still counts, so Tarih2 has to cover its whole day.
        // Comparing against midnight would lose the 25 and drop the TL total of 100 from 125 to
        // 100.
        cari("100.2", "K", "K", 25, 25, "TL", day(2024, 12, 31).addSecs(22 * 3600));
        const auto banka = [&](const char* ba, const char* islem, double tutar, const QDateTime& t) {
            insert("BANKAH", {{"BREFNO", ++n}, {"BKODU", "B1"}, {"MASKOD", "200"}, {"BA", ba}, {"KA", "B"}, {"HESTUR", "ACHS"},
                              {"ISLEMTUR", islem}, {"TUTAR", tutar}, {"TUTARTL", tutar}, {"DOVKOD", "TL"}, {"TARIH", t}});
        };
        banka("A", "39", 50, day(2024, 3, 20));
        // Same side and date as the line above but ISLEMTUR 41 instead of 39; the 999 is left out.
        banka("A", "41", 999, day(2024, 3, 20));
        banka("B", "39", 777, day(2024, 3, 20));
    }
    static MasrafSorgusu bakiye()
    {
        MasrafSorgusu s;
        s.Tarih1 = QDate(2024, 1, 1);
        s.Tarih2 = QDate(2024, 12, 31);
        return s;
    }
};

// The column order fixes the fields of the expected strings: "100||TL|125|125|425" is code 100, no
// parent, TL, 125 in currency, 125 in lira, balance 425. The lists are compared in order, so row
// order is checked too.
const QStringList kColumns{"MASKOD", "USTMASKOD", "DOVKOD", "TUTAR", "TUTARTL", "BAKIYE"};

// A child's amount on every ancestor in its currency, the balance of top-level codes, the
// sources that do not count, a parent cycle, and the panel's conditions.
TEST_F(CostCentreTest, AmountsRollUpTheCodeTree)
{
    // Each query below changes one condition of the full-year one. Filtering on USD leaves BAKIYE
    // at 0, because the balance of a top-level code sits on its TL row.
    MasrafSorgusu usd = bakiye();
    usd.DovKod = "USD";
    MasrafSorgusu nisan = bakiye();
    nisan.Tarih1 = QDate(2024, 4, 1);
    MasrafSorgusu ust = bakiye();
    ust.Detay = false;
    MasrafSorgusu ozel = bakiye();
    ozel.OzelKod = "OK1";
    MasrafSorgusu aralik = bakiye();
    aralik.Kod1 = "100.2";
    aralik.Kod2 = "100.2";
    const struct {
        const char* name;
        MasrafSorgusu s;
        QStringList rows;
    } cases[] = {
        {"all",
         bakiye(),
         {"100||TL|125|125|425", "100||USD|10|300|0", "100.1|100|TL|100|100|0", "100.1.1|100.1|TL|100|100|0",
          "100.2|100|TL|25|25|0", "100.2|100|USD|10|300|0", "200||TL|50|50|50", "X1|X2|TL|5|5|0", "X2|X1|TL|5|5|0"}},
        {"currency", usd, {"100||USD|10|300|0", "100.2|100|USD|10|300|0"}},
        {"dates", nisan, {"100||TL|25|25|325", "100||USD|10|300|0", "100.2|100|TL|25|25|0", "100.2|100|USD|10|300|0",
                          "X1|X2|TL|5|5|0", "X2|X1|TL|5|5|0"}},
        {"top level only", ust, {"100||TL|125|125|425", "100||USD|10|300|0", "200||TL|50|50|50"}},
        {"special code", ozel, {"200||TL|50|50|50"}},
        {"code range", aralik, {"100||TL|25|25|325", "100||USD|10|300|0", "100.2|100|TL|25|25|0", "100.2|100|USD|10|300|0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataSet d;
        masrafBakiyeleriHazirla(db(), c.s, d);
        EXPECT_EQ(dump(d, kColumns), c.rows);
    }
}

// A movement's code, side and currency compare without case, as the database compares them.
TEST_F(CostCentreTest, AMovementSpeltInSmallLettersCountsOnItsRow)
{
    // Adds 4 USD worth 120 lira to the seeded 10 and 300, hence 14 and 420 on both 100.2 and its
    // parent. Were the case to matter, the movement would be skipped or open a second currency
    // row.
    insert("KASAH", {{"KREFNO", 1000}, {"KASAKOD", "K1"}, {"MASKOD", "100.2"}, {"BA", "b"}, {"TUTAR", 4}, {"TUTARTL", 120},
                     {"DOVKOD", "usd"}, {"HTARIH", day(2024, 4, 11)}});
    DataSet d;
    masrafBakiyeleriHazirla(db(), bakiye(), d);
    EXPECT_EQ(dump(d, kColumns).filter("|USD|"), QStringList({"100||USD|14|420|0", "100.2|100|USD|14|420|0"}));
}

TEST_F(CostCentreTest, TheMonthlyKindsSumTheMonthsOfTheYear)
{
    MasrafSorgusu s;
    s.Tur = "AylikBakiye";
    s.Yil = 2024;
    DataSet d;
    const MasrafBakiyeleri t = masrafBakiyeleriHazirla(db(), s, d);
    // The top-level rows carry their children's months; a code without children its own.
    EXPECT_EQ(dump(d, {"MASKOD", "DOVKOD", "MART", "NISAN", "MAYIS", "ARALIK", "TUTARTL", "XORAN", "XORT"}),
              (QStringList{"100|TL|100|300|0|25|125|71.4285714286|41.6666666667", "100|USD|0|300|0|0|300|171.428571429|300",
                           "100.1|TL|100|0|0|0|100|57.1428571429|100", "100.1.1|TL|100|0|0|0|100|57.1428571429|100",
                           "100.2|TL|0|0|0|25|25|14.2857142857|25", "100.2|USD|0|300|0|0|300|171.428571429|300",
                           "200|TL|50|0|0|0|50|28.5714285714|50", "X1|TL|0|0|5|0|5|2.85714285714|5",
                           "X2|TL|0|0|5|0|5|2.85714285714|5"}));
    // Aylar counts from zero, so index 2 is March: 100 from code 100 plus 50 from code 200. May
    // stays 0 although X1 and X2 show 5 there, because codes with a parent do not enter the
    // totals.
    EXPECT_DOUBLE_EQ(t.Aylar[2], 150);
    EXPECT_DOUBLE_EQ(t.Aylar[3], 300);
    EXPECT_DOUBLE_EQ(t.Aylar[4], 0);
    EXPECT_DOUBLE_EQ(t.Aylar[11], 25);
    EXPECT_DOUBLE_EQ(t.Toplam, 175);
}

// The three kinds printed from the form and read back.
TEST_F(CostCentreTest, EachKindPrintsItsReport)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("masraf.pdf");
    QString design;
    QStringList red; // the texts printed in red on the balance list
    auto print = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
        design = r.DizaynKodu;
        if (design != "R_MASRAF_MERKEZI") return;
        // Text read back from the PDF is compared without its colour, so the balance list is built
        // a second time from the same design, data and parameters to collect its red items.
        ReportEngine e(raporDizayniOku(db(), design), r.Veriler, r.Parametreler);
        e.build();
        for (const ReportPage& p : e.pages())
            for (const ReportItem& it : p.items)
                if (it.kind == ReportItem::Text && it.color == QColor(Qt::red)) red << e.itemText(it);
    });
    const struct {
        const char* tur;
        const char* caption;
        const char* design;
        std::initializer_list<const char*> lines;
    } cases[] = {
        {"Bakiye", "Masraf Merkezleri Bakiye Listesi", "R_MASRAF_MERKEZI",
         {"Tarih Aralığı : 01.01.2024 - 31.12.2024", "100 Genel Giderler 125,00 TL 125,00 425,00",
          "100.1.1 100.1 Kırtasiye 100,00 TL 100,00 0,00", "200 Banka Giderleri 50,00 TL 50,00 50,00", "Toplam 475,00"}},
        {"AylikBakiye", "Masraf Merkezi Aylık Bakiye Listesi", "R_AYLIKMASRAFBAK",
         {"2024 Yılı Masraf Merkezi Aylık Bakiye Listesi", "Ocak Şubat Mart Nisan", "Genel Toplam Ort. % Aylık Ort.",
          "200 Banka Giderleri TL 0,00 0,00 50,00", "Toplam 0,00 0,00 150,00 300,00"}},
        {"AylikGrafik", "Masraf Merkezi Grafik Listesi", "R_MASRAFGRAFIK",
         {"2024 Yılı 100 - Genel Giderler Masrafları", "2024 Yılı 200 - Banka Giderleri Masrafları"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tur);
        Tfmasrafbaksor f;
        // Tur goes in before FormShow, as the caption and the choice between date and year fields
        // are checked right after it. The test sets no year or dates, so 2024 and 31 December are
        // the form's own defaults.
        f.Tur = c.tur;
        f.FormShow();
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
        // The form is never put on screen, where isVisible would be false for every field;
        // isVisibleTo tells whether the field would show if the form did.
        EXPECT_EQ(f.Tarih1->isVisibleTo(&f), f.Tur == "Bakiye");
        EXPECT_EQ(f.Yil->isVisibleTo(&f), f.Tur != "Bakiye");
        EXPECT_EQ(f.Yil->value(), 2024);
        EXPECT_EQ(f.Tarih2->date(), QDate(2024, 12, 31));
        EXPECT_TRUE(f.CheckBox1->isChecked());
        f.ToolButton3->click();
        EXPECT_EQ(design, c.design);
        const QString text = printed(pdf);
        for (const char* s : c.lines) EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
        if (f.Tur == "AylikGrafik") {
            // One chart a listed row, each from the twelve months of its own row.
            EXPECT_EQ(f.grafik.RecordCount(), 12);
            EXPECT_FALSE(f.tmpdata.rowValue(0, f.tmpdata.FieldByName("GRAFIK")).toByteArray().isEmpty());
        }
    }
    // Top-level codes in red, their children in black.
    EXPECT_EQ(red.filter("Giderler"), (QStringList{"Genel Giderler", "Genel Giderler", "Banka Giderleri"}));
    EXPECT_FALSE(red.contains("Ofis"));
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

} // namespace
