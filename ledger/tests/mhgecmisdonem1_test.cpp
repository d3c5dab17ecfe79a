/*
 * Drives the past-period balance form through its buttons, datasets and grid, then compares the
 * messages shown and the rows left in MHGECMISM and MHGECMISH. A test opens the form, starts a
 * record with btnyeni, fills lines, calls save() and reads the tables back with SQL. Answers to
 * questions are queued on dialogs before the step that asks them. The fixture holds the form, and
 * the lines are reached through the form's own dataset.
 */
#include "core/db/schema.h"
#include "framework/datagrid.h"
#include "framework/u4listac.h"
#include "ledger/mhgecmisdonem1.h"
#include "ledger/tests/ledgerfixture.h"
#include "testing/linekeys.h"

#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

// The tables, delivered rows and accounts have to exist before open(), so the constructor makes
// them. Account 999 is left out on purpose: one test needs a code that is not in the chart.
class PastPeriod : public vx::testing::LedgerTest {
public:
    PastPeriod()
    {
        firm.createTables({"MHGECMISM", "MHGECMISH"});
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '1254'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_MHGECMISM', 'L_MHGECMISH')");
        accounts({"100", "100.01", "120", "320"});
    }
    // Runs before the base fixture is torn down, so the form goes while the database is still
    // there. If the form has already been destroyed, the pointer is null and the delete does
    // nothing.
    ~PastPeriod() override { delete form.data(); }

    // Returns the pointer so that ASSERT_TRUE(open()) ends a test at once when no form came back.
    TfGecmisDonem1* open()
    {
        form = mhGecmisDonem1Ac(false, false, {}, {}, nullptr);
        return form;
    }
    DataSet& lines() { return form->mhgecmish; }
    // F6 on the line's account cell, as the user opens the chart.
    void accountButton()
    {
        QAbstractItemView* v = form->cxGrid1->view();
        // recordRow() can be below zero when no record is current; the clamp then aims the key at
        // row 0.
        v->setCurrentIndex(v->model()->index(std::max(0, form->cxGrid1->recordRow()), form->cxGrid1->columnOf("HESAPKODU")));
        QTest::keyClick(v, Qt::Key_F6);
    }
    // Calls Edit() only from Browse. A line that is still being inserted stays an insert, so
    // typing into it does not change its state.
    void type(const char* field, const QVariant& v)
    {
        if (lines().State() == DataSetState::Browse) lines().Edit();
        lines().FieldByName(field).setValue(v);
    }
    // A new line (the first one of a new record is already there).
    void line(const char* account, double debit, double credit, bool append = true)
    {
        if (append) {
            if (lines().State() != DataSetState::Browse) lines().Post();
            lines().Append();
        }
        type("HESAPKODU", account);
        if (debit) type("BORC", debit);
        if (credit) type("ALACAK", credit);
    }
    void save()
    {
        // Forgets earlier messages, so that texts() afterwards holds just what this save showed.
        dialogs.clear();
        form->btnpost->click();
    }
    // Sorted by REFNO, so the result shows the order in which the lines were numbered. REFNO
    // itself is left out because it changes at a save; refnos() reads it separately.
    QStringList stored()
    {
        return rows("SELECT FISNO, HESAPKODU, BORC, ALACAK FROM MHGECMISH ORDER BY REFNO");
    }
    QStringList refnos() { return rows("SELECT REFNO FROM MHGECMISH ORDER BY REFNO"); }
    QPointer<TfGecmisDonem1> form;
};

// Two refused saves with different reasons: first with the empty line in place, then with no line
// at all. Neither may leave a row in the tables.
TEST_F(PastPeriod, ANewRecordStartsWithOneEmptyLineThatCannotBeSaved)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(form->windowTitle(), "Geçmiş Dönem");
    EXPECT_EQ(form->EkranKodu, "1254");
    EXPECT_EQ(form->ModulKodu, "M_MUH_GECMISYIL");
    form->btnyeni->click();
    ASSERT_EQ(form->MHGECMISM.State(), DataSetState::Insert);
    EXPECT_EQ(form->MHGECMISM.FieldByName("FISNO").asInteger(), 1);
    EXPECT_EQ(form->MHGECMISM.FieldByName("DONEMKODU").asString(), "");
    // Both dates are compared with a fixed day, so the result must not depend on the day the test
    // is run.
    EXPECT_EQ(form->MHGECMISM.FieldByName("BASTARIH").asDateTime().date(), QDate(2024, 3, 15));
    EXPECT_EQ(form->MHGECMISM.FieldByName("BITTARIH").asDateTime().date(), QDate(2024, 3, 15));
    // A line still in Insert is not yet part of RecordCount, so it is added by hand; posted or
    // pending, there must be one line.
    ASSERT_EQ(lines().RecordCount() + (lines().State() == DataSetState::Insert ? 1 : 0), 1);
    EXPECT_EQ(lines().FieldByName("BORC").asFloat(), 0);
    EXPECT_EQ(lines().FieldByName("ALACAK").asFloat(), 0);
    EXPECT_EQ(lines().FieldByName("FISNO").asInteger(), 1);

    save();
    EXPECT_EQ(dialogs.texts().value(0), "Borç veya Alacak rakamı giriniz");
    EXPECT_EQ(form->MHGECMISM.State(), DataSetState::Insert) << "the record stays in edit";
    EXPECT_EQ(count("MHGECMISM"), 0);
    EXPECT_EQ(count("MHGECMISH"), 0);

    // Without any line: "Hareket girilmemiş".
    lines().First();
    lines().Delete();
    ASSERT_EQ(lines().RecordCount(), 0);
    save();
    EXPECT_EQ(dialogs.texts().value(0), "Hareket girilmemiş");
    EXPECT_EQ(count("MHGECMISM"), 0);
}

TEST_F(PastPeriod, LinesAreStoredSortedByAccountWithNewNumbersAtEverySave)
{
    ASSERT_TRUE(open());
    form->btnyeni->click();
    // Typed as 320, 100.01, 120 but expected back as 100.01, 120, 320, which shows that the save
    // sorts by account and does not keep the typing order.
    line("320", 0, 700, false);
    line("100.01", 500, 0);
    line("120", 200, 0);
    save();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(count("MHGECMISM"), 1);
    EXPECT_EQ(stored(), (QStringList{"1|100.01|500|0", "1|120|200|0", "1|320|0|700"}));
    const QStringList first = refnos();
    ASSERT_EQ(first.size(), 3);
    // The lines shown are those read back, in the stored order, with their names.
    EXPECT_EQ(lines().RecordCount(), 3);
    lines().First();
    EXPECT_EQ(lines().FieldByName("HESAPKODU").asString(), "100.01");
    EXPECT_EQ(lines().FieldByName("HESAPADI").asString(), "100.01 hesabı");

    // Saved again: every line takes a new number.
    form->btnedit->click();
    save();
    EXPECT_EQ(dialogs.texts(), QStringList());
    const QStringList second = refnos();
    EXPECT_EQ(stored(), (QStringList{"1|100.01|500|0", "1|120|200|0", "1|320|0|700"}));
    // stored() looks the same before and after the second save, so only the numbers can show that
    // the lines were written anew. No number of the first save may come back.
    for (const QString& r : second) EXPECT_FALSE(first.contains(r)) << r.toStdString();
}

// The same balances typed into the grid with the keys: the record's first line, there from
// the start, is the one typed into first.
TEST_F(PastPeriod, LinesTypedIntoTheGridWithTheKeysAreSaved)
{
    ASSERT_TRUE(open());
    form->resize(1000, 600);
    form->show();
    form->btnyeni->click();
    DataGrid& g = *form->cxGrid1;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"HESAPKODU", "320"}, {"ALACAK", "700"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"HESAPKODU", "100.01"}, {"BORC", "700"}}));
    // Two rows and not three: the first typed line filled the one already there and left no empty
    // line behind.
    EXPECT_EQ(g.model()->rowCount(), 2);
    save();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(stored(), (QStringList{"1|100.01|700|0", "1|320|0|700"}));
}

// A line holds a debit or a credit. With ALACAK at 50, typing BORC 20 shows the message and puts
// BORC back to 0; the amount entered first is kept. The second half checks the same with the
// fields swapped.
TEST_F(PastPeriod, ASecondAmountOnALineIsResetWithItsMessage)
{
    ASSERT_TRUE(open());
    form->btnyeni->click();
    line("100.01", 0, 50, false);
    dialogs.clear();
    type("BORC", 20);
    EXPECT_EQ(dialogs.texts(), QStringList{"Borc veya Alacak Giriniz."});
    EXPECT_EQ(lines().FieldByName("BORC").asFloat(), 0);
    EXPECT_EQ(lines().FieldByName("ALACAK").asFloat(), 50) << "the credit stays";
    // The other way round.
    line("120", 30, 0);
    dialogs.clear();
    type("ALACAK", 9);
    EXPECT_EQ(dialogs.texts(), QStringList{"Borc veya Alacak Giriniz."});
    EXPECT_EQ(lines().FieldByName("ALACAK").asFloat(), 0);
    EXPECT_EQ(lines().FieldByName("BORC").asFloat(), 30);
    save();
    // The credit of 50 and the debit of 30 are stored although the totals differ.
    EXPECT_EQ(stored(), (QStringList{"1|100.01|0|50", "1|120|30|0"}));
}

TEST_F(PastPeriod, TheAccountButtonWritesTheChosenCodeIntoTheLine)
{
    ASSERT_TRUE(open());
    QString mode;
    // Replaces the chart window with a function that picks 320 at once. The returned object must
    // stay alive, since the replacement lasts as long as it does.
    auto chart = hesapPlaniListeSeam().scoped([&](const QString& m, Database&, QString& out) {
        mode = m;
        out = QStringLiteral("320");
        return true;
    });
    accountButton(); // browsing: the grid takes nothing
    EXPECT_EQ(lines().RecordCount(), 0);
    form->btnyeni->click();
    accountButton();
    EXPECT_EQ(lines().FieldByName("HESAPKODU").asString(), "320");
    EXPECT_EQ(lines().FieldByName("HESAPADI").asString(), "320 hesabı");
}

// The form asks about the unknown code twice, once when it is typed and again at the save. Both
// answers are No, so the save stops and the record stays in Insert with both tables empty.
TEST_F(PastPeriod, AnAccountOutsideTheChartStopsTheSaveBeforeAnythingIsWritten)
{
    ASSERT_TRUE(open());
    form->btnyeni->click();
    line("100.01", 10, 0, false);
    dialogs.answer(mrNo); // no new account when typed
    line("999", 5, 0);
    dialogs.answer(mrNo); // nor at the save
    save();
    EXPECT_EQ(count("MHGECMISM"), 0);
    EXPECT_EQ(count("MHGECMISH"), 0);
    EXPECT_EQ(form->MHGECMISM.State(), DataSetState::Insert);
}

TEST_F(PastPeriod, DeletingARecordRemovesItsLinesAndTouchesNoVoucher)
{
    insert("MHGECMISM", {{"FISNO", 4}, {"DONEMKODU", "2009"}});
    insert("MHGECMISH", {{"REFNO", 1}, {"FISNO", 4}, {"HESAPKODU", "100.01"}, {"BORC", 10}, {"ALACAK", 0}});
    // A line of another record, FISNO 5, which must survive. The voucher line below shares FISNO 4
    // with the deleted record, so a delete that reached into MHFISH by that number would show up.
    insert("MHGECMISH", {{"REFNO", 2}, {"FISNO", 5}, {"HESAPKODU", "120"}, {"BORC", 3}, {"ALACAK", 0}});
    insert("MHFISH", {{"REFNO", 9}, {"FISNO", 4}, {"HESAPKODU", "100.01"}, {"BORCTL", 10}});
    ASSERT_TRUE(open());
    form->DBGrid1DblClick();
    ASSERT_EQ(form->MHGECMISM.FieldByName("FISNO").asInteger(), 4);
    EXPECT_EQ(lines().RecordCount(), 1);
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(count("MHGECMISM"), 0);
    EXPECT_EQ(rows("SELECT FISNO, HESAPKODU FROM MHGECMISH"), QStringList{"5|120"});
    EXPECT_EQ(rows("SELECT REFNO, FISNO FROM MHFISH"), QStringList{"9|4"});
}

} // namespace
