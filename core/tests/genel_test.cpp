/*
 * Tests the general helpers: reading one value, running statements, building SQL literals,
 * checking codes, asking for a query condition and shaping text. The database tests share a
 * fixture that owns a temporary firm, makes its connection the session's, and records dialogs
 * instead of showing them. A test usually inserts a few rows, calls a helper that finds the
 * connection by itself, and then compares the returned value, the stored rows or the recorded
 * messages. The query screen is replaced through a handler that must be removed after the test.
 * The text helpers at the end need no database and run without the fixture.
 */
#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "core/u4yetki.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

// The query screen tests expect authority filters for this user, while user 99 gets none.
const QString kUser = QStringLiteral("5");

class GenelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"YSAHA", "KART", "OKOD", "KASAM", "CALGUN", "TEKPROJE", "KASAMASRAF", "KULLANH", "KULLANHK"});
    }
    // The handlers installed by the tests capture local variables by reference. One left in place
    // would refer to dead variables when a later test opened the query screen.
    void TearDown() override { queryScreenSeam().reset(); }

    // Without a firma the column is stored as NULL, which the reading tests tell apart from a row
    // that does not exist.
    void addKart(const QString& kodu, const QVariant& firma = QVariant())
    {
        firm.db().exec("INSERT INTO KART (KODU, FIRMA) VALUES (:K, :F)", {{"K", kodu}, {"F", firma}});
    }
    int count(const QString& sql) { return firm.db().scalar(sql).toInt(); }

    // The order of these members matters: scope takes the connection of firm, so firm must be
    // built before it and destroyed after it.
    TempFirm firm;
    SessionScope scope{firm.db()};
    ScriptedDialogHost host;
};

} // namespace

// --- Reading one value -------------------------------------------------------------

TEST_F(GenelTest, ValueOfAnExpressionOverTheWholeTableOrAMatchingRow)
{
    addKart("120", "Vorta");
    addKart("121");
    addKart("122", "Ekin");
    // The answer is text whatever the type of the expression, so a count is compared with "3" and
    // not with 3.
    EXPECT_EQ(u4DegerOku("KART", "count(*)", ""), "3");
    EXPECT_EQ(u4DegerOku("KART", "count(*)", "   "), "3"); // blank after trimming: no where line
    EXPECT_EQ(u4DegerOku("KART", "max(KODU)", "FIRMA IS NOT NULL"), "122");
    EXPECT_EQ(u4DegerOku("KART", "FIRMA", "KODU='120'"), "Vorta");
    // Starts with a number so that the check shows the call replacing the old value even when no
    // row matches.
    QVariant v = 42;
    u4DegerOku("KART", "FIRMA", "KODU='999'", v);
    EXPECT_EQ(v, QVariant(QString())); // no row: empty text, not "0"
    u4DegerOku("KART", "FIRMA", "KODU='121'", v);
    EXPECT_EQ(v, QVariant(QString())); // NULL: empty text
    // An invalid expression raises an error and is not confused with the empty text of a missing
    // row.
    EXPECT_THROW(u4DegerOku("KART", "NOSUCHCOLUMN", ""), DbError);
}

TEST_F(GenelTest, BoundValuesOfTheConditionAreDataNotSql)
{
    addKart("120", "Vorta");
    addKart("O'Brien", "Tırnaklı");
    // The key in the map has no colon although the placeholder in the condition does. Being bound,
    // the quote in the code needs no doubling.
    EXPECT_EQ(u4DegerOku("KART", "FIRMA", "KODU=:KODU", {{"KODU", "O'Brien"}}), "Tırnaklı");
    // A value that would widen the condition as text matches nothing as a bound value.
    EXPECT_EQ(u4DegerOku("KART", "count(*)", "KODU=:KODU", {{"KODU", "x' or '1'='1"}}), "0");

    // The user's authority code a new record takes.
    firm.db().exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES (:K, 'Y1')", {{"K", session().KullaniciKodu}});
    // A second user's row, so the lookup has to pick the row of the session's user.
    firm.db().exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('zz', 'Y2')");
    EXPECT_EQ(u4KullaniciYetkiKodu(), "Y1");
}

TEST_F(GenelTest, DateValuesReadAsTheSameTextOnBothEngines)
{
    // Single-digit parts are padded in the text: 7:08:09 on 5 March reads as 07:08:09 on 03-05.
    firm.db().exec("INSERT INTO CALGUN (TARIH, ISGUN) VALUES (:T, 'E')", {{"T", QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9))}});
    EXPECT_EQ(u4DegerOku("CALGUN", "TARIH", ""), "2026-03-05 07:08:09");
}

TEST_F(GenelTest, ExplicitConnectionIsTheOneRead)
{
    // One row here against two in the other firm, so the counts tell which connection was read.
    // The last check shows that the session's own connection is still in use afterwards.
    addKart("120");
    TempFirm other;
    other.createTables({"KART"});
    other.db().exec("INSERT INTO KART (KODU) VALUES ('A')");
    other.db().exec("INSERT INTO KART (KODU) VALUES ('B')");
    EXPECT_EQ(u4DegerOkuBag("KART", "count(*)", "", other.db()), "2");
    QVariant v;
    u4DegerOkuBag("KART", "min(KODU)", "", v, other.db());
    EXPECT_EQ(v.toString(), "A");
    EXPECT_EQ(u4DegerOku("KART", "count(*)", ""), "1");
}

TEST_F(GenelTest, QuotedCodeInAConditionNeitherBreaksNorWidensIt)
{
    addKart("O'NEIL", "Tırnaklı");
    addKart("120", "Düz");
    // Quoting adds the outer quotes and doubles the inner one, so the result goes into a condition
    // as it is.
    EXPECT_EQ(sqlQuoted("O'NEIL"), "'O''NEIL'");
    EXPECT_EQ(u4DegerOku("KART", "FIRMA", "KODU=" + sqlQuoted("O'NEIL")), "Tırnaklı");
    // An attempt to escape the literal stays a literal: it matches no code.
    EXPECT_EQ(u4DegerOku("KART", "count(*)", "KODU=" + sqlQuoted("x' OR '1'='1")), "0");
    // Percent signs are not escaped and keep working as wildcards. The pattern asks for a quote
    // anywhere in the code, which one of the two rows has.
    EXPECT_EQ(u4DegerOku("KART", "count(*)", "KODU LIKE " + sqlQuoted("%'%")), "1");
}

// --- Running statements ------------------------------------------------------------

TEST_F(GenelTest, StatementRunsAndItsErrorReachesTheCaller)
{
    u4SqlCalistir("INSERT INTO KART (KODU) VALUES ('120')");
    EXPECT_EQ(count("SELECT COUNT(*) FROM KART"), 1);
    // The code is already there, so the second insert breaks the table's uniqueness and the error
    // is passed on.
    EXPECT_THROW(u4SqlCalistir("INSERT INTO KART (KODU) VALUES ('120')"), DbError);
    EXPECT_THROW(u4SqlCalistir("DROP TABLE NOSUCHTABLE"), DbError);
}

// Unlike u4SqlCalistir, a failure becomes the return value false, with neither an exception nor a
// dialog. The final count shows that the refused insert left no second row.
TEST_F(GenelTest, TriedStatementAnswersWithoutAMessage)
{
    EXPECT_TRUE(u4SqlDene("INSERT INTO KART (KODU) VALUES ('120')"));
    EXPECT_FALSE(u4SqlDene("INSERT INTO KART (KODU) VALUES ('120')"));
    EXPECT_FALSE(u4SqlDene("DROP TABLE NOSUCHTABLE"));
    EXPECT_TRUE(host.shown().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM KART"), 1);
}

// On some database engines a failed statement blocks the rest of its transaction. The failures
// therefore come before further inserts and the commit, which would fail or lose rows if a try
// left the transaction broken.
TEST_F(GenelTest, FailedTriesInsideATransactionLeaveItUsable)
{
    {
        Transaction t(firm.db());
        u4SqlCalistir("INSERT INTO KART (KODU) VALUES ('120')");
        EXPECT_FALSE(u4SqlDene("DROP TABLE NOSUCHTABLE"));
        u4OkodEkle("YETKIKODU", "A", "Merkez", "");
        // The first description stays: the check after the commit finds Merkez, not Tekrar.
        u4OkodEkle("YETKIKODU", "A", "Tekrar", ""); // exists: ignored
        EXPECT_TRUE(u4SqlDene("INSERT INTO KART (KODU) VALUES ('121')"));
        t.commit();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM KART"), 2);
    EXPECT_EQ(firm.db().scalar("SELECT ACIKLAMA FROM OKOD WHERE FALAN='YETKIKODU' AND OKOD='A'").toString(), "Merkez");
    EXPECT_TRUE(host.shown().isEmpty());
}

// The arguments go to FALAN, OKOD, ACIKLAMA and USTOKOD in that order. The quote in the code would
// end a literal if the values were pasted into the statement.
TEST_F(GenelTest, CodeIsAddedWithItsValuesBound)
{
    u4OkodEkle("CGRUP", "D'Ü", "Dış ticaret", "UST");
    EXPECT_EQ(firm.db().scalar("SELECT ACIKLAMA || '/' || USTOKOD FROM OKOD WHERE FALAN='CGRUP' AND OKOD=:K", {{"K", "D'Ü"}})
                  .toString(),
              "Dış ticaret/UST");
}

TEST_F(GenelTest, TriesNeverRaiseWithoutAConnection)
{
    // With no connection there is nothing to run on: the try answers false, and adding a code must
    // stay quiet too.
    ConnectionSwap none(nullptr);
    EXPECT_FALSE(u4SqlDene("DELETE FROM KART"));
    EXPECT_NO_THROW(u4OkodEkle("A", "B", "C", "D"));
}

// --- SQL literals ------------------------------------------------------------------

TEST_F(GenelTest, DateLiteralsText)
{
    // The milliseconds are there to be dropped: the date and time literal stops at 09 seconds, and
    // the date literal also sets the time to midnight.
    const QDateTime t(QDate(2026, 3, 5), QTime(7, 8, 9, 450));
    EXPECT_EQ(u4SqlTarih(t), "'2026-03-05 00:00:00'");
    EXPECT_EQ(u4SqlTarih(QDate(2026, 3, 5)), "'2026-03-05 00:00:00'");
    EXPECT_EQ(u4SqlTarihSaat(t), "'2026-03-05 07:08:09'");
    QString s;
    u4SqlTarihSaat(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), s);
    EXPECT_EQ(s, "'2026-12-31 23:59:59'");
    EXPECT_EQ(u4TarihMetin(t), "20260305");
    // An invalid date becomes 30 December 1899, day zero of OLE dates, and not NULL or an empty
    // literal.
    EXPECT_EQ(u4SqlTarih(QDateTime()), "'1899-12-30 00:00:00'");
}

TEST_F(GenelTest, DateLiteralsCompareWithDateColumns)
{
    // The rows sit on both sides of the limits tested below: a second before midnight, midnight
    // itself and a time within the day.
    for (const QDateTime& d : {QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59)), QDateTime(QDate(2026, 3, 5), QTime(0, 0)),
                               QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)), QDateTime(QDate(2026, 3, 6), QTime(0, 0)),
                               QDateTime(QDate(2026, 11, 10), QTime(0, 0))})
        firm.db().exec("INSERT INTO CALGUN (TARIH, ISGUN) VALUES (:T, 'E')", {{"T", d}});
    // A whole day is the half-open range from d5 up to but not including d6, which takes the two
    // rows of 5 March. Comparing with <= d5 would miss the one at 07:08:09.
    const QString d5 = u4SqlTarih(QDate(2026, 3, 5));
    const QString d6 = u4SqlTarih(QDate(2026, 3, 6));
    const QString at = u4SqlTarihSaat(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)));
    struct Case {
        QString where;
        int rows;
    } cases[] = {
        {"TARIH >= " + d5 + " AND TARIH < " + d6, 2},
        {"TARIH = " + d5, 1},
        {"TARIH <= " + d5, 2}, // the day's midnight belongs to it
        {"TARIH = " + at, 1},
        {"TARIH > " + at, 2},
        {"TARIH BETWEEN " + d6 + " AND " + u4SqlTarih(QDate(2026, 11, 10)), 2}, // month 11 after month 3
    };
    for (const Case& c : cases) EXPECT_EQ(u4DegerOku("CALGUN", "count(*)", c.where), QString::number(c.rows)) << qPrintable(c.where);
    // As a value written into a date column.
    u4SqlCalistir("INSERT INTO CALGUN (TARIH, ISGUN) VALUES (" + u4SqlTarihSaat(QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5)))
                  + ", 'E')");
    // Later than the other rows, so max finds the inserted one and shows that the literal was
    // stored with its time.
    EXPECT_EQ(u4DegerOku("CALGUN", "max(TARIH)", ""), "2027-01-02 03:04:05");
}

TEST_F(GenelTest, FieldValuesAsLiterals)
{
    // The fields are added before Open, and Append then makes the record that the values are
    // written to. No query is involved.
    DataSet d;
    d.addField("TUTAR", u'F');
    d.addField("ADET", u'I');
    d.addField("TARIH", u'D');
    d.addField("ADI", u'V', 30);
    d.Open();
    d.Append();
    d.FieldByName("TUTAR").setValue(2.5);
    d.FieldByName("ADET").setValue(42);
    d.FieldByName("TARIH").setValue(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)));
    d.FieldByName("ADI").setValue("O'Brien");
    // The field's type picks the form: numbers stay bare, dates and texts are quoted, and quotes
    // within a text are doubled.
    EXPECT_EQ(u4AlanSqlDeger(d.FieldByName("TUTAR")), "2.5");
    EXPECT_EQ(u4AlanSqlDeger(d.FieldByName("ADET")), "42");
    EXPECT_EQ(u4AlanSqlDeger(d.FieldByName("TARIH")), "'2026-03-05 07:08:09'");
    EXPECT_EQ(u4AlanSqlDeger(d.FieldByName("ADI")), "'O''Brien'");
    // A large negative number with a fraction must come out in full, with a decimal point and
    // without grouping or an exponent.
    d.FieldByName("TUTAR").setValue(-1234567.125);
    QString s;
    u4AlanSqlDeger(d.FieldByName("TUTAR"), s);
    EXPECT_EQ(s, "-1234567.125");
    // The text literal is one SQL value.
    EXPECT_EQ(firm.db().scalar("SELECT " + u4AlanSqlDeger(d.FieldByName("ADI")) + " || '!'").toString(), "O'Brien!");
}

// --- Code checks -------------------------------------------------------------------

TEST_F(GenelTest, ProjectNumberMustExist)
{
    firm.db().exec("INSERT INTO TEKPROJE (PRJNO, KODU) VALUES (17, '120')");
    // Zero means no project and passes although there is no such row.
    EXPECT_TRUE(u4ProjeNoKontrol(0));
    EXPECT_TRUE(u4ProjeNoKontrol(17));
    EXPECT_TRUE(host.shown().isEmpty());
    EXPECT_FALSE(u4ProjeNoKontrol(18));
    // The passing calls showed nothing, so this single message belongs to the failed check of 18.
    EXPECT_EQ(host.texts(), QStringList{"Proje no bulunamadı"});
    EXPECT_EQ(host.lastCaption(), "Uyarı");
}

// A code is refused when another row names it as its parent, as YAKIT does with GENEL. An unknown
// code such as YOK passes, since nothing stands below it.
TEST_F(GenelTest, ExpenseCodeMustBeALeaf)
{
    firm.db().exec("INSERT INTO KASAMASRAF (MASKOD, USTMASKOD) VALUES ('GENEL', NULL)");
    firm.db().exec("INSERT INTO KASAMASRAF (MASKOD, USTMASKOD) VALUES ('YAKIT', 'GENEL')");
    struct Case {
        QString code;
        bool ok;
    } cases[] = {{"", true}, {"YAKIT", true}, {"YOK", true}, {"GENEL", false}};
    for (const Case& c : cases) {
        // The host collects messages, so without clearing it a later case would also see those of
        // earlier ones.
        host.clear();
        EXPECT_EQ(u4MasrafKodKontrol(c.code), c.ok) << qPrintable(c.code);
        EXPECT_EQ(host.texts(), c.ok ? QStringList{} : QStringList{"Alt seviye masraf kodu giriniz"});
    }
}

// Here a code must exist and carry the X mark in ALT, so the unknown 999 is refused with the same
// message as the unmarked 120. A blank code passes.
TEST_F(GenelTest, AccountCodeMustBeAPostingAccount)
{
    const Dialect& dl = firm.db().dialect();
    // Built as a plain table with the dialect's own column types, so the statement suits the
    // engine in use.
    firm.db().exec("CREATE TABLE MHHESAPPLANVIEW (HESAPKODU " + dl.columnType(u'V', 20) + ", ALT " + dl.columnType(u'C', 1) + ")");
    firm.db().exec("INSERT INTO MHHESAPPLANVIEW (HESAPKODU, ALT) VALUES ('120', NULL)");
    firm.db().exec("INSERT INTO MHHESAPPLANVIEW (HESAPKODU, ALT) VALUES ('120.01', 'X')");
    struct Case {
        QString code;
        // When false the answer is the same, but no message is shown.
        bool show;
        bool ok;
        QStringList texts;
    } cases[] = {
        {"  ", true, true, {}},
        {"120.01", true, true, {}},
        {"120", true, false, {"Alt seviye hesap kodu giriniz\r\n120"}},
        {"120", false, false, {}},
        {"999", true, false, {"Alt seviye hesap kodu giriniz\r\n999"}},
    };
    for (const Case& c : cases) {
        host.clear();
        EXPECT_EQ(u4HesapKodKontrol(c.code, c.show), c.ok) << qPrintable(c.code);
        EXPECT_EQ(host.texts(), c.texts) << qPrintable(c.code);
    }
}

TEST_F(GenelTest, WorkingDayFromTheCalendar)
{
    // "E" marks a day off, and u4IsGunu answers yes for it.
    const struct {
        QDate day;
        // An empty mark still makes a row, whereas nullptr skips the insert, so both ways of being
        // unmarked are covered.
        const char* mark; // nullptr: no row
        bool dayOff;
    } cases[] = {
        {QDate(2026, 3, 7), "E", true},   // a Saturday, marked
        {QDate(2026, 3, 5), "", false},   // a working day, unmarked
        {QDate(2026, 3, 9), "H", false},  // any other mark is no mark
        {QDate(2026, 3, 6), nullptr, false},
    };
    for (const auto& c : cases)
        if (c.mark) firm.db().exec("INSERT INTO CALGUN (TARIH, ISGUN) VALUES (:T, :I)", {{"T", c.day}, {"I", c.mark}});
    for (const auto& c : cases) {
        EXPECT_EQ(u4IsGunu(c.day), c.dayOff) << qPrintable(c.day.toString(Qt::ISODate));
        EXPECT_EQ(u4IsGunu(QDateTime(c.day, QTime(14, 30))), c.dayOff); // the day counts, not the hour
    }
    EXPECT_EQ(u4ArzEkranNo("Arıza"), "0027");
}

// --- Query screen ------------------------------------------------------------------

TEST_F(GenelTest, QueryScreenWithoutADialogChoosesNothing)
{
    // The outputs start filled, so the checks show that they are cleared even though no handler
    // ran.
    QString where = "x", top = "y";
    EXPECT_FALSE(u4SorguEkrani("KART", "Cari Kartlar", where, top));
    EXPECT_EQ(where, "");
    EXPECT_EQ(top, "");
}

TEST_F(GenelTest, CancelledQueryScreenLeavesBothOutputsEmpty)
{
    QString seenTable, seenCaption;
    queryScreenSeam().install([&](const QString& t, const QString& c, QString& w, QString& top) {
        seenTable = t;
        seenCaption = c;
        // The handler fills both outputs and then cancels, so the caller has to throw these values
        // away.
        w = "KODU='1'";
        top = "500";
        return false;
    });
    QString where = "x", top = "y";
    EXPECT_FALSE(u4SorguEkrani("KART", "Cari Kartlar", where, top));
    EXPECT_EQ(seenTable, "KART");
    EXPECT_EQ(seenCaption, "Cari Kartlar Sorgu Ekranı");
    EXPECT_EQ(where, "");
    EXPECT_EQ(top, "");
}

TEST_F(GenelTest, QueryScreenAddsTheFiltersOfTheTablesFields)
{
    // The handler holds a reference to this variable, so one installation serves all the cases:
    // the loop changes the text before each call.
    QString condition;
    queryScreenSeam().install([&](const QString&, const QString&, QString& w, QString& top) {
        w = condition;
        top = "1000";
        return true;
    });
    scope.user(kUser);
    // Both filters are read while kUser is active, because the loop below switches users and the
    // expected texts need this user's filters.
    const QString yetki = u4YetkiFiltre("");
    const QString kasa = u4KasaFiltre("");
    struct Case {
        // The table decides which filters apply: KASAM takes both, KART the authority filter,
        // CALGUN neither. With a filter the condition goes into parentheses, since AND binds
        // tighter than OR and KODU='1' would otherwise escape it. Without one the condition
        // returns unchanged, and an empty condition leaves the filters alone, with no leading
        // "and".
        QString user, table, condition, where;
    } cases[] = {
        {kUser, "KASAM", " KASAADI like '%A%'", "( KASAADI like '%A%') and " + yetki + " and " + kasa},
        {kUser, "KASAM", "", yetki + " and " + kasa},
        {kUser, "KART", " KODU like '%1%'", "( KODU like '%1%') and " + yetki},
        {kUser, "KART", "KODU='1' OR KODU='2'", "(KODU='1' OR KODU='2') and " + yetki},
        {kUser, "KART", "FIRMA='a;b--c/*' or FIRMA='x'", "(FIRMA='a;b--c/*' or FIRMA='x') and " + yetki},
        {kUser, "CALGUN", " TARIH between '2026-01-01 00:00:00' and '2026-02-01 00:00:00'",
         " TARIH between '2026-01-01 00:00:00' and '2026-02-01 00:00:00'"},
        {"99", "KASAM", " KASAADI like '%A%'", " KASAADI like '%A%'"},
        {"99", "KASAM", "", ""},
    };
    for (const Case& c : cases) {
        scope.user(c.user);
        condition = c.condition;
        QString where, top;
        EXPECT_TRUE(u4SorguEkrani(c.table, "Liste", where, top));
        EXPECT_EQ(where, c.where) << qPrintable(c.user + " " + c.table);
        EXPECT_EQ(top, "1000");
        if (!where.isEmpty()) {
            // Running the text against the table shows that the joined condition is valid SQL and
            // not just the expected string.
            EXPECT_NO_THROW(u4DegerOku(c.table, "count(*)", where)) << qPrintable(where);
        }
    }
}

// The condition is pasted between parentheses before the filters, so whatever could close them
// early or cut off the rest is refused. The user sees one message, and SilentAbort then stops the
// caller.
TEST_F(GenelTest, QueryScreenRefusesAConditionThatEscapesTheFilters)
{
    QString condition;
    queryScreenSeam().install([&](const QString&, const QString&, QString& w, QString&) {
        w = condition;
        return true;
    });
    scope.user(kUser);
    // Counting parentheses is not enough: "1=1) OR (1=1" has as many of each, yet wrapped it reads
    // (1=1) OR (1=1) and the filter, which is true for each row. In the last text the first
    // parenthesis is inside a dollar-quoted string, so the next one would close the wrapper.
    const char* refused[] = {
        "KODU='1' --",          "KODU='1' /* x */",   "KODU='1'; DELETE FROM KART", "KODU='1",
        "KODU='it''s",          "1=1) OR (1=1",       "(KODU='1'",                  "KODU=\"X",
        "KODU=E'\\' OR 1=1",  "KODU=$$ ( $$ ) OR 1=1 OR ( $$ ) $$",
    };
    for (const char* c : refused) {
        host.clear();
        condition = QString::fromUtf8(c);
        QString where = "x", top = "y";
        EXPECT_THROW(u4SorguEkrani("KART", "Liste", where, top), SilentAbort) << c;
        EXPECT_EQ(host.texts(), QStringList({"Sorgu koşulu kullanılamaz: tırnak dışında açıklama (--, /*), ';' ya da "
                                             "kapanmamış tırnak veya parantez var"}))
            << c;
        // The output is already cleared when the exception leaves, so a caller that catches it
        // does not find the old condition.
        EXPECT_EQ(where, "") << c;
    }
    // The same texts inside quotes are plain values.
    condition = "FIRMA='1) OR (1=1 -- ;' AND KODU<>'it''s'";
    QString where, top;
    EXPECT_TRUE(u4SorguEkrani("KART", "Liste", where, top));
    EXPECT_EQ(where, "(" + condition + ") and " + u4YetkiFiltre(""));
    EXPECT_NO_THROW(u4DegerOku("KART", "count(*)", where));
}

// --- Text helpers ------------------------------------------------------------------

TEST(GenelText, TurkishUpperCase)
{
    EXPECT_EQ(u4BuyukHarf("ılık iş"), "ILIK İŞ");
    QString s;
    u4BuyukHarf("çağrı ödünç şükür", s);
    EXPECT_EQ(s, "ÇAĞRI ÖDÜNÇ ŞÜKÜR");
}

// The pad is repeated once for each missing character: "12" to length 4 lacks two, so "ab" is
// added twice and the result has six characters. Cutting keeps the start of the text, even when
// padding goes on the left.
TEST(GenelText, Padding)
{
    struct Case {
        QString text, pad;
        int length;
        bool left, cut;
        QString result;
    } cases[] = {
        {"12", "0", 5, true, false, "00012"},
        {"123456", "0", 5, true, true, "12345"},
        {"123456", "0", 5, true, false, "123456"},
        {"12", " ", 4, false, false, "12  "},
        {"12", "ab", 4, true, false, "abab12"}, // the pad is repeated whole
        {"", "-", 3, true, false, "---"},
    };
    for (const Case& c : cases) EXPECT_EQ(u4Tamamla(c.text, c.pad, c.length, c.left, c.cut), c.result) << qPrintable(c.text);
}

// A blank address passes, as the field may be left empty. Otherwise there must be something before
// the "@", and a point with text behind it after the "@".
TEST(GenelText, EmailAddressShape)
{
    struct Case {
        QString address;
        bool ok;
    } cases[] = {
        {"", true}, {"   ", true}, {"ali@vorta.com.tr", true}, {"ali@vorta", false},
        {"@vorta.com", false}, {"alivorta.com", false},
        {"ali.veli@vorta", false}, // the point must stand after the "@"
        {"a@b.", false},          // and something after the first point
    };
    for (const Case& c : cases) EXPECT_EQ(u4EmailKontrol(c.address), c.ok) << qPrintable(c.address);
}

TEST(GenelText, PointsMonthsAndPhones)
{
    EXPECT_EQ(u4NoktaSay("120.01.003"), 2);
    EXPECT_EQ(u4NoktaSay("120"), 0);
    EXPECT_EQ(u4AyAdi(1), "OCAK");
    EXPECT_EQ(u4AyAdi(8), "AGUSTOS");
    EXPECT_EQ(u4AyAdi(12), "ARALIK");
    // Starts with a text so that months 0 and 13 can be seen to leave the output untouched.
    QString name = "ESKI";
    u4AyAdi(13, name);
    EXPECT_EQ(name, "ESKI");
    u4AyAdi(0, name);
    EXPECT_EQ(name, "ESKI");
    // Slashes and dashes become spaces and outer blanks go. A short number is then filled on the
    // left up to the 14 characters of "0212 555 12 34": "555 12 34" has nine and gets the five of
    // "---- ", while "212 555 12 34" lacks one dash. The five characters of "12345" and numbers
    // already long enough stay as they are.
    struct Case {
        QString phone, result;
    } phones[] = {
        {"555 12 34", "---- 555 12 34"},
        {"12345", "12345"},
        {"0212/555-12-34", "0212 555 12 34"},
        {" 212 555 12 34 ", "-212 555 12 34"},
        {"0212 555 12 34 5", "0212 555 12 34 5"},
        {"(0212) 5551234", "(0212) 5551234"},
    };
    for (const Case& c : phones) EXPECT_EQ(u4TelefonDuzenle(c.phone), c.result) << qPrintable(c.phone);
}
