/*
 * Drives the credit card slip form through its buttons, datasets and plan dialog, then checks what
 * reached the database. A slip is a KKM header with KKH instalment lines, and a save mirrors its
 * total into one BANKAH row and one CARIHAR row. The fixture keeps the open form and offers short
 * steps to fill a line, save, or fill in the plan dialog. The save and plan steps return the
 * messages shown, so an empty list means that nothing was said. Two tests call the due date and
 * plan functions directly, without a form.
 */
#include "finance/kredik.h"
#include "finance/tests/moneydocsfixture.h"

#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/formregistry.h"
#include "framework/unboundedits.h"
#include "testing/linekeys.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

class KredikTest : public vx::testing::MoneyDocsTest {
protected:
    // The pointer turns null when the form is destroyed elsewhere, and deleting null does nothing.
    // This body runs before the base fixture's destructor, so the form goes while the base is
    // still there.
    ~KredikTest() override { delete slip.data(); }
    Tfkredik* open()
    {
        slip = kredikAc(false, false, QString(), QString(), QString());
        return slip;
    }
    void set(const char* field, const QVariant& v) { slip->kkm.FieldByName(QLatin1String(field)).setValue(v); }
    // An instalment typed into the grid.
    void instalment(double tutar, bool append = true)
    {
        // With append false the amount goes into the current line, which after "new" is the one
        // the slip has already started. With append true a line still being typed is posted first,
        // so it is kept before the next one begins. The final Post leaves the line set in Browse.
        DataSet& l = slip->kkh;
        if (append) {
            if (l.State() != DataSetState::Browse) l.Post();
            l.Append();
        } else if (l.State() == DataSetState::Browse) {
            l.Edit();
        }
        l.FieldByName("TUTAR").setValue(tutar);
        l.Post();
    }
    QStringList save()
    {
        // Cleared first, so the returned texts belong to this save alone.
        dialogs.clear();
        slip->btnpost->click();
        return dialogs.texts();
    }
    // The plan dialog with its three values, ended with "Tamam"; the messages shown.
    QStringList plan(double toplam, const QString& sayi, const QDate& ilk)
    {
        dialogs.clear();
        // The handler has to be in place before the menu action is triggered below, because it
        // fills and closes the dialog while that call is running. If no such dialog is found it
        // returns 0 and the fields stay untouched.
        dialogs.onModal("Tfkredikpln", [&] {
            Tfkredikpln* d = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* c = qobject_cast<Tfkredikpln*>(w)) d = c;
            if (!d) return 0;
            // Read before the date is overwritten a few lines down; this is the first due date the
            // form itself offered.
            proposed = d->edtIlkVade->date();
            d->edtToplam->setValue(toplam);
            d->edtTaksit->setText(sayi);
            d->edtIlkVade->setDate(ilk);
            d->btnTamam->click();
            return d->result();
        });
        slip->PlanOlustur1->trigger();
        return dialogs.texts();
    }
    QStringList instalments()
    {
        return rows("SELECT VTARIH, TUTAR, TUTARTL, DOVKOD FROM KKH ORDER BY VTARIH");
    }
    QPointer<Tfkredik> slip;
    QDate proposed;
};

TEST_F(KredikTest, DueDatesFallOnTheCardsDayOfTheNextMonth)
{
    struct Case {
        QDate from;
        const char* day;
        QDate due;
    };
    // A blank or unreadable day counts as the 1st. A day the next month lacks is cut to its last
    // one, so 31 gives 30 April, and 29 February in the leap year 2024. A December purchase moves
    // into January of the next year.
    const Case cases[] = {
        {QDate(2024, 3, 5), "15", QDate(2024, 4, 15)}, {QDate(2024, 3, 5), "", QDate(2024, 4, 1)},
        {QDate(2024, 3, 5), "x", QDate(2024, 4, 1)},   {QDate(2024, 3, 5), "31", QDate(2024, 4, 30)},
        {QDate(2024, 1, 20), "31", QDate(2024, 2, 29)}, {QDate(2024, 12, 20), "10", QDate(2025, 1, 10)},
    };
    for (const Case& c : cases) EXPECT_EQ(kkVadeTarihi(c.from, c.day), c.due) << c.day;
}

TEST_F(KredikTest, APlanAddsUpToItsTotalAndKeepsTheMonthEnds)
{
    struct Case {
        double total;
        int count;
        QDate first;
        QList<double> amounts;
        QList<QDate> dues;
    };
    // Each amount is the total divided by the count and rounded to two decimals, and the last one
    // takes what is left: 1000 / 3 gives 333.33 twice and then 333.34. Rounding can also go up:
    // 0.05 / 3 gives 0.02 twice and leaves 0.01. Due dates are counted from the first date, not
    // from the previous one, so 31 January is followed by 29 February and then by 31 March again.
    const Case cases[] = {
        {1000, 3, QDate(2024, 1, 31), {333.33, 333.33, 333.34},
         {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 31)}},
        {100, 1, QDate(2024, 5, 10), {100}, {QDate(2024, 5, 10)}},
        {10, 4, QDate(2023, 11, 30), {2.5, 2.5, 2.5, 2.5},
         {QDate(2023, 11, 30), QDate(2023, 12, 30), QDate(2024, 1, 30), QDate(2024, 2, 29)}},
        {0.05, 3, QDate(2024, 1, 1), {0.02, 0.02, 0.01}, {QDate(2024, 1, 1), QDate(2024, 2, 1), QDate(2024, 3, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const QList<KKTaksit> p = kkPlan(c.total, c.count, c.first, 2);
        ASSERT_EQ(p.size(), c.count);
        double sum = 0;
        for (int i = 0; i < p.size(); ++i) {
            EXPECT_DOUBLE_EQ(p[i].tutar, c.amounts[i]);
            EXPECT_EQ(p[i].vade, c.dues[i]);
            sum += p[i].tutar;
        }
        // Compared with a tolerance because the decimal amounts are not exact as doubles.
        EXPECT_NEAR(sum, c.total, 1e-9);
    }
}

TEST_F(KredikTest, APurchaseSlipWritesTheCardRowAndTheAccountRow)
{
    ASSERT_TRUE(open());
    slip->btnyeni->click();
    ASSERT_EQ(slip->kkm.State(), DataSetState::Insert);
    EXPECT_EQ(slip->kkm.FieldByName("ISLEMTUR").asString(), "43");
    EXPECT_EQ(slip->kkm.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(slip->kkh.State(), DataSetState::Insert);
    set("BKODU", "KK");
    set("KODU", "C1");
    set("ACIKLAMA", "Ofis malzemesi");
    set("EVRAKNO", "S-1");
    set("MASKOD", "YAKIT");
    // The first amount fills the line the new slip came with, the second appends one, so the
    // header must come to 700 + 500 = 1200.
    instalment(700, false);
    instalment(500);
    EXPECT_EQ(save(), QStringList{});
    const double refno = slip->kkm.FieldByName("REFNO").asFloat();
    EXPECT_EQ(rows("SELECT TUTAR, TUTARTL FROM KKM"), QStringList{"1200|1200"});
    // The two mirrored rows stand on opposite sides: for a purchase the bank row has BA "A" and
    // the account row BA "B". Both carry the slip's number, in KKREFNO and KREFNO, and build their
    // text from the slip's own ACIKLAMA.
    EXPECT_EQ(rows("SELECT BKODU, KKREFNO, ISLEMTUR, HESTUR, BA, TUTAR, TUTARTL, DOVKOD, ACIKLAMA, KA, BHREFNO FROM BANKAH"),
              QStringList{QStringLiteral("KK|%1|43|AKRK|A|1200|1200|TL|KK Alış C1 Ofis malzemesi|K|0").arg(refno)});
    EXPECT_EQ(rows("SELECT KODU, BA, TUTAR, ICINSI, KREFNO, CEVRAK, CACIKLAMA, KA, MASKOD FROM CARIHAR"),
              QStringList{QStringLiteral("C1|B|1200|K|%1|S-1|(KK.Slip) Ofis malzemesi|K|YAKIT").arg(refno)});
    EXPECT_EQ(value("SELECT COUNT(*) FROM KKH WHERE REFNOM=:N AND TUTARTL=TUTAR AND DOVKOD='TL'", {{"N", refno}}).toInt(), 2);

    // A sale saved again: the two mirrored rows are written anew, still two.
    slip->btnedit->click();
    set("ISLEMTUR", "42");
    EXPECT_EQ(save(), QStringList{});
    // Changing ISLEMTUR from 43 to 42 swaps both sides, turns HESTUR into BKRK and leaves the
    // account row without a MASKOD.
    EXPECT_EQ(rows("SELECT ISLEMTUR, HESTUR, BA, ACIKLAMA FROM BANKAH"), QStringList{"42|BKRK|B|KK Satış C1 Ofis malzemesi"});
    EXPECT_EQ(rows("SELECT BA, COALESCE(MASKOD,'') FROM CARIHAR"), QStringList{"A|"});

    dialogs.clear();
    // The answer is queued before the click, since the question comes up while the click is being
    // handled.
    dialogs.answer(mrYes);
    slip->btniptal->click();
    EXPECT_EQ(count("KKM") + count("KKH") + count("BANKAH") + count("CARIHAR"), 0);
    // The delete leaves one LOGBILGI row naming the table, the slip's number and its date.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"),
              QStringList{QStringLiteral("KKM|D|OLDREFNOM=%1|,Tarih: 05.03.2024").arg(refno)});
}

TEST_F(KredikTest, TheSlipRefusesABankAccountAnEmptyPlanAndAZeroInstalment)
{
    ASSERT_TRUE(open());
    slip->btnyeni->click();
    set("BKODU", "B1");
    set("KODU", "C1");
    // The line is valid, so the only thing left to refuse is B1, which is a bank account and not a
    // card.
    instalment(10, false);
    EXPECT_EQ(save(), QStringList{"Kredi kartı kodu giriniz"});
    set("BKODU", "KK");
    instalment(0);
    EXPECT_EQ(save(), QStringList{}); // stopped without a word
    // The header is still being edited after the refusal, so the user can correct the slip and
    // save again.
    EXPECT_NE(slip->kkm.State(), DataSetState::Browse);
    // Takes out the zero line and then the line of 10, which leaves the slip with no lines at all.
    slip->kkh.Last();
    slip->kkh.Delete();
    slip->kkh.First();
    slip->kkh.Delete();
    EXPECT_EQ(save(), QStringList{"Hareket girilmemiş"});
    slip->btncancel->click();
    EXPECT_EQ(count("KKM") + count("BANKAH") + count("CARIHAR"), 0);
}

TEST_F(KredikTest, ThePlanDialogAddsItsInstalmentsAndRefusesBadValues)
{
    ASSERT_TRUE(open());
    slip->btnyeni->click();
    set("BKODU", "KK");
    set("KODU", "C1");
    set("TARIH", day(2024, 1, 20));
    const int before = slip->kkh.RecordCount();
    // The date is good in all three cases, so the refusal comes from the total or the count. A
    // refused plan must leave the number of lines as it was.
    for (const auto& [toplam, sayi, text] : {std::tuple{0.5, "3", "Toplam tutar girilmemiş"},
                                             std::tuple{1000.0, "0", "Lütfen taksit sayısını kontrol ediniz"},
                                             std::tuple{1000.0, "", "Lütfen taksit sayısını kontrol ediniz"}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(plan(toplam, sayi, QDate(2024, 1, 31)), QStringList{text});
        EXPECT_EQ(slip->kkh.RecordCount(), before);
    }
    // The card pays on the 31st: the proposal after a January slip is 29 February.
    EXPECT_EQ(proposed, QDate(2024, 2, 29));
    EXPECT_EQ(plan(1000, "3", QDate(2024, 1, 31)), QStringList{});
    // The header total follows the plan at once, before the save.
    EXPECT_EQ(slip->kkm.FieldByName("TUTAR").asFloat(), 1000);
    EXPECT_EQ(save(), QStringList{});
    QStringList got;
    // Keeps the ten characters of the date and the part from the amount on, so a time behind the
    // date does not matter.
    for (const QString& r : rows("SELECT VTARIH, TUTAR FROM KKH ORDER BY VTARIH")) got << r.left(10) + r.mid(r.indexOf('|'));
    EXPECT_EQ(got, (QStringList{"2024-01-31|333.33", "2024-02-29|333.33", "2024-03-31|333.34"}));
    EXPECT_EQ(rows("SELECT TUTAR FROM BANKAH"), QStringList{"1000"});
    // A second plan adds to the instalments there.
    slip->btnedit->click();
    EXPECT_EQ(plan(100, "1", QDate(2024, 4, 30)), QStringList{});
    EXPECT_EQ(save(), QStringList{});
    EXPECT_EQ(rows("SELECT TUTAR FROM KKM"), QStringList{"1100"});
    // Three instalments of the first plan and one of the second, 1000 + 100 = 1100 in the header.
    EXPECT_EQ(count("KKH"), 4);
}

TEST_F(KredikTest, ANewInstalmentIsDueOnTheCardsDayAndTheMenuOpensTheSlip)
{
    ASSERT_TRUE(open());
    slip->btnyeni->click();
    set("BKODU", "KK");
    // The line the slip started with was made before the card was chosen. It is dropped so that
    // the next one is appended with the card known: the slip of 5 March and a card day of 31 give
    // 30 April.
    slip->kkh.Cancel();
    slip->kkh.Append();
    EXPECT_EQ(slip->kkh.FieldByName("VTARIH").asDateTime(), day(2024, 4, 30));
    // The slip has its number before it is saved, and a new line takes it over at once.
    EXPECT_EQ(slip->kkh.FieldByName("REFNOM").asFloat(), slip->kkm.FieldByName("REFNO").asFloat());
    slip->btncancel->click();
    ASSERT_TRUE(formOfMenuCode("161201"));
    EXPECT_EQ(formOfMenuCode("161201")->declaration.formClass, "Tfkredik");
    EXPECT_TRUE(formOfMenuCode("161201")->declaration.queryFirst);
    EXPECT_EQ(slip->PlanOlustur1->shortcut(), QKeySequence(Qt::Key_F7));
}

// The slip's revision copies: "I" once a new slip is saved, "U" before an edit is, "D" before
// the delete; the instalments are read back after a cancel and a delete.
TEST_F(KredikTest, TheSlipsCopiesFollowItsSavesAndItsDelete)
{
    ASSERT_TRUE(open());
    slip->btnyeni->click();
    set("BKODU", "KK");
    set("KODU", "C1");
    instalment(300, false);
    EXPECT_EQ(save(), QStringList{});
    EXPECT_EQ(slip->kkh.RecordCount(), 1);
    slip->btnedit->click();
    instalment(200);
    EXPECT_EQ(slip->kkh.RecordCount(), 2);
    slip->btncancel->click();
    // The cancelled line had been posted to the line set, yet it is gone: the lines are read again
    // from the database, where only the first save counts.
    EXPECT_EQ(slip->kkh.RecordCount(), 1);
    slip->btnedit->click();
    set("ACIKLAMA", "Düzeltildi");
    EXPECT_EQ(save(), QStringList{});
    dialogs.clear();
    dialogs.answer(mrYes);
    slip->btniptal->click();
    // The cancelled edit in between leaves no copy.
    EXPECT_EQ(rows("SELECT LOGTIP FROM KKM_LOG ORDER BY LOGREFNO"), (QStringList{"I", "U", "D"}));
    EXPECT_EQ(slip->kkh.RecordCount(), 0);
}

// "Cari Kart" opens the slip's account with its own kind; a slip without one opens nothing.
TEST_F(KredikTest, TheAccountCardOpensTheSlipsAccount)
{
    ASSERT_TRUE(open());
    QStringList opened;
    // Stands in for the account card and records the account and the kind it was asked for.
    // Returning null means no window is made.
    ScopedFormOpener card("Tfcarikart2", [&](const FormOptions& o) -> QWidget* {
        opened << o.parametreler.front().second.toString() + "|" + o.ek.value("kartTipi").toString();
        return nullptr;
    });
    slip->btnyeni->click();
    slip->CariKart1->trigger();
    EXPECT_EQ(opened, QStringList{});
    set("KODU", "C2");
    EXPECT_EQ(slip->CariKart1->shortcut(), QKeySequence(Qt::Key_F5));
    slip->CariKart1->trigger();
    EXPECT_EQ(opened, QStringList{"C2|K"});
}

} // namespace

namespace {

// Instalments typed into the slip's grid with the keys: the first into the line the new slip
// starts with, the second after Insert.
TEST_F(KredikTest, InstalmentsTypedIntoTheGridWithTheKeysAreSaved)
{
    ASSERT_TRUE(open());
    slip->resize(1000, 600);
    slip->show();
    slip->btnyeni->click();
    set("BKODU", "KK");
    set("KODU", "C1");
    DataGrid& g = *slip->cxGrid1;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"TUTAR", "700"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"TUTAR", "500,5"}}));
    // Typing two lines leaves two rows, with no blank one behind them.
    EXPECT_EQ(g.model()->rowCount(), 2);
    EXPECT_EQ(save(), QStringList{});
    const double refno = slip->kkm.FieldByName("REFNO").asFloat();
    // The amount is typed with a decimal comma and stored as the number 500.5.
    EXPECT_EQ(rows("SELECT TUTAR, TUTARTL, DOVKOD FROM KKH WHERE REFNOM=:N ORDER BY TUTAR", {{"N", refno}}),
              (QStringList{"500.5|500.5|TL", "700|700|TL"}));
    EXPECT_EQ(rows("SELECT TUTAR FROM KKM"), QStringList{"1200.5"});
}

} // namespace
