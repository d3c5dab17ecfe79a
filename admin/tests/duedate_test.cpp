/*
 * Checks the due date arithmetic twice, first through the plain functions dueDate() and
 * delayText() and then through the form that shows their results in two rows. The first row adds
 * days to a start date; the second counts the days from a due date to a reference date. The form
 * tests rely on the session's date and decimal count, which the fixture sets before each test and
 * resets after it.
 */
#include "framework/unboundedits.h"
#include "admin/duedate.h"
#include "framework/plainform.h"
#include "admin/vadehesap.h"
#include "core/session.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Prints a QString as quoted text in a failed comparison.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

TEST(DueDate, DaysAndDelays)
{
    // 16 days reach 31 January and 14 more give 14 February. The next line crosses 29 February of
    // a leap year, and the third goes back over the year's end.
    EXPECT_EQ(dueDate(QDate(2025, 1, 15), 30), QDate(2025, 2, 14));
    EXPECT_EQ(dueDate(QDate(2024, 2, 20), 10), QDate(2024, 3, 1));
    EXPECT_EQ(dueDate(QDate(2025, 1, 15), -15), QDate(2024, 12, 31));
    EXPECT_FALSE(dueDate(QDate(), 30).isValid());

    struct Case {
        QDate due, reference;
        int decimals;
        const char* shown;
    };
    const Case cases[] = {
        {{2025, 3, 1}, {2025, 3, 16}, 2, "15,00"},
        {{2025, 3, 16}, {2025, 3, 1}, 2, "-15,00"},
        {{2020, 1, 1}, {2023, 5, 1}, 2, "1.216,00"},
        {{2025, 3, 1}, {2025, 3, 16}, 0, "15"},
        {{2025, 3, 1}, {2025, 3, 1}, 3, "0,000"},
        {{}, {2025, 3, 16}, 2, ""},
        {{2025, 3, 1}, {}, 2, ""},
    };
    // The delay is reference minus due, so it is negative before the due date. From 1 January 2020
    // to 1 May 2023 it is 1096 + 120 = 1216 days, shown with a grouping dot. A missing date gives
    // an empty text, not zero.
    for (const Case& c : cases)
        EXPECT_EQ(delayText(c.due, c.reference, c.decimals), QString::fromUtf8(c.shown)) << c.shown;
}

// The session outlives a single test, so TearDown puts back empty values and later tests do not
// inherit this date.
class DueDateForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        session().OturumTarihi = QDateTime(QDate(2025, 1, 15), QTime(0, 0));
        session().TutarOndalik = 2;
    }
    void TearDown() override
    {
        session().OturumTarihi = QDateTime();
        session().TutarOndalik = 0;
    }
};

TEST_F(DueDateForm, BothRowsFollowEveryChange)
{
    Tfvadehesap f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Vade Hesabı");
    EXPECT_EQ(f.aDateEdit1->date(), QDate(2025, 1, 15));
    EXPECT_EQ(f.aDateEdit4->date(), QDate(2025, 1, 15));
    EXPECT_FALSE(f.aDateEdit2->date().isValid());
    EXPECT_TRUE(f.Edit1->text().isEmpty());

    f.aCalcEdit1->setText("30");
    EXPECT_EQ(f.aDateEdit2->date(), QDate(2025, 2, 14));
    f.aDateEdit1->setDate(QDate(2025, 2, 1));
    EXPECT_EQ(f.aDateEdit2->date(), QDate(2025, 3, 3));
    // An empty day count is taken as zero, so the due date falls back to the start date.
    f.aCalcEdit1->setText("");
    EXPECT_EQ(f.aDateEdit2->date(), QDate(2025, 2, 1));

    f.aDateEdit3->setDate(QDate(2025, 1, 1));
    // 1 to 15 January is 14 days; moving the reference to 25 December makes it 7 days before the
    // due date.
    EXPECT_EQ(f.Edit1->text(), "14,00");
    f.aDateEdit4->setDate(QDate(2024, 12, 25));
    EXPECT_EQ(f.Edit1->text(), "-7,00");
    f.aDateEdit3->setDate(QDate());
    EXPECT_TRUE(f.Edit1->text().isEmpty());
}

TEST_F(DueDateForm, ADueDateTypedIntoTheEmptyEditGivesTheDelay)
{
    Tfvadehesap f;
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Full, undotted and short forms of one date must all end up as the same text.
    for (const char* typed : {"01.11.2026", "01112026", "1.11.26"}) {
        SCOPED_TRACE(typed);
        // Empties the edit again, so each form is typed into a blank field and the delay left by
        // the previous one is gone.
        f.aDateEdit3->setDate(QDate());
        EXPECT_TRUE(f.Edit1->text().isEmpty());
        f.aDateEdit3->setFocus();
        QTest::keyClicks(f.aDateEdit3, QString::fromLatin1(typed));
        // Tab moves the focus away, after which the text must be in its full form.
        QTest::keyClick(f.aDateEdit3, Qt::Key_Tab);
        EXPECT_FALSE(f.aDateEdit3->hasFocus());
        EXPECT_EQ(f.aDateEdit3->text(), "01.11.2026");
        EXPECT_EQ(f.Edit1->text(), delayText(QDate(2026, 11, 1), QDate(2025, 1, 15), 2));
        // Guards the line above, which would also hold if both sides were empty.
        EXPECT_FALSE(f.Edit1->text().isEmpty());
    }
}

} // namespace
