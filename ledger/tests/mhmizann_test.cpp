/*
 * Tests the trial balance form against a small ledger for 2024: the rows it lists per level,
 * filter and account range, and what it hands to printing, layout design and Excel. The fixture
 * posts the entries, open() creates the form, and pressing the list button computes the rows that
 * listed() reads back as text. The rows stay in the form's data set and the grand totals in
 * sonuc(), so both are read after a listing. The form switches between a query page and a list
 * page, and a test that lists twice has to go back to the query page in between.
 */
#include "core/dataset/dataset.h"
#include "framework/formseams.h"
#include "framework/unboundedits.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "ledger/mhmizann.h"
#include "ledger/tests/ledgerreports.h"
#include "reporting/tests/pdftext.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

class TrialBalance : public vx::testing::LedgerReportTest {
protected:
    TrialBalance()
    {
        // Three levels under 100 and 120; 320 and 600 main posting accounts.
        accounts({"100", "100.01", "100.01.001", "100.01.002", "100.02", "120", "120.01", "120.01.01",
                  "120.01.01.001", "320", "600"});
        const QString h = QStringLiteral("HESAPKODU");
        post(h, "100.01.001", day(2024, 1, 10), 1000, 0);
        // If the end date were compared as midnight, this 15:00 entry would drop out and
        // 100.01.001 would show a balance of 1.000,00 instead of 700,00.
        post(h, "100.01.001", QDateTime(QDate(2024, 12, 31), QTime(15, 0)), 0, 300); // the last day counts whole
        post(h, "100.01.002", day(2024, 2, 1), 0, 200);
        // Were this entry counted, 100.02 would show 130 debit instead of 80. The entry after it,
        // dated one day before the range, would likewise make it 150.
        post(h, "100.02", day(2024, 3, 1), 50, 0, "55");  // special: in no figure
        post(h, "100.02", day(2023, 12, 31), 70, 0);      // before the range
        post(h, "100.02", day(2024, 5, 1), 80, 0);
        // Cancels the 80 above, which makes 100.02 the account that tells the two filters apart:
        // hiding unmoved accounts keeps it, hiding zero balances drops it.
        post(h, "100.02", day(2024, 5, 2), 0, 80);        // moved, no balance
        post(h, "120.01.01.001", day(2024, 3, 5), 400, 0); // two levels under 120.01
        post(h, "320", day(2024, 4, 1), 0, 900);
        post(h, "320", day(2025, 1, 1), 0, 5);             // after the range
    }
    // The QPointer turns null if the form has already been destroyed, and deleting null does
    // nothing, so the form can't be deleted twice. This runs before the base fixture is torn down.
    ~TrialBalance() override { delete form.data(); }

    // Keeps the form in the fixture for listed() and the destructor, and also returns it so that
    // ASSERT_TRUE(open()) stops a test before it uses a null form.
    Tfmhmizann* open()
    {
        form = mhMizannAc();
        return form;
    }
    // The list as "code|debit|credit|debit balance|credit balance", the code as shown.
    QStringList listed()
    {
        // Walks the form's own data set from the first row and leaves it at the end. The amounts
        // are compared as formatted text, such as "1.080,00". The code keeps its leading blanks,
        // one more than the dots in it: " 100", "  100.01", "   100.01.001".
        QStringList out;
        DataSet& d = *form->mizanrapor();
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName("HESAPKODU").asString() + u'|' + d.FieldByName("BORC").displayText() + u'|'
                       + d.FieldByName("ALACAK").displayText() + u'|' + d.FieldByName("BBORC").displayText() + u'|'
                       + d.FieldByName("BALACAK").displayText();
        return out;
    }
    QPointer<Tfmhmizann> form;
};

TEST_F(TrialBalance, OpensOnTheQueryPageWithTheWorkingYear)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(form->windowTitle(), "Mizan Raporu");
    EXPECT_FALSE(form->listeSayfasinda());
    EXPECT_EQ(form->aDateEdit1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(form->aDateEdit2->date(), QDate(2024, 12, 31));
    EXPECT_EQ(form->ComboBox1->currentText(), "1");
    EXPECT_EQ(form->ComboBox2->currentText(), "Listelenecek");
    EXPECT_EQ(form->ComboBox3->currentText(), "Listelenecek");
    // Printing and Excel need a computed list, so they are off on the query page, while listing
    // and design are on. The list page reverses all four.
    EXPECT_FALSE(form->tbRapor1->isEnabled());
    EXPECT_FALSE(form->tbRapor2->isEnabled());
    EXPECT_TRUE(form->tbListe->isEnabled());
    EXPECT_TRUE(form->tbDizayn->isEnabled());
    EXPECT_EQ(form->tbCikis->text(), "Çıkış");
    // The list layout's columns.
    form->tbListeClick();
    EXPECT_TRUE(form->listeSayfasinda());
    EXPECT_EQ(form->tbCikis->text(), "Geri");
    EXPECT_TRUE(form->tbRapor1->isEnabled());
    EXPECT_TRUE(form->tbRapor2->isEnabled());
    EXPECT_FALSE(form->tbListe->isEnabled());
    EXPECT_FALSE(form->tbDizayn->isEnabled());
    // On the list page this button only goes back; its caption tells which of its two roles it
    // has.
    form->tbCikisClick();
    EXPECT_FALSE(form->listeSayfasinda());
    EXPECT_EQ(form->tbCikis->text(), "Çıkış");
    EXPECT_FALSE(form->tbRapor1->isEnabled());
}

TEST_F(TrialBalance, ListsByLevelFiltersAndBounds)
{
    // One combination of filters with the rows and totals it must give. The totals add up the
    // posting accounts' own balances, while a row nets its children: for 100 to 100.99 the row
    // shows 500 debit balance, but the totals have 700 and 200. Bounds don't cut a parent's
    // figures either: up to 100.01.001, account 100 still shows 1.080,00 although the total debit
    // is 1000. An empty second bound still limits the list, so a first bound alone gives no rows.
    const struct Case {
        const char* name;
        const char* kod1;
        const char* kod2;
        // Index into the level box: 0 lists main accounts, 1 adds codes with one dot, and 3 goes
        // down to 120.01.01.001.
        int seviye;
        int hareketsiz; // 0 "Listelenecek", 1 "Listelenmeyecek"
        int bakiyesiz;
        QStringList rows;
        const char* totals; // btop|atop|bb|ab
    } cases[] = {
        {"every level",
         "", "", 3, 0, 0,
         {" 100|1.080,00|580,00|500,00|0,00", "  100.01|1.000,00|500,00|500,00|0,00",
          "   100.01.001|1.000,00|300,00|700,00|0,00", "   100.01.002|0,00|200,00|0,00|200,00",
          "  100.02|80,00|80,00|0,00|0,00", " 120|400,00|0,00|400,00|0,00",
          // An intermediate account sums its direct children only.
          "  120.01|0,00|0,00|0,00|0,00", "   120.01.01|400,00|0,00|400,00|0,00",
          "    120.01.01.001|400,00|0,00|400,00|0,00", " 320|0,00|900,00|0,00|900,00", " 600|0,00|0,00|0,00|0,00"},
         "1480|1480|1100|1100"},
        {"main accounts only", "", "", 0, 0, 0,
         {" 100|1.080,00|580,00|500,00|0,00", " 120|400,00|0,00|400,00|0,00", " 320|0,00|900,00|0,00|900,00",
          " 600|0,00|0,00|0,00|0,00"},
         "1480|1480|1100|1100"},
        {"level one", "", "", 1, 0, 0,
         {" 100|1.080,00|580,00|500,00|0,00", "  100.01|1.000,00|500,00|500,00|0,00", "  100.02|80,00|80,00|0,00|0,00",
          " 120|400,00|0,00|400,00|0,00", "  120.01|0,00|0,00|0,00|0,00", " 320|0,00|900,00|0,00|900,00",
          " 600|0,00|0,00|0,00|0,00"},
         "1480|1480|1100|1100"},
        {"without the unmoved", "", "", 3, 1, 0,
         {" 100|1.080,00|580,00|500,00|0,00", "  100.01|1.000,00|500,00|500,00|0,00",
          "   100.01.001|1.000,00|300,00|700,00|0,00", "   100.01.002|0,00|200,00|0,00|200,00",
          "  100.02|80,00|80,00|0,00|0,00", " 120|400,00|0,00|400,00|0,00", "   120.01.01|400,00|0,00|400,00|0,00",
          "    120.01.01.001|400,00|0,00|400,00|0,00", " 320|0,00|900,00|0,00|900,00"},
         "1480|1480|1100|1100"},
        {"without zero balances", "", "", 3, 0, 1,
         {" 100|1.080,00|580,00|500,00|0,00", "  100.01|1.000,00|500,00|500,00|0,00",
          "   100.01.001|1.000,00|300,00|700,00|0,00", "   100.01.002|0,00|200,00|0,00|200,00",
          " 120|400,00|0,00|400,00|0,00", "   120.01.01|400,00|0,00|400,00|0,00",
          "    120.01.01.001|400,00|0,00|400,00|0,00", " 320|0,00|900,00|0,00|900,00"},
         "1480|1480|1100|1100"},
        // The totals take the posting accounts of the range, listed or not.
        {"a range at level zero", "100", "100.99", 0, 0, 0, {" 100|1.080,00|580,00|500,00|0,00"}, "1080|580|700|200"},
        {"only the first bound", "120", "", 3, 0, 0, {}, "0|0|0|0"},
        {"only the second bound", "", "100.01.001", 3, 0, 0,
         {" 100|1.080,00|580,00|500,00|0,00", "  100.01|1.000,00|500,00|500,00|0,00",
          "   100.01.001|1.000,00|300,00|700,00|0,00"},
         "1000|300|700|0"},
    };
    ASSERT_TRUE(open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets all five inputs, because the form stays open and would otherwise keep
        // the previous case's choices.
        form->aComboEdit1->setText(QString::fromUtf8(c.kod1));
        form->aComboEdit2->setText(QString::fromUtf8(c.kod2));
        form->ComboBox1->setCurrentIndex(c.seviye);
        form->ComboBox2->setCurrentIndex(c.hareketsiz);
        form->ComboBox3->setCurrentIndex(c.bakiyesiz);
        form->tbListe->click();
        EXPECT_EQ(listed(), c.rows);
        const MizanSonucu& s = form->sonuc();
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4").arg(s.btop).arg(s.atop).arg(s.bb).arg(s.ab), QString::fromUtf8(c.totals));
        // Without going back, the next case's click would do nothing, since the list button is
        // disabled on the list page.
        form->tbCikis->click();
    }
}

// Lines on a code the chart lacks (the integration's placeholder) are listed after the
// chart's rows and counted in the totals, which the list shows on its totals line.
TEST_F(TrialBalance, ThePlaceholderAccountIsListedAndTheTotalsLineShowsTheGrandTotals)
{
    // Adds 250 to the debit side only, so the totals become 1730 and 1480, and the balances 1350
    // and 1100.
    post(QStringLiteral("HESAPKODU"), "XXX", day(2024, 6, 1), 250, 0);
    ASSERT_TRUE(open());
    form->show();
    // Even at main account level the placeholder gets its own row.
    form->ComboBox1->setCurrentIndex(0);
    QTest::mouseClick(form->tbListe, Qt::LeftButton);
    const QStringList rows = listed();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.back(), " XXX|250,00|0,00|250,00|0,00");
    const MizanSonucu& s = form->sonuc();
    EXPECT_EQ(QStringLiteral("%1|%2|%3|%4").arg(s.btop).arg(s.atop).arg(s.bb).arg(s.ab), "1730|1480|1350|1100");
    DataGrid* g = form->cxGrid1;
    ASSERT_TRUE(g->footerVisible());
    g->footerTotals();
    const QStringList footer{g->footerText(g->columnOf("BORC")), g->footerText(g->columnOf("ALACAK")),
                             g->footerText(g->columnOf("BBORC")), g->footerText(g->columnOf("BALACAK"))};
    EXPECT_EQ(footer, (QStringList{"1.730,00", "1.480,00", "1.350,00", "1.100,00"}));
    // Beyond the bounds it stays out, of the list and of the totals.
    form->tbCikis->click();
    // "XXX" sorts after "600", so these bounds leave it out and the debit total falls back from
    // 1730 to 1480.
    form->aComboEdit1->setText("100");
    form->aComboEdit2->setText("600");
    form->tbListe->click();
    EXPECT_FALSE(listed().join(u';').contains("XXX"));
    EXPECT_EQ(form->sonuc().btop, 1480);
}

TEST_F(TrialBalance, TheReportPrintsTheListWithItsTotalsAndDates)
{
    ASSERT_TRUE(open());
    form->ComboBox1->setCurrentIndex(3);
    form->tbListe->click();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("mizan.pdf");
    QList<RaporParametre> params;
    {
        // The callback sees the request as the form built it. A failed ASSERT in here only leaves
        // the callback, not the test; params then stays empty and the size check further down
        // stops the test.
        auto capture = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
            EXPECT_EQ(r.DizaynKodu, "R_MUH_MIZAN_RAPORU");
            ASSERT_EQ(r.Veriler.size(), 1);
            EXPECT_EQ(r.Veriler[0].Ad, "frxDBDataset1");
            params = r.Parametreler;
        });
        form->tbRapor1->click();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The totals go as numbers and the dates as dates, never as script text.
    ASSERT_EQ(params.size(), 6);
    EXPECT_EQ(params[0].Ad, "btop");
    EXPECT_EQ(params[0].Deger.typeId(), QMetaType::Double);
    EXPECT_EQ(params[4].Deger, QDate(2024, 1, 1));
    const QString text = vx::testing::pdfLines(pdf).join(u'\n');
    EXPECT_TRUE(text.contains("MİZAN")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sayfa: 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("Başlangıç Tarihi : 01.01.2024")) << text.toStdString();
    EXPECT_TRUE(text.contains("Bitiş Tarihi : 31.12.2024")) << text.toStdString();
    EXPECT_TRUE(text.contains("100.01.002 100.01.002 hesabı 0,00 200,00 0,00 200,00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Toplam : 1.480,00 1.480,00 1.100,00 1.100,00")) << text.toStdString();
    // Eleven is the number of rows that the deepest level lists with both filters off.
    EXPECT_TRUE(text.contains("Listelenen : 11")) << text.toStdString();
}

TEST_F(TrialBalance, ListDesignNeedsItsRightAndNamesTheLayout)
{
    ASSERT_TRUE(open());
    QStringList asked;
    // Stands in for the layout designer and records its arguments, so no designer window opens.
    // Design is available on the query page, so nothing has to be listed first.
    auto designer = formSeams().Tfrapharm_lst.scoped(
        [&](QWidget*, const QString& caption, const QString& kod, const QString& no, const QString& grup) {
            asked << caption + u'|' + kod + u'|' + no + u'|' + grup;
        });
    form->tbDizayn->click();
    EXPECT_EQ(asked, QStringList{"Mizan Raporu|L_MHMIZAN|01|L"});
}

// "Excel" hands the list's grid to the export; a user whose "YTK_EXCEL" is off gets the
// refusal and no export.
TEST_F(TrialBalance, ExcelNeedsItsSubRight)
{
    ASSERT_TRUE(open());
    form->tbListe->click();
    QList<DataGrid*> exported;
    auto excel = formSeams().cxGridExcelAc.scoped([&](DataGrid* g) { exported << g; });
    // From here on the clicks run as user 5, for whom this test has not yet stored a right, and
    // the export goes through.
    scope.user(QStringLiteral("5"));
    dialogs.clear();
    form->tbRapor2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    ASSERT_EQ(exported.size(), 1);
    EXPECT_EQ(exported.first(), form->cxGrid1);
    EXPECT_EQ(exported.first()->dataSet()->RecordCount(), form->mizanrapor()->RecordCount());

    // The form stays open while the right changes, so the second click is refused only if the
    // right is looked up at the time of the click.
    db().exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_YTK', 'YTK_EXCEL', 'H')");
    form->tbRapor2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    EXPECT_EQ(exported.size(), 1);
}

TEST_F(TrialBalance, EnterListsAndEscapeGoesBackThenCloses)
{
    ASSERT_TRUE(open());
    // sendEvent delivers the key straight to the form and returns once it is handled, so the event
    // can live on the stack and the result can be checked at once.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form, &enter);
    EXPECT_TRUE(form->listeSayfasinda());
    // The untouched level box stands at "1", which gives seven rows: 100, 100.01, 100.02, 120,
    // 120.01, 320 and 600.
    EXPECT_EQ(form->mizanrapor()->RecordCount(), 7);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &esc);
    EXPECT_FALSE(form->listeSayfasinda());
    EXPECT_EQ(form->mizanrapor()->RecordCount(), 7); // kept until the next computation
}

} // namespace
