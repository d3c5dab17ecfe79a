/*
 * Checks Database::scan(), which runs a reading statement and hands each row to a visitor as a
 * ScanRow. A small table with one full row and one nearly empty row is read by scan and, for
 * comparison, by Query, and the values must agree. Other tests pass parameters of many types, try
 * statements that write, and call the database from inside the visitor. After each refusal the
 * tests read the table again, to show that the connection still works and the data did not change.
 */
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/scanrow.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace vx;
using vx::testing::TempFirm;

namespace {

// Holds a quote and letters outside ASCII, so wrong quoting or decoding shows up in the
// comparison.
const QString kMetin = QStringLiteral("Çağrı'nın İşi ığüşöç");

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableSchema t;
        t.name = QStringLiteral("SCANT");
        t.columns = {{QStringLiteral("KOD"), u'V', 10, true}, {QStringLiteral("METIN"), u'V', 40, false},
                     {QStringLiteral("ADET"), u'I', 0, false}, {QStringLiteral("TUTAR"), u'F', 8, false},
                     {QStringLiteral("TARIH"), u'D', 8, false}};
        t.indexes = {{QStringLiteral("PK_SCANT"), IndexSchema::Primary, {{QStringLiteral("KOD"), false}}}};
        createTable(db(), t);
        db().exec("INSERT INTO SCANT (KOD, METIN, ADET, TUTAR, TARIH) VALUES ('1', :M, 42, 1234.5678, "
                  "'2024-02-29 13:45:06.789')",
                  {{"M", kMetin}});
        // Row 2 has a key and nothing else, which gives the null cases for all the other columns.
        db().exec("INSERT INTO SCANT (KOD) VALUES ('2')");
    }
    Database& db() { return firm.db(); }
    // The KOD of each row the statement reads, joined by commas.
    QString kodlar(const QString& sql, const Params& p = {})
    {
        QStringList out;
        // Joining the keys lets one comparison check which rows came, their number and their
        // order; no rows give an empty text.
        db().scan(sql, p, [&](const ScanRow& r) { out << r.text(0); });
        return out.join(u',');
    }
    TempFirm firm;
};

} // namespace

TEST_F(ScanTest, EachTypeReadsAsQueryReadsIt)
{
    struct Case {
        const char* expr;
        const char* kod;
        bool null;
        QString text;
        double number;
        qint64 whole;
        QDateTime when;
    };
    const QDateTime an(QDate(2024, 2, 29), QTime(13, 45, 6, 789));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the whole number must not be
    // read by way of one. Fractions are rounded to the nearest whole: 1234.5678 gives 1235 and
    // 12.345 gives 12. Text that is no number reads as 0.
    const Case cases[] = {
        {"METIN", "2", true, QString(), 0, 0, {}},
        {"TARIH", "2", true, QString(), 0, 0, {}},
        {"METIN", "1", false, kMetin, 0, 0, {}},
        {"ADET", "1", false, "42", 42, 42, {}},
        {"CAST(9007199254740993 AS BIGINT)", "1", false, "9007199254740993", 9007199254740993.0, 9007199254740993LL, {}},
        {"TUTAR", "1", false, "1234.5678", 1234.5678, 1235, {}},
        {"CAST(12.345 AS NUMERIC(10,3))", "1", false, "12.345", 12.345, 12, {}},
        {"TARIH", "1", false, QString(), 0, 0, an},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        const QString sql = QStringLiteral("SELECT %1 AS deger, KOD FROM SCANT WHERE KOD = :K").arg(QLatin1String(c.expr));
        // The same statement read through Query gives the value that the scan has to match.
        Query q(db(), sql);
        q.bind("K", QString::fromLatin1(c.kod));
        q.exec();
        ASSERT_TRUE(q.next());
        int rows = 0;
        // The parameter is passed as "k" while the statement says :K, so names must match in
        // either case. The visitor likewise expects column names in capitals and finds "Kod" by
        // any case.
        db().scan(sql, {{"k", QString::fromLatin1(c.kod)}}, [&](const ScanRow& r) {
            ++rows;
            EXPECT_EQ(r.columnNames(), (QStringList{"DEGER", "KOD"}));
            EXPECT_EQ(r.columnIndex("Kod"), 1);
            EXPECT_EQ(r.columnIndex("YOK"), -1);
            EXPECT_EQ(r.isNull(0), c.null);
            if (c.null) EXPECT_TRUE(q.value(0).isNull() && r.value(0).isNull());
            else EXPECT_EQ(r.value(0), q.value(0));
            // A null goes through both this block and the next. A filled date goes through this
            // one alone, a filled value of another type through the next one alone.
            if (c.when.isValid() || c.null) {
                EXPECT_EQ(r.dateTime(0), c.when);
                EXPECT_EQ(r.date(0), c.when.date());
            }
            if (!c.when.isValid()) {
                EXPECT_EQ(r.toDouble(0), c.number);
                EXPECT_EQ(r.toLongLong(0), c.whole);
                EXPECT_EQ(r.text(0), c.text);
                EXPECT_EQ(r.text(0).isNull(), c.null);
                // Kept in a named variable because the string_view on the next line points into
                // it.
                const QByteArray u = c.text.toUtf8();
                EXPECT_EQ(r.utf8(0), std::string_view(u.constData(), size_t(u.size())));
            }
        });
        // The checks above run inside the visitor, so without this count a scan that returned no
        // row would pass.
        EXPECT_EQ(rows, 1);
    }
    // A truth value: "t" on PostgreSQL, 1 on SQLite.
    db().scan("SELECT ADET > 1, ADET < 1 FROM SCANT WHERE KOD = '1'", {}, [&](const ScanRow& r) {
        EXPECT_TRUE(r.toBool(0));
        EXPECT_FALSE(r.toBool(1));
        EXPECT_EQ(r.value(0).toBool(), true);
    });
}

TEST_F(ScanTest, ParametersOfEachTypeSelectTheirRows)
{
    struct Case {
        const char* where;
        QVariant value;
        const char* expected;
    };
    // Each value is tried where it must match and, for several types, just past it: TUTAR holds
    // 1234.5678, so nothing is greater than 1234.56781. A QDate stands for the start of its day,
    // so 29 February takes in 13:45 and 1 March does not. The null parameter makes COALESCE fall
    // back to 'yok' for both rows.
    const Case cases[] = {
        {"METIN = :P", kMetin, "1"},
        {"METIN = :P", QStringLiteral("O'nun"), ""},
        {"ADET = :P", 42, "1"},
        {"ADET < :P", qlonglong(43), "1"},
        {"TUTAR = :P", 1234.5678, "1"},
        {"TUTAR > :P", 1234.56781, ""},
        {"TARIH >= :P", QDateTime(QDate(2024, 2, 29), QTime(13, 45)), "1"},
        {"TARIH < :P", QDateTime(QDate(2024, 2, 29), QTime(13, 45)), ""},
        {"TARIH >= :P", QDate(2024, 2, 29), "1"},
        {"TARIH >= :P", QDate(2024, 3, 1), ""},
        {"(ADET > 1) = :P", true, "1"},
        {"COALESCE(:P, 'yok') = 'yok'", QVariant(), "1,2"},
        {"CAST(:P AS BIGINT) = 9007199254740993", qlonglong(9007199254740993LL), "1,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.value.toString().toStdString());
        const QString sql = QStringLiteral("SELECT KOD FROM SCANT WHERE %1 ORDER BY KOD").arg(QLatin1String(c.where));
        EXPECT_EQ(kodlar(sql, {{"P", c.value}}), QLatin1String(c.expected));
    }
    try {
        kodlar("SELECT KOD FROM SCANT WHERE ADET = :YOK");
        FAIL();
    } catch (const DbError& e) {
        // A parameter without a value is reported by name, not treated as null.
        EXPECT_EQ(e.message(), "Parametre değeri verilmedi: YOK");
    }
}

TEST_F(ScanTest, ServerErrorsAndWritesAreRefusedAndChangeNothing)
{
    for (const char* sql : {"SELECT NOSUCHCOLUMN FROM SCANT", "SELECT KOD FROM NOSUCHTABLE"}) {
        try {
            kodlar(QString::fromLatin1(sql));
            ADD_FAILURE() << sql;
        } catch (const DbError& e) {
            // The server's own words vary, so it is enough that the message names the second or
            // fourth word of the statement, which are the column and the table.
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(sql).section(' ', 1, 1), Qt::CaseInsensitive)
                        || e.message().contains(QString::fromLatin1(sql).section(' ', 3, 3), Qt::CaseInsensitive))
                << qPrintable(e.message());
        }
    }
    // Looking at the first word is not enough: some of these start with WITH or SELECT and still
    // delete, create a table or lock rows. All must end with the same message.
    for (const char* sql : {"UPDATE SCANT SET ADET = 7", "DELETE FROM SCANT", "INSERT INTO SCANT (KOD) VALUES ('9')",
                            "WITH X AS (DELETE FROM SCANT RETURNING KOD) SELECT KOD FROM X",
                            "SELECT KOD INTO SCANY FROM SCANT", "SELECT KOD FROM SCANT FOR UPDATE", "DROP TABLE SCANT"}) {
        try {
            kodlar(QString::fromLatin1(sql));
            ADD_FAILURE() << sql;
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), "Toplu okuma yalnız okuyan bir komut çalıştırır") << sql;
        }
    }
    // Quoted words and comments are no writes.
    EXPECT_EQ(kodlar("SELECT KOD FROM SCANT WHERE METIN <> 'DELETE' -- UPDATE\n ORDER BY KOD"), "1");
    // Row 1 still has its 42, both rows are there and SCANY was not created, so none of the
    // statements above took effect.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SCANT WHERE ADET = 42").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SCANT").toInt(), 2);
    EXPECT_FALSE(db().tableExists("SCANY"));
}

TEST_F(ScanTest, NoOtherStatementRunsDuringAScanAndTheConnectionStaysUsable)
{
    // A statement, a second scan or a transaction from inside the visitor is refused: the scan
    // ends with the message, never with part of its rows as if it were all.
    const std::function<void()> icten[] = {
        [&] { db().scalar("SELECT COUNT(*) FROM SCANT"); },
        [&] { db().exec("UPDATE SCANT SET ADET = 1"); },
        [&] { db().scan("SELECT KOD FROM SCANT", {}, [](const ScanRow&) {}); },
        [&] { db().beginTransaction(); },
    };
    for (const auto& f : icten) {
        try {
            // The call is made at the first of two rows, while the result is still open. Its error
            // must leave through the scan.
            db().scan("SELECT KOD FROM SCANT ORDER BY KOD", {}, [&](const ScanRow&) { f(); });
            ADD_FAILURE();
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), "Toplu okuma sürerken aynı bağlantıda başka komut çalıştırılamaz");
        }
        // The refused call must not leave the scan marked as running or a transaction open, or the
        // next statement would fail.
        EXPECT_FALSE(db().scanning());
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(kodlar("SELECT KOD FROM SCANT ORDER BY KOD"), "1,2");
    }
    // Had the UPDATE run inside the visitor, ADET would now be 1 in both rows.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SCANT WHERE ADET = 42").toInt(), 1);

    // The visitor's own exception passes out; the rest of the result is dropped.
    EXPECT_THROW(db().scan("SELECT KOD FROM SCANT", {}, [](const ScanRow&) { throw std::runtime_error("dur"); }),
                 std::runtime_error);
    EXPECT_EQ(kodlar("SELECT KOD FROM SCANT ORDER BY KOD"), "1,2");

    // A streamed Query being read: the scan either reads all its rows or is refused, and the
    // Query reads on to its end.
    Query akan(db(), "SELECT KOD FROM SCANT ORDER BY KOD");
    // One of two rows is read below, so this result is still open when the scan starts.
    akan.setStreaming(true);
    akan.exec();
    ASSERT_TRUE(akan.next());
    // Either outcome is accepted: the complete list or the refusal. A partial list would fail the
    // comparison.
    try {
        EXPECT_EQ(kodlar("SELECT KOD FROM SCANT ORDER BY KOD"), "1,2");
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "Bağlantıda okunmakta olan bir sonuç var");
    }
    // The Query must go on at row 2, which shows that the scan did not move or close its result.
    ASSERT_TRUE(akan.next());
    EXPECT_EQ(akan.value(0).toString(), "2");
    EXPECT_FALSE(akan.next());
    // Read to its end, it no longer stands in the way.
    EXPECT_EQ(kodlar("SELECT KOD FROM SCANT ORDER BY KOD"), "1,2");
}

TEST_F(ScanTest, ScanSeesItsTransactionAndLeavesItsStateAlone)
{
    {
        Transaction t(db());
        db().exec("INSERT INTO SCANT (KOD, ADET) VALUES ('3', 5)");
        // The scan runs on the same connection, so it sees row 3 before it is committed.
        EXPECT_EQ(kodlar("SELECT KOD FROM SCANT ORDER BY KOD"), "1,2,3");
        // Still one level: the scan neither left a level of its own open nor ended the caller's.
        EXPECT_EQ(db().transactionDepth(), 1);
        // Still usable for writes after the scan.
        db().exec("UPDATE SCANT SET ADET = 6 WHERE KOD = '3'");
    } // rolled back
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(kodlar("SELECT KOD FROM SCANT ORDER BY KOD"), "1,2");
    // Outside a transaction nothing is left open: a write commits on its own.
    db().exec("INSERT INTO SCANT (KOD) VALUES ('4')");
    // A second connection sees committed rows only. It counts 1, 2 and 4, so the insert after the
    // scan was not held in an open transaction.
    auto other = firm.connect();
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM SCANT").toInt(), 3);
    // The return value is the number of rows handed to the visitor.
    qint64 n = db().scan("SELECT KOD FROM SCANT", {}, [](const ScanRow&) {});
    EXPECT_EQ(n, 3);
}
