// The monthly salary accrual: its day rules, the movements it posts, the repeat question and
// a failing run that writes nothing.
#include "accounts/perstahakkuk.h"

#include "core/db/dialect.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "testing/formcleanup.h"
#include "framework/unboundedits.h"

#include <QApplication>
#include <QPointer>
#include <QSqlQuery>
#include <QToolButton>

#include <cmath>

using namespace vx;

// Checks the monthly salary accrual at three levels: the day count as a plain function, the run
// through its form, and the run called directly to see it fail. The form tests work on a staff
// list in which every person stands for one rule, click the accrual button and compare the
// movements written to CARIHAR and the messages shown. The function here makes failed QString
// comparisons print readable text; GoogleTest finds it by argument lookup, so it has to stay in
// the global namespace beside QString.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QDate d(int y, int m, int day)
{
    return {y, m, day};
}

} // namespace

// Every month counts as 30 days; a start or a leave inside the month pays the days worked.
TEST(SalaryDays, TheDayRulesOfTheMonth)
{
    const QDate march = d(2024, 3, 15);
    // The days are counted up to the 30th with both ends included: a start on the 10th gives 30 -
    // 10 + 1 = 21, and with a leave on the 20th 20 - 10 + 1 = 11. No value, unlike a number, means
    // the person is not paid for the month at all. A leave date before a start in this month does
    // not count, so a start on the 11th after leaving in January gives 20.
    const struct {
        const char* what;
        QDate start, leave;
        std::optional<int> days;
    } cases[] = {
        {"no dates", {}, {}, 30},
        {"started on the 10th", d(2024, 3, 10), {}, 21},
        {"leaves on the 20th", {}, d(2024, 3, 20), 20},
        {"starts on the 10th, leaves on the 20th", d(2024, 3, 10), d(2024, 3, 20), 11},
        {"leaves on the 30th", {}, d(2024, 3, 30), 30},
        {"leaves on the 31st", {}, d(2024, 3, 31), 30},
        {"starts on the 1st", d(2024, 3, 1), {}, 30},
        {"starts on the 30th", d(2024, 3, 30), {}, 1},
        {"starts on the 31st: one day, not a month", d(2024, 3, 31), {}, 1},
        {"left in an earlier month", {}, d(2024, 2, 29), std::nullopt},
        {"left in an earlier year", {}, d(2023, 12, 31), std::nullopt},
        {"leaves in a later month", {}, d(2024, 4, 5), 30},
        {"starts in a later month", d(2024, 4, 5), {}, 30},
        {"started earlier", d(2020, 1, 10), {}, 30},
        {"left earlier, started again this month", d(2024, 3, 11), d(2024, 1, 31), 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(salaryDays(march, c.start, c.leave), c.days);
    }
}

namespace {

class SalaryAccrualTest : public vx::testing::BusinessTest {
protected:
    // UCRET, YUCRET and UCRET2 add up to the monthly pay, 3000 + 600 + 400 for P1, and the days
    // worked are taken over 30: P2 gets 3000 x 21 / 30 = 2100. P4 has 1000 in the other two
    // columns and is still skipped, so UCRET alone decides that.
    SalaryAccrualTest() : BusinessTest({"PERS", "CARIHAR", "KART", "NOLAR"})
    {
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().TutarOndalik = 2;
        const struct {
            const char* pkodu;
            const char* aktif;
            const char* ckodu;
            double ucret, yucret, ucret2;
            QDate gtarih, ctarih;
        } staff[] = {
            {"P1", "E", "C1", 3000, 600, 400, {}, {}},           // full month: 4000
            {"P2", "E", "C2", 3000, 0, 0, d(2024, 3, 10), {}},    // 21 days: 2100
            {"P3", "E", "C3", 1000, 0, 0, {}, d(2024, 3, 7)},     // 7 days: 233.33
            {"P4", "E", "C4", 0, 500, 500, {}, {}},               // no salary: skipped
            {"P5", "H", "C5", 3000, 0, 0, {}, {}},                // not active
            {"P6", "E", "", 3000, 0, 0, {}, {}},                  // no account
            {"P7", "E", "C7", 3000, 0, 0, {}, d(2024, 2, 20)},    // left last month
        };
        // The names carry a space on each side so that the description written by the run can show
        // they are trimmed. A missing date is stored as a null of date type and not as some early
        // date, which the day rules would take for a real one.
        for (const auto& p : staff)
            insert("PERS", {{"PKODU", p.pkodu}, {"ADSOYAD", QStringLiteral(" Personel %1 ").arg(p.pkodu)}, {"AKTIF", p.aktif},
                            {"CKODU", p.ckodu}, {"UCRET", p.ucret}, {"YUCRET", p.yucret}, {"UCRET2", p.ucret2},
                            {"GTARIH", p.gtarih.isValid() ? QVariant(QDateTime(p.gtarih, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime))},
                            {"CTARIH", p.ctarih.isValid() ? QVariant(QDateTime(p.ctarih, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime))}});
    }
    // Removes the form after each test, so that open() in the next one cannot find an old one.
    ~SalaryAccrualTest() override
    {
        vx::testing::deleteWindows<TfPers_Tahakkuk>();
    }
    // The form is looked up by its type among the application's widgets after the opening call.
    // Gives null when there is none, which the tests check before using it.
    TfPers_Tahakkuk* open()
    {
        pers_tahakkukAc();
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<TfPers_Tahakkuk*>(w)) return f;
        return nullptr;
    }
    // Adds up every movement of the account, so a month posted twice shows as double the amount.
    // An account without movements gives 0, because the sum is then null.
    double amount(const char* kodu)
    {
        return value("SELECT SUM(TUTAR) FROM CARIHAR WHERE KODU = :K", {{"K", kodu}}).toDouble();
    }
};

} // namespace

TEST_F(SalaryAccrualTest, TheRunPostsOneCreditPerEmployeeOfTheMonth)
{
    TfPers_Tahakkuk* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Tahakkuk Oluşturma Ekranı");
    EXPECT_EQ(f->Tarih->date(), QDate(2024, 3, 15)) << "the session date";
    f->btnTahakkuk->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"İşlem tamamlanmıştır"});
    // Movement numbers follow the order of the staff list. P4 to P7 leave no row: one without
    // salary, one inactive, one without an account and one who left in February.
    EXPECT_EQ(rows("SELECT KODU FROM CARIHAR ORDER BY CREFNO"), (QStringList{"C1", "C2", "C3"}));
    EXPECT_NEAR(amount("C1"), 4000, 1e-9);
    EXPECT_NEAR(amount("C2"), 2100, 1e-9);
    // 1000 x 7 / 30 is 233.333..., stored with the two decimals the session sets.
    EXPECT_NEAR(amount("C3"), 233.33, 1e-9) << "rounded to the amount decimals";
    const QStringList r = rows("SELECT BA, DOVKOD, ICINSI, KA, CACIKLAMA FROM CARIHAR WHERE KODU = 'C2'");
    // A is the credit side. The name stands without the spaces it was stored with.
    EXPECT_EQ(r, QStringList{"A|TL|F|C|(Maaş Tahakkuk: Personel P2) "});
    EXPECT_EQ(value("SELECT HTARIH FROM CARIHAR WHERE KODU = 'C2'").toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(value("SELECT CVADE FROM CARIHAR WHERE KODU = 'C2'").toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_NEAR(value("SELECT TUTARTL FROM CARIHAR WHERE KODU = 'C3'").toDouble(), 233.33, 1e-9);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT CREFNO) FROM CARIHAR").toInt(), 3);
}

// A second run of the same month asks first: "Hayır" writes nothing, "Evet" posts again.
// A date of another month does not ask.
TEST_F(SalaryAccrualTest, ASecondRunOfTheMonthAsksBeforeWriting)
{
    TfPers_Tahakkuk* f = open();
    ASSERT_TRUE(f);
    f->btnTahakkuk->click();
    ASSERT_EQ(count("CARIHAR"), 3);
    const QString question = QStringLiteral("03.2024 ayı için maaş tahakkuku daha önce oluşturulmuş.\r\nTekrar oluşturulursa "
                                            "maaşlar iki kez yazılır. Devam edilsin mi?");
    dialogs.clear();
    dialogs.answer(mrNo);
    // Another day of the same month is chosen on purpose: the question depends on the month and
    // not on the exact date.
    f->Tarih->setDate(QDate(2024, 3, 28));
    f->btnTahakkuk->click();
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_EQ(count("CARIHAR"), 3);
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btnTahakkuk->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{question, "İşlem tamamlanmıştır"}));
    EXPECT_EQ(count("CARIHAR"), 6);
    // Yes does not replace the first run but adds a second one, 2 x 4000.
    EXPECT_NEAR(amount("C1"), 8000, 1e-9);
    dialogs.clear();
    f->Tarih->setDate(QDate(2024, 4, 1));
    f->btnTahakkuk->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"İşlem tamamlanmıştır"}) << "April has no accrual yet";
    // Only C1 and C2 are added to the six rows. P2, who started on 10 March, now counts as a full
    // month.
    EXPECT_EQ(count("CARIHAR"), 8) << "P3 left in March";
}

TEST_F(SalaryAccrualTest, WithoutADateNothingIsWritten)
{
    TfPers_Tahakkuk* f = open();
    ASSERT_TRUE(f);
    // An invalid date leaves the field empty; the run stops at its message before it reads or
    // writes any movement.
    f->Tarih->setDate(QDate());
    f->btnTahakkuk->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Tarih giriniz"});
    EXPECT_EQ(count("CARIHAR"), 0);
}

// The run is one transaction: a movement refused at the second employee leaves none written.
TEST_F(SalaryAccrualTest, AFailingRunWritesNothing)
{
    // A trigger body holds several statements: sent past the one-statement rule.
    auto raw = [&](const QString& sql) { ASSERT_TRUE(QSqlQuery(db().handle()).exec(sql)) << sql.toStdString(); };
    // PostgreSQL needs a function for the trigger to call, SQLite takes the body in place. Both
    // refuse only account C2, so the movement of C1 has already been written when the error comes.
    if (db().engine() == Engine::PostgreSQL) {
        raw("CREATE FUNCTION vx_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$");
        raw("CREATE TRIGGER vx_refuse BEFORE INSERT ON carihar FOR EACH ROW WHEN (NEW.kodu = 'C2') EXECUTE FUNCTION vx_refuse()");
    } else {
        // RAISE(ABORT) undoes the failing statement only and leaves the transaction open with C1's
        // row in it. The empty table at the end therefore depends on the run rolling back.
        raw("CREATE TRIGGER vx_refuse BEFORE INSERT ON CARIHAR WHEN NEW.KODU = 'C2' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    // Called directly and not through the button, so that the exception reaches the test.
    EXPECT_ANY_THROW(accrueSalaries(db(), QDate(2024, 3, 15)));
    EXPECT_EQ(count("CARIHAR"), 0);
}
