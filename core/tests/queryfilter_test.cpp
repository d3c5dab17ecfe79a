/*
 * Runs the conditions that QueryFilter builds against a real STOKHAR table and checks which rows
 * come back. Each test puts conditions into a filter; rows() then appends the filter's text to a
 * statement, binds its parameters and returns the matching REFNO values in order. The four rows
 * lie a second apart at two midnights, so an end that takes in too much or too little changes the
 * result.
 */
#include "core/db/query.h"
#include "core/queryfilter.h"
#include "testing/testfirm.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// Movements at the edges of a day and of a code range.
class QueryFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"STOKHAR"});
        struct Move {
            int refno;
            const char* depo;
            QDateTime tarih;
        } moves[] = {
            {1, "D1", QDateTime(QDate(2024, 1, 9), QTime(23, 59, 59))},
            {2, "D1", QDateTime(QDate(2024, 1, 10), QTime(0, 0))},
            {3, "D2", QDateTime(QDate(2024, 1, 20), QTime(23, 59, 59))},
            {4, "D3", QDateTime(QDate(2024, 1, 21), QTime(0, 0))},
        };
        for (const Move& m : moves)
            firm.db().exec("INSERT INTO STOKHAR (REFNO, DEPOKOD, TARIH) VALUES (:R, :D, :T)",
                           {{"R", m.refno}, {"D", m.depo}, {"T", m.tarih}});
    }
    QList<int> rows(const QueryFilter& f)
    {
        // The filter's text starts with AND, so WHERE 1=1 gives it something to follow; an empty
        // filter still leaves a valid statement that returns all four rows.
        Query q(firm.db(), "SELECT REFNO FROM STOKHAR WHERE 1=1" + f.sql + " ORDER BY REFNO");
        q.bind(f.params);
        q.exec();
        QList<int> out;
        while (q.next()) out << q.value(0).toInt();
        return out;
    }
    vx::testing::TempFirm firm;
};

TEST_F(QueryFilterTest, ARangeKeepsABlankEndBlank)
{
    // One blank end still counts as a bound; two blank ends add no condition. D1' sorts after D1,
    // so rows 1 and 2 drop out and 3 and 4 remain.
    struct Case {
        const char *from, *to;
        QList<int> expected;
    } cases[] = {
        {"", "", {1, 2, 3, 4}},                           // not used
        {"  ", " ", {1, 2, 3, 4}},                        // blank after trimming
        {"D1", "D2", {1, 2, 3}},   {"D2", "", {}},        // the blank to-end is the empty text: nothing
        {"", "D1", {1, 2}},                               // from the empty text up to D1
        {"D2", "D2", {3}},         {"D1'", "D9", {3, 4}}, // a quote is a value, not SQL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        QueryFilter f;
        f.range("DEPOKOD", "D1", "D2", c.from, c.to);
        EXPECT_EQ(rows(f), c.expected);
    }
}

// An end left blank leaves its side open.
TEST_F(QueryFilterTest, EndsUseOnlyTheEndsGiven)
{
    // D2 with a blank end gives rows 3 and 4 here, where range() gives none. Ends are trimmed, so
    // " D2 " matches D2.
    struct Case {
        const char *from, *to;
        QList<int> expected;
    } cases[] = {
        {"", "", {1, 2, 3, 4}}, {" ", " ", {1, 2, 3, 4}}, {"D1", "D2", {1, 2, 3}}, {"D2", "", {3, 4}},
        {"", "D1", {1, 2}},     {" D2 ", "D2", {3}},      {"D1'", "", {3, 4}},      // a quote is a value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        QueryFilter f;
        f.ends("DEPOKOD", "D1", "D2", c.from, c.to);
        EXPECT_EQ(rows(f), c.expected);
    }
}

TEST_F(QueryFilterTest, AToDateTakesInItsWholeDay)
{
    // A to-date of 20 January must keep row 3 at 23:59:59 and leave out row 4 at the midnight that
    // follows. A default QDate leaves its side open.
    struct Case {
        QDate from, to;
        QList<int> expected;
    } cases[] = {
        {{}, {}, {1, 2, 3, 4}},
        {QDate(2024, 1, 10), {}, {2, 3, 4}},
        {{}, QDate(2024, 1, 20), {1, 2, 3}},
        {QDate(2024, 1, 10), QDate(2024, 1, 20), {2, 3}},
        {QDate(2024, 1, 9), QDate(2024, 1, 9), {1}},
        {QDate(2024, 1, 21), QDate(2024, 1, 10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString("yyyy-MM-dd").toStdString() + ".." + c.to.toString("yyyy-MM-dd").toStdString());
        QueryFilter f;
        f.dates("TARIH", "T1", "T2", c.from, c.to);
        EXPECT_EQ(rows(f), c.expected);
    }
}

TEST_F(QueryFilterTest, EqualsAndOwnConditionsJoinWithAnd)
{
    QueryFilter f;
    // A blank value adds no condition, so the text stays empty.
    f.equals("DEPOKOD", "DK", "  ");
    EXPECT_TRUE(f.sql.isEmpty());
    f.equals("DEPOKOD", "DK", "D1");
    f.add("REFNO > :N", {{"N", 1}});
    EXPECT_EQ(f.sql, " AND DEPOKOD=:DK AND REFNO > :N");
    // DEPOKOD D1 leaves rows 1 and 2, and REFNO > 1 then leaves row 2.
    EXPECT_EQ(rows(f), QList<int>{2});
}

} // namespace
