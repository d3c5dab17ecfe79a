// Numbers and dates as a user types them: the one reading every edit, cell, filter and import uses.
#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/typedvalue.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vx;
using vx::testing::TempFirm;

namespace {

// A typed text, the column letter it goes into, and its reading; refused when `ok` is false.
struct NumberCase {
    const char* text;
    // 'F' is a floating-point column and 'I' an integer one; the field test below writes them to
    // PRJNO and MIKTAR.
    char type;
    bool ok;
    // Compared only when `ok` is true; the refused rows carry 0.
    double value;
};

// The table is run twice, through typedNumberValue and through a dataset field, so a new row must
// hold in both. Blank text has no place here: it is accepted as null, which `value` cannot
// express.
const NumberCase kNumbers[] = {
    {"12", 'F', true, 12},
    {"-2,5", 'F', true, -2.5},
    {"+3", 'F', true, 3},
    {",5", 'F', true, 0.5},
    {"36.75", 'F', true, 36.75},          // one "." and no group of three: the decimal point
    {"0.500", 'F', true, 0.5},            // a leading zero groups nothing
    {"1.2345", 'F', true, 1.2345},
    {"1234.567", 'F', true, 1234.567},    // a first group of four is no grouping
    {"1.234", 'F', true, 1234},           // groups of three are thousands
    {"1.234.567", 'F', true, 1234567},
    {"1.234,5", 'F', true, 1234.5},
    {"-1.234.567,25", 'F', true, -1234567.25},
    {"  7,25  ", 'F', true, 7.25},
    {"1e20", 'F', true, 1e20},
    {"2,5E-3", 'F', true, 0.0025},
    {"12.34.56", 'F', false, 0},          // dots that are no groups of three
    {"1.23,5", 'F', false, 0},
    {"1.2345,6", 'F', false, 0},
    {"36.75,5", 'F', false, 0},
    {"1,2,3", 'F', false, 0},
    {"1..234", 'F', false, 0},
    {"5,", 'F', false, 0},
    {"5.", 'F', false, 0},
    {".", 'F', false, 0},
    {"-", 'F', false, 0},
    {"12x", 'F', false, 0},
    {"1 234", 'F', false, 0},
    {"inf", 'F', false, 0},
    {"-infinity", 'F', false, 0},
    {"nan", 'F', false, 0},
    {"1e400", 'F', false, 0},             // beyond a double
    {"1e", 'F', false, 0},
    {"0x10", 'F', false, 0},
    {"1.234", 'I', true, 1234},
    {"2147483647", 'I', true, 2147483647.0},
    {"-2.147.483.648", 'I', true, -2147483648.0},
    {"1e3", 'I', true, 1000},
    {"2147483648", 'I', false, 0},        // beyond the integer column
    {"1e20", 'I', false, 0},
    {"-1e20", 'I', false, 0},
    {"2,5", 'I', false, 0},               // a fraction in a whole-number field
    {"nan", 'I', false, 0},
};

struct DateCase {
    const char* text;
    QDate date; // invalid: refused
};

// Day, month, year is the order in each accepted form except the one that begins with a four-digit
// year. Without separators the text needs six or eight digits, so the seven of "0111202" are
// refused.
const DateCase kDates[] = {
    {"01.11.2026", QDate(2026, 11, 1)},
    {"1.11.2026", QDate(2026, 11, 1)},
    {"1.1.26", QDate(2026, 1, 1)},
    {"01/11/2026", QDate(2026, 11, 1)},
    {"01-11-2026", QDate(2026, 11, 1)},
    {"01112026", QDate(2026, 11, 1)},
    {"011126", QDate(2026, 11, 1)},
    {"2026-11-01", QDate(2026, 11, 1)},
    {"01.01.75", QDate(1975, 1, 1)},      // 50-99: 19xx
    {"01.01.50", QDate(1950, 1, 1)},
    {"01.01.49", QDate(2049, 1, 1)},      // 00-49: 20xx
    {"01.01.00", QDate(2000, 1, 1)},
    {"010175", QDate(1975, 1, 1)},
    {"29.02.2024", QDate(2024, 2, 29)},
    {"31.02.2026", QDate()},
    {"29.02.2025", QDate()},
    {"01.13.2026", QDate()},
    {"00.01.2026", QDate()},
    {"01.11/2026", QDate()},              // mixed separators
    {"01.11.202", QDate()},
    {"0111202", QDate()},
    {"1.11", QDate()},
    {"", QDate()},
    {"bugün", QDate()},
};

} // namespace

TEST(TypedValue, NumbersAsTheUserMeansThem)
{
    for (const NumberCase& c : kNumbers) {
        // There are three outcomes: an empty optional is a refusal, a null variant stands for
        // blank text, and anything else is the number.
        const std::optional<QVariant> v = typedNumberValue(QString::fromUtf8(c.text), QChar(c.type));
        // ASSERT rather than EXPECT, because the lines below dereference the optional.
        ASSERT_EQ(v.has_value(), c.ok) << c.text << " in " << c.type;
        if (!c.ok) continue;
        EXPECT_DOUBLE_EQ(v->toDouble(), c.value) << c.text << " in " << c.type;
        if (c.type == 'I') {
            // Even "1e3" has to arrive as a 64-bit integer and not as a double.
            EXPECT_EQ(v->typeId(), QMetaType::LongLong) << c.text;
        }
    }
    // Empty is no value, not a refusal.
    ASSERT_TRUE(typedNumberValue("  ", u'I').has_value());
    EXPECT_TRUE(typedNumberValue("  ", u'I')->isNull());
}

TEST(TypedValue, ProgramNumbersForAnIntegerColumn)
{
    // A number from the program loses its fraction toward zero, so -12.9 gives -12 and not -13. A
    // typed "2,5" for the same kind of column is refused instead.
    EXPECT_EQ(integerColumnValue(12.9), 12);
    EXPECT_EQ(integerColumnValue(-12.9), -12);
    EXPECT_FALSE(integerColumnValue(1e20));
    EXPECT_FALSE(integerColumnValue(-1e20));
    EXPECT_FALSE(integerColumnValue(std::nan("")));
    EXPECT_FALSE(integerColumnValue(INFINITY));
}

TEST(TypedValue, DatesTypedInEveryForm)
{
    // A refused text gives an invalid date, which compares equal to the QDate() in the table.
    for (const DateCase& c : kDates) EXPECT_EQ(readTypedDate(QString::fromUtf8(c.text)), c.date) << c.text;
    EXPECT_EQ(fullYear(49), 2049);
    EXPECT_EQ(fullYear(50), 1950);
    EXPECT_EQ(readTypedDateTime("01.11.2026 14:05"), QDateTime(QDate(2026, 11, 1), QTime(14, 5)));
    EXPECT_EQ(readTypedDateTime("1.11.26 9:05:07"), QDateTime(QDate(2026, 11, 1), QTime(9, 5, 7)));
    EXPECT_EQ(readTypedDateTime("2026-11-01T14:05:00"), QDateTime(QDate(2026, 11, 1), QTime(14, 5)));
    // An impossible time invalidates the whole value; the good date is not kept on its own.
    EXPECT_FALSE(readTypedDateTime("01.11.2026 25:00").isValid());
    // A date without a time is read as midnight.
    EXPECT_EQ(readTypedDateTime("01.01.75"), QDateTime(QDate(1975, 1, 1), QTime(0, 0)));
}

// What a user types into a record's fields is what lands in the table, or a refusal that
// names the field and leaves the record unwritten.
class TypedFieldTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with its own firm and
    // freshly created tables.
    TypedFieldTest() { firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "TEKPRJPLN"}); }
    TempFirm firm;
};

TEST_F(TypedFieldTest, TypedNumbersAndDatesLandAsReadOrAreRefused)
{
    // Gives each case a date one day after the last: 01.01.2026, 02.01.2026 and so on. The query
    // below relies on this to find the row just posted as the one with the latest TARIH.
    int day = 0;
    for (const NumberCase& c : kNumbers) {
        TableDataSet t(&firm.db(), "TEKPRJPLN");
        t.Open();
        t.Append();
        const QDate d = QDate(2026, 1, 1).addDays(day++);
        t.FieldByName("TARIH").setValue(d.toString("dd.MM.yyyy"));
        const QString field = c.type == 'I' ? "MIKTAR" : "PRJNO";
        // The 'F' cases fill PRJNO with the text under test; the 'I' cases need a project number
        // supplied here.
        if (c.type == 'I') t.FieldByName("PRJNO").setValue(1.0);
        try {
            // A refusal is thrown by the assignment itself, before Post is reached.
            t.FieldByName(field).setValue(QString::fromUtf8(c.text));
        } catch (const DbError& e) {
            EXPECT_FALSE(c.ok) << c.text << ": " << e.what();
            // The message quotes the text without its outer blanks and names the field by its
            // caption, not its column name.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("\"%1\" geçerli bir sayı değil: %2")
                          .arg(QString::fromUtf8(c.text).trimmed(), t.FieldByName(field).caption()));
            continue;
        }
        EXPECT_TRUE(c.ok) << c.text << " was taken";
        t.Post();
        // Read back by SQL rather than from the dataset, so the check sees what reached the table.
        const QVariant stored = firm.db().scalar("SELECT " + field + " FROM TEKPRJPLN ORDER BY TARIH DESC LIMIT 1");
        EXPECT_DOUBLE_EQ(stored.toDouble(), c.value) << c.text;
    }
    // A program's number beyond the integer column is refused too (it stored -2^63 before).
    TableDataSet t(&firm.db(), "TEKPRJPLN");
    t.Open();
    t.Append();
    EXPECT_THROW(t.FieldByName("MIKTAR").setValue(1e20), DbError);
    EXPECT_THROW(t.FieldByName("MIKTAR").setValue(qlonglong(5000000000)), DbError); // PostgreSQL's INTEGER ends below
    EXPECT_THROW(t.FieldByName("PRJNO").setValue(std::nan("")), DbError);
    // The refused assignments above must leave the field as it was, here still null.
    EXPECT_TRUE(t.FieldByName("MIKTAR").isNull());
    t.FieldByName("MIKTAR").setValue(qlonglong(2147483647));
    EXPECT_EQ(t.FieldByName("MIKTAR").asInteger(), 2147483647);

    // The date cases are found again by project number, starting at 101, because many of the texts
    // yield the same date.
    double project = 100;
    for (const DateCase& c : kDates) {
        // Empty text is checked in the reader's own test; here it would have to be neither a date
        // nor a refusal.
        if (!*c.text) continue;
        TableDataSet s(&firm.db(), "TEKPRJPLN");
        s.Open();
        s.Append();
        s.FieldByName("PRJNO").setValue(++project);
        try {
            s.FieldByName("TARIH").setValue(QString::fromUtf8(c.text));
        } catch (const DbError& e) {
            EXPECT_FALSE(c.date.isValid()) << c.text << ": " << e.what();
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("\"%1\" geçerli bir tarih değil: %2").arg(QString::fromUtf8(c.text), s.FieldByName("TARIH").caption()));
            continue;
        }
        EXPECT_TRUE(c.date.isValid()) << c.text << " was taken";
        s.Post();
        const QVariant stored = firm.db().scalar("SELECT TARIH FROM TEKPRJPLN WHERE PRJNO = :P", {{"P", project}});
        // Compared as dates, so the test does not depend on how the engine writes a stored date as
        // text.
        EXPECT_EQ(parseDateText(stored.toString()).date(), c.date) << c.text;
    }
}
