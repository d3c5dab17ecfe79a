/*
 * Checks two cash reports at three levels: the prepared data, the parameters handed to the printer
 * and the text of the printed PDF. The daily report lists one cash box over a range of days with
 * running balances by currency; the overall report sums cash, cheques, bank accounts, credits and
 * payment plans into one position. The fixtures insert a small set of movements, and the expected
 * figures all follow from those rows, so changing one row shifts several tests. The form tests
 * replace printing with a PDF written to a temporary folder and read back.
 */
#include "finance/sorgkasa.h"
#include "finance/sorgunkasa.h"
#include "finance/tests/cashreportsfixture.h"

#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/registerforms.h"
#include "reporting/tests/pdftext.h"

#include "testing/eventually.h"

#include <QCheckBox>
#include <QPointer>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>

#include <QRegularExpression>

using namespace vx;
using vx::testing::day;

namespace {

class CashReportTest : public vx::testing::CashReportsTest {
protected:
    CashReportTest()
    {
        registerReportingForms();
        insert("KASAM", {{"KASAKOD", "K1"}, {"KASAADI", "Merkez"}});
        insert("KASAM", {{"KASAKOD", "K2"}, {"KASAADI", "Şube"}});
        // The one permission row: it covers K1 alone, and the form test relies on K2 being
        // refused.
        insert("KULLANHK", {{"KNO", "7"}, {"KASAKOD", "K1"}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Anadolu"}});
    }
    // The same figure is stored as TUTAR and TUTARTL whatever the currency, so TUTARTL is no real
    // conversion here.
    void kasa(double no, const char* kasaKod, const QDateTime& t, const char* ba, double tutar, const char* dov,
              const char* icinsi = "N", const char* kodu = "", const char* aciklama = "", const char* evrak = "")
    {
        insert("KASAH", {{"KREFNO", no}, {"KASAKOD", kasaKod}, {"KA", "K"}, {"HTARIH", t}, {"BA", ba}, {"TUTAR", tutar},
                         {"TUTARTL", tutar}, {"DOVKOD", dov}, {"ICINSI", icinsi}, {"KODU", kodu},
                         {"CACIKLAMA", aciklama}, {"CEVRAK", evrak}});
    }
    // Before 10 March box K1 holds 1000 - 200 = 800 TL, 50 USD and 30 CHF. Row 9 belongs to
    // another box and must not be counted. Row 7, at 23:59, checks that the last day is included
    // to its end, and row 10 lies one day after the usual range. Rows 7 and 8 are inserted against
    // their order in time, so the report has to sort them.
    void dailyRows()
    {
        kasa(1, "K1", day(2024, 3, 1), "A", 1000, "TL");
        kasa(2, "K1", day(2024, 3, 2), "B", 200, "TL", "C");
        kasa(3, "K1", day(2024, 3, 5), "A", 50, "USD");
        kasa(4, "K1", day(2024, 3, 5), "A", 30, "CHF");
        kasa(5, "K1", day(2024, 3, 10).addSecs(10 * 3600 + 1800), "A", 100, "TL", "N", "C1", "Tahsilat", "E-5");
        kasa(6, "K1", day(2024, 3, 10).addSecs(15 * 3600), "B", 40, "TL", "N", "", "Kırtasiye", "E-6");
        kasa(7, "K1", day(2024, 3, 11).addSecs(23 * 3600 + 59 * 60), "B", 10, "USD", "N", "", "Kargo", "E-7");
        kasa(8, "K1", day(2024, 3, 11).addSecs(12 * 3600), "A", 5, "CHF", "N", "", "Bozdurma", "E-8");
        kasa(9, "K2", day(2024, 3, 10), "A", 70, "TL");
        kasa(10, "K1", day(2024, 3, 12), "A", 9, "TL");
    }
    // Turns the parameters into name=value texts in their given order, so a test can look up
    // single entries or compare the whole list.
    static QStringList params(const RaporYazdirIstegi& r)
    {
        QStringList out;
        for (const RaporParametre& p : r.Parametreler) out << p.Ad + "=" + p.Deger.toString();
        return out;
    }
};

// The expected rows below are texts in exactly this column order, so a change here has to be made
// in them too.
const QStringList kDailyColumns{"HTARIH", "DOVKOD", "BA", "TUTAR", "CACIKLAMA", "GELIR", "GIDER", "BAKIYE",
                                "DEVIR1", "BAKIYE1", "BAKIYE2", "XSAY"};

// The rows of the range with their running balances; the balances carried per currency, a
// fifth currency listed but in none of them; one day; a range without movements.
TEST_F(CashReportTest, TheDailyReportRunsEachCurrencyFromItsCarriedBalance)
{
    dailyRows();
    // On 10 March TL runs 800 + 100 = 900, then 900 - 40 = 860; DEVIR1 stays at the day's opening
    // 800 and becomes 860 on the 11th. CHF is not carried: its row shows 5, not 35. USD falls from
    // 50 to 40. For April the carried TL is 860 + 9 = 869. XSAY starts again at 1 for the CHF and
    // the USD row and is 0 on the blank row.
    const struct {
        QDate from, to;
        double devirTL, devirUSD;
        QStringList rows;
    } cases[] = {
        {QDate(2024, 3, 10), QDate(2024, 3, 11), 800, 50,
         {"2024-03-10T10:30:00|TL|A|100|Tahsilat Anadolu|100|NULL|900|800|900|50|1",
          "2024-03-10T15:00:00|TL|B|40|Kırtasiye |NULL|40|860|800|860|50|2",
          "2024-03-11T12:00:00|CHF|A|5|Bozdurma |5|NULL|5|860|860|50|1",
          "2024-03-11T23:59:00|USD|B|10|Kargo |NULL|10|40|860|860|40|2"}},
        {QDate(2024, 3, 11), QDate(2024, 3, 11), 860, 50,
         {"2024-03-11T12:00:00|CHF|A|5|Bozdurma |5|NULL|5|860|860|50|1",
          "2024-03-11T23:59:00|USD|B|10|Kargo |NULL|10|40|860|860|40|2"}},
        // Nothing in the range: one blank row under the session's day carries the balances.
        {QDate(2024, 4, 1), QDate(2024, 4, 2), 869, 40, {"2024-03-15T00:00:00|TL|B|0|NULL|NULL|NULL|NULL|869|869|40|0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString().toStdString());
        const GunlukKasa g = gunlukKasaHazirla(db(), "K1", c.from, c.to);
        EXPECT_DOUBLE_EQ(g.Devir[0], c.devirTL);
        EXPECT_DOUBLE_EQ(g.Devir[1], c.devirUSD);
        // No rows exist in the third and fourth currencies, and the 30 CHF must not turn up in
        // their place.
        EXPECT_DOUBLE_EQ(g.Devir[2], 0);
        EXPECT_DOUBLE_EQ(g.Devir[3], 0);
        QStringList got = dump(*g.Satirlar, kDailyColumns);
        // Drops the milliseconds, so the times match the expected texts.
        for (QString& l : got) l.replace(".000", "");
        // Compared as one text, so a failure shows the whole report and not just a differing row.
        EXPECT_EQ(got.join("\n").toStdString(), c.rows.join("\n").toStdString());
    }
    // The filler row has a box, ICINSI K and a zero amount, but no row number.
    const GunlukKasa bos = gunlukKasaHazirla(db(), "K1", QDate(2024, 4, 1), QDate(2024, 4, 2));
    EXPECT_EQ(dump(*bos.Satirlar, {"KASAKOD", "ICINSI", "TUTARTL", "XSATIR"}), QStringList{"K1|K|0|NULL"});
}

TEST_F(CashReportTest, TheDailyReportHandsEveryValueAsANamedParameter)
{
    dailyRows();
    // Both extra rows lie before the range, so they show up as carried balances and not as
    // movements.
    kasa(11, "K1", day(2024, 2, 1), "A", 12.5, "GBP");
    kasa(12, "K1", day(2024, 2, 1), "A", 1234.5, "EUR");
    const GunlukKasa g = gunlukKasaHazirla(db(), "K1", QDate(2024, 3, 10), QDate(2024, 3, 11));
    // Balances are passed twice, as plain numbers and as formatted text. The suffixes differ
    // between the groups: the 1234.5 EUR is tbakm as a number but tutare as text, and the 12.5 GBP
    // is tbake and tutarm. The false turns page breaks off, giving YeniSayfa=H.
    const QStringList p = params(gunlukKasaIstegi(g, "K1", false));
    // tbake and dkod3 belong to currency 4, tbakm and dkod4 to currency 3, as the design reads them.
    for (const char* s : {"tbakl=800", "tbakd=50", "tbake=12.5", "tbakm=1234.5", "dkod1=TL", "dkod2=USD", "dkod3=GBP",
                          "dkod4=EUR", "YeniSayfa=H", "Memo1=(K1) Kasa Raporu", "tutarl=800,00", "tutard=50,00",
                          "tutarm=12,50", "tutare=1.234,50", "d3=EUR", "dov4=GBP"})
        EXPECT_TRUE(p.contains(QString::fromUtf8(s))) << s << "\n" << p.join('\n').toStdString();
    EXPECT_TRUE(params(gunlukKasaIstegi(g, "K1", true)).contains("YeniSayfa=E"));
}

// The form: its refusals, then the printed report read back.
TEST_F(CashReportTest, TheDailyFormRefusesWithoutABoxAndPrintsTheDays)
{
    dailyRows();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("gunkasa.pdf");
    int prints = 0;
    // The returned object is kept in a variable because the redirection has to last until the
    // final print. The callback counts the prints, which lets the test show that a refusal prints
    // nothing.
    auto print = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi&) { ++prints; });
    Tfsorgunkasa f;
    f.FormShow();
    // Both dates start on the session's day, 15 March.
    EXPECT_EQ(f.Tarih1->date(), QDate(2024, 3, 15));
    EXPECT_EQ(f.Tarih2->date(), QDate(2024, 3, 15));
    EXPECT_TRUE(f.CheckBox1->isChecked());
    // The lookup lists from the permission table and not from the table of cash boxes.
    EXPECT_EQ(f.KasaKod->XlTable, "KULLANHK");
    f.ToolButton3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bir Kasa Seçiniz."});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    dialogs.clear();
    // K2 exists but is not granted to the user. A typed code does not pass through the lookup
    // list, so the button has to check it again.
    f.KasaKod->setText("K2");
    f.ToolButton3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu kasa kodu için yetkiniz yoktur"});
    EXPECT_EQ(prints, 0);
    dialogs.clear();

    f.KasaKod->setText("K1");
    f.Tarih1->setDate(QDate(2024, 3, 10));
    f.Tarih2->setDate(QDate(2024, 3, 11));
    f.ToolButton3->click();
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(dialogs.texts(), QStringList{});
    const QString text = printed(pdf);
    // The total lines hold income, outgo and balance for one day: 100 in, 40 out and 860 left for
    // TL on the 10th, 0 in, 10 out and 40 left for USD on the 11th.
    for (const char* s : {"(K1) Kasa Raporu", "Tarih : 10.03.2024", "Devir TL 800,00 USD 50,00", "E-5 Tahsilat Anadolu TL 100,00 900,00",
                          "E-6 Kırtasiye TL 40,00 860,00", "Listelenen Kayıt : 2", "TL 100,00 40,00 860,00",
                          "Tarih : 11.03.2024", "E-8 Bozdurma CHF 5,00 5,00", "USD 0,00 10,00 40,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Each day on a page of its own while the box is ticked.
    EXPECT_EQ(vx::testing::pdfInfo(pdf, "Pages"), "2");

    // A range without movements prints the carried balances alone.
    f.Tarih1->setDate(QDate(2024, 4, 1));
    f.Tarih2->setDate(QDate(2024, 4, 1));
    f.CheckBox1->setChecked(false);
    f.ToolButton3->click();
    const QString empty = printed(pdf);
    // The printed date is the session's day and not the 1 April asked for, because the blank row
    // that carries the balances bears that day.
    EXPECT_TRUE(empty.contains("Tarih : 15.03.2024")) << empty.toStdString();
    EXPECT_TRUE(empty.contains("Devir TL 869,00 USD 40,00")) << empty.toStdString();
    EXPECT_TRUE(empty.contains("Listelenen Kayıt : 0")) << empty.toStdString();
    EXPECT_FALSE(empty.contains("Tahsilat"));
}

// Adds the data of the overall report. Many rows are there to be left out, so a total that is too
// high points to a filter that no longer works.
class GeneralCashTest : public CashReportTest {
protected:
    GeneralCashTest()
    {
        // The cash line must come to 1000 - 200 = 800 TL and 50 USD. The 999 with ICINSI K is left
        // out, and the 7 CHF has no column.
        kasa(1, "K1", day(2024, 1, 2), "A", 1000, "TL");
        kasa(2, "K1", day(2024, 1, 3), "B", 200, "TL", "C");
        kasa(3, "K1", day(2024, 1, 3), "A", 999, "TL", "K");
        kasa(4, "K2", day(2024, 1, 4), "A", 50, "USD");
        kasa(5, "K2", day(2024, 1, 4), "A", 7, "CHF");
        // The last status decides. Cheque 1 ends as TK and gives 300 in clearing; 2 as PO and 5 as
        // BP count as in hand, 100 USD and 40 TL. Cheque 3, with FIRCEK E, is an issued one and
        // counts as -250. Cheques 4 and 6, received ones ending in CI and TH, appear nowhere.
        const struct {
            double no;
            const char* dov;
            double tutar;
            const char* fircek;
            std::initializer_list<const char*> durumlar;
        } cekler[] = {{1, "TL", 300, "H", {"PO", "TK"}}, {2, "USD", 100, "H", {"PO"}}, {3, "TL", 250, "E", {"CI"}},
                      {4, "TL", 80, "H", {"CI"}},        {5, "TL", 40, "H", {"PO", "BP"}}, {6, "TL", 60, "H", {"PO", "TH"}}};
        // Runs on across the cheques, so the statuses of a cheque get rising numbers in the order
        // they are listed.
        double h = 0;
        for (const auto& c : cekler) {
            insert("CEKM", {{"EREFNO", c.no}, {"TUTAR", c.tutar}, {"TUTARTL", c.tutar}, {"DOVKOD", c.dov}, {"FIRCEK", c.fircek}});
            for (const char* d : c.durumlar) insert("CEKH", {{"EHREFNO", ++h}, {"EREFNO", c.no}, {"BOREFNO", 1}, {"DURUM", d}});
        }
        insert("BANKA", {{"BKODU", "B1"}, {"BADI", "Ziraat"}, {"BK", "B"}, {"DOVKOD", "TL"}});
        insert("BANKA", {{"BKODU", "B2"}, {"BADI", "Kart"}, {"BK", "K"}, {"DOVKOD", "TL"}});
        // B1 comes to 500 - 120 = 380 TL and 30 USD; its outgoing amount is stored as a negative
        // and must not be turned into a plus. Card account B2 mixes both kinds of HESTUR: 90 + 10
        // - 20 = 80.
        const struct {
            const char* banka;
            const char* hestur;
            double tutar;
            const char* dov;
        } banka[] = {{"B1", "BCHS", 500, "TL"}, {"B1", "ACHS", -120, "TL"}, {"B1", "BCHS", 30, "USD"},
                     {"B2", "BKRK", 90, "TL"},  {"B2", "AKRK", 20, "TL"},   {"B2", "BCHS", 10, "TL"}};
        double b = 0;
        for (const auto& r : banka)
            insert("BANKAH", {{"BREFNO", ++b}, {"BKODU", r.banka}, {"TARIH", day(2024, 2, 1)}, {"HESTUR", r.hestur},
                              {"TUTAR", r.tutar}, {"TUTARTL", r.tutar}, {"DOVKOD", r.dov}});
        insert("KRM", {{"KREDIKODU", "L1"}, {"BKODUTIC", "B1"}});
        // Instalment 1 is open and gives -100 TL. Number 2 is paid and number 3 has no amount, so
        // neither adds anything. Number 4 has a null ODENDI, which counts as unpaid and gives -60
        // EUR.
        const struct {
            double no;
            QVariant tutar;
            QVariant odendi;
            const char* dov;
        } taksitler[] = {{1, 100.0, "H", "TL"}, {2, 100.0, "E", "TL"}, {3, QVariant(), "H", "TL"}, {4, 60.0, QVariant(), "EUR"}};
        for (const auto& t : taksitler)
            insert("KRH", {{"REFNO", t.no}, {"KREDIKODU", "L1"}, {"TAKSITTUTARI", t.tutar}, {"ODENDI", t.odendi}, {"DOVKOD", t.dov}});
        // KAPALI null, empty or H means open; the plan with E is closed, so its 50 is missing from
        // the sales line.
        const struct {
            double no;
            const char* tur;
            double tutar;
            const char* dov;
            QVariant kapali;
        } plan[] = {{1, "Satış", 100, "TL", QVariant()}, {2, "Satış", 20, "USD", "H"}, {3, "Satış", 50, "TL", "E"},
                    {4, "Alış", 70, "TL", ""}};
        for (const auto& p : plan)
            insert("ODEMEPLNH", {{"ODMREFNO", p.no}, {"VADE", day(2024, 5, 1)}, {"FISTURU", p.tur}, {"TUTAR", p.tutar}, {"DOVKOD", p.dov}, {"KAPALI", p.kapali}});
        insert("DOVIZ", {{"DOVKOD", "USD"}});
        insert("DOVIZ", {{"DOVKOD", "GBP"}});
        insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", day(2024, 3, 15)}, {"SATIS", 30}});
        insert("KUR", {{"DOVKOD", "GBP"}, {"TARIH", day(2024, 3, 15)}, {"SATIS", 40}});
        // EUR has no entry in DOVIZ and its rate is a day old; the report is expected to show 0
        // for it.
        insert("KUR", {{"DOVKOD", "EUR"}, {"TARIH", day(2024, 3, 14)}, {"SATIS", 35}});
    }
};

// The amount columns stand for the session's currencies in order: TL, USD, EUR and GBP.
const QStringList kKasagColumns{"KASA_NAME", "KASA_TL", "KASA_D", "KASA_E", "KASA_M"};

// The lines in order with their amounts; payment plans after the totals and outside them; the
// local-total captions by the first currency.
TEST_F(GeneralCashTest, TheOverallReportListsItsLinesInOrder)
{
    // The captions are padded to a fixed width, so the longer YTL has one blank less in front.
    const struct {
        const char* yerel;
        const char* toplam;
        const char* mizan;
    } cases[] = {{"TL", "                          TL Toplam", "                            TL Mizan"},
                 {"YTL", "                         YTL Toplam", "                           YTL Mizan"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yerel);
        // The session's first currency and the stored rows have to change together, or the local
        // amounts would fall out of their column. Both spellings are in the WHERE, so the updates
        // work in either round.
        session().DovizKodlari[0] = c.yerel;
        db().exec("UPDATE KASAH SET DOVKOD = :D WHERE DOVKOD IN ('TL', 'YTL')", {{"D", c.yerel}});
        for (const char* t : {"CEKM", "BANKAH", "KRH", "ODEMEPLNH"})
            db().exec(QString("UPDATE %1 SET DOVKOD = :D WHERE DOVKOD IN ('TL', 'YTL')").arg(t), {{"D", c.yerel}});
        const auto kasag = genelKasaHazirla(db(), day(2024, 3, 15));
        const QString sep = "                        ==========|NULL|NULL|NULL|NULL";
        // The TL total is 800 + 40 + 300 - 250 + 380 + 80 - 100 = 1250, and USD is 50 + 100 + 30 =
        // 180. At rate 30 the dollars become 5400, and the -60 EUR becomes 0 because its rate is
        // 0. The balance is 1250 + 5400 = 6650, without the payment plans below it.
        EXPECT_EQ(dump(*kasag, kKasagColumns).join("\n").toStdString(),
                  (QStringList{"KASA|800|50|NULL|NULL",
                               "Pörtföy Çekler|40|100|NULL|NULL",
                               "Takastaki Çekler|300|NULL|NULL|NULL",
                               "Kesilen Çekler|-250|NULL|NULL|NULL",
                               "B1 Cari hesap|380|30|NULL|NULL",
                               "B2 (KK hesabı)|80|NULL|NULL|NULL",
                               "B1 (Kredi hesabı)|NULL|NULL|-60|NULL",
                               "B1 (Kredi hesabı)|-100|NULL|NULL|NULL",
                               sep,
                               "                               Toplam|1250|180|-60|0",
                               sep,
                               "                                 Kurlar|NULL|30|0|40",
                               sep,
                               QString(c.toplam) + "|1250|5400|0|0",
                               sep,
                               QString(c.mizan) + "|6650|NULL|NULL|NULL",
                               "|NULL|NULL|NULL|NULL",
                               "|NULL|NULL|NULL|NULL",
                               "|NULL|NULL|NULL|NULL",
                               sep,
                               "Ödeme Planı (Alış)|70|NULL|NULL|NULL",
                               "Ödeme Planı (Satış)|100|20|NULL|NULL"})
                      .join("\n")
                      .toStdString());
    }
}

TEST_F(GeneralCashTest, TheOverallFormPrintsThePositionOnOnePage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("genelkasa.pdf");
    QStringList seen;
    auto print = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { seen = params(r); });
    Tfsorgkasa f;
    f.FormShow();
    // The range is the whole year of the session's day, and the disabled date box keeps it from
    // being changed there.
    EXPECT_EQ(f.Tarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f.Tarih2->date(), QDate(2024, 12, 31));
    EXPECT_FALSE(f.Tarih1->isEnabled());
    f.ToolButton3->click();
    // Compared as a whole list, so an added or reordered parameter also fails.
    EXPECT_EQ(seen, (QStringList{"btar=01.01.2024", "bittar=31.12.2024", "dkod1=TL", "dkod2=USD", "dkod3=EUR", "dkod4=GBP"}));
    EXPECT_EQ(vx::testing::pdfInfo(pdf, "Pages"), "1");
    const QString text = printed(pdf);
    // Zero amounts print blank: the rate line shows USD and GBP alone.
    for (const char* s : {"Genel Kasa Raporu", "01.01.2024 - 31.12.2024", "Hesap Kodu TL USD EUR GBP", "KASA 800,00 50,00",
                          "Kesilen Çekler -250,00", "B1 (Kredi hesabı) -60,00", "Toplam 1.250,00 180,00 -60,00",
                          "Kurlar 30,00 40,00", "TL Mizan 6.650,00", "Ödeme Planı (Satış) 100,00 20,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

// The keys of the window: Enter lists as "Liste" does, Esc closes it, and the window frees itself.
TEST_F(CashReportTest, EnterListsAndEscClosesTheDailyForm)
{
    dailyRows();
    QTemporaryDir dir;
    int prints = 0;
    auto print = vx::testing::printIntoPdf(dir.filePath("k.pdf"), [&](const RaporYazdirIstegi&) { ++prints; });
    // Created on the heap because the window deletes itself when closed. The QPointer turns null
    // at that moment, which is what the last check waits for.
    QPointer<Tfsorgunkasa> f = new Tfsorgunkasa;
    f->show();
    f->FormShow();
    f->KasaKod->setText("K1");
    QTest::keyClick(f.data(), Qt::Key_Return);
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(f->ToolButton4->text(), "Çı&kış");
    QTest::keyClick(f.data(), Qt::Key_Escape);
    // The deletion may come only with a later turn of the event loop, so the check waits and does
    // not look just once.
    VX_EXPECT_EVENTUALLY(f.isNull());
}

TEST_F(GeneralCashTest, CodesSpeltInSmallLettersCountWithTheirAccountsAndCurrencies)
{
    // Movements compare their codes, sides and kinds without case, as the database does.
    kasa(6, "K2", day(2024, 1, 5), "a", 5, "usd", "n");
    // Account, kind and currency are in small letters; if they match, B1 rises from 380 to 400 TL.
    insert("BANKAH", {{"BREFNO", 7}, {"BKODU", "b1"}, {"TARIH", day(2024, 2, 2)}, {"HESTUR", "bchs"}, {"TUTAR", 20},
                      {"TUTARTL", 20}, {"DOVKOD", "tl"}});
    const QStringList rows = dump(*genelKasaHazirla(db(), day(2024, 3, 15)), kKasagColumns);
    // The pattern keeps the two lines that change. The cash line gains the 5 dollars, 50 + 5 = 55,
    // and its TL stays at 800.
    EXPECT_EQ(rows.filter(QRegularExpression("^(KASA|B1 Cari hesap)\\|")), QStringList({"KASA|800|55|NULL|NULL", "B1 Cari hesap|400|30|NULL|NULL"}));
}

} // namespace
