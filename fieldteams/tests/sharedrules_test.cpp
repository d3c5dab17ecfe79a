// The rules the field-team, CRM and organiser screens share: team rights lists, free
// conditions, ranges, month steps and labels, times of day, maintenance due dates and
// numeric parameters.
#include "core/db/query.h"
#include "core/ui/dialoghost.h"
#include "fieldteams/boundrange.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/freecondition.h"
#include "fieldteams/maintenancedue.h"
#include "fieldteams/numericparameter.h"
#include "fieldteams/surveyscore.h"
#include "fieldteams/teamrights.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// Pins down small rules that several screens depend on. Where a rule has many cases they stand in
// a table, and a loop runs them and prints the failing one. Rules on plain values are called
// directly; those that become SQL run on the temporary firm of SharedRulesDb, whose subclasses
// seed their own tables in SetUp. Range and free-condition builders write into a QueryFilter, and
// the tests judge it by the rows it lets through, not by its SQL text. The expected rows therefore
// depend on the seeded data, and a new seed row can change many of them.
QDateTime day(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// A date computed in SQL may come back as a date-time or as text, depending on the engine. Both
// are brought to one QDateTime here, so the comparisons stay the same on either.
QDateTime readDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
}

// --- team rights lists --------------------------------------------------------------

TEST(TeamRights, MembershipOfAList)
{
    // The list is cut at ";", blanks around an entry are dropped and empty entries ignored, and
    // what is left is compared whole, in Turkish upper case. So "12;" does not admit user 1. A
    // list with no entry left is open to everybody, while a list with entries refuses an empty
    // user.
    const struct {
        const char* list;
        const char* user;
        bool allowed;
    } cases[] = {
        {"", "7", true},          // a blank list allows everybody
        {"  ", "7", true},        {";;", "7", true},    // only empty entries: blank
        {"1;7;", "7", true},      {"1;7;", "8", false},
        {"12;", "1", false},      {"1;", "12", false},  // whole entries only
        {"1;;7", "7", true},      {";1", "1", true},    // empty entries are skipped
        {" 7 ;", "7", true},      // blanks around an entry
        {"12;", "99", true},      // the administrator passes every list
        {"ali;", "ALİ", true},    {"ALİ;", "ali", true}, // Turkish upper case: i is İ
        {"ılgaz;", "ILGAZ", true}, {"ılgaz;", "İLGAZ", false}, // ı is I, not İ
        {"1;7;", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(teamListAllows(QString::fromUtf8(c.list), QString::fromUtf8(c.user)), c.allowed)
            << c.list << " / " << c.user;
}

// Besides adding or removing the user, the writer brings the list to one form: no empty entries,
// no doubles, a ";" after each entry. Removing 7 from "1;;7;;" gives "1;". Adding 7 to "7;1;7;"
// keeps the first 7 and gives "7;1;". Removing the last name needs care in a caller, since the
// blank result opens the list to everybody instead of closing it.
TEST(TeamRights, TheWriterAddsAndRemovesOneUser)
{
    const struct {
        const char* list;
        const char* user;
        bool member;
        const char* expected;
    } cases[] = {
        {"", "1", true, "1;"},          {"1;", "7", true, "1;7;"},
        {"1;7;", "7", true, "1;7;"},    // already named: unchanged
        {"1;7", "12", true, "1;7;12;"}, // the trailing ";" comes back
        {"1;12;", "1", false, "12;"},   {"12;1;", "12", true, "12;1;"},
        {"1;;7;;", "7", false, "1;"},   // ";;" does not survive
        {"7;", "7", false, ""},         // the last user removed: blank, every user allowed again
        {"ali;", "ALİ", false, ""},     {"1;7;", "8", false, "1;7;"},
        {"7;1;7;", "7", true, "7;1;"},  // a doubled entry is kept once
        {"1;;7", " ", true, "1;7;"},    // no user: only the list's own form
    };
    for (const auto& c : cases)
        EXPECT_EQ(teamListWith(QString::fromUtf8(c.list), QString::fromUtf8(c.user), c.member), QString::fromUtf8(c.expected))
            << c.list << " / " << c.user << " / " << c.member;
}

// --- month labels and times of day ---------------------------------------------------

TEST(CalendarText, MonthLabels)
{
    // The two-digit number in front makes the labels sort in calendar order even as plain text,
    // where the month names alone would not.
    EXPECT_EQ(monthLabel(1), "01-OCAK");
    EXPECT_EQ(monthLabel(2), "02-ŞUBAT");
    EXPECT_EQ(monthLabel(4), "04-NİSAN");
    EXPECT_EQ(monthLabel(8), "08-AĞUSTOS");
    EXPECT_EQ(monthLabel(9), "09-EYLÜL");
    EXPECT_EQ(monthLabel(12), "12-ARALIK");
    // A month outside 1 to 12 gives an empty label, not an error.
    EXPECT_EQ(monthLabel(0), "");
    EXPECT_EQ(monthLabel(13), "");
}

TEST(CalendarText, TimesAndDurations)
{
    // A bare time is stored as a date-time on 30 December 1899, the zero day of OLE and Delphi
    // dates. Readers must look at the time part only, as the value with a day in 2026 below shows.
    const QDateTime v = timeValue(QTime(9, 5, 30));
    EXPECT_EQ(v, QDateTime(QDate(1899, 12, 30), QTime(9, 5, 30)));
    EXPECT_EQ(hhmm(v), "09:05");
    EXPECT_EQ(hhmm(QVariant()), "");
    // Text from the database is read like a date-time value.
    EXPECT_EQ(timeOfDay(QStringLiteral("1899-12-30 14:45:00")), QTime(14, 45));
    // A value written with a real day keeps its time of day.
    EXPECT_EQ(timeOfDay(day(2026, 5, 15, 8, 30)), QTime(8, 30));

    const struct {
        QTime from, to;
        int minutes;
        const char* shown;
    } cases[] = {
        {QTime(8, 0), QTime(10, 30), 150, "02:30"},
        {QTime(23, 0), QTime(1, 30), 150, "02:30"}, // past midnight
        {QTime(10, 0), QTime(10, 0), 0, "00:00"},
        {QTime(0, 0), QTime(23, 59), 1439, "23:59"},
    };
    for (const auto& c : cases) {
        // An end before its start is taken as the next day: from 23:00 to 01:30 is 90 - 1380 +
        // 1440 = 150 minutes. Equal times give 0, not a full day, so the longest duration to the
        // minute is 23:59, or 1439. durationValue then turns the minutes back into a value that
        // hhmm can show.
        const int m = durationMinutes(timeValue(c.from), timeValue(c.to));
        EXPECT_EQ(m, c.minutes) << c.from.toString().toStdString();
        EXPECT_EQ(hhmm(durationValue(m)), c.shown);
    }
    // Without a start there is no duration: the result is 0, not the 600 minutes since midnight.
    EXPECT_EQ(durationMinutes(QVariant(), timeValue(QTime(10, 0))), 0);
}

// --- on the engine of the run ---------------------------------------------------------

class SharedRulesDb : public ::testing::Test {
protected:
    Database& db() { return firm.db(); }
    QVariant scalar(const QString& sql, const Params& p = {}) { return db().scalar(sql, p); }
    // Belongs to the base class, so it is destroyed after the members of the derived fixtures,
    // which work on its database.
    vx::testing::TempFirm firm;
};

// A step keeps the day of the month and falls back to the last day only when the target month is
// shorter. It is one step from the starting date: 31 January 2024 plus 2 is 31 March, while two
// single steps through 29 February would end on 29 March. A month end does not stick either: 29
// February plus 1 is 29 March, not the 31st. Negative steps follow the same rule.
TEST_F(SharedRulesDb, MonthStepsEndOnTheTargetMonthsLastDay)
{
    const struct {
        QDateTime from;
        int months;
        QDateTime expected;
    } cases[] = {
        {day(2025, 1, 31), 1, day(2025, 2, 28)},   {day(2024, 1, 31), 1, day(2024, 2, 29)},
        {day(2024, 1, 31), 2, day(2024, 3, 31)},   // counted from the first date
        {day(2024, 1, 31), 3, day(2024, 4, 30)},   {day(2024, 1, 31), 13, day(2025, 2, 28)},
        {day(2024, 2, 29), 1, day(2024, 3, 29)},   {day(2024, 2, 29), 12, day(2025, 2, 28)},
        {day(2024, 2, 29), 48, day(2028, 2, 29)},  {day(2024, 4, 30), 1, day(2024, 5, 30)},
        {day(2024, 4, 30), -2, day(2024, 2, 29)},  {day(2024, 3, 31), -1, day(2024, 2, 29)},
        {day(2024, 4, 30, 13, 45), 10, day(2025, 2, 28, 13, 45)}, // the time stays
        {day(2024, 4, 30), 0, day(2024, 4, 30)},
    };
    const Dialect& d = db().dialect();
    for (const auto& c : cases) {
        // The expression comes from the dialect, so the same cases have to hold on whichever
        // engine runs the tests. The month count is bound as a value here and written as a literal
        // in the last check.
        const QVariant got = scalar("SELECT " + d.addMonthsClamped(d.typedParam(":D", u'D'), ":N"),
                                    {{"D", c.from}, {"N", c.months}});
        EXPECT_EQ(readDate(got), c.expected) << c.from.toString().toStdString() << " + " << c.months;
    }
    // A null date stays null through the step.
    EXPECT_TRUE(scalar("SELECT " + d.addMonthsClamped(d.typedParam(":D", u'D'), "1"), {{"D", QVariant()}}).isNull());
}

// Checks the dialect's date expressions on a column, with a time of day that dateOnly has to drop
// and with a null date. The closing loop compares the SQL label with monthLabel for all twelve
// months, so the two cannot drift apart; it uses the 28th, a day that exists in each month.
TEST_F(SharedRulesDb, PartsOfADate)
{
    firm.createTables({"ARZ"});
    db().exec("INSERT INTO ARZ (AFIS, GTARIH) VALUES (1, :T)", {{"T", day(2026, 2, 7, 16, 20)}});
    db().exec("INSERT INTO ARZ (AFIS, GTARIH) VALUES (2, :T)", {{"T", day(2025, 11, 30)}});
    // With no GTARIH, the year and the label must come out null, not 0 or an empty text.
    db().exec("INSERT INTO ARZ (AFIS) VALUES (3)");
    const Dialect& d = db().dialect();
    Query q(db(), "SELECT AFIS, " + d.yearOf("GTARIH") + " AS Y, " + d.monthOf("GTARIH") + " AS M, " + d.dayOf("GTARIH")
                      + " AS G, " + d.dateOnly("GTARIH") + " AS T, " + monthLabelSql(d, "GTARIH")
                      + " AS AY FROM ARZ ORDER BY AFIS");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("Y").toInt(), 2026);
    EXPECT_EQ(q.value("M").toInt(), 2);
    EXPECT_EQ(q.value("G").toInt(), 7);
    EXPECT_EQ(readDate(q.value("T")), day(2026, 2, 7));
    EXPECT_EQ(q.value("AY").toString(), "02-ŞUBAT");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("AY").toString(), "11-KASIM");
    EXPECT_EQ(readDate(q.value("T")), day(2025, 11, 30));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value("AY").isNull());
    EXPECT_TRUE(q.value("Y").isNull());
    EXPECT_FALSE(q.next());
    // Every label the expression gives is the routine's.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(scalar("SELECT " + monthLabelSql(d, d.typedParam(":D", u'D')), {{"D", day(2026, m, 28)}}).toString(),
                  monthLabel(m));
}

// Slips with codes and dates at the edges of a range.
class RangeTest : public SharedRulesDb {
protected:
    // The dates sit just inside and just outside March 2026: slip 2 at 23:59 on the 31st, slip 3
    // at midnight on 1 April, slip 4 one minute before 1 March. Among the codes, "ZZ" and "Şükrü"
    // test the upper end, the second also with letters outside ASCII.
    void SetUp() override
    {
        firm.createTables({"ARZ"});
        const struct {
            int afis;
            const char* kodu;
            QDateTime gtarih;
        } rows[] = {
            {1, "A100", day(2026, 3, 1)},
            {2, "B200", day(2026, 3, 31, 23, 59)},
            {3, "M300", day(2026, 4, 1)},
            {4, "ZZ", day(2026, 2, 28, 23, 59)},
            {5, "Şükrü", day(2026, 3, 15, 12, 0)},
        };
        for (const auto& r : rows)
            db().exec("INSERT INTO ARZ (AFIS, KODU, GTARIH) VALUES (:A, :K, :T)",
                      {{"A", r.afis}, {"K", QString::fromUtf8(r.kodu)}, {"T", r.gtarih}});
    }
    // The filter's SQL is put straight after "WHERE 1=1", so it has to bring its own AND, and an
    // empty filter still leaves a valid query that returns all slips.
    QList<int> rows(const QueryFilter& f)
    {
        Query q(db(), "SELECT AFIS FROM ARZ WHERE 1=1" + f.sql + " ORDER BY AFIS");
        q.bind(f.params);
        q.exec();
        QList<int> out;
        while (q.next()) out << q.value(0).toInt();
        return out;
    }
};

// A blank lower end sets no limit. A blank upper end depends on BlankUpper: Open sets none,
// Highest sets fifteen Z. In the case with the quote the whole text is one lower limit: "B200" is
// only its beginning and sorts before it, so slip 2 drops out and 3, 4 and 5 remain. Read as SQL,
// the same text would have let all five through.
TEST_F(RangeTest, CodeRanges)
{
    const struct {
        const char *from, *to;
        BlankUpper blank;
        QList<int> expected;
    } cases[] = {
        {"", "", BlankUpper::Highest, {1, 2, 3, 4, 5}},
        {"B", "M999", BlankUpper::Open, {2, 3}},
        {"", "B200", BlankUpper::Open, {1, 2}},
        {"M", "", BlankUpper::Open, {3, 4, 5}},
        {"M", "", BlankUpper::Highest, {3, 4, 5}}, // "ZZ" and "Şükrü" sort below fifteen Z
        {"B200", "B200", BlankUpper::Open, {2}},
        {"a", "b999", BlankUpper::Open, {1, 2}}, // the codes compare without case
        {"B200' OR '1'='1", "", BlankUpper::Open, {3, 4, 5}}, // a quote is a value
    };
    for (const auto& c : cases) {
        QueryFilter f;
        boundRange(f, "KODU", "KODU", QString::fromUtf8(c.from), QString::fromUtf8(c.to), c.blank);
        EXPECT_EQ(rows(f), c.expected) << c.from << ".." << c.to;
    }
    QueryFilter f;
    boundRange(f, "KODU", "KODU", "A", "", BlankUpper::Highest);
    // The parameters take the given name plus a number, the upper limit being KODU2. Two ranges in
    // one filter therefore need different names.
    EXPECT_EQ(f.params.at(1).first, "KODU2");
    EXPECT_EQ(f.params.at(1).second.toString(), "ZZZZZZZZZZZZZZZ");
}

// A date range is given in whole days while the column holds times. Comparing with midnight of 31
// March would lose slip 2 at 23:59, and the range of the single day 15 March would miss slip 5 at
// noon. An invalid QDate leaves its end open; unlike the code ranges there is no BlankUpper to
// choose.
TEST_F(RangeTest, DateRangesTakeInTheirLastDay)
{
    const struct {
        QDate from, to;
        QList<int> expected;
    } cases[] = {
        {QDate(2026, 3, 1), QDate(2026, 3, 31), {1, 2, 5}}, // 23:59 of the last day is in
        {QDate(2026, 3, 1), QDate(), {1, 2, 3, 5}},        // no end date: open at that end
        {QDate(), QDate(2026, 3, 1), {1, 4}},              // no first date: open too
        {QDate(2026, 3, 15), QDate(2026, 3, 15), {5}},     // one day, stored at noon
        {QDate(), QDate(), {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        QueryFilter f;
        boundRange(f, "GTARIH", "GTARIH", c.from, c.to);
        EXPECT_EQ(rows(f), c.expected) << c.from.toString().toStdString() << ".." << c.to.toString().toStdString();
    }
}

// Account cards searched with free conditions.
class FreeConditionTest : public SharedRulesDb {
protected:
    // The cards are made to differ in one point at a time. K1 and K2 share a phone number, stored
    // with and without blanks; the names hold dotted and dotless i, a percent sign, a quote and an
    // underscore; K4 has a negative limit and a null date, which no date condition may match. The
    // session scope opens after the tables are there.
    void SetUp() override
    {
        firm.createTables({"YSAHA", "KART"});
        scope = std::make_unique<vx::testing::SessionScope>(db());
        const struct {
            const char *kodu, *firma, *telefon, *ceptel;
            double risk;
            QDateTime kayit;
        } rows[] = {
            {"K1", "Işık Ltd", "0212 555 11 22", "", 100, day(2026, 1, 5)},
            {"K2", "İstanbul Isı", "02125551122", "0532 111 22 33", 2500.5, day(2026, 2, 5, 15, 0)},
            {"K3", "Yüzde %50 A.Ş.", "0312 444", "", 0, day(2026, 3, 5)},
            {"K4", "O'Brien_Tic", "", "05321112233", -5, QDateTime()},
        };
        for (const auto& r : rows)
            db().exec("INSERT INTO KART (KODU, FIRMA, TELEFON, CEPTEL, RISKLIMITI, RECINSTAR) "
                      "VALUES (:K, :F, :T, :C, :R, :D)",
                      {{"K", r.kodu}, {"F", QString::fromUtf8(r.firma)}, {"T", r.telefon}, {"C", r.ceptel},
                       {"R", r.risk}, {"D", r.kayit.isValid() ? QVariant(r.kayit) : QVariant()}});
    }
    // The alias A has to be the one given to the FreeConditionBuilder, since its conditions name
    // the columns through it.
    QStringList rows(const QueryFilter& f)
    {
        Query q(db(), "SELECT A.KODU FROM KART A WHERE 1=1" + f.sql + " ORDER BY A.KODU");
        q.bind(f.params);
        q.exec();
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    vx::testing::ScriptedDialogHost host;
    // Held by pointer so that it can start in SetUp, after the tables are made. As the last member
    // it ends first, before the dialog host and the firm.
    std::unique_ptr<vx::testing::SessionScope> scope;
};

// How a value is read depends on the field: text is compared in Turkish upper case, a number may
// have a decimal comma, a date is typed as day.month.year. "2500,5" finds the stored 2500.5, and
// ">= 05.02.2026" takes in K2, dated 15:00 that day. The contains operator works on text for all
// kinds of field and takes "%" and "_" literally. A blank value adds no condition, so all four
// cards return.
TEST_F(FreeConditionTest, EachOperatorOnEachKindOfField)
{
    FreeConditionBuilder b(db(), "KART", "A");
    ASSERT_TRUE(b.fields().contains("FIRMA"));
    EXPECT_EQ(freeConditionOperators(), QStringList({"İÇİNDE", "=", "<>", "<=", ">=", "<", ">"}));
    const struct {
        const char *field, *op, *value;
        QStringList expected;
    } cases[] = {
        {"FIRMA", "İÇİNDE", "ışık", {"K1"}},            // Turkish case rules: ı/I, i/İ
        {"FIRMA", "İÇİNDE", "ISI", {"K2"}},             // "Işık" is "IŞIK": no "ISI" in it
        {"FIRMA", "İÇİNDE", "  istanbul ", {"K2"}},     // trimmed
        {"FIRMA", "İÇİNDE", "%50", {"K3"}},             // "%" is itself
        {"FIRMA", "İÇİNDE", "%", {"K3"}},
        {"FIRMA", "İÇİNDE", "n_t", {"K4"}},
        {"FIRMA", "İÇİNDE", "s_a", {}},                 // "_" is itself: "İstanbul" holds "sta", not "s_a"
        {"FIRMA", "İÇİNDE", "o'brien", {"K4"}},         // a quote is a value
        {"FIRMA", "=", "ışık ltd", {"K1"}},             {"FIRMA", "=", "işık ltd", {}}, // I is ı, not i
        {"FIRMA", "<>", "Işık Ltd", {"K2", "K3", "K4"}},
        {"KODU", ">=", "K3", {"K3", "K4"}},             {"KODU", "<", "K2", {"K1"}},
        {"RISKLIMITI", ">", "100", {"K2"}},             {"RISKLIMITI", "<=", "0", {"K3", "K4"}},
        {"RISKLIMITI", "=", "2500,5", {"K2"}},          // typed the Turkish way
        {"RECINSTAR", ">=", "05.02.2026", {"K2", "K3"}}, {"RECINSTAR", "<", "01.02.2026", {"K1"}},
        {"RISKLIMITI", "İÇİNDE", "2500", {"K2"}},       // contains on the number's text
        {"RECINSTAR", "İÇİNDE", "2026-02", {"K2"}},     // and on the date's
        {"FIRMA", "İÇİNDE", "   ", {"K1", "K2", "K3", "K4"}}, // no value: no condition
    };
    for (const auto& c : cases) {
        QueryFilter f;
        b.add(f, {QString::fromUtf8(c.field), QString::fromUtf8(c.op), QString::fromUtf8(c.value)}, "DYN1");
        EXPECT_EQ(rows(f), c.expected) << c.field << " " << c.op << " " << c.value;
    }
    // None of these cases, the blank value included, may bring up a message.
    EXPECT_TRUE(host.texts().isEmpty());
}

// A column name or an operator cannot be bound as a parameter and becomes part of the SQL, so each
// has to come from its fixed list. Values are checked against the kind of field: "12x" is no
// number and 31 February no date. A refusal shows one message and then throws SilentAbort, which
// lets the caller stop without showing a second one.
TEST_F(FreeConditionTest, AFieldOutsideTheListOrABadValueIsRefused)
{
    FreeConditionBuilder b(db(), "KART", "A");
    const struct {
        const char *field, *op, *value, *message;
    } cases[] = {
        {"KODU='K1' OR 1=1 --", "=", "x", "\"KODU='K1' OR 1=1 --\" alanı KART tablosunun alan listesinde yok"},
        {"NOSUCH", "İÇİNDE", "x", "\"NOSUCH\" alanı KART tablosunun alan listesinde yok"},
        {"FIRMA", "LIKE", "x", "Geçersiz karşılaştırma: LIKE"},
        {"RISKLIMITI", ">", "12x", "RISKLIMITI için geçersiz değer: 12x"},
        {"RECINSTAR", "=", "31.02.2026", "RECINSTAR için geçersiz değer: 31.02.2026"},
    };
    for (const auto& c : cases) {
        // Drops the message of the case before, so the list compared below holds this case's only.
        host.clear();
        QueryFilter f;
        EXPECT_THROW(b.add(f, {QString::fromUtf8(c.field), QString::fromUtf8(c.op), QString::fromUtf8(c.value)}, "DYN1"),
                     SilentAbort)
            << c.field;
        EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8(c.message)}));
        // A refused condition must leave the filter as it was: SQL without its parameter, or the
        // reverse, would break the next query.
        EXPECT_TRUE(f.sql.isEmpty());
        EXPECT_TRUE(f.params.empty());
    }
}

// With blankFree set, blanks are ignored in both the typed and the stored text, so "0212 555 11
// 22" also finds K2's "02125551122". Without it the text has to match as stored. A group searches
// several columns under one label and accepts a card when one of them matches: "0532 111" finds K2
// through CEPTEL, and K4 as well once blanks are ignored.
TEST_F(FreeConditionTest, BlankFreeFormsAndGroupsOfColumns)
{
    FreeConditionBuilder b(db(), "KART", "A");
    b.addGroup("Tüm Telefonlar", {"TELEFON", "TELEFON2", "CEPTEL", "CEPTEL2", "FAX"});
    ASSERT_EQ(b.fields().last(), "Tüm Telefonlar");
    const struct {
        const char *field, *value;
        bool blankFree;
        QStringList expected;
    } cases[] = {
        {"TELEFON", "0212 555 11 22", false, {"K1"}},
        {"TELEFON", "0212 555 11 22", true, {"K1", "K2"}}, // also stored without blanks
        {"TELEFON", "02125551122", true, {"K1", "K2"}},    // and typed without them
        {"TELEFON", "02125551122", false, {"K2"}},
        {"Tüm Telefonlar", "0532 111", true, {"K2", "K4"}},
        {"Tüm Telefonlar", "0532 111", false, {"K2"}},
        {"Tüm Telefonlar", "444", false, {"K3"}},
    };
    for (const auto& c : cases) {
        QueryFilter f;
        b.add(f, {QString::fromUtf8(c.field), "İÇİNDE", QString::fromUtf8(c.value)}, "DYN1", c.blankFree);
        EXPECT_EQ(rows(f), c.expected) << c.field << " " << c.value << " " << c.blankFree;
    }
    // A group with another comparison: any of its columns.
    QueryFilter f;
    // blankFree is left out here, and K2's mobile number, stored with blanks, is not matched.
    b.add(f, {"Tüm Telefonlar", "=", "05321112233"}, "DYN1");
    EXPECT_EQ(rows(f), QStringList({"K4"}));
    // Two conditions on one field have a parameter each.
    QueryFilter two;
    // Alone, "ı" would find K1 and K2, and "ltd" only K1; the two are joined by AND, so K1
    // remains. The last argument names the parameters, and with one name for both, the two values
    // could not be told apart.
    b.add(two, {"FIRMA", "İÇİNDE", "ı"}, "DYN1");
    b.add(two, {"FIRMA", "İÇİNDE", "ltd"}, "DYN2");
    EXPECT_EQ(rows(two), QStringList({"K1"}));
}

// --- maintenance due dates ---------------------------------------------------------

QDate date(int y, int m, int d)
{
    return QDate(y, m, d);
}

// A visit with a date counts as closed here. The case of a visit that has a date but is still open
// is therefore written out in braces.
MaintenanceVisit visit(double no, const QDate& planned, const QDate& done = {})
{
    return {no, planned, done, done.isValid()};
}

// A visit moves by the delay of the latest late, closed visit planned on an earlier day. The first
// "E" of the rules turns this on, the second adds one period as well. Ten days late in April: 15
// May + 1 month + 10 days = 25 June; without the period, 5 days late turns 10 February into 15
// February. A period of a month or a year steps by the calendar, others by days: 1 April + 90 + 10
// days = 10 July. With a single visit there is no period to find.
TEST(MaintenanceDue, TheRulesOfPostponement)
{
    const MaintenanceRules withPeriod{"E", "E"}, withDelay{"E", "H"}, fixed{"H", "H"};
    const struct {
        const char* name;
        MaintenanceRules rules;
        QList<MaintenanceVisit> visits;
        double wanted;
        QDate expected;
    } cases[] = {
        {"monthly, 10 days late", withPeriod,
         {visit(1, date(2026, 4, 15), date(2026, 4, 25)), visit(2, date(2026, 5, 15))}, 2, date(2026, 6, 25)},
        {"monthly from the 31st", withPeriod,
         {visit(1, date(2026, 1, 1)), visit(2, date(2026, 1, 31), date(2026, 2, 3)), visit(3, date(2026, 3, 31))}, 3,
         date(2026, 5, 3)}, // 31 March + 1 month = 30 April, + 3 days
        {"yearly (365 days)", withPeriod,
         {visit(1, date(2025, 5, 15), date(2025, 5, 25)), visit(2, date(2026, 5, 15))}, 2, date(2027, 5, 25)},
        {"90 days", withPeriod,
         {visit(1, date(2026, 1, 1), date(2026, 1, 11)), visit(2, date(2026, 4, 1)), visit(3, date(2026, 6, 30))}, 2,
         date(2026, 7, 10)}, // 100 days after 1 April
        {"a delay longer than the period", withPeriod,
         {visit(1, date(2026, 1, 1), date(2026, 2, 10)), visit(2, date(2026, 1, 31))}, 2, date(2026, 3, 10)},
        {"delay only, 5 days late", withDelay,
         {visit(1, date(2026, 1, 10), date(2026, 1, 15)), visit(2, date(2026, 2, 10))}, 2, date(2026, 2, 15)},
        {"an early visit changes nothing", withDelay,
         {visit(1, date(2026, 1, 10), date(2026, 1, 8)), visit(2, date(2026, 2, 10))}, 2, date(2026, 2, 10)},
        {"the latest late visit counts, not an early one after it", withDelay,
         {visit(1, date(2026, 1, 10), date(2026, 1, 13)), visit(2, date(2026, 2, 10), date(2026, 2, 10)),
          visit(3, date(2026, 3, 10))},
         3, date(2026, 3, 13)},
        {"no earlier late visit", withPeriod, {visit(1, date(2026, 1, 10)), visit(2, date(2026, 2, 10))}, 2,
         date(2026, 2, 10)},
        {"a late visit that is not closed", withDelay,
         {{1, date(2026, 1, 10), date(2026, 1, 20), false}, visit(2, date(2026, 2, 10))}, 2, date(2026, 2, 10)},
        {"a later late visit does not move an earlier one", withDelay,
         {visit(1, date(2026, 1, 10)), visit(2, date(2026, 2, 10), date(2026, 2, 20))}, 1, date(2026, 1, 10)},
        {"visits of one day do not see each other", withDelay,
         {visit(1, date(2026, 1, 10), date(2026, 1, 20)), visit(2, date(2026, 1, 10))}, 2, date(2026, 1, 10)},
        {"no postponement", fixed, {visit(1, date(2026, 1, 10), date(2026, 1, 20)), visit(2, date(2026, 2, 10))}, 2,
         date(2026, 2, 10)},
        {"one visit only: no period", withPeriod, {visit(1, date(2026, 1, 10))}, 1, date(2026, 1, 10)},
        {"visits out of order", withPeriod,
         {visit(2, date(2026, 5, 15)), visit(1, date(2026, 4, 15), date(2026, 4, 25))}, 2, date(2026, 6, 25)},
    };
    for (const auto& c : cases) {
        const QHash<double, QDate> due = maintenanceDueDates(c.rules, c.visits);
        EXPECT_EQ(due.value(c.wanted), c.expected) << c.name;
        // Visits that do not move are in the result too, with their planned date. The size check
        // also catches a visit left out, for which value() would return just an invalid date.
        EXPECT_EQ(due.size(), c.visits.size()) << c.name;
    }
}

// Runs the same rules from the tables, for several contracts at once. Each contract has its own
// rules and delays, so a late visit of one must not move a visit of another. Contract 4 repeats
// contract 1 but differs in KB, which makes it the one the condition has to leave out.
TEST_F(SharedRulesDb, DueDatesOfManyContractsInOnePass)
{
    firm.createTables({"BTAKIPM", "BTAKIPH"});
    const struct {
        int no;
        const char *otele, *sure, *kb;
    } contracts[] = {{1, "E", "E", "B"}, {2, "E", "H", "B"}, {3, "H", "H", "B"}, {4, "E", "E", "K"}};
    for (const auto& c : contracts)
        db().exec("INSERT INTO BTAKIPM (BTAKIPMNO, OTELE, OTELESURE, KB) VALUES (:N, :O, :S, :K)",
                  {{"N", c.no}, {"O", c.otele}, {"S", c.sure}, {"K", c.kb}});
    const struct {
        int no, contract;
        QDateTime planned, done;
    } visits[] = {
        {11, 1, day(2026, 4, 15), day(2026, 4, 25, 14, 30)}, {12, 1, day(2026, 5, 15), {}},
        {21, 2, day(2026, 1, 10), day(2026, 1, 15)},         {22, 2, day(2026, 2, 10), {}},
        {31, 3, day(2026, 1, 10), day(2026, 1, 20)},         {32, 3, day(2026, 2, 10), {}},
        {41, 4, day(2026, 4, 15), day(2026, 4, 25)},         {42, 4, day(2026, 5, 15), {}},
    };
    // A visit without a date is stored with a null GITTAR and as not closed, so only the first
    // visit of each contract can pass on a delay.
    for (const auto& v : visits)
        db().exec("INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, BAKTAR, GITTAR, KAPALI) VALUES (:N, :M, :B, :G, :K)",
                  {{"N", v.no}, {"M", v.contract}, {"B", v.planned},
                   {"G", v.done.isValid() ? QVariant(v.done) : QVariant()}, {"K", v.done.isValid() ? "E" : "H"}});
    // The condition uses the alias A for the contract table and brings its own parameters. Three
    // contracts with two visits each give 6 dates. Visit 12 moves to 15 May + 1 month + 10 days =
    // 25 June, the 14:30 of the late visit adding no extra day; 22 moves by its 5 days; 32 stays,
    // as its contract does not postpone.
    const QHash<double, QDate> due = maintenanceDueDates(db(), "A.KB = :KB", {{"KB", "B"}});
    EXPECT_EQ(due.size(), 6);
    EXPECT_EQ(due.value(12), QDate(2026, 6, 25));
    EXPECT_EQ(due.value(22), QDate(2026, 2, 15));
    EXPECT_EQ(due.value(32), QDate(2026, 2, 10));
    EXPECT_EQ(due.value(11), QDate(2026, 4, 15));
    EXPECT_FALSE(due.contains(42));
    // Without a condition all contracts are taken, and visit 42 moves just as visit 12 does.
    EXPECT_EQ(maintenanceDueDates(db()).value(42), QDate(2026, 6, 25));
}

// --- numeric parameters ---------------------------------------------------------------

TEST_F(SharedRulesDb, NumericParameters)
{
    firm.createTables({"PARL"});
    // The parameters are read through the session, so the scope has to be open before the first
    // call.
    vx::testing::SessionScope scope(db());
    vx::testing::ScriptedDialogHost host;
    db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'BAKIMEKIPNO', '7')");
    db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'KDV', '12x')");
    db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'EKIPSURE', '  ')");
    db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'ORAN', '2,5')");
    EXPECT_EQ(numericParameter("BAKIMEKIPNO"), 7);
    EXPECT_EQ(numericParameter("ORAN"), 2.5);
    EXPECT_EQ(numericParameter("EKIPSURE", 30), 30); // blank: the default
    EXPECT_EQ(numericParameter("YOKBOYLE"), 0);      // missing, no default: 0
    EXPECT_TRUE(host.texts().isEmpty());
    // The default replaces only a blank or missing value. Text that is no number throws even with
    // a default of 18, so a mistyped rate cannot quietly turn into another one in a calculation.
    EXPECT_THROW(numericParameter("KDV", 18), SilentAbort);
    EXPECT_EQ(host.texts(), QStringList({"\"KDV\" parametresinin değeri sayı değil: \"12x\""}));
    host.clear();
    // A board's display setting falls back without a word.
    EXPECT_EQ(boardParameter("KDV", 18), 18);
    EXPECT_EQ(boardParameter("EKIPSURE", 60), 60);
    EXPECT_EQ(boardParameter("BAKIMEKIPNO", 1), 7);
    EXPECT_TRUE(host.texts().isEmpty());
}

// The question maximum of the answer sheets and the survey statistics: the greatest score,
// wherever it stands in the list.
TEST(QuestionMaximum, IsTheGreatestScoreOfTheList)
{
    // The scores are separated by ";" and may have blanks around them. The maximum starts from 0,
    // so an empty list, entries that are no numbers and a list of negative scores all give 0:
    // "-3;-1" is 0, not -1. The order plays no part, as "1;4;2" with its 4 in the middle shows.
    const struct {
        const char* puanlar;
        int maks;
    } cases[] = {
        {"10;5;0", 10}, {"0;5;10", 10}, {"1;4;2", 4}, {"", 0}, {"x;y", 0}, {"-3;-1", 0}, {" 7 ; 3", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(anketSoruMaksimum(QString::fromUtf8(c.puanlar)), c.maks) << c.puanlar;
}

} // namespace
