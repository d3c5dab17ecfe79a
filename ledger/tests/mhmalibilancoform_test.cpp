/*
 * Drives the balance sheet, income statement and cost of sales screens from opening to the printed
 * page. The Statements fixture fills a 2024 ledger and the standard templates, and withScreen
 * opens a screen through its entry function and runs the test's action while it is up. Clicking
 * btnTamam computes the statement and issues a print request; a test either catches it through
 * raporYazdirSeam to read datasets and parameters, or prints it into a PDF and reads the text
 * back. The capture has to be in place before the click. BalancedBooks replaces the postings with
 * balanced entries.
 */
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "ledger/mhmalibilancoform.h"
#include "ledger/mhmalitablo.h"
#include "ledger/mhmalitabloform.h"
#include "ledger/tests/ledgerreports.h"
#include "reporting/tests/pdftext.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// The three kinds' seeded templates over a small ledger of 2024.
class Statements : public vx::testing::LedgerReportTest {
protected:
    // At the end of 2024 account 100 holds 1000 - 250 = 750, 102 holds 300, 153 holds 700 + 900 -
    // 600 = 1000 and 320 a credit of 400. The expected lines in the tests below come from these
    // figures, so a changed posting changes them too.
    Statements()
    {
        firm.createTables({"MHMALIM", "MHGECMISM"});
        // Only the design rows of the three statements are copied. A print request names its
        // design by such a code, as the balance sheet test checks.
        vx::testing::copyDeliveredRows(
            db(), "YRAPHARM", "RKODU IN ('R_MUH_BILANCO_TABLOSU', 'R_MUH_GELIR_TABLOSU', 'R_MUH_SATMAL_TABLOSU')");
        accounts({"100", "100.01", "102", "153", "320", "600", "610", "620", "622"});
        const QString h = QStringLiteral("HESAPKODU");
        post(h, "100.01", day(2024, 2, 1), 1000, 0);
        post(h, "100.01", day(2024, 6, 1), 0, 250);
        post(h, "102", day(2024, 3, 1), 300, 0);
        post(h, "320", day(2024, 3, 1), 0, 400);
        post(h, "600", day(2024, 4, 1), 0, 5000);
        post(h, "610", day(2024, 4, 2), 200, 0);
        post(h, "620", day(2024, 4, 3), 3000, 0);
        post(h, "622", day(2024, 4, 4), 450, 0);
        // This opening voucher is the stock at the start of the year in the cost of sales, kept
        // apart from the 900 bought in May.
        post(h, "153", day(2024, 1, 1), 700, 0, "51");
        post(h, "153", day(2024, 5, 1), 900, 0);
        post(h, "153", day(2024, 8, 1), 0, 600);
        post(h, "100.01", day(2025, 1, 5), 99, 0); // another year
        // Builds the standard templates of each kind. The tests do not rely on fixed numbers but
        // look them up by FISTURU.
        for (const char* k : {"BL", "GL", "SM"}) mhStandartMaliTablolariYap(k);
        // Tests pick this past period by typing its number 3 on the balance sheet screen; its two
        // dates then come back in the report's texts.
        insert("MHGECMISM", {{"FISNO", 3}, {"DONEMKODU", "2023"}, {"BASTARIH", day(2023, 1, 1)},
                             {"BITTARIH", day(2023, 12, 31)}});
    }
    // Gives the lowest template number of the kind, which is also the one its screen offers on
    // opening.
    double firstOf(const char* kind)
    {
        return value("SELECT MIN(FISNO) FROM MHMALIM WHERE FISTURU=:K", {{"K", kind}}).toDouble();
    }
    // Opens the screen of the kind and runs `action` on it while it is shown.
    void withScreen(void (*ac)(), const char* name, const std::function<void(TfmhMaliTabloEkrani&)>& action)
    {
        // The handler has to be registered before ac() opens the screen, because the action can
        // run only while the modal screen is up. If the named screen does not open, the action is
        // not called, so a test has to notice this by what the action would have left behind.
        dialogs.onModal(name, [&] {
            TfmhMaliTabloEkrani* f = shownMaliTabloEkrani();
            EXPECT_TRUE(f);
            // EXPECT_TRUE records a failure but goes on, so a missing screen has to leave here
            // before it is used.
            if (!f) return 0;
            runGuarded([&] { f->FormShow(); }); // as its first show does
            action(*f);
            return 0;
        });
        ac();
    }
    // The printed lines of a computed set, as "text|D1|D2|D3" for the rows shown.
    static QStringList printed(const DataSet& set)
    {
        QStringList out;
        const DataSet& d = set;
        for (int r = 0; r < d.RecordCount(); ++r) {
            // Lines below the report level stay in the dataset with RAPGOSTER 0, so they are
            // filtered here to get what the report shows.
            if (d.rowValue(r, d.FieldByName("RAPGOSTER").index()).toInt() != 1) continue;
            QStringList cells{d.rowValue(r, d.FieldByName("ACIKLAMA").index()).toString().trimmed()};
            for (const char* c : {"D1", "D2", "D3"}) {
                const QVariant v = d.rowValue(r, d.FieldByName(c).index());
                // A null amount becomes an empty cell and not 0.00, as in "01. KASA|750.00||",
                // where the second and third columns hold nothing.
                cells << (v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2));
            }
            // Headings and accounts without an amount in the three columns are dropped, so a line
            // found in the result is known to carry an amount.
            if (cells[1].isEmpty() && cells[2].isEmpty() && cells[3].isEmpty()) continue;
            out << cells.join(u'|');
        }
        return out;
    }
};

// The three screens share the type TfmhMaliTabloEkrani, so one set of checks serves them all.
// OncekiDonem exists on the balance sheet alone and is a null pointer on the other two, so code
// for all three has to test it before use.
TEST_F(Statements, EachScreenStartsOnItsKindsFirstTemplateAndTheWorkingYear)
{
    struct Case {
        void (*ac)();
        const char* name;
        const char* caption;
        const char* kind;
        bool pastPeriod;
    };
    const Case cases[] = {{mhMaliBilancoAc, "TfmhMaliBilanco", "Bilanço Tablosu", "BL", true},
                          {mhMaliGelirAc, "TfmhMaliGelir", "Gelir Tablosu", "GL", false},
                          {mhMaliSatMalAc, "TfmhMaliSatMal", "Satışların Maliyeti Tablosu", "SM", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set inside the action, so the test fails when the screen did not open and none of the
        // checks below ran.
        bool seen = false;
        withScreen(c.ac, c.name, [&](TfmhMaliTabloEkrani& f) {
            seen = true;
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(f.btnTamam->text(), "Ta&mam");
            EXPECT_EQ(f.btnCikis->text(), "Çıkış");
            EXPECT_EQ(f.RaporKodu->text(), QString::number(firstOf(c.kind)));
            EXPECT_EQ(f.RaporKodu->XlFilter, QStringLiteral("FISTURU='%1'").arg(c.kind));
            EXPECT_EQ(f.DateEdit1->date(), QDate(2024, 1, 1));
            EXPECT_EQ(f.DateEdit2->date(), QDate(2024, 12, 31));
            EXPECT_EQ(f.DateEdit1->displayFormat(), "MM.yyyy");
            EXPECT_EQ(f.RaporSeviyesi->value(), 2);
            EXPECT_EQ(f.OncekiDonem != nullptr, c.pastPeriod);
            // "Rapor Tanımları": the template list of the kind.
            QString listed;
            // The list opens as a modal window over the screen, so its handler has to be waiting
            // before the click. If the list does not open, `listed` stays empty and the comparison
            // fails.
            dialogs.onModal("TfmhMalitabloListesi", [&] {
                if (TfmhMalitabloListesi* l = shownMalitabloListesi()) listed = l->FisTuru;
                return 0;
            });
            f.btnRaporTanimlari->click();
            EXPECT_EQ(listed, QString::fromLatin1(c.kind));
        });
        EXPECT_TRUE(seen);
    }
}

// The code has to name a stored template: "abc" is no number and 999 does not exist. The balance
// sheet takes an SM template and the cost of sales a GL one, while the income statement refuses a
// BL template with the same message as a missing one.
TEST_F(Statements, AMissingTemplateIsRefusedAndTheIncomeStatementTakesOnlyItsKind)
{
    int printedCount = 0;
    // Counts the print requests instead of printing them, so a refused run has to leave the count
    // at 0. The returned object is held in a variable to keep the capture in force until the test
    // ends.
    auto capture = raporYazdirSeam().scoped([&](const RaporYazdirIstegi&) { ++printedCount; });
    struct Case {
        void (*ac)();
        const char* name;
        QString code;
        bool found;
    };
    const Case cases[] = {{mhMaliBilancoAc, "TfmhMaliBilanco", "abc", false},
                          {mhMaliBilancoAc, "TfmhMaliBilanco", "999", false},
                          {mhMaliBilancoAc, "TfmhMaliBilanco", QString::number(firstOf("SM")), true}, // any kind
                          {mhMaliSatMalAc, "TfmhMaliSatMal", QString::number(firstOf("GL")), true},
                          {mhMaliGelirAc, "TfmhMaliGelir", QString::number(firstOf("BL")), false},
                          {mhMaliGelirAc, "TfmhMaliGelir", QString::number(firstOf("GL")), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.code.toStdString());
        // The counter and the messages outlive the loop body and are compared exactly, so both
        // start anew for each case.
        printedCount = 0;
        dialogs.clear();
        withScreen(c.ac, c.name, [&](TfmhMaliTabloEkrani& f) {
            // Replaces the first template of the kind, which the screen has filled in by the time
            // the action runs.
            f.RaporKodu->setText(c.code);
            f.btnTamam->click();
        });
        EXPECT_EQ(printedCount, c.found ? 1 : 0);
        EXPECT_EQ(dialogs.texts(), c.found ? QStringList() : QStringList{"Rapor tanımı bulunamadı"});
    }
}

// Cash of 750 and banks of 300 give the group 1050; with goods of 700 + 900 - 600 = 1000 the Aktif
// side comes to 2050. In the expected lines account amounts stand in the first column, group sums
// in the second and the side's total in the third.
TEST_F(Statements, TheBalanceSheetComputesBothSidesAndHandsTheReportItsTexts)
{
    QList<RaporParametre> params;
    QStringList names;
    QStringList aktif, pasif;
    auto capture = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        EXPECT_EQ(r.RaporAdi, "muh_bilanco_tablosu");
        EXPECT_EQ(r.DizaynKodu, "R_MUH_BILANCO_TABLOSU");
        for (const RaporVeri& v : r.Veriler) names << v.Ad;
        params = r.Parametreler;
        // The datasets are turned into strings inside the capture, while the request is at hand;
        // the checks after the click use the copies alone.
        aktif = printed(*r.Veriler[0].Veri);
        pasif = printed(*r.Veriler[1].Veri);
    });
    withScreen(mhMaliBilancoAc, "TfmhMaliBilanco", [&](TfmhMaliTabloEkrani& f) {
        // Both dates lie inside a month, and the run widens them to whole months: 20 January goes
        // back to the 1st and 3 November forward to the 30th. The screen and the period text in
        // memo10 both have to show this.
        f.DateEdit1->setDate(QDate(2024, 1, 20));
        f.DateEdit2->setDate(QDate(2024, 11, 3));
        f.OncekiDonem->setText("3");
        f.btnTamam->click();
        // The months shown as the run took them.
        EXPECT_EQ(f.DateEdit1->date(), QDate(2024, 1, 1));
        EXPECT_EQ(f.DateEdit2->date(), QDate(2024, 11, 30));
    });
    EXPECT_EQ(names, (QStringList{"frxDBDataset1", "frxDBDataset2", "frxDBDataset3"}));
    // A wrong count stops the test here, since the lines below index into the list.
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[0].Ad, "memo9");
    // The earlier period reaches the report as text: memo9 holds the dates of the MHGECMISM row
    // chosen by its number, memo10 those of the current run.
    EXPECT_EQ(params[0].Deger, "01.01.2023 / 31.12.2023");
    EXPECT_EQ(params[1].Ad, "memo10");
    EXPECT_EQ(params[1].Deger, "01.01.2024 / 30.11.2024");
    EXPECT_TRUE(aktif.contains("01. KASA|750.00||")) << aktif.join('\n').toStdString();
    EXPECT_TRUE(aktif.contains("03. BANKALAR|300.00||")) << aktif.join('\n').toStdString();
    EXPECT_TRUE(aktif.contains("A HAZIR DEĞERLER||1050.00|")) << aktif.join('\n').toStdString();
    EXPECT_TRUE(aktif.contains("04. TİCARİ MALLAR|1000.00||")) << aktif.join('\n').toStdString();
    EXPECT_TRUE(aktif.contains("AKTİFLER TOPLAMI|||2050.00")) << aktif.join('\n').toStdString();
    // Account 320 has a credit balance, yet it shows as a positive 400 on the Pasif side.
    EXPECT_TRUE(pasif.contains("01. SATICILAR|400.00||")) << "a liability on its own side" << pasif.join('\n').toStdString();
    EXPECT_FALSE(pasif.join(' ').contains("KASA")) << "each side holds its own lines";
}

// Two screens run one after the other under one capture, which overwrites lines and params each
// time. Net sales are 5000 - 200 = 4800, the cost of sales is 3000 + 450 = 3450, and the gross
// result is 4800 - 3450 = 1350.
TEST_F(Statements, TheIncomeStatementAndTheCostOfSalesComputeTheirSeededLines)
{
    QStringList lines;
    QList<RaporParametre> params;
    auto capture = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        lines = printed(*r.Veriler[0].Veri);
        params = r.Parametreler;
        // The second dataset is handed over for these two statements as well, but without rows.
        EXPECT_EQ(r.Veriler[1].Veri->RecordCount(), 0) << "one side only";
    });
    withScreen(mhMaliGelirAc, "TfmhMaliGelir", [](TfmhMaliTabloEkrani& f) { f.btnTamam->click(); });
    ASSERT_EQ(params.size(), 1);
    EXPECT_EQ(params[0].Ad, "tarih");
    EXPECT_EQ(params[0].Deger, "01.01.2024 - 31.12.2024");
    for (const char* want : {"A- BRÜT SATIŞLAR||5000.00|", "1. YURTİÇİ SATIŞLAR|5000.00||",
                             "B- SATIŞ İNDİRİMLERİ (-)||200.00|", "NET SATIŞLAR||4800.00|",
                             "C- SATIŞLARIN MALİYETİ (-)||3450.00|", "BRÜT SATIŞ KARI VEYA ZARARI||1350.00|"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(want))) << want << "\n" << lines.join('\n').toStdString();

    withScreen(mhMaliSatMalAc, "TfmhMaliSatMal", [](TfmhMaliTabloEkrani& f) { f.btnTamam->click(); });
    // The run before left one parameter in params, so an empty list proves that this request
    // arrived and carried none.
    EXPECT_TRUE(params.isEmpty());
    // 700 at the start, 900 bought, 1000 left: 600 sold; the service cost 622 counts in the total.
    for (const char* want : {"1. DÖNEM BAŞI TİCARİ MALLAR STOĞU (+)|700.00||", "2. DÖNEM İÇİ ALIŞLAR (+)|900.00||",
                             "3. DÖNEM SONU TİCARİ MALLAR (-)|1000.00||", "TİCARİ FAALİYET||600.00|",
                             "II  - SATILAN TİCARİ MALLAR MALİYETİ|600.00||", "III - SATILAN HİZMET MALİYETİ|450.00||",
                             "SATIŞLARI MALİYETİ (I+II+III)||1050.00|"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(want))) << want << "\n" << lines.join('\n').toStdString();
}

// Balanced books over balance-sheet accounts only: every seeded balance sheet balances,
// each subtotal holds its own section and a summary line sums its range of accounts.
class BalancedBooks : public Statements {
protected:
    // The base constructor has run by now, so templates, chart and past period are in place and
    // only the postings are replaced. Each call of `both` posts one amount as debit and credit,
    // which keeps the ledger balanced whatever entries are added.
    BalancedBooks()
    {
        db().exec("DELETE FROM MHFISH");
        // These codes join the chart of the base fixture, which already holds the other accounts
        // used below: 100.01, 102, 153 and 320.
        accounts({"101", "255", "257", "400", "500", "591"});
        const QString h = QStringLiteral("HESAPKODU");
        const auto both = [&](const char* borc, const char* alacak, double tutar) {
            post(h, borc, day(2024, 2, 1), tutar, 0);
            post(h, alacak, day(2024, 2, 1), 0, tutar);
        };
        both("100.01", "500", 5000); // capital paid in
        both("102", "400", 3000);    // a long-term loan
        both("255", "102", 2000);    // equipment bought
        // The debit on 591 lowers equity to 5000 - 400 = 4600, and the credit on 257 lowers the
        // fixed assets to 2000 - 400 = 1600.
        both("591", "257", 400);     // depreciation: the year's loss
        both("153", "320", 1500);    // goods on credit
        both("101", "100.01", 250);  // a cheque taken in
    }
};

// Cash is 5000 - 250 = 4750, cheques 250 and banks 3000 - 2000 = 1000, together 6000; with goods
// of 1500 the current assets are 7500, and fixed assets of 1600 bring the total to 9100. The other
// side is 1500 + 3000 + 4600 = 9100. Both templates have to reach the same totals from the same
// postings.
TEST_F(BalancedBooks, AssetsEqualLiabilitiesAndEquityInBothBalanceSheets)
{
    QStringList aktif, pasif;
    auto capture = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        aktif = printed(*r.Veriler[0].Veri);
        pasif = printed(*r.Veriler[1].Veri);
    });
    const double first = firstOf("BL");
    // The highest BL number belongs to the summary template. The assertion after it makes sure
    // that there are two templates, since otherwise the same one would be tested twice.
    const double summary = value("SELECT MAX(FISNO) FROM MHMALIM WHERE FISTURU='BL'").toDouble();
    ASSERT_GT(summary, first);
    struct Case {
        double fisno;
        std::vector<const char*> aktif, pasif;
    };
    const Case cases[] = {
        {first,
         {"01. KASA|4750.00||", "02. ALINAN ÇEKLER|250.00||", "DÖNEN VARLIKLAR TOPLAMI||7500.00|",
          "DURAN VARLIKLAR TOPLAMI||1600.00|", "AKTİFLER TOPLAMI|||9100.00"},
         {"KISA VADELİ YABANCI KAYNAKLAR TOPLAMI||1500.00|", "UZUN VADELİ YABANCI KAYNAKLAR TOPLAMI||3000.00|",
          "ÖZKAYNAKLAR TOPLAMI||4600.00|", "PASİFLER TOPLAMI|||9100.00"}},
        {summary,
         {"A HAZIR DEĞERLER||6000.00|", "DÖNEN VARLIKLAR TOPLAMI||7500.00|", "DURAN VARLIKLAR TOPLAMI||1600.00|",
          "AKTİFLER TOPLAMI|||9100.00"},
         {"KISA VADELİ YABANCI KAYNAKLAR TOPLAMI||1500.00|", "ÖZKAYNAKLAR TOPLAMI||4600.00|",
          "PASİFLER TOPLAMI|||9100.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fisno);
        // Emptied for each case, so a run that prints nothing fails instead of passing on the
        // lines of the template before it.
        aktif.clear();
        pasif.clear();
        withScreen(mhMaliBilancoAc, "TfmhMaliBilanco", [&](TfmhMaliTabloEkrani& f) {
            f.RaporKodu->setText(QString::number(c.fisno));
            f.btnTamam->click();
        });
        // Selected lines are looked for, not the full list, so other lines with amounts do not
        // disturb the test. A failure prints the whole side for comparison.
        for (const char* want : c.aktif)
            EXPECT_TRUE(aktif.contains(QString::fromUtf8(want))) << want << "\n" << aktif.join('\n').toStdString();
        for (const char* want : c.pasif)
            EXPECT_TRUE(pasif.contains(QString::fromUtf8(want))) << want << "\n" << pasif.join('\n').toStdString();
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(Statements, ThePreviewsPrintTitlesAmountsAndTheFootnotePage)
{
    struct Case {
        void (*ac)();
        const char* name;
        const char* title;
        std::vector<const char*> lines;
        const char* footnote;
    };
    const Case cases[] = {
        {mhMaliBilancoAc, "TfmhMaliBilanco", "İşletme Bilanço Tablosu",
         {"01.01.2024 / 31.12.2024", "01.01.2023 / 31.12.2023", "01. KASA 750,00", "A HAZIR DEĞERLER 1.050,00",
          "01. SATICILAR 400,00"},
         "1. Kayıtlı sermaye sistemini kabul etmiş bulunan ortaklıklarda kayıtlı"},
        {mhMaliGelirAc, "TfmhMaliGelir", "Gelir Tablosu",
         {"01.01.2024 - 31.12.2024", "A- BRÜT SATIŞLAR 5.000,00", "NET SATIŞLAR 4.800,00"},
         "1. Dönemin bütün amortisman giderleri ile itfa ve tükenme payları"},
        {mhMaliSatMalAc, "TfmhMaliSatMal", "Satışların Maliyeti Tablosu",
         {"1. DÖNEM BAŞI TİCARİ MALLAR STOĞU (+) 700,00", "III - SATILAN HİZMET MALİYETİ 450,00"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory goes away with its PDF at the end of each case, so the cases can use the
        // same file name without reading each other's output.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("tablo.pdf");
        {
            // The capture is confined to this block, so it has ended before the PDF is read below.
            auto capture = vx::testing::printIntoPdf(pdf);
            withScreen(c.ac, c.name, [](TfmhMaliTabloEkrani& f) {
                // The field is null on the income statement and the cost of sales, and this action
                // runs on all three screens.
                if (f.OncekiDonem) f.OncekiDonem->setText("3");
                f.btnTamam->click();
            });
        }
        EXPECT_EQ(dialogs.texts(), QStringList());
        EXPECT_EQ(vx::testing::pdfPageSize(pdf).left(9), "842 x 595") << "A4 landscape";
        // Form feeds separate the pages in the extracted text, so an index in this list stands for
        // a page. Empty parts are skipped, or a trailing form feed would count as one more page.
        const QStringList pages = vx::testing::pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_GE(pages.size(), 2);
        // Caption and amount are looked for as one line, as in "01. KASA 750,00", so these checks
        // use the text by lines, and the checks on page order use the text by pages.
        const QString all = vx::testing::pdfLines(pdf).join(u'\n');
        EXPECT_TRUE(pages.first().contains(QString::fromUtf8(c.title))) << pages.first().toStdString();
        EXPECT_TRUE(pages.first().contains("Önceki Dönem")) << pages.first().toStdString();
        EXPECT_TRUE(pages.first().contains("Cari Dönem")) << pages.first().toStdString();
        for (const char* l : c.lines) EXPECT_TRUE(all.contains(QString::fromUtf8(l))) << l << "\n" << all.toStdString();
        // The footnote on pages of its own after the amounts: its header, no column captions.
        int notePage = -1;
        // The page is recognised by a line holding nothing but "Dipnot", so the word inside a
        // longer line does not count. The search ends at the first hit, and -1 remains when there
        // is none.
        for (int i = 0; i < pages.size() && notePage < 0; ++i)
            if (pages[i].contains(QRegularExpression("^\\s*Dipnot\\s*$", QRegularExpression::MultilineOption))) notePage = i;
        // A value above 0 proves that the footnote was found and that a page stands before it,
        // which the access to notePage - 1 below needs.
        ASSERT_GT(notePage, 0);
        // The column captions have to be missing from the footnote page to the last one, yet
        // present on the page just before. Together the two checks place the change exactly at the
        // footnote.
        for (int i = notePage; i < pages.size(); ++i) EXPECT_FALSE(pages[i].contains("Cari Dönem")) << i;
        EXPECT_TRUE(pages[notePage - 1].contains("Cari Dönem"));
        if (c.footnote) { EXPECT_TRUE(pages[notePage].contains(QString::fromUtf8(c.footnote))) << pages[notePage].toStdString(); }
        // The income statement prints no page header from the footnote on.
        EXPECT_EQ(pages[notePage].contains(QString::fromUtf8(c.title)), std::string(c.name) != "TfmhMaliGelir");
    }
}

// The screen starts at level 2, so level 1 is set to hide the account lines. Hidden lines still
// count in the sums: the group prints 750 + 300 = 1.050,00 although the cash line itself is gone.
TEST_F(Statements, TheBalanceSheetPrintsThePasifSideOnANewPageAndHidesLinesBelowTheLevel)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("bilanco.pdf");
    {
        auto capture = vx::testing::printIntoPdf(pdf);
        withScreen(mhMaliBilancoAc, "TfmhMaliBilanco", [](TfmhMaliTabloEkrani& f) {
            f.RaporSeviyesi->setValue(1);
            f.btnTamam->click();
        });
    }
    const QStringList pages = vx::testing::pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    int aktifPage = -1, pasifPage = -1;
    // Takes the first page that holds each total. If a total is not printed its index stays -1,
    // and the assertions below stop the test before that index is used.
    for (int i = 0; i < pages.size(); ++i) {
        if (aktifPage < 0 && pages[i].contains("AKTİFLER TOPLAMI")) aktifPage = i;
        if (pasifPage < 0 && pages[i].contains("PASİFLER TOPLAMI")) pasifPage = i;
    }
    ASSERT_GE(aktifPage, 0);
    ASSERT_GT(pasifPage, aktifPage) << "the Pasif side starts on a page of its own";
    // The Aktif total may not appear on the page of the Pasif total either, so the order of the
    // two pages is not the result of a repeated line.
    EXPECT_FALSE(pages[pasifPage].contains("AKTİFLER TOPLAMI"));
    EXPECT_TRUE(pages[pasifPage].contains("Cari Dönem")) << "under the same column captions";
    const QString all = vx::testing::pdfLines(pdf).join(u'\n');
    EXPECT_TRUE(all.contains("A HAZIR DEĞERLER 1.050,00")) << "level 1 shows \"1.1\"";
    EXPECT_FALSE(all.contains("01. KASA")) << "and hides \"1.1.01\"";
    EXPECT_TRUE(all.contains("AKTİFLER TOPLAMI 2.050,00")) << "a line without code shows at every level";
}

} // namespace
