/*
 * Checks the cost centre status report, the cost centre statement and the summaries of accounts
 * and cost centres against figures worked out by hand. Two fixtures post a small set of voucher
 * lines. The tests then fill the forms, call their calculation directly and compare the resulting
 * rows as text joined with bars. Printing is checked by catching the print request, writing a PDF
 * and searching its text or fonts. Where a form is opened through a seam, the modal handler has to
 * be registered first, because the checks run inside it.
 */
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "ledger/ledgerseams.h"
#include "ledger/masrafdurumrap.h"
#include "ledger/mhhesapozeti.h"
#include "ledger/tests/ledgerreports.h"
#include "reporting/reportengine.h"
#include "reporting/tests/pdftext.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Uses displayText, so the comparison covers number format, date format and balance letters as the
// user sees them, not only the stored values.
QString cells(DataSet& d, const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields) out << d.FieldByName(f).displayText();
    return out.join(u'|');
}

// Moves the data set's own cursor and leaves it at the end, so a caller that reads fields
// afterwards has to position it again.
QStringList all(DataSet& d, const QStringList& fields)
{
    QStringList out;
    for (d.First(); !d.Eof(); d.Next()) out << cells(d, fields);
    return out;
}

// Cost centres 10 > 10.01 > 10.01.01 and 10.02, and 20 a main posting centre with a long name.
class CostCentreReports : public vx::testing::LedgerReportTest {
protected:
    // Lines go only to 10.01.01, 10.02 and 20, so any figure shown for 10 or 10.01 comes from
    // rolling up. Type 55 is the special voucher that the ozelfis box filters. The 18:00 line on
    // 31 December proves that the closing date covers the whole day: without it 20 would show no
    // debit.
    CostCentreReports()
    {
        costCentres({"10", "10.01", "10.01.01", "10.02", "20"});
        db().exec("UPDATE MHMASRAF SET MASMERADI='ABCDEFGHIJKLMNOPQRSTUVWXY' WHERE MASMERKOD='20'");
        const QString m = QStringLiteral("MASMERKOD");
        post(m, "10.01.01", day(2024, 2, 1), 500, 0, "54", "770.01");
        post(m, "10.02", day(2024, 3, 1), 200, 0, "54", "760");
        post(m, "10.01.01", day(2024, 3, 10), 0, 100, "55", "770.02");
        post(m, "20", day(2024, 6, 1), 0, 50, "54", "770.01");
        post(m, "20", QDateTime(QDate(2024, 12, 31), QTime(18, 0)), 50, 0, "54", "770.01");
        post(m, "10.02", day(2025, 1, 2), 999, 0, "54", "760"); // another year
    }
};

// Compares rows and totals for the combinations of detail and special vouchers. The 25-letter name
// of 20 must come out as its first 20 letters, ending in T.
TEST_F(CostCentreReports, StatusReportRollsUpAndCutsNames)
{
    const QStringList f{"MASMERKOD", "MASMERADI", "BORC", "ALACAK", "BBAK", "ABAK", "ANA", "ARA", "ALT"};
    // The totals count main centres only: 700 for 10 plus 50 for 20 gives a debit of 750, while
    // adding up the five detailed rows would give 1950. They therefore stay the same when detail
    // is switched off. Centre 20 is marked both ANA and ALT because it is a main centre that takes
    // postings itself.
    const struct Case {
        const char* name;
        bool detay, ozel;
        QStringList rows;
        const char* totals;
    } cases[] = {
        {"everything",
         true, true,
         {"10|10 masrafı|700,00|100,00|600,00|0,00|X||", "10.01|10.01 masrafı|500,00|100,00|400,00|0,00||X|",
          "10.01.01|10.01.01 masrafı|500,00|100,00|400,00|0,00|||X", "10.02|10.02 masrafı|200,00|0,00|200,00|0,00|||X",
          "20|ABCDEFGHIJKLMNOPQRST|50,00|50,00|0,00|0,00|X||X"},
         "750|150|600|0"},
        {"without special vouchers", true, false,
         {"10|10 masrafı|700,00|0,00|700,00|0,00|X||", "10.01|10.01 masrafı|500,00|0,00|500,00|0,00||X|",
          "10.01.01|10.01.01 masrafı|500,00|0,00|500,00|0,00|||X", "10.02|10.02 masrafı|200,00|0,00|200,00|0,00|||X",
          "20|ABCDEFGHIJKLMNOPQRST|50,00|50,00|0,00|0,00|X||X"},
         "750|50|700|0"},
        {"main centres only", false, true,
         {"10|10 masrafı|700,00|100,00|600,00|0,00|X||", "20|ABCDEFGHIJKLMNOPQRST|50,00|50,00|0,00|0,00|X||X"},
         "750|150|600|0"},
    };
    TfMasrafDurumRap form;
    form.FormShow();
    EXPECT_EQ(form.windowTitle(), "Masraf Merkezi Durum Raporu");
    EXPECT_EQ(form.aDateEdit1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(form.aDateEdit2->date(), QDate(2024, 12, 31));
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_TRUE(form.ozelfis->isChecked());
    // One form serves all the cases, so each Hesapla must replace the rows of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.CheckBox1->setChecked(c.detay);
        form.ozelfis->setChecked(c.ozel);
        form.Hesapla();
        EXPECT_EQ(all(*form.rapor(), f), c.rows);
        const MasrafDurumToplami& t = form.toplam();
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4").arg(t.borc).arg(t.alacak).arg(t.bbak).arg(t.abak),
                  QString::fromUtf8(c.totals));
    }
    // Only the first bound: nothing.
    form.aComboEdit1->setText("10");
    // An empty second bound does not mean an open range here: 10 has lines in the period, yet no
    // row is expected.
    form.Hesapla();
    EXPECT_EQ(form.rapor()->RecordCount(), 0);
}

TEST_F(CostCentreReports, StatusReportPrintsTheMainCentresTotal)
{
    TfMasrafDurumRap form;
    form.FormShow();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("durum.pdf");
    // Filled by the callback during the click. If no print request arrives it stays invalid and
    // the comparison with 1 fails.
    QVariant detay;
    {
        // The capture lives only in this block, around the click, and the PDF is read after it has
        // ended.
        auto capture = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
            EXPECT_EQ(r.DizaynKodu, "R_MUH_MASRAF_DURUM");
            detay = r.Parametreler.value(0).Deger;
        });
        form.ToolButton1->click();
    }
    EXPECT_EQ(detay, QVariant(1));
    const QString text = vx::testing::pdfLines(pdf).join(u'\n');
    EXPECT_TRUE(text.contains("Masraf Merkezi Durum Raporu")) << text.toStdString();
    EXPECT_TRUE(text.contains("Tarih : 01.01.2024 - 31.12.2024")) << text.toStdString();
    EXPECT_TRUE(text.contains("10.01 10.01 masrafı 500,00 100,00 400,00 0,00")) << text.toStdString();
    EXPECT_TRUE(text.contains("20 ABCDEFGHIJKLMNOPQRST 50,00 50,00 0,00 0,00")) << text.toStdString();
    // U would be the 21st letter, so this fails if the printed name is cut any later than the
    // 20th.
    EXPECT_FALSE(text.contains("ABCDEFGHIJKLMNOPQRSTU")) << text.toStdString();
    EXPECT_TRUE(text.contains("Toplam : 750,00 150,00 600,00 0,00")) << text.toStdString();
}

// With "Detay Rapor" the delivered design prints main centres bold and intermediate ones
// italic; without it the main centres' rows are plain.
TEST_F(CostCentreReports, StatusReportRowsBoldAndItalicInTheDetailedReport)
{
    TfMasrafDurumRap form;
    form.FormShow();
    // Reads the delivered design from the database, so the engine can be run on it directly and
    // the font of each item inspected, which the PDF text cannot show.
    const RaporDizayni d = raporDizayniOku(db(), QStringLiteral("R_MUH_MASRAF_DURUM"));
    struct Case {
        bool detay;
        QStringList rows; // code / B bold / I italic
        bool italicInPdf;
    };
    for (const Case& c : {Case{true, {"10/B", "10.01/I", "10.01.01", "10.02", "20/B"}, true},
                          Case{false, {"10", "20"}, false}}) {
        SCOPED_TRACE(c.detay);
        form.CheckBox1->setChecked(c.detay);
        form.Hesapla();
        ReportEngine e(d, {{QStringLiteral("frxDBDataset1"), form.rapor()}}, {{QStringLiteral("detay"), c.detay ? 1 : 0}});
        e.build();
        QStringList rows;
        for (const ReportPage& p : e.pages())
            for (const ReportItem& it : p.items) {
                const QString t = e.itemText(it);
                // Keeps only texts made of digits and dots that start with two digits. "10.01"
                // passes, while "500,00" fails on its comma and names fail on their letters.
                if (it.kind != ReportItem::Text || !QRegularExpression("^\\d\\d[.\\d]*$").match(t).hasMatch()) continue;
                const QFont f = e.itemFont(it);
                rows << t + (f.bold() ? "/B" : "") + (f.italic() ? "/I" : "");
            }
        EXPECT_EQ(rows, c.rows);

        QTemporaryDir dir;
        const QString pdf = dir.filePath("durum.pdf");
        {
            auto capture = vx::testing::printIntoPdf(pdf);
            form.ToolButton1->click();
        }
        const QString fonts = vx::testing::pdfTool(QStringLiteral("pdffonts"), {pdf});
        // The space after the font name makes the match exact, so "DejaVuSans-Bold " does not
        // match a bold oblique font. Bold headings appear in both cases, so bold in the PDF says
        // nothing about the rows; only the item fonts above do.
        EXPECT_EQ(fonts.contains(QStringLiteral("DejaVuSans-Oblique ")), c.italicInPdf) << fonts.toStdString();
        EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans-Bold "))) << "the headings";
    }
}

// Checks which lines a statement selects and how its balance runs, with B after a debit balance, A
// after a credit balance and no letter at zero.
TEST_F(CostCentreReports, StatementLinesWithRunningBalance)
{
    const QStringList f{"TARIH", "FISTURUADI", "HESAPKODU", "BORCTL", "ALACAKTL", "BAKIYE"};
    // The balance runs over the selected lines only: for 10 it goes 500, 700, 600, but with
    // accounts 770 to 770.99 the 760 line drops out and it goes 500, 400. An upper bound alone
    // works, unlike a lone first bound in the status report. A time is shown only when it is not
    // midnight, as in "31.12.2024 18:00".
    const struct Case {
        const char* name;
        const char* kod;
        const char* hesap1;
        const char* hesap2;
        bool ozel;
        QStringList rows;
    } cases[] = {
        {"a main centre, all accounts", "10", "", "", true,
         {"01.02.2024|Mahsup Fişi|770.01|500,00|0,00|500,00 (B)", "01.03.2024|Mahsup Fişi|760|200,00|0,00|700,00 (B)",
          "10.03.2024|Özel Fiş|770.02|0,00|100,00|600,00 (B)"}},
        {"without special vouchers", "10", "", "", false,
         {"01.02.2024|Mahsup Fişi|770.01|500,00|0,00|500,00 (B)", "01.03.2024|Mahsup Fişi|760|200,00|0,00|700,00 (B)"}},
        {"an account range", "10", "770", "770.99", true,
         {"01.02.2024|Mahsup Fişi|770.01|500,00|0,00|500,00 (B)", "10.03.2024|Özel Fiş|770.02|0,00|100,00|400,00 (B)"}},
        {"only the upper bound", "10", "", "761", true,
         {"01.03.2024|Mahsup Fişi|760|200,00|0,00|200,00 (B)"}},
        {"an intermediate centre", "10.01", "", "", true,
         {"01.02.2024|Mahsup Fişi|770.01|500,00|0,00|500,00 (B)", "10.03.2024|Özel Fiş|770.02|0,00|100,00|400,00 (B)"}},
        {"a posting centre to zero", "20", "", "", true,
         {"01.06.2024|Mahsup Fişi|770.01|0,00|50,00|50,00 (A)", "31.12.2024 18:00|Mahsup Fişi|770.01|50,00|0,00|0,00"}},
        {"a code not in the view", "99", "", "", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfMasrafEkstresi form(QString::fromUtf8(c.kod));
        form.FormShow();
        form.Edit1->setText(QString::fromUtf8(c.hesap1));
        form.Edit2->setText(QString::fromUtf8(c.hesap2));
        form.ozelfis->setChecked(c.ozel);
        form.Hesapla();
        EXPECT_EQ(all(*form.satirlar(), f), c.rows);
    }
}

TEST_F(CostCentreReports, StatementPrintsTheCentreAndTotals)
{
    // Gives 10 the two codes that the statement's heading prints; it must run before the form is
    // opened.
    db().exec("UPDATE MHMASRAF SET MASMEROK1='OK1', YETKIKODU='Y1' WHERE MASMERKOD='10'");
    bool acildi = false;
    // Only registers the handler; it runs when the seam below opens the form. It returns an int,
    // so it uses EXPECT with an early return, as ASSERT needs a void function.
    dialogs.onModal("TfMasrafEkstresi", [&] {
        auto* form = shown<TfMasrafEkstresi>();
        EXPECT_TRUE(form);
        if (!form) return 0;
        acildi = true;
        form->FormShow();
        EXPECT_EQ(form->windowTitle(), "Masraf Merkezi Ekstresi");
        EXPECT_EQ(form->aDateEdit1->date(), QDate(2024, 1, 1));
        EXPECT_TRUE(form->ozelfis->isChecked());
        QTemporaryDir dir;
        const QString pdf = dir.filePath("ekstre.pdf");
        {
            auto capture = vx::testing::printIntoPdf(pdf, [](const RaporYazdirIstegi& r) {
                EXPECT_EQ(r.DizaynKodu, "R_MUH_MASRAF_EKSTRE");
                // Leaves only this callback on failure, and so guards the access to the second
                // data set on the next line.
                ASSERT_EQ(r.Veriler.size(), 2);
                EXPECT_EQ(r.Veriler[1].Ad, "frxDBDataset2");
            });
            form->ToolButton1->click();
        }
        const QString text = vx::testing::pdfLines(pdf).join(u'\n');
        EXPECT_TRUE(text.contains("Masraf Merkezi Ekstresi")) << text.toStdString();
        EXPECT_TRUE(text.contains("Masraf Merkezi : 10 10 masrafı")) << text.toStdString();
        EXPECT_TRUE(text.contains("Özel Kod : OK1 Yetki Kodu : Y1")) << text.toStdString();
        EXPECT_TRUE(text.contains("01.03.2024 Mahsup Fişi 760 200,00 0,00 700,00 (B)")) << text.toStdString();
        EXPECT_TRUE(text.contains("Toplam : 700,00 100,00")) << text.toStdString();
        return 0;
    });
    masrafEkstresiSeam()(QStringLiteral("10"), nullptr);
    // Without this the test would pass with none of the handler's checks run if the form never
    // opened.
    EXPECT_TRUE(acildi);
}

// Accounts 600 > 600.01 > 600.01.001, 600.01.002, and 600.02; the same lines under cost centres.
class Summaries : public vx::testing::LedgerReportTest {
protected:
    // Posts the same lines once by account and once by cost centre, so both summaries can be held
    // to one set of expected rows. The 2023 line must appear in none of them.
    Summaries()
    {
        accounts({"600", "600.01", "600.01.001", "600.01.002", "600.02"});
        costCentres({"600", "600.01", "600.01.001", "600.01.002", "600.02"});
        for (const QString col : {QStringLiteral("HESAPKODU"), QStringLiteral("MASMERKOD")}) {
            post(col, "600.01.001", day(2024, 1, 1), 1000, 0, "51");
            post(col, "600.01.001", day(2024, 1, 15), 200, 0);
            post(col, "600.01.001", day(2024, 3, 10), 0, 150, "55");
            post(col, "600.01.002", day(2024, 3, 20), 0, 350);
            post(col, "600.02", day(2024, 2, 5), 100, 0);
            post(col, "600.01.001", QDateTime(QDate(2024, 12, 31), QTime(18, 0)), 0, 1050, "69");
            post(col, "600.01.001", day(2023, 6, 1), 999, 0);
        }
    }
};

TEST_F(Summaries, FifteenRowsByLevelForBothTrees)
{
    const QStringList f{"AYLAR", "BORC", "ALACAK", "BAKIYE", "BA1", "KBAKIYE", "BA2"};
    // BAKIYE is the row's own debit less credit and KBAKIYE the running sum; BA1 and BA2 give
    // their signs. For 600 the sum goes 1000, 1200, 1300, 950 and, after the closing credit of
    // 1050, -100. The type 51 line of 1 January belongs to Açılış, not OCAK, and the type 69 line
    // to Kapanış. The type 55 credit of 150 is in March for 600.01.001, but 600.01 and 600 expect
    // 350 there.
    const struct Case {
        const char* kod;
        // Açılış, OCAK, ŞUBAT, MART, NISAN, Kapanış, TOPLAM
        QStringList rows;
    } cases[] = {
        {"600.01.001",
         {"Açılış|1.000,00|0,00|1.000,00|B|1.000,00|B", "OCAK|200,00|0,00|200,00|B|1.200,00|B",
          "ŞUBAT|0,00|0,00|0,00||1.200,00|B", "MART|0,00|150,00|-150,00|A|1.050,00|B", "NISAN|0,00|0,00|0,00||1.050,00|B",
          "Kapanış|0,00|1.050,00|-1.050,00|A|0,00|", "TOPLAM|1.200,00|1.200,00|0,00|||"}},
        {"600.01",
         {"Açılış|1.000,00|0,00|1.000,00|B|1.000,00|B", "OCAK|200,00|0,00|200,00|B|1.200,00|B",
          "ŞUBAT|0,00|0,00|0,00||1.200,00|B", "MART|0,00|350,00|-350,00|A|850,00|B", "NISAN|0,00|0,00|0,00||850,00|B",
          "Kapanış|0,00|1.050,00|-1.050,00|A|-200,00|A", "TOPLAM|1.200,00|1.400,00|-200,00|A||"}},
        {"600",
         {"Açılış|1.000,00|0,00|1.000,00|B|1.000,00|B", "OCAK|200,00|0,00|200,00|B|1.200,00|B",
          "ŞUBAT|100,00|0,00|100,00|B|1.300,00|B", "MART|0,00|350,00|-350,00|A|950,00|B", "NISAN|0,00|0,00|0,00||950,00|B",
          "Kapanış|0,00|1.050,00|-1.050,00|A|-100,00|A", "TOPLAM|1.300,00|1.400,00|-100,00|A||"}},
        {"700", // not in the chart
         {"Açılış|0,00|0,00|0,00||0,00|", "OCAK|0,00|0,00|0,00||0,00|", "ŞUBAT|0,00|0,00|0,00||0,00|",
          "MART|0,00|0,00|0,00||0,00|", "NISAN|0,00|0,00|0,00||0,00|", "Kapanış|0,00|0,00|0,00||0,00|",
          "TOPLAM|0,00|0,00|0,00|||"}},
    };
    const auto picked = [&](DataSet& d) {
        QStringList out;
        // The global qualifier is needed because the local variable hides the function of the same
        // name. Below, value gives an empty string for a missing row, so a short result fails the
        // comparison instead of reading out of range.
        const QStringList all = ::all(d, f);
        EXPECT_EQ(all.size(), 15);
        for (int i : {0, 1, 2, 3, 4, 13, 14}) out << all.value(i);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kod);
        // The account form takes its code on construction and calculates in FormShow, while the
        // cost centre form takes the code in Hesapla.
        TfmhHesapOzeti hesap(QString::fromUtf8(c.kod));
        hesap.FormShow();
        EXPECT_EQ(picked(*hesap.hozet()), c.rows);
        TfMasrafHesapOzeti masraf;
        masraf.Hesapla(QString::fromUtf8(c.kod));
        EXPECT_EQ(picked(*masraf.hesapozet()), c.rows);
    }
    TfmhHesapOzeti hesap(QStringLiteral("600"));
    hesap.FormShow();
    // Covers the month labels that the picked rows leave out, and the order of all fifteen.
    QStringList labels;
    DataSet& d = *hesap.hozet();
    for (d.First(); !d.Eof(); d.Next()) labels << d.FieldByName("AYLAR").asString();
    EXPECT_EQ(labels.join(u','), "Açılış,OCAK,ŞUBAT,MART,NISAN,MAYIS,HAZİRAN,TEMMUZ,AĞUSTOS,EYLÜL,EKİM,KASIM,ARALIK,"
                                 "Kapanış,TOPLAM");
}

// Each handler adds one entry, so the final comparison also fails if a form does not open or opens
// twice.
TEST_F(Summaries, TheEditorsOpenThemModally)
{
    QStringList seen;
    dialogs.onModal("TfmhHesapOzeti", [&] {
        auto* f = shown<TfmhHesapOzeti>();
        if (f) seen << f->HesapKodu + u'|' + f->windowTitle() + u'|' + f->ToolButton3->text();
        return 0;
    });
    dialogs.onModal("TfMasrafHesapOzeti", [&] {
        auto* f = shown<TfMasrafHesapOzeti>();
        if (f) {
            // Moves to the Açılış row, whose debit for 600 is 1000, before the field is read.
            f->hesapozet()->First();
            seen << f->hesapozet()->FieldByName("BORC").displayText() + u'|' + f->BitBtn2->text();
        }
        return 0;
    });
    mhHesapOzetiAcSeam()(QStringLiteral("600.02"), nullptr);
    mhMasrafHesapOzetiAcSeam()(QStringLiteral("600"), nullptr);
    EXPECT_EQ(seen, (QStringList{"600.02|Hesap Özeti|      Çıkış      ", "1.000,00|Çıkış"}));
}

} // namespace
