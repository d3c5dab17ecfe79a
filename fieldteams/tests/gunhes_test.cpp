// The non-working-day calendar through its form's handlers, on the engine of the run.
#include "core/dataset/dataset.h"
#include "core/tests/businessfixture.h"
#include "core/u4genel.h"
#include "fieldteams/gunhes.h"
#include "framework/datagrid.h"
#include "reporting/tests/pdftext.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

using namespace vx;
using vx::testing::day;

namespace {

// Fixture for the calendar form on a database that holds CALGUN. A test opens the form with ac(),
// drives its handlers directly and reads the outcome back through SQL or through the form's own
// dataset. f stays null until ac() runs, so yilEkle() and gecerli() need that call first. Rows
// inserted before ac() are already there when the form opens.
class Gunhes : public vx::testing::BusinessTest {
public:
    Gunhes() : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "CALGUN"})
    {
        // RaporClick prints the design gunhesap, so its delivered rows must be in YRAPHARM before
        // a test prints.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_CALGUN', 'gunhesap')");
    }
    // Runs before the base fixture is torn down, so the form goes while its database is still
    // there. Deleting a null f has no effect.
    ~Gunhes() override { delete f; }
    void ac()
    {
        f = new Tfgunhes;
        f->show();
    }
    void yilEkle(const QString& yil)
    {
        // The answer is queued before the click because the handler asks for the year and reads
        // the reply within the same call.
        dialogs.answerInput(yil);
        f->YilEkleClick();
    }
    // "yyyy-MM-dd mark" of the rows from a day to the day before another.
    QStringList gunler(const QDateTime& bas, const QDateTime& son)
    {
        QStringList out;
        for (const QString& r : rows("SELECT TARIH, ISGUN FROM CALGUN WHERE TARIH >= :B AND TARIH < :S ORDER BY TARIH",
                                     {{"B", bas}, {"S", son}})) {
            // A row comes as its fields joined by '|'. The first 19 characters hold the date and
            // time to the second, and T becomes a space so that both spellings parse:
            // 2024-01-06T00:00:00|E gives "2024-01-06 E". A NULL mark turns into empty text, so it
            // reads the same as ''.
            const QString tarih = r.section(u'|', 0, 0);
            out << QDateTime::fromString(tarih.left(19).replace(u'T', u' '), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                           .toString(QStringLiteral("yyyy-MM-dd"))
                       + u' ' + r.section(u'|', 1, 1).replace(QStringLiteral("NULL"), QString());
        }
        return out;
    }
    int yilSatiri(int yil)
    {
        // The range is half-open, up to but not including the next 1 January, so a row stored late
        // on 31 December still counts.
        return value("SELECT COUNT(*) FROM CALGUN WHERE TARIH >= :B AND TARIH < :S",
                     {{"B", day(yil, 1, 1)}, {"S", day(yil + 1, 1, 1)}})
            .toInt();
    }
    int isaretli(int yil)
    {
        // E marks a day off; a NULL or empty mark is a working day and is not counted.
        return value("SELECT COUNT(*) FROM CALGUN WHERE ISGUN='E' AND TARIH >= :B AND TARIH < :S",
                     {{"B", day(yil, 1, 1)}, {"S", day(yil + 1, 1, 1)}})
            .toInt();
    }
    QDate gecerli() { return f->CALGUN.FieldByName("TARIH").asDateTime().date(); }
    Tfgunhes* f = nullptr;
};

TEST_F(Gunhes, AYearIsAddedWithItsWeekendsMarkedAndAddingItAgainTouchesNoDay)
{
    ac();
    yilEkle("2024");
    EXPECT_EQ(yilSatiri(2024), 366);
    // 2024 is 52 weeks and two days. It starts on a Monday, so the two extra days are a Monday and
    // a Tuesday, which leaves 52 Saturdays and 52 Sundays.
    EXPECT_EQ(isaretli(2024), 104);
    EXPECT_EQ(gunler(day(2024, 1, 5), day(2024, 1, 9)),
              (QStringList{"2024-01-05 ", "2024-01-06 E", "2024-01-07 E", "2024-01-08 "}));
    EXPECT_EQ(gunler(day(2024, 2, 28), day(2024, 3, 2)), (QStringList{"2024-02-28 ", "2024-02-29 ", "2024-03-01 "}));
    // The grid went to its first row.
    EXPECT_EQ(gecerli(), QDate(2024, 1, 1));

    // A holiday marked and a worked Saturday unmarked survive the second run.
    db().exec("UPDATE CALGUN SET ISGUN='E' WHERE TARIH=:T", {{"T", day(2024, 1, 1)}});
    // 6 January is a Saturday, so a second run that marked the weekends afresh would bring the E
    // back.
    db().exec("UPDATE CALGUN SET ISGUN='' WHERE TARIH=:T", {{"T", day(2024, 1, 6)}});
    yilEkle("2024");
    EXPECT_EQ(yilSatiri(2024), 366);
    EXPECT_EQ(gunler(day(2024, 1, 1), day(2024, 1, 2)), QStringList{"2024-01-01 E"});
    EXPECT_EQ(gunler(day(2024, 1, 6), day(2024, 1, 7)), QStringList{"2024-01-06 "});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
}

TEST_F(Gunhes, ADayStoredWithATimeCountsAsThatDaysRow)
{
    // 19 May 2025 is a Monday. Looking for an exact midnight value would miss this 10:30 row and
    // add a second one for the day, giving 366 rows instead of 365.
    insert("CALGUN", {{"TARIH", QDateTime(QDate(2025, 5, 19), QTime(10, 30))}, {"ISGUN", "E"}});
    ac();
    yilEkle("2025");
    EXPECT_EQ(yilSatiri(2025), 365);
    EXPECT_EQ(isaretli(2025), 105); // 104 weekend days and the holiday kept
}

TEST_F(Gunhes, TheYearQuestionRefusesWhatIsNotAWholeNumberAndCancelDoesNothing)
{
    ac();
    // ekle chooses between the add and the delete handler; uyari says whether a warning follows
    // the question.
    const struct {
        const char* yazilan; // nullptr: cancelled
        bool ekle;
        bool uyari;
    } cases[] = {
        {"yirmi", true, true}, {"2024.5", true, true}, {"0", true, true}, {nullptr, true, false},
        {"abc", false, true},  {nullptr, false, false},
    };
    // The row lies in 2024 so that reading "2024.5" as 2024 would show: the year would be filled
    // and the count would rise above 1.
    insert("CALGUN", {{"TARIH", day(2024, 6, 1)}, {"ISGUN", "E"}});
    for (const auto& c : cases) {
        dialogs.clear();
        if (c.yazilan) dialogs.answerInput(QString::fromUtf8(c.yazilan));
        else dialogs.cancelInput();
        c.ekle ? f->YilEkleClick() : f->YilSilClick();
        EXPECT_EQ(count("CALGUN"), 1) << c.yazilan;
        // One dialog is the question itself and the second is the warning. The assertion stops the
        // test here because the lines below read the first entry.
        ASSERT_EQ(dialogs.shown().size(), c.uyari ? 2 : 1) << c.yazilan;
        EXPECT_EQ(dialogs.shown().first().caption, "Yıl giriniz");
        EXPECT_EQ(dialogs.shown().first().text, "Yıl:");
        if (c.uyari) {
            EXPECT_EQ(dialogs.lastText(), "Yanlış bilgi");
            EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
        }
    }
}

TEST_F(Gunhes, DeletingAYearLeavesTheYearsAroundIt)
{
    ac();
    yilEkle("2023");
    yilEkle("2024");
    yilEkle("2025");
    dialogs.answerInput("2024");
    f->YilSilClick();
    EXPECT_EQ(yilSatiri(2024), 0);
    EXPECT_EQ(yilSatiri(2023), 365);
    EXPECT_EQ(yilSatiri(2025), 365);
    // The form's dataset must have been read again after the delete: 365 + 365 rows remain, with
    // the cursor on the first.
    EXPECT_EQ(f->CALGUN.RecordCount(), 730);
    EXPECT_EQ(gecerli(), QDate(2023, 1, 1));
}

TEST_F(Gunhes, ADoubleClickFlipsTheMarkAndTheGridAndTheCalendarFollowEachOther)
{
    ac();
    yilEkle("2024");
    // A click on the calendar moves the dataset to that day's row, and the double click on the
    // grid then flips the row it stands on.
    f->MonthCalendar1Click(QDate(2024, 3, 9));
    EXPECT_EQ(gecerli(), QDate(2024, 3, 9));
    f->DBGrid1DblClick(); // a Saturday: worked
    f->MonthCalendar1Click(QDate(2024, 3, 12));
    f->DBGrid1DblClick(); // a Tuesday: a holiday
    EXPECT_EQ(gunler(day(2024, 3, 9), day(2024, 3, 13)),
              (QStringList{"2024-03-09 ", "2024-03-10 E", "2024-03-11 ", "2024-03-12 E"}));
    // The shared day test reads the marks as the form leaves them.
    EXPECT_FALSE(u4IsGunu(QDate(2024, 3, 9)));
    // True stands for a day off: the marked Tuesday gives true and the unmarked Saturday above
    // gives false.
    EXPECT_TRUE(u4IsGunu(QDate(2024, 3, 12)));
    // On the calendar only the current row's day flips.
    f->MonthCalendar1DblClick(QDate(2024, 3, 11));
    // The current row is still 12 March, so the double click on the 11th changed nothing, while
    // this one takes the E off again.
    f->MonthCalendar1DblClick(QDate(2024, 3, 12));
    EXPECT_EQ(gunler(day(2024, 3, 11), day(2024, 3, 13)), (QStringList{"2024-03-11 ", "2024-03-12 "}));
    // A day without a row moves nothing.
    f->MonthCalendar1Click(QDate(2030, 1, 1));
    EXPECT_EQ(gecerli(), QDate(2024, 3, 12));
    // The grid's row sets the calendar.
    f->CALGUN.setRecNo(32);
    // Record numbers start at 1 and January fills the first 31, so record 32 is 1 February.
    EXPECT_EQ(f->MonthCalendar1->selectedDate(), QDate(2024, 2, 1));
    // Ctrl+Delete on the grid or the form deletes nothing.
    for (QWidget* w : {static_cast<QWidget*>(f->DBGrid1), static_cast<QWidget*>(f)}) {
        // The key is sent to both widgets because either could handle it. sendEvent delivers it at
        // once and does not take ownership, so an event on the stack will do.
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QCoreApplication::sendEvent(w, &k);
    }
    EXPECT_EQ(yilSatiri(2024), 366);
}

TEST_F(Gunhes, TheFormOpensOnTodaysRow)
{
    const QDate bugun = QDate::currentDate();
    // The year is filled without the form, so today's row exists before the form opens and looks
    // for it.
    gunhesYilEkle(db(), bugun.year());
    ac();
    EXPECT_EQ(gecerli(), bugun);
    EXPECT_EQ(f->MonthCalendar1->selectedDate(), bugun);
    EXPECT_EQ(f->windowTitle(), "Çalışılmayan günler");
}

TEST_F(Gunhes, TheReportCountsTheMonthsOfTheCurrentRowsYear)
{
    ac();
    yilEkle("2024");
    yilEkle("2025");
    f->MonthCalendar1Click(QDate(2024, 1, 1));
    f->DBGrid1DblClick(); // New Year's Day off
    // Any 2024 row will do, since the report takes its year from the current row; 2025 is loaded
    // too, so a wrong choice would show.
    f->MonthCalendar1Click(QDate(2024, 5, 20));

    // Index 0 is January: 31 days less 8 weekend days and New Year's Day leave 22 worked and 9
    // off.
    const GunhesSayim s = gunhesSay(db(), 2024);
    EXPECT_EQ(s.is[0], 22);
    EXPECT_EQ(s.tatil[0], 9);
    EXPECT_EQ(s.is[1], 21);
    EXPECT_EQ(s.tatil[1], 8);
    // Both kinds of day together must cover the leap year, with 104 weekend days plus New Year's
    // Day off.
    EXPECT_EQ(s.istop() + s.tatiltop(), 366);
    EXPECT_EQ(s.tatiltop(), 105);
    // A year without rows counts nothing.
    EXPECT_EQ(gunhesSay(db(), 2031).istop() + gunhesSay(db(), 2031).tatiltop(), 0);

    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("gunhesap.pdf");
    RaporYazdirIstegi gorulen;
    // The returned object has to stay alive through RaporClick, as it holds the redirection of the
    // print into the file.
    auto undo = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { gorulen = r; });
    f->RaporClick();
    EXPECT_EQ(gorulen.DizaynKodu, "gunhesap");
    QHash<QString, QVariant> p;
    for (const RaporParametre& x : gorulen.Parametreler) p.insert(x.Ad, x.Deger);
    EXPECT_EQ(p.value("yil").toInt(), 2024);
    EXPECT_EQ(p.value("is1").typeId(), QMetaType::Int);
    EXPECT_EQ(p.value("tatil12").toInt(), 9); // December 2024: four Saturdays, five Sundays
    EXPECT_EQ(p.value("istop").toInt(), 261);
    const QStringList satirlar = vx::testing::pdfLines(pdf);
    const QString metin = satirlar.join(u'\n');
    // Each text must equal a whole line of the PDF, so "Ocak 22 9" ties the month to both of its
    // counts.
    for (const char* beklenen : {"2024 YILI İŞ VE TATİL GÜNLERİ", "Aylar İş Günü Tatil Günü", "Ocak 22 9", "Şubat 21 8",
                                 "Aralık 22 9", "Toplam 261 105", "Sayfa No: 1"})
        EXPECT_TRUE(satirlar.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << metin.toStdString();
}

} // namespace
