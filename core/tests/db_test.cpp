/*
 * Checks the database layer against a live connection: Turkish comparison and ordering, bound
 * values, dates, rounding, nested transactions, schema reading and the statement tap. Tests built
 * on DbTest start from the same seven-row table, mostly send SQL through Database or Query and
 * compare the first column as text. The SqlText and DateText tests call the text functions
 * directly and need no connection. Expectations are shared by SQLite and PostgreSQL, with a branch
 * on the engine where only one of them stores or reports something.
 */
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/rounding.h"
#include "core/db/schema.h"
#include "core/db/sqltext.h"
#include "core/db/statementtap.h"
#include "core/db/transaction.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
#include <thread>

using namespace vx;
using vx::testing::TempFirm;

namespace {

// Returns the first column of each row in result order. A NULL becomes the text <null>, so that it
// can be told from an empty string in the expected lists.
QStringList column(Database& db, const QString& sql, const Params& p = {})
{
    Query q(db, sql);
    q.bind(p);
    q.exec();
    QStringList out;
    while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    return out;
}

// KOD is the key and is text, so codes compare letter by letter: '80' is greater than '7' while
// '60' is smaller. Several conditions below, such as KOD > '7', depend on this.
TableSchema cities()
{
    TableSchema t;
    t.name = QStringLiteral("SEHIRT");
    t.columns = {{QStringLiteral("KOD"), u'V', 10, true}, {QStringLiteral("ADI"), u'V', 30, false},
                 {QStringLiteral("NUFUS"), u'F', 8, false}, {QStringLiteral("TARIH"), u'D', 8, false}};
    t.indexes = {{QStringLiteral("PK_SEHIRT"), IndexSchema::Primary, {{QStringLiteral("KOD"), false}}},
                 {QStringLiteral("IX_SEHIRT_ADI"), IndexSchema::Plain, {{QStringLiteral("ADI"), true}}}};
    return t;
}

// The names get the codes 1 to 6 in the order of the list, from istanbul as 1 to ankara as 6, and
// code 7 has a NULL name. Tests quote these codes and the total of seven, so a change to the rows
// has to be followed through the tests.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        createTable(firm.db(), cities());
        // Chosen for the letters where Turkish differs from plain ASCII folding: i, I, ı and Ç.
        // IZMIR is spelled with the undotted capital, so its lower case is "ızmır".
        const char* names[] = {"istanbul", "IZMIR", "ılık", "Çorum", "zonguldak", "ankara"};
        int n = 0;
        for (const char* c : names)
            firm.db().exec(QStringLiteral("INSERT INTO SEHIRT (KOD, ADI) VALUES (:K, :A)"),
                           {{QStringLiteral("K"), QString::number(++n)}, {QStringLiteral("A"), QString::fromUtf8(c)}});
        firm.db().exec(QStringLiteral("INSERT INTO SEHIRT (KOD, ADI) VALUES ('7', NULL)"));
    }
    TempFirm firm;
};

} // namespace

TEST_F(DbTest, TurkishCaseInsensitiveEqualityFollowsDottedAndDotlessI)
{
    Database& db = firm.db();
    EXPECT_EQ(column(db, "SELECT ADI FROM SEHIRT WHERE ADI = 'İSTANBUL'"), QStringList{"istanbul"});
    EXPECT_EQ(column(db, "SELECT ADI FROM SEHIRT WHERE ADI = :A", {{"A", "izmir"}}), QStringList{});
    EXPECT_EQ(column(db, "SELECT ADI FROM SEHIRT WHERE ADI = :A", {{"A", "ızmır"}}), QStringList{"IZMIR"});
    EXPECT_EQ(column(db, "SELECT ADI FROM SEHIRT WHERE ADI = 'ILIK'"), QStringList{"ılık"});
    EXPECT_EQ(column(db, "SELECT ADI FROM SEHIRT WHERE ADI = 'çorum'"), QStringList{"Çorum"});
}

TEST_F(DbTest, OrderingIsTurkishAlphabetWithNullsLowest)
{
    Database& db = firm.db();
    // Ç sorts with the letters after C, and ı comes before i, so ılık and IZMIR stand ahead of
    // istanbul. Between these two the second letter decides, l before z.
    const QStringList asc{"<null>", "ankara", "Çorum", "ılık", "IZMIR", "istanbul", "zonguldak"};
    EXPECT_EQ(column(db, "SELECT ADI FROM SEHIRT ORDER BY ADI"), asc);
    QStringList desc = asc;
    // A plain reversal is enough because no two names are equal. It also requires NULL to come
    // last in descending order.
    std::reverse(desc.begin(), desc.end());
    EXPECT_EQ(column(db, "SELECT ADI FROM SEHIRT ORDER BY ADI DESC"), desc);
    // Inside a sub-select and with a limit the rule still holds.
    EXPECT_EQ(column(db, "SELECT ADI FROM (SELECT ADI FROM SEHIRT ORDER BY ADI LIMIT 2) X ORDER BY ADI DESC"),
              (QStringList{"ankara", "<null>"}));
}

TEST_F(DbTest, LikeAndUpperFollowTurkishRules)
{
    Database& db = firm.db();
    struct Case {
        const char* pattern;
        QStringList found;
    } cases[] = {
        {"İST%", {"istanbul"}}, {"ist%", {"istanbul"}},   {"%MIR", {"IZMIR"}},
        {"I%", {"ılık", "IZMIR"}}, {"_orum", {"Çorum"}}, {"%x%", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column(db, "SELECT ADI FROM SEHIRT WHERE ADI LIKE :P ORDER BY ADI", {{"P", c.pattern}}), c.found)
            << c.pattern;
    // The first condition drops istanbul, the second ılık and IZMIR. The NULL name drops out by
    // itself, because NOT LIKE on NULL is not true.
    EXPECT_EQ(column(db, "SELECT ADI FROM SEHIRT WHERE ADI NOT LIKE '%i%' AND ADI NOT LIKE '%ı%' ORDER BY ADI"),
              (QStringList{"ankara", "Çorum", "zonguldak"}));
    // An ASCII upper would give ISTANBUL, without the dot.
    EXPECT_EQ(column(db, "SELECT upper(ADI) FROM SEHIRT WHERE KOD = '1'"), QStringList{"İSTANBUL"});
    EXPECT_EQ(db.scalar("SELECT upper(:P)", {{"P", "ılık"}}).toString(), "ILIK");
    EXPECT_EQ(db.scalar("SELECT lower(:P)", {{"P", "IŞIK"}}).toString(), "ışık");
}

TEST_F(DbTest, KeysIgnoreLetterCase)
{
    EXPECT_THROW(firm.db().exec("INSERT INTO SEHIRT (KOD, ADI) VALUES ('1', 'x')"), DbError);
    firm.db().exec("INSERT INTO SEHIRT (KOD, ADI) VALUES ('ab', 'x')");
    // 'ab' and 'AB' are the same key, so the unique index has to compare without letter case just
    // as the equality tests do.
    EXPECT_THROW(firm.db().exec("INSERT INTO SEHIRT (KOD, ADI) VALUES ('AB', 'y')"), DbError);
}

TEST_F(DbTest, NamedParameterUsedTwiceAndQuotedTextLeftAlone)
{
    Database& db = firm.db();
    // One value serves both places of :X. Only the row with KOD 1 matches, as no name is "1".
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT WHERE ADI = :X OR KOD = :X", {{"X", "1"}}).toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT WHERE ADI = :X OR ADI = :Y", {{"X", "ankara"}, {"Y", "Çorum"}}).toInt(), 2);
    // A colon inside a literal is not a parameter; a value with a quote stays a value.
    db.exec("UPDATE SEHIRT SET ADI = ':KOD' || :V WHERE KOD = :K", {{"V", "O'Neil"}, {"K", "6"}});
    EXPECT_EQ(db.scalar("SELECT ADI FROM SEHIRT WHERE KOD = '6'").toString(), ":KODO'Neil");
    // A parameter without a value is an error; it is not quietly taken as NULL.
    EXPECT_THROW(db.exec("SELECT * FROM SEHIRT WHERE KOD = :MISSING"), DbError);
}

TEST_F(DbTest, ValuesByPositionLandAsNamedOnesDo)
{
    Database& db = firm.db();
    const QDateTime when(QDate(2026, 12, 19), QTime(10, 20, 30));
    // Through a query and through the connection's own (on SQLite the engine's statements).
    const struct {
        const char* way;
        std::function<int(const QString&, const QVariantList&)> run;
    } ways[] = {
        {"query", [&](const QString& sql, const QVariantList& v) { Query q(db, sql); q.execValues(v); return q.rowsAffected(); }},
        {"connection", [&](const QString& sql, const QVariantList& v) { return db.execValues(sql, v); }},
    };
    // Two rows in one statement: the eight values fill the question marks from left to right, four
    // for each row.
    const QString insert = QStringLiteral("INSERT INTO SEHIRT (KOD, ADI, NUFUS, TARIH) VALUES (?,?,?,?),(?,?,?,?)");
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // Removes the rows 8, 80, 9 and 90 left by the previous way, whose keys would otherwise
        // collide.
        db.exec("DELETE FROM SEHIRT WHERE KOD > '7'");
        // The question mark inside the name is data and not another placeholder. QString() has to
        // arrive as empty text and QVariant() as NULL, which the checks below tell apart.
        EXPECT_EQ(w.run(insert, {"8", "O'Neil ?", 3.5, when, "9", QString(), QVariant(), QDate(2026, 1, 2)}), 2);
        // The same text again with other values; the two rows share a date.
        EXPECT_EQ(w.run(insert, {"80", "x", 1, when, "90", "y", qlonglong(2), when}), 2);
        // Text order of the codes is 8, 80, 9, 90, so the values of the two inserts alternate.
        EXPECT_EQ(column(db, "SELECT ADI FROM SEHIRT WHERE KOD > '7' ORDER BY KOD"),
                  (QStringList{"O'Neil ?", "x", "", "y"}));
        EXPECT_EQ(db.scalar("SELECT NUFUS FROM SEHIRT WHERE KOD = '8'").toDouble(), 3.5);
        EXPECT_EQ(db.scalar("SELECT SUM(NUFUS) FROM SEHIRT WHERE KOD IN ('80', '90')").toInt(), 3);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT WHERE KOD = '9' AND NUFUS IS NULL").toInt(), 1);
        EXPECT_EQ(parseDateText(db.scalar("SELECT TARIH FROM SEHIRT WHERE KOD = '8'").toString()), when);
        // The rows 8, 80 and 90 share this moment; 9 has its own date.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT WHERE TARIH = :D", {{"D", when}}).toInt(), 3);
        // The bound day without a time counts as its midnight and equals what was stored for row
        // 9, so that row is included and the count is 4.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT WHERE TARIH >= :D", {{"D", QDate(2026, 1, 2)}}).toInt(), 4);
        EXPECT_EQ(w.run("UPDATE SEHIRT SET NUFUS = ? WHERE KOD > ?", {7, "7"}), 4);

        // Each of these must throw. Where a message is given it is compared in full; otherwise it
        // only has to be non-empty, since the engines word their errors differently.
        const struct {
            const char* what;
            const char* sql;
            QVariantList values;
            const char* message; // empty: the engine's own
        } refused[] = {
            {"NUL in a text", "UPDATE SEHIRT SET ADI = ? WHERE KOD = ?", {QStringLiteral("a") + QChar(0), "1"},
             "Metinde NUL karakteri (kod 0) olamaz: 1"},
            {"a named parameter", "UPDATE SEHIRT SET ADI = ? WHERE KOD = :K", {"a"},
             "Sıralı değerli komutta adlı parametre olamaz: K"},
            {"a duplicate key", "INSERT INTO SEHIRT (KOD, ADI) VALUES (?, ?)", {"1", "z"}, ""},
            {"too few values", "UPDATE SEHIRT SET ADI = ? WHERE KOD = ?", {"z"}, ""},
            {"no such table", "INSERT INTO NOSUCHTABLE (A) VALUES (?)", {1}, ""},
        };
        for (const auto& c : refused) {
            try {
                w.run(QString::fromUtf8(c.sql), c.values);
                // Reached only if nothing was thrown. It records the failure without leaving the
                // loop, so the remaining cases still run.
                ADD_FAILURE() << c.what;
            } catch (const DbError& e) {
                if (*c.message) { EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.what; }
                EXPECT_FALSE(e.message().isEmpty()) << c.what;
            }
        }
        // Row 1 was the target of the refused commands that name a real table, so its name shows
        // that none of them changed it.
        EXPECT_EQ(column(db, "SELECT ADI FROM SEHIRT WHERE KOD = '1'"), QStringList{"istanbul"});
    }
    // A failed write inside a transaction leaves it to be rolled back with what it wrote.
    {
        // The first insert of '50' succeeds and the second breaks the key. No commit follows, so
        // the end of the scope takes the first one back as well.
        Transaction t(db);
        db.execValues("INSERT INTO SEHIRT (KOD, ADI) VALUES (?, ?)", {"50", "a"});
        EXPECT_THROW(db.execValues("INSERT INTO SEHIRT (KOD, ADI) VALUES (?, ?)", {"50", "b"}), DbError);
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT WHERE KOD = '50'").toInt(), 0);
    // The connection closes and opens again with its statements given up.
    db.close();
    db.open();
    // The same text as before the close. A statement prepared on the old connection can no longer
    // be used, so it has to be prepared anew.
    EXPECT_EQ(db.execValues(insert, {"60", "a", 1, QVariant(), "61", "b", 2, QVariant()}), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT WHERE KOD IN ('60', '61')").toInt(), 2);
}

TEST(DateText, ReadsTheFormsTheEnginesWriteAndRefusesTheRest)
{
    const QDateTime day(QDate(2026, 12, 19), QTime(0, 0));
    // An invalid QDateTime marks a text that must be refused, such as 29 February in 2025, which
    // is not a leap year. A fraction is read as a decimal part of the second: .5 means 500 ms and
    // .045 means 45 ms.
    const struct {
        const char* text;
        QDateTime want;
    } cases[] = {
        {"2026-12-19", day},
        {" 2026-12-19 ", day},
        {"2026-12-19 10:20", QDateTime(QDate(2026, 12, 19), QTime(10, 20))},
        {"2026-12-19 10:20:30", QDateTime(QDate(2026, 12, 19), QTime(10, 20, 30))},
        {"2026-12-19T10:20:30", QDateTime(QDate(2026, 12, 19), QTime(10, 20, 30))},
        {"2026-12-19 10:20:30.045", QDateTime(QDate(2026, 12, 19), QTime(10, 20, 30, 45))},
        {"2026-12-19T10:20:30.5", QDateTime(QDate(2026, 12, 19), QTime(10, 20, 30, 500))},
        {"2024-02-29 23:59:59", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {"2025-02-29", QDateTime()},
        {"2026-13-01", QDateTime()},
        {"2026-12-1a", QDateTime()},
        {"19.12.2026", QDateTime()},
        {"", QDateTime()},
    };
    // Twice: the second reading of a text gives what the first gave.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) {
            const QDateTime got = parseDateText(QString::fromLatin1(c.text));
            // Validity is compared first and the value only for accepted texts.
            EXPECT_EQ(got.isValid(), c.want.isValid()) << c.text;
            if (c.want.isValid()) { EXPECT_EQ(got, c.want) << c.text; }
        }
}

TEST_F(DbTest, DatesReadBackAndSqliteKeepsOneCanonicalText)
{
    Database& db = firm.db();
    const QDateTime when(QDate(2026, 12, 19), QTime(10, 20, 30));
    db.exec("UPDATE SEHIRT SET TARIH = :T WHERE KOD = '1'", {{"T", when}});
    db.exec("UPDATE SEHIRT SET TARIH = :T WHERE KOD = '2'", {{"T", QDate(2026, 1, 2)}});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ") + db.dialect().dateTimeText("TARIH") + " FROM SEHIRT WHERE KOD = '1'").toString(),
              "2026-12-19 10:20:30");
    EXPECT_EQ(parseDateText(db.scalar("SELECT TARIH FROM SEHIRT WHERE KOD = '1'").toString()), when);
    // SQLite keeps dates as text, so a day without a time is stored with its midnight. With one
    // fixed form, comparing texts gives the same order as comparing dates.
    if (db.engine() == Engine::SQLite) {
        EXPECT_EQ(db.scalar("SELECT TARIH FROM SEHIRT WHERE KOD = '2'").toString(), "2026-01-02 00:00:00");
    }
    // Comparison with a bound date works on both engines.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT WHERE TARIH >= :D", {{"D", QDate(2026, 6, 1)}}).toInt(), 1);
}

TEST_F(DbTest, ARangeUpToTheLastDayFindsEveryDatedRow)
{
    Database& db = firm.db();
    db.exec("UPDATE SEHIRT SET TARIH = :T WHERE KOD = '1'", {{"T", QDateTime(QDate(2024, 5, 6), QTime(12, 0))}});
    db.exec("UPDATE SEHIRT SET TARIH = :T WHERE KOD = '2'", {{"T", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))}});
    // "up to the start of the next day", as the date ranges bind their end
    const QDateTime after(QDate(9999, 12, 31).addDays(1), QTime(0, 0));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT WHERE TARIH >= :A AND TARIH < :B",
                        {{"A", QDateTime(QDate(1, 1, 1), QTime(0, 0))}, {"B", after}}).toInt(), 2);
    // The day after 9999-12-31 falls in the year 10000, whose text would sort before 9999 because
    // 1 is less than 9. The end is therefore held at the last millisecond of 9999, which is still
    // above the 23:59:59 of row 2.
    EXPECT_EQ(canonicalDateText(after).toStdString(), "9999-12-31 23:59:59.999");
}

TEST_F(DbTest, ErrorsCarryTheServersMessage)
{
    try {
        firm.db().exec("SELECT * FROM NOSUCHTABLE");
        FAIL();
    } catch (const DbError& e) {
        // Compared without letter case, since PostgreSQL folds an unquoted table name to lower
        // case before reporting it.
        EXPECT_TRUE(e.message().contains("nosuchtable", Qt::CaseInsensitive)) << qPrintable(e.message());
        EXPECT_EQ(e.sql(), "SELECT * FROM NOSUCHTABLE");
    }
}

TEST_F(DbTest, TransactionScopeRollsBackUnlessCommitted)
{
    Database& db = firm.db();
    {
        // No commit is called, so leaving the block restores the seven rows.
        Transaction tx(db);
        db.exec("DELETE FROM SEHIRT");
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT").toInt(), 7);
    {
        // The outer scope deletes 1 and commits, while the inner one deletes 2 and ends without a
        // commit. The inner undo must not reach the outer delete, so 2 is back and 1 stays gone.
        Transaction outer(db);
        db.exec("DELETE FROM SEHIRT WHERE KOD = '1'");
        {
            Transaction inner(db);
            db.exec("DELETE FROM SEHIRT WHERE KOD = '2'");
        } // inner rolled back alone
        outer.commit();
    }
    EXPECT_EQ(column(db, "SELECT KOD FROM SEHIRT WHERE KOD IN ('1','2')"), QStringList{"2"});
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DbTest, ToleratedFailureInsideTransactionKeepsItUsable)
{
    Database& db = firm.db();
    Transaction tx(db);
    db.exec("DELETE FROM SEHIRT WHERE KOD = '1'");
    QString err;
    // The key 2 exists already, so the insert fails; tryExec reports this by its result and the
    // text in err and does not throw. PostgreSQL refuses further commands in a transaction after
    // an error unless it goes back to a savepoint, so the delete that follows shows that the
    // transaction is still usable.
    EXPECT_FALSE(db.tryExec("INSERT INTO SEHIRT (KOD) VALUES ('2')", {}, &err));
    EXPECT_FALSE(err.isEmpty());
    db.exec("DELETE FROM SEHIRT WHERE KOD = '3'");
    tx.commit();
    // Seven rows less the codes 1 and 3.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT").toInt(), 5);
}

TEST_F(DbTest, TextOfMoreThanOneStatementIsRefusedAndRunsNothing)
{
    Database& db = firm.db();
    const QString refusal = QStringLiteral("Bir komut metninde tek bir SQL cümlesi olabilir");
    // Stacked on both engines' reading: refused before anything runs.
    const char* stacked[] = {
        "SELECT 1; DELETE FROM SEHIRT",
        "SELECT 1;DELETE FROM SEHIRT;",
        "SELECT ';' ; DELETE FROM SEHIRT",
        "SELECT 1 /* ; */ ; DELETE FROM SEHIRT",
        "SELECT 1 -- ;\n; DELETE FROM SEHIRT",
        "SELECT 'a\\'; DELETE FROM SEHIRT; --'",
        "SELECT 1 AS a$$x$$; DELETE FROM SEHIRT; --$x$",
        "SELECT $$;$$; DELETE FROM SEHIRT",
        "SELECT \"a;\" FROM SEHIRT; DELETE FROM SEHIRT",
    };
    for (const char* sql : stacked) {
        // Each text is sent without and with a bound value, as the two could take different
        // routes. In some texts the added condition falls inside a closing comment, and the same
        // refusal is still expected.
        for (int withValue = 0; withValue < 2; ++withValue) {
            const Params values = withValue ? Params{{"K", "1"}} : Params{};
            const QString text = QString::fromUtf8(sql) + (withValue ? " WHERE KOD = :K" : "");
            try {
                db.scalar(text, values);
                ADD_FAILURE() << sql;
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), refusal) << sql;
            }
            // Repeated with exec, so that the check does not depend on which call the text comes
            // through.
            try {
                db.exec(text, values);
                ADD_FAILURE() << sql;
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), refusal) << sql;
            }
        }
    }
    // Texts one engine reads as one statement and the other as two: PostgreSQL nests
    // block comments, ends a line comment at CR, continues an E'' text across lines and
    // may read backslashes in plain text. Whatever each engine makes of them, the table stays.
    const char* readings[] = {
        "SELECT 1 /* /* */ ' */ ; DELETE FROM SEHIRT; -- '",
        "SELECT 1 --\r; DELETE FROM SEHIRT",
        "SELECT E'a\\'' ; DELETE FROM SEHIRT; -- '",
        "SELECT E'a'\n'b\\'' ; DELETE FROM SEHIRT; -- '",
        "SELECT 'x\\'' ; DELETE FROM SEHIRT; -- '",
        "SELECT [a;] FROM SEHIRT; DELETE FROM SEHIRT",
        "SELECT `a;` FROM SEHIRT; DELETE FROM SEHIRT",
    };
    for (const char* sql : readings) {
        // Both outcomes are accepted, a result or an error; only the row count afterwards decides.
        try {
            db.scalar(QString::fromUtf8(sql));
        } catch (const DbError&) {
        }
        // Stops at the first text that removes rows, since the later ones would then be judged
        // against a changed table.
        ASSERT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT").toInt(), 7) << sql;
    }
    // A closing separator, and separators inside text and comments, are one statement.
    const char* single[] = {
        "SELECT COUNT(*) FROM SEHIRT;",
        "SELECT COUNT(*) FROM SEHIRT WHERE KOD <> ';'",
        "SELECT COUNT(*) FROM SEHIRT -- ; DELETE FROM SEHIRT\n",
        "SELECT COUNT(*) FROM SEHIRT /* ; DELETE FROM SEHIRT */",
        "SELECT COUNT(*) FROM SEHIRT; -- done",
        "SELECT COUNT(*) AS \"A;B\" FROM SEHIRT ;  ",
    };
    for (const char* sql : single) EXPECT_EQ(db.scalar(QString::fromUtf8(sql)).toInt(), 7) << sql;
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SEHIRT").toInt(), 7);
}

// The flags say whether an engine reads the text as a single statement. SQLite has no dollar
// quoting, so a separator between $$ marks ends a statement there, while PostgreSQL takes it as
// text. Brackets and backticks quote names only in SQLite, and only PostgreSQL nests block
// comments.
TEST(SqlText, StatementEndsAsEachEngineReadsIt)
{
    struct Case {
        const char* sql;
        bool sqliteOne;
        bool pgOne;
    } cases[] = {
        {"SELECT 1", true, true},
        {"SELECT 1; SELECT 2", false, false},
        {"SELECT $$;$$", false, true},
        {"SELECT $t$ $$ ; $t$", false, true},
        {"SELECT 1 /* /* */ ; */", false, true},
        {"SELECT 1 --\r; SELECT 2", true, false},
        {"SELECT [;]", true, false},
        {"SELECT `;`", true, false},
        {"SELECT E'\\';'", false, true},
        {"SELECT 'a\\';'", false, false},
        {"SELECT a$x$; SELECT 2 $x$", false, false},
        {"DO $$ BEGIN PERFORM 1; END $$;", false, true},
    };
    // The text is cut at its closing separator, and the comment after it goes too. The blank
    // before the separator stays, so the result ends in a space.
    EXPECT_EQ(detail::oneStatement("SELECT ';' ; -- done", Engine::SQLite), "SELECT ';' ");
    EXPECT_EQ(detail::oneStatement("SELECT $$;$$; /* done */", Engine::PostgreSQL), "SELECT $$;$$");
    for (const Case& c : cases) {
        // A negative result means that more than one statement was found; zero or more means one.
        EXPECT_EQ(detail::statementEnd(QString::fromUtf8(c.sql), Engine::SQLite) >= 0, c.sqliteOne) << c.sql;
        EXPECT_EQ(detail::statementEnd(QString::fromUtf8(c.sql), Engine::PostgreSQL) >= 0, c.pgOne) << c.sql;
    }
}

TEST_F(DbTest, SchemaQueriesSeeTablesAndColumns)
{
    Database& db = firm.db();
    EXPECT_TRUE(db.tableExists("SEHIRT"));
    // The lookup ignores letter case, as the engines do for unquoted names.
    EXPECT_TRUE(db.tableExists("sehirt"));
    EXPECT_FALSE(db.tableExists("YOKTABLO"));
    // Columns come back in the order of the definition and in capitals, also on an engine that
    // folds names to lower case.
    EXPECT_EQ(db.columnNames("SEHIRT"), (QStringList{"KOD", "ADI", "NUFUS", "TARIH"}));
    EXPECT_TRUE(db.tableNames().contains("SEHIRT"));
}

TEST(SqlText, NamedParametersBecomePositional)
{
    struct Case {
        const char* in;
        const char* out;
        // One name for each question mark, in order and spelled as in the text, so a parameter
        // used twice is listed twice. Colons in literals, quoted names, comments and :: casts give
        // no entry.
        QStringList names;
    } cases[] = {
        {"select * from T where A=:A and B = :b", "select * from T where A=? and B = ?", {"A", "b"}},
        {"select ':X', \":Y\" from T where c=:X", "select ':X', \":Y\" from T where c=?", {"X"}},
        {"select x::integer from T -- :C\n where d=:D", "select x::integer from T -- :C\n where d=?", {"D"}},
        {"select 'it''s :Z' from T /* :W */", "select 'it''s :Z' from T /* :W */", {}},
        {"update T set A=:A, B=:A", "update T set A=?, B=?", {"A", "A"}},
    };
    for (const Case& c : cases) {
        const auto p = detail::toPositional(QString::fromUtf8(c.in));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.out));
        EXPECT_EQ(p.names, c.names) << c.in;
    }
}

TEST(SqlText, OrderByItemsGetNullsLowest)
{
    // An ascending item gets NULLS FIRST and a descending one NULLS LAST, so NULL counts as the
    // lowest value in both directions. The addition goes behind each item and before a limit, a
    // comma inside a function call does not split an item, and an explicit NULLS clause is kept.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"select * from T order by A", "select * from T order by A NULLS FIRST"},
        {"select * from T order by A desc, B", "select * from T order by A desc NULLS LAST, B NULLS FIRST"},
        {"select * from T order by upper(A), B asc limit 5", "select * from T order by upper(A) NULLS FIRST, B asc NULLS FIRST limit 5"},
        {"select * from (select * from T order by A) x order by B desc",
         "select * from (select * from T order by A NULLS FIRST) x order by B desc NULLS LAST"},
        {"select * from T order by A nulls last", "select * from T order by A nulls last"},
        {"select 'order by' from T", "select 'order by' from T"},
    };
    for (const Case& c : cases) EXPECT_EQ(detail::nullsLowest(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
}

TEST_F(DbTest, QueriesNestInsideAnOpenResult)
{
    Database& db = firm.db();
    // Stays open while the loop writes to the same table on the same connection; neither the
    // update nor the nested read may end it or move it.
    Query outer(db, "SELECT KOD FROM SEHIRT ORDER BY KOD");
    outer.exec();
    QStringList seen;
    while (outer.next()) {
        seen << outer.value(0).toString();
        // Only NUFUS changes and the outer query orders by KOD, so the order of the rows is not
        // disturbed. The values written are 1 to 7, which gives the sum of 28 below.
        db.exec("UPDATE SEHIRT SET NUFUS = :N WHERE KOD = :K", {{"N", seen.size()}, {"K", outer.value(0)}});
        EXPECT_TRUE(db.scalar("SELECT NUFUS FROM SEHIRT WHERE KOD = :K", {{"K", outer.value(0)}}).isValid());
    }
    EXPECT_EQ(seen, (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(db.scalar("SELECT SUM(NUFUS) FROM SEHIRT").toInt(), 28);
}

TEST_F(DbTest, EmptyTextIsNotNull)
{
    Database& db = firm.db();
    // A QString() is null to Qt but is stored as empty text; only an empty QVariant becomes NULL.
    db.exec("UPDATE SEHIRT SET ADI = :A WHERE KOD = '1'", {{"A", QString()}});
    db.exec("UPDATE SEHIRT SET ADI = :A WHERE KOD = '2'", {{"A", QVariant()}});
    EXPECT_EQ(column(db, "SELECT KOD FROM SEHIRT WHERE ADI = '' ORDER BY KOD"), QStringList{"1"});
    // Row 7 is NULL from the fixture and row 2 from the update above; row 1 must not appear here.
    EXPECT_EQ(column(db, "SELECT KOD FROM SEHIRT WHERE ADI IS NULL ORDER BY KOD"), (QStringList{"2", "7"}));
}

TEST(ReadOnlyFile, DefinitionFileIsReadWithoutBeingWritten)
{
    ConnectionInfo ci;
    ci.database = vx::testing::sysdefPath();
    // Has to be set before the Database is built from this information.
    ci.readOnly = true;
    Database sys(ci);
    sys.open();
    EXPECT_GT(sys.scalar("SELECT COUNT(*) FROM YDOSYAL").toInt(), 0);
    EXPECT_THROW(sys.exec("DELETE FROM YDOSYAL"), DbError);
    // SQLite puts a -wal file beside a database it uses in write-ahead mode; reading must not
    // leave one next to the definition file.
    EXPECT_FALSE(QFile::exists(ci.database + "-wal"));
}

// Another login creating a firm's tables one after another: a read of the schema on this
// connection keeps working instead of failing with "database schema has changed".
TEST(SqliteFile, ReadsGoOnWhileAnotherConnectionCreatesTables)
{
    // Declared before the connection, so it is destroyed after it and the folder is removed only
    // once the database object is gone.
    QTemporaryDir dir;
    ConnectionInfo ci;
    ci.database = dir.filePath("yeni.db");
    Database db(ci);
    db.open();
    // Written by the creating thread and read by the loop below, hence atomic.
    std::atomic<bool> done{false};
    std::thread creator([&] {
        sqlite3* other = nullptr;
        sqlite3_open(QFile::encodeName(ci.database).constData(), &other);
        // Waits up to five seconds for a lock held by the reading connection instead of failing at
        // once.
        sqlite3_busy_timeout(other, 5000);
        for (int i = 0; i < 1500; ++i)
            sqlite3_exec(other, QStringLiteral("CREATE TABLE T%1 (A INTEGER, B TEXT)").arg(i).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
        sqlite3_close(other);
        done = true;
    });
    int failures = 0;
    QString first;
    while (!done) {
        // Errors are caught inside the loop because the thread must be joined: leaving the test
        // while it is still joinable would end the program.
        try {
            db.tableExists(QStringLiteral("T1"));
        } catch (const DbError& e) {
            // Keeps the message of the first failure only, and counts them all.
            if (!failures++) first = e.message();
        }
    }
    creator.join();
    EXPECT_EQ(failures, 0) << qPrintable(first);
    // The last of the tables 0 to 1499, so the reader has been working against a schema that
    // really changed.
    EXPECT_TRUE(db.tableExists(QStringLiteral("T1499")));
}

TEST_F(DbTest, DateArithmeticOfTheDialect)
{
    Database& db = firm.db();
    const Dialect& d = db.dialect();
    // Has no condition and so dates every row; the checks read row 1.
    db.exec("UPDATE SEHIRT SET TARIH = :T", {{"T", QDateTime(QDate(2026, 2, 27), QTime(9, 0))}});
    // February 2026 has 28 days: the 27th plus three days is 2 March, and the time of day is kept.
    EXPECT_EQ(db.scalar("SELECT " + d.dateTimeText(d.addDays("TARIH", "3")) + " FROM SEHIRT WHERE KOD = '1'").toString(),
              "2026-03-02 09:00:00");
    // Counts calendar days and not elapsed time. From 27 February 09:00 to 3 March 01:00 only 3
    // days and 16 hours pass, but the dates are 4 days apart.
    EXPECT_EQ(db.scalar("SELECT " + d.daysBetween("TARIH", ":B") + " FROM SEHIRT WHERE KOD = '1'",
                        {{"B", QDateTime(QDate(2026, 3, 3), QTime(1, 0))}})
                  .toInt(),
              4);
}

TEST_F(DbTest, RoundingToPlacesGoesHalfAwayFromZero)
{
    Database& db = firm.db();
    const Dialect& d = db.dialect();
    // The halves 2.5 and 0.125 are exact in binary, so they test the rule itself: rounding to even
    // would give 2 and 0.12. The negative values move away from zero in the same way.
    const struct {
        double value;
        int places;
        double rounded;
    } cases[] = {{1.005001, 2, 1.01}, {-2.5, 0, -3}, {2.5, 0, 3}, {0.125, 2, 0.13}, {-0.125, 2, -0.13}, {10.004, 2, 10}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(db.scalar("SELECT " + roundTo(d, ":V", c.places), {{"V", c.value}}).toDouble(), c.rounded)
            << c.value << " to " << c.places;
    // Sums of rounded amounts compare equal when their cents do.
    EXPECT_EQ(db.scalar("SELECT CASE WHEN " + roundTo(d, roundTo(d, ":A", 2) + " + " + roundTo(d, ":B", 2), 2) + " = "
                            + roundTo(d, ":C", 2) + " THEN 1 ELSE 0 END",
                        {{"A", 0.1}, {"B", 0.2}, {"C", 0.3}})
                  .toInt(),
              1);
}

// A link column filled on a few rows of a large table (a voucher's lines among slip rows):
// after the statistics are refreshed a lookup of one of its values still reads its index.
TEST(PlannerStatistics, ALookupOfAFewFilledLinkValuesStaysOnItsIndex)
{
    TempFirm firm;
    Database& db = firm.db();
    TableSchema t;
    t.name = QStringLiteral("HARTEST");
    t.columns = {{QStringLiteral("REF"), u'F', 8, true}, {QStringLiteral("FISNO"), u'F', 8, false},
                 {QStringLiteral("KOD"), u'V', 10, false}};
    t.indexes = {{QStringLiteral("PK_HARTEST"), IndexSchema::Primary, {{QStringLiteral("REF"), false}}},
                 {QStringLiteral("IX_HARTEST_FISNO"), IndexSchema::Plain, {{QStringLiteral("FISNO"), false}}},
                 {QStringLiteral("IX_HARTEST_KOD"), IndexSchema::Plain, {{QStringLiteral("KOD"), false}}}};
    createTable(db, t);
    {
        // One transaction around the 5000 inserts avoids a commit for each row, which would be
        // slow on a database file.
        Transaction tx(db);
        // FISNO is 7 on the five rows whose number is a multiple of 1000 and NULL on the other
        // 4995, while KOD alternates between K0 and K1.
        for (int i = 1; i <= 5000; ++i)
            db.exec(QStringLiteral("INSERT INTO HARTEST (REF, FISNO, KOD) VALUES (:R, :F, :K)"),
                    {{QStringLiteral("R"), i}, {QStringLiteral("F"), i % 1000 == 0 ? QVariant(7) : QVariant()},
                     {QStringLiteral("K"), QStringLiteral("K%1").arg(i % 2)}});
        tx.commit();
    }
    db.refreshStatistics();
    EXPECT_EQ(column(db, "SELECT REF FROM HARTEST WHERE FISNO = :F ORDER BY REF", {{"F", 7}}),
              (QStringList{"1000", "2000", "3000", "4000", "5000"}));
    // The rest reads tables and plans that exist only in SQLite; the rows above are checked on
    // both engines.
    if (db.engine() != Engine::SQLite) return;
    QSqlQuery stats(db.handle());
    ASSERT_TRUE(stats.exec("SELECT idx FROM sqlite_stat1 WHERE tbl = 'HARTEST' ORDER BY idx"));
    QStringList kept;
    while (stats.next()) kept << stats.value(0).toString();
    // The two-valued code keeps its statistics; the mostly empty link keeps none.
    EXPECT_TRUE(kept.contains("IX_HARTEST_KOD"));
    // With 5000 rows and two distinct values, counting NULL as one, the average would be 2500 rows
    // for a value although 7 has only five. Such a figure could turn the planner away from the
    // index.
    EXPECT_FALSE(kept.contains("IX_HARTEST_FISNO"));
    QSqlQuery plan(db.handle());
    ASSERT_TRUE(plan.exec("EXPLAIN QUERY PLAN SELECT * FROM HARTEST WHERE FISNO = 7 ORDER BY REF"));
    // The fourth column of EXPLAIN QUERY PLAN holds the readable step.
    QStringList steps;
    while (plan.next()) steps << plan.value(3).toString();
    // Ordering by REF would also allow a walk along the primary key; the lookup has to go through
    // the FISNO index all the same.
    EXPECT_TRUE(steps.join(' ').contains("USING INDEX IX_HARTEST_FISNO")) << steps.join(" / ").toStdString();
}

TEST_F(DbTest, AStatementTapSeesWhatTheEngineGetsAndItsReplayWritesTheSameRows)
{
    Database& db = firm.db();
    struct Sent {
        QString sql;
        QVariantList values;
    };
    std::vector<Sent> sent;
    // The tap writes into sent by reference, so it has to be taken off while the vector still
    // exists.
    setStatementTap(db, [&sent](const QString& sql, const QVariantList& values) { sent.push_back({sql, values}); });
    const QDateTime when(QDate(2026, 12, 19), QTime(10, 20, 30));
    {
        Transaction t(db);
        db.exec("INSERT INTO SEHIRT (KOD, ADI, NUFUS, TARIH) VALUES (:K, :A, :N, :T)",
                {{"K", "70"}, {"A", "O'Neil"}, {"N", QVariant()}, {"T", when}});
        db.execValues("INSERT INTO SEHIRT (KOD, ADI, NUFUS) VALUES (?,?,?),(?,?,?)", {"71", "b", 2.5, "72", "ç", 3});
        db.exec("UPDATE SEHIRT SET NUFUS = NUFUS + :N WHERE KOD IN ('71', '72')", {{"N", 1}});
        t.commit();
    }
    // An empty function removes the tap, and this happens before the rows are read back, so those
    // reads are not recorded.
    setStatementTap(db, {});
    const QString read = QStringLiteral("SELECT KOD, ADI, NUFUS, TARIH FROM SEHIRT WHERE KOD >= '70' ORDER BY KOD");
    // Joins the four columns of each row into one text, so the state before and after the replay
    // can be compared as plain lists.
    const auto rowsNow = [&] {
        QStringList out;
        Query q(db, read);
        q.exec();
        while (q.next()) out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join(u'|');
        return out;
    };
    const QStringList written = rowsNow();
    ASSERT_EQ(written.size(), 3);
    // BEGIN, the three writes and COMMIT make five; an engine may send more.
    ASSERT_GE(sent.size(), 5u);
    EXPECT_TRUE(sent.front().sql.startsWith(QLatin1String("BEGIN"))) << sent.front().sql.toStdString();
    EXPECT_EQ(sent.back().sql, QStringLiteral("COMMIT"));
    // Index 0 is the BEGIN, so the first insert is at 1 with its four values and the two-row
    // insert at 2 with six.
    EXPECT_EQ(sent[1].values.size(), 4);
    EXPECT_EQ(sent[2].values.size(), 6);
    // Nothing runs unseen: the tap is off again.
    db.exec("DELETE FROM SEHIRT WHERE KOD >= '70'");
    EXPECT_EQ(sent.back().sql, QStringLiteral("COMMIT"));
    // Sent again through bare Qt SQL, the statements leave the same rows.
    QSqlDatabase bare = QSqlDatabase::database(db.connectionName());
    // The recorded list brings its own BEGIN and COMMIT, so the replay runs as one transaction.
    for (const Sent& s : sent) {
        QSqlQuery q(bare);
        bool ok;
        // Statements without values, such as BEGIN and COMMIT, are run directly; the others are
        // prepared and bound by position from 0. A failed step leaves ok false and skips the
        // following ones.
        if (s.values.isEmpty()) {
            ok = q.exec(s.sql);
        } else {
            ok = q.prepare(s.sql);
            for (qsizetype i = 0; ok && i < s.values.size(); ++i) q.bindValue(int(i), s.values[i]);
            ok = ok && q.exec();
        }
        EXPECT_TRUE(ok) << s.sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // The rows were deleted before the replay, so equal lists can only come from the recorded
    // statements, including the update that raised 2.5 to 3.5.
    EXPECT_EQ(rowsNow(), written);
}
