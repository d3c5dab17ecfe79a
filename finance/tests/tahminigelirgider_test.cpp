/*
 * Checks that expected income ('A') and expense ('B') rows in CARIHARGG can be repeated month by
 * month, get their local amount from the day's rate and stay apart by kind. The tests work the
 * form through its buttons, list and data set, answer its dialogs with scripted handlers, and read
 * the outcome back with SQL. One guarded pointer holds the form, so open() has to come before the
 * other helpers. automatic() repeats the row the form stands on, which is why show() or a save
 * goes ahead of it.
 */
#include "finance/tahminigelirgider.h"
#include "finance/tests/nakitakisfixture.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dialect.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"

#include <QAction>
#include <QPointer>
#include <QToolButton>

// Lets GoogleTest print a QString as quoted text when a comparison fails. It stands in the global
// namespace beside QString, because GoogleTest finds it by argument-dependent lookup; inside the
// unnamed namespace it would not be found.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::day;

namespace {

class TahminiTest : public vx::testing::NakitAkisTest {
protected:
    // The pointer turns null when the form is deleted elsewhere, so a test may delete the form
    // itself and this delete then does nothing.
    ~TahminiTest() override { delete form.data(); }
    Tftahminigelirgider* open(const char* tur)
    {
        form = tahminigelirgiderAc({.ek = {{"tur", QString::fromLatin1(tur)}}});
        return form;
    }
    // The dialog for a saved row: its dates as it opens, then "Tamam" with the dates given
    // (blank: as they came).
    QStringList automatic(const QDate& bas = QDate(), const QDate& bit = QDate())
    {
        // Filled before the dates are changed, so it tells what the dialog proposed and not what
        // the test set. It stays empty when no dialog opens, and the caller's comparison then
        // fails.
        QStringList shown;
        // Capturing by reference is enough here, since the handler runs during the trigger()
        // below, while the arguments and shown are still alive.
        dialogs.onModal("Tftahminigelirgideroto", [&] {
            Tftahminigelirgideroto* d = ftahminigelirgideroto;
            if (!d) return int(mrCancel);
            shown << d->windowTitle() << d->Baslangic->date().toString("dd.MM.yyyy") << d->Bitis->date().toString("dd.MM.yyyy");
            if (bas.isValid()) d->Baslangic->setDate(bas);
            if (bit.isValid()) d->Bitis->setDate(bit);
            d->ToolButton3->click();
            return d->result();
        });
        form->otomatikolustur->trigger();
        return shown;
    }
    // The saved row on the entry page, as a double click on the list shows it.
    void show(double refno)
    {
        // Leaves the entry page if it is open, then rereads the list, because the row may have
        // been written after the query was last run. The ASSERT needs a function returning void
        // and ends only this helper, not the test.
        if (form->PageControl1->currentWidget() != form->TabSheet2) form->btnCikis->click();
        form->qry->Refresh();
        ASSERT_TRUE(form->qry->Locate("REFNO", refno));
        runGuarded([&] { form->DBGrid1DblClick(); });
    }
    // Enters a new row through the form and saves it. TUTARTL is left out on purpose of the check:
    // the form has to work it out from date, currency and amount.
    void saveNew(const QDateTime& tarih, const QString& dovkod, double tutar)
    {
        form->btnyeni->click();
        form->dSet.FieldByName("TARIH").setValue(tarih);
        form->dSet.FieldByName("KODU").setValue("C1");
        form->dSet.FieldByName("ACIKLAMA").setValue("Kira");
        form->dSet.FieldByName("DOVKOD").setValue(dovkod);
        form->dSet.FieldByName("TUTAR").setValue(tutar);
        form->btnpost->click();
    }
    QPointer<Tftahminigelirgider> form;
};

TEST_F(TahminiTest, RepeatedRowsFallOnTheRowsDayOfEachMonth)
{
    // The dialog proposes one month after the row up to the row's day in December of the same
    // year. A day missing from a month falls on its last day, without moving the later ones: 31
    // January gives 29 February, then 31 March. For 10 December the start, 10.01.2025, lies past
    // the end, so nothing is created. With 20 May to 15 October the first 15th inside the range is
    // 15 June, and 15 October still counts.
    const struct {
        const char* name;
        QDate row, bas, bit; // bas/bit: the user's dates; invalid keeps the dialog's
        QString from, to;    // the dialog's dates as it opens
        QStringList dates;
    } cases[] = {
        {"mid-month", {2024, 3, 15}, {}, {}, "15.04.2024", "15.12.2024",
         {"15.04.2024", "15.05.2024", "15.06.2024", "15.07.2024", "15.08.2024", "15.09.2024", "15.10.2024", "15.11.2024",
          "15.12.2024"}},
        {"31 January", {2024, 1, 31}, {}, {}, "29.02.2024", "31.12.2024",
         {"29.02.2024", "31.03.2024", "30.04.2024", "31.05.2024", "30.06.2024", "31.07.2024", "31.08.2024", "30.09.2024",
          "31.10.2024", "30.11.2024", "31.12.2024"}},
        {"December", {2024, 12, 10}, {}, {}, "10.01.2025", "10.12.2024", {}},
        {"dates changed", {2024, 3, 15}, {2024, 5, 20}, {2024, 10, 15}, "15.04.2024", "15.12.2024",
         {"15.06.2024", "15.07.2024", "15.08.2024", "15.09.2024", "15.10.2024"}},
    };
    open("A");
    double refno = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, so the count at the end is the copies plus their
        // source.
        db().exec("DELETE FROM CARIHARGG");
        estimated(++refno, QDateTime(c.row, QTime(0, 0)), "A", 250, "C1", "Kira");
        show(refno);
        // Drops earlier messages, so that the check below sees the closing one alone. It appears
        // even in the December case, where no row is made.
        dialogs.clear();
        EXPECT_EQ(automatic(c.bas, c.bit), (QStringList{"Otomatik Gelir oluştur", c.from, c.to}));
        EXPECT_EQ(dialogs.texts(), QStringList{"Gelirler Oluşturuldu."});
        QStringList dates;
        for (const QString& r : rows("SELECT TARIH, BA, KODU, DOVKOD, TUTAR, TUTARTL, ACIKLAMA FROM CARIHARGG WHERE REFNO<>:R "
                                     "ORDER BY TARIH",
                                     {{"R", refno}})) {
            const QStringList cells = r.split(u'|');
            // The date is parsed back from the cell, so the check does not rest on how the
            // database writes it.
            dates << parseDateText(cells[0]).toString("dd.MM.yyyy");
            EXPECT_EQ(cells.mid(1), (QStringList{"A", "C1", "TL", "250", "250", "Kira"}));
        }
        EXPECT_EQ(dates, c.dates);
        // Each copy has a number of its own: the mid-month case makes 9 copies, so 10 different
        // numbers with the source.
        EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM CARIHARGG").toInt(), c.dates.size() + 1);
    }
}

TEST_F(TahminiTest, TheLocalAmountTakesTheRateOfExactlyThatDay)
{
    // The selling rate is the one that counts: 100 at 30 gives 3000, not 2900. Two days later
    // there is no rate, and the one of 10 March is not carried over, so the local amount is 0 and
    // no message appears.
    insert("KUR", {{"DOVKOD", "D"}, {"TARIH", day(2024, 3, 10)}, {"SATIS", 30}, {"ALIS", 29}});
    const struct {
        const char* name;
        QDateTime tarih;
        const char* dovkod;
        double tl;
    } cases[] = {
        {"local currency", day(2024, 3, 12), "TL", 100},
        {"a rate that day", day(2024, 3, 10), "D", 3000},
        {"a foreign currency without a rate", day(2024, 3, 12), "D", 0},
    };
    open("A");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveNew(c.tarih, c.dovkod, 100);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(' ').toStdString();
        EXPECT_DOUBLE_EQ(value("SELECT TUTARTL FROM CARIHARGG WHERE REFNO=:R", {{"R", form->dSet.FieldByName("REFNO").asFloat()}})
                             .toDouble(),
                         c.tl);
    }
}

TEST_F(TahminiTest, EachKindListsAndStartsItsOwnRows)
{
    estimated(1, day(2024, 3, 20), "A", 10);
    estimated(2, day(2024, 3, 21), "B", 20);
    for (const char* tur : {"A", "B"}) {
        SCOPED_TRACE(tur);
        open(tur);
        const bool gelir = QLatin1String(tur) == QLatin1String("A");
        EXPECT_EQ(form->windowTitle(), gelir ? "Tahmini Gelir" : "Tahmini Gider");
        EXPECT_EQ(form->otomatikolustur->text(), gelir ? "Otomatik Gelir Oluştur" : "Otomatik Gider Oluştur");
        form->qry->Refresh();
        ASSERT_EQ(form->qry->RecordCount(), 1);
        EXPECT_EQ(form->qry->FieldByName("REFNO").asFloat(), gelir ? 1 : 2);
        form->btnyeni->click();
        EXPECT_EQ(form->dSet.FieldByName("BA").asString(), tur);
        EXPECT_EQ(form->dSet.FieldByName("DOVKOD").asString(), "TL");
        // The new row starts on its own date, not on that of the listed row, which is 20 or 21
        // March.
        EXPECT_EQ(form->dSet.FieldByName("TARIH").asDateTime(), day(2024, 3, 15));
        EXPECT_GT(form->dSet.FieldByName("REFNO").asFloat(), 0);
        // Both amounts have to be a real zero, so null is tested apart from the value.
        for (const char* amount : {"TUTAR", "TUTARTL"}) {
            EXPECT_FALSE(form->dSet.FieldByName(amount).isNull()) << amount;
            EXPECT_EQ(form->dSet.FieldByName(amount).asFloat(), 0) << amount;
        }
        // Unsaved: the automatic creation asks for the save first.
        dialogs.clear();
        form->otomatikolustur->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
        form->dSet.FieldByName("TUTAR").setValue(5);
        form->btnpost->click();
        EXPECT_EQ(value("SELECT BA FROM CARIHARGG WHERE REFNO=:R", {{"R", form->dSet.FieldByName("REFNO").asFloat()}}).toString(),
                  tur);
        // The next pass puts a new form into the same pointer, and the destructor deletes only the
        // last one; this one has to go here.
        delete form.data();
    }
}

TEST_F(TahminiTest, AnExpenseRowRepeatsAsExpenses)
{
    estimated(7, day(2024, 10, 31), "B", 40, "C2", "Sigorta");
    open("B");
    show(7);
    // October 31 falls on 30 November and then on 31 December again, so two expense rows are made,
    // each with the source's 40.
    EXPECT_EQ(automatic(), (QStringList{"Otomatik Gider oluştur", "30.11.2024", "31.12.2024"}));
    EXPECT_EQ(dialogs.texts(), QStringList{"Giderler Oluşturuldu."});
    EXPECT_EQ(rows("SELECT BA, TUTARTL FROM CARIHARGG WHERE REFNO<>7 ORDER BY TARIH"), (QStringList{"B|40", "B|40"}));
}

} // namespace
