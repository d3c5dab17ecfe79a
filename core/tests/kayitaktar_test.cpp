/*
 * Exercises the copying of one record into another table, driven by two comma lists that pair
 * source items with target columns by position. A source item may be a column of the source row, a
 * quoted text, a number, a date cast or NULL. The copy checks the lists against the dictionary
 * tables, draws a new key from NOLAR where the table has a counter, fits the values to the target
 * columns and returns the key. A copied stock document can also get an account movement in
 * CARIHAR, which is found here through the returned number.
 */
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/tests/businessfixture.h"
#include "core/u4kayitaktar.h"

using namespace vx;
using vx::testing::day;

namespace {

class RecordCopyTest : public vx::testing::BusinessTest {
protected:
    RecordCopyTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "STKFIS", "CARIHAR", "TEKLIF", "SIPM",
                        "ARZ_OTO", "KARTTELEFON"})
    {
        // The currency a movement gets when the copied document has none.
        param("DOVKOD1", "TL");
    }
    QDateTime dateOf(const QString& sql, const Params& p = {}) { return parseDateText(value(sql, p).toString()); }
};

} // namespace

TEST_F(RecordCopyTest, ValuesByKindWithMissingOnesFilledAndTextsCut)
{
    // TESLIMTAR, GENTOP and TEKLIFKONU are left out here, so the copy below meets missing values
    // of three kinds: a date, a number and a text.
    insert("TEKLIF", {{"FISNO", 7}, {"KODU", "C1"}, {"ACIKLAMA", "x"}});
    insert("ARZ_OTO", {{"AFIS", 3}, {"PLAKA", "34 ABC 1234 UZUN PL"}});
    // The '0' stands at the place of the key SIPNO and is replaced by the number drawn, which is 1
    // for a counter not used before.
    const double no = u4KayitAktar("TEKLIF", "SIPM", "FISNO", "SIPNO",
                                   "'0',KODU,TESLIMTAR,GENTOP,TEKLIFKONU,cast('20240102' as DateTime),12.5,'it''s',NULL",
                                   "SIPNO,KODU,TESLIMTAR,GENTOP,ACIKLAMA,TARIH,TOPTUTAR,SIPACIK,FVADE", 7);
    EXPECT_EQ(no, 1);
    Query q(db(), "SELECT * FROM SIPM");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("SIPNO").toDouble(), 1);
    EXPECT_EQ(q.text("KODU"), "C1");
    EXPECT_EQ(parseDateText(q.text("TESLIMTAR")), zeroDateTime()) << "an empty date";
    EXPECT_EQ(q.value("GENTOP").toDouble(), 0) << "an empty number";
    // Converting NULL to a number gives 0 too, so this check is what proves that a real 0 was
    // stored. The same holds for the empty text below.
    EXPECT_FALSE(q.value("GENTOP").isNull());
    EXPECT_EQ(q.text("ACIKLAMA"), "") << "an empty text";
    EXPECT_FALSE(q.value("ACIKLAMA").isNull());
    EXPECT_EQ(parseDateText(q.text("TARIH")), day(2024, 1, 2));
    EXPECT_EQ(q.value("TOPTUTAR").toDouble(), 12.5);
    // A doubled quote inside a quoted item stands for one quote, as in SQL.
    EXPECT_EQ(q.text("SIPACIK"), "it's");
    EXPECT_EQ(parseDateText(q.text("FVADE")), zeroDateTime());
    EXPECT_FALSE(q.next());
    EXPECT_EQ(value("SELECT FLAGNO FROM NOLAR WHERE FLAG='SIPNO'").toDouble(), 1);

    // A text longer than the target column of its own name is cut to that width.
    u4KayitAktar("ARZ_OTO", "STKFIS", "AFIS", "FISNO", "'0','Sarf',PLAKA", "FISNO,FISTURU,PLAKA", 3);
    // The plate has 19 characters and the column keeps the first 15, which cuts into the word
    // UZUN.
    EXPECT_EQ(value("SELECT PLAKA FROM STKFIS").toString(), "34 ABC 1234 UZU");
}

TEST_F(RecordCopyTest, NothingOfTheListsReachesTheStatements)
{
    insert("TEKLIF", {{"FISNO", 7}, {"KODU", "C1"}});
    // A text that looks like SQL is a value.
    u4KayitAktar("TEKLIF", "SIPM", "FISNO", "SIPNO", "'0',KODU,'x''); DELETE FROM TEKLIF; --'", "SIPNO,KODU,ACIKLAMA", 7);
    // The doubled quote becomes a single one and the rest arrives letter for letter, because the
    // item is handled as a value and not as part of the statement.
    EXPECT_EQ(value("SELECT ACIKLAMA FROM SIPM").toString(), "x'); DELETE FROM TEKLIF; --");
    EXPECT_EQ(count("TEKLIF"), 1);

    // Each entry has to be refused with a DbError before anything is written; the row count and
    // the counter are checked after the loop.
    const struct {
        const char* name;
        const char* source;
        const char* target;
        const char* sources;
        const char* targets;
    } refused[] = {
        {"an expression", "TEKLIF", "SIPM", "'0',(SELECT MAX(KODU) FROM TEKLIF)", "SIPNO,KODU"},
        {"a function call", "TEKLIF", "SIPM", "'0',upper(KODU)", "SIPNO,KODU"},
        {"a source column the dictionary does not know", "TEKLIF", "SIPM", "'0',KODUX", "SIPNO,KODU"},
        {"a target column the dictionary does not know", "TEKLIF", "SIPM", "'0',KODU", "SIPNO,KODU2"},
        {"a target name with SQL in it", "TEKLIF", "SIPM", "'0',KODU", "SIPNO,KODU) VALUES (1,1); --"},
        {"a table the dictionary does not know", "TEKLIF", "NOLAR", "'0'", "FLAG"},
        {"lists of different lengths", "TEKLIF", "SIPM", "'0',KODU", "SIPNO"},
        {"no target key in the list", "TEKLIF", "SIPM", "KODU", "KODU"},
        {"an unclosed text", "TEKLIF", "SIPM", "'0','abc", "SIPNO,KODU"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_THROW(u4KayitAktar(r.source, r.target, "FISNO", "SIPNO", r.sources, r.targets, 7), DbError);
    }
    EXPECT_EQ(count("SIPM"), 1);
    // Still 1 from the copy that succeeded. The lists are checked before a number is drawn, so
    // refusals leave no gaps in the numbering.
    EXPECT_EQ(value("SELECT FLAGNO FROM NOLAR WHERE FLAG='SIPNO'").toDouble(), 1) << "no number drawn for a refusal";
    // A source key that matches no row is an error, not a copy filled with empty values.
    EXPECT_THROW(u4KayitAktar("TEKLIF", "SIPM", "FISNO", "SIPNO", "'0',KODU", "SIPNO,KODU", 99), DbError)
        << "no source row";
    EXPECT_EQ(count("SIPM"), 1);
}

TEST_F(RecordCopyTest, TableWithoutCounterKeepsKeyZero)
{
    insert("KARTTELEFON", {{"REFNO", 5}, {"KODU", "C1"}, {"TELEFON", "555"}});
    // The record is copied within its own table: the source has REFNO 5, and the copy keeps the 0
    // of the list, which is also returned. NOLAR gets no row for it.
    EXPECT_EQ(u4KayitAktar("KARTTELEFON", "KARTTELEFON", "REFNO", "REFNO", "'0',KODU,'556'", "REFNO,KODU,TELEFON", 5), 0);
    EXPECT_EQ(value("SELECT TELEFON FROM KARTTELEFON WHERE REFNO=0").toString(), "556");
    EXPECT_EQ(count("NOLAR"), 0);
}

TEST_F(RecordCopyTest, StockDocumentPostsItsAccountMovement)
{
    // Alış and İade alınan post with BA A, Satış and İade verilen with B. Sarf posts nothing, and
    // neither does a sale whose KODU is blank.
    const struct {
        const char* kind;
        const char* gc;
        const char* kodu;
        const char* dovkod;
        const char* ba; // nullptr: nothing posted
    } cases[] = {
        {"Alış", "G", "C1", "D", "A"},
        {"Satış", "C", "C2", "", "B"},
        {"İade alınan", "G", "C3", "E", "A"},
        {"İade verilen", "C", "C4", "TL", "B"},
        {"Sarf", "C", "C5", "TL", nullptr},
        {"Satış", "C", " ", "TL", nullptr},
    };
    // Counted up in the same way by both loops, so the case at index 2 has FISNO 102 when inserted
    // and when copied.
    double source = 100;
    for (const auto& c : cases)
        insert("STKFIS", {{"FISNO", source++},
                          {"FISTURU", c.kind},
                          {"GC", c.gc},
                          {"KODU", c.kodu},
                          {"DOVKOD", c.dovkod},
                          {"TARIH", QDateTime(QDate(2024, 2, 1), QTime(13, 45))},
                          {"FVADE", QDateTime(QDate(2024, 3, 1), QTime(9, 0))},
                          {"GENTOP", 1180.0},
                          {"GENTOPC", 40.0}});
    source = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int before = count("CARIHAR");
        const double no = u4KayitAktar("STKFIS", "STKFIS", "FISNO", "FISNO",
                                       "'0',FISTURU,GC,KODU,DOVKOD,TARIH,FVADE,GENTOP,GENTOPC",
                                       "FISNO,FISTURU,GC,KODU,DOVKOD,TARIH,FVADE,GENTOP,GENTOPC", source);
        // Moved on before the early continue, or the cases that post nothing would leave the next
        // one reading the wrong document.
        ++source;
        if (!c.ba) {
            EXPECT_EQ(count("CARIHAR"), before);
            continue;
        }
        ASSERT_EQ(count("CARIHAR"), before + 1);
        Query q(db(), "SELECT * FROM CARIHAR WHERE FISNO=:F");
        // The movement belongs to the copy, so it is looked up by the number returned and not by
        // the source's FISNO.
        q.bind("F", no);
        q.exec();
        ASSERT_TRUE(q.next());
        // The four posting cases come first and CARIHAR starts empty, so the numbers drawn run 1
        // to 4 in step with the row count.
        EXPECT_EQ(q.value("CREFNO").toDouble(), before + 1);
        EXPECT_EQ(parseDateText(q.text("HTARIH")), day(2024, 2, 1)) << "the date without its time";
        EXPECT_EQ(q.text("KODU"), c.kodu);
        EXPECT_EQ(q.text("BA"), c.ba);
        // GENTOPC, 40, goes to TUTAR and GENTOP, 1180, to TUTARTL.
        EXPECT_EQ(q.value("TUTAR").toDouble(), 40);
        EXPECT_EQ(q.value("TUTARTL").toDouble(), 1180);
        // An empty currency becomes the TL of DOVKOD1; a given one is kept.
        EXPECT_EQ(q.text("DOVKOD"), QString(c.dovkod).isEmpty() ? "TL" : c.dovkod);
        EXPECT_EQ(q.text("ICINSI"), "F");
        EXPECT_EQ(q.text("KA"), "F");
        EXPECT_EQ(q.text("CEVRAK"), "");
        EXPECT_EQ(q.text("CACIKLAMA"), QStringLiteral("(%1)").arg(c.kind));
        // The due date loses its 09:00 just as the document date loses its 13:45.
        EXPECT_EQ(parseDateText(q.text("CVADE")), day(2024, 3, 1));
    }

    // A quotation has no due date.
    insert("TEKLIF", {{"FISNO", 9}, {"KODU", "C9"}, {"FISTURU", "Verilen"}, {"GENTOP", 10.0}, {"GENTOPC", 10.0}});
    // The written row decides on the posting: the source is a quotation, but the copy is a sale in
    // STKFIS and gets a movement. FVADE is in neither list, so the movement's due date is the zero
    // date.
    const double no = u4KayitAktar("TEKLIF", "STKFIS", "FISNO", "FISNO", "'0','Satış','C',KODU,GENTOP,GENTOPC",
                                   "FISNO,FISTURU,GC,KODU,GENTOP,GENTOPC", 9);
    EXPECT_EQ(parseDateText(value("SELECT CVADE FROM CARIHAR WHERE FISNO=:F", {{"F", no}}).toString()), zeroDateTime());
    EXPECT_EQ(value("SELECT BA FROM CARIHAR WHERE FISNO=:F", {{"F", no}}).toString(), "B");
}

TEST_F(RecordCopyTest, NumbersAreReadAsTypedAndAnIntegerBeyondItsColumnIsRefused)
{
    // Two numbers sit in text columns, so the copy has to read them from text, while GENTOP holds
    // a true number for the overflow case.
    insert("TEKLIF", {{"FISNO", 7}, {"KODU", "C1"}, {"ACIKLAMA", "36.75"}, {"TEKLIFKONU", "1.234"}, {"GENTOP", 1e20}});
    // 36.75 has two digits after its point and is read as a decimal; 1.234 has three and becomes
    // 1234.
    u4KayitAktar("TEKLIF", "SIPM", "FISNO", "SIPNO", "'0',KODU,ACIKLAMA,TEKLIFKONU", "SIPNO,KODU,TOPTUTAR,GENTOP", 7);
    EXPECT_EQ(value("SELECT TOPTUTAR FROM SIPM").toDouble(), 36.75) << "a lone point is the decimal point";
    EXPECT_EQ(value("SELECT GENTOP FROM SIPM").toDouble(), 1234) << "a group of three is thousands";

    struct Case {
        const char* source;
        const char* target;
        // The value as the message shows it: a stored number is formatted, as 1e+20, and a typed
        // text stays as typed.
        const char* shown;
    } refused[] = {
        {"GENTOP", "KKDV", "1e+20"},     // a program's number beyond the integer column
        {"'1e20'", "FKDV", "1e20"},      // typed
        {"'12.34.56'", "TOPTUTAR", "12.34.56"},
        {"'nan'", "TOPTUTAR", "nan"},
    };
    for (const Case& c : refused) {
        try {
            // The rest of both lists is valid, so the appended pair is the sole cause of the
            // refusal.
            u4KayitAktar("TEKLIF", "SIPM", "FISNO", "SIPNO", QString("'0',KODU,") + c.source, QString("SIPNO,KODU,") + c.target, 7);
            ADD_FAILURE() << c.source << " was copied";
        } catch (const DbError& e) {
            // The whole message is compared: it has to name the target column and the refused
            // value.
            EXPECT_EQ(QString::fromUtf8(e.what()), QString("%1 alanına uygun olmayan değer: %2").arg(c.target, c.shown));
        }
    }
    EXPECT_EQ(count("SIPM"), 1) << "nothing of a refused copy is written";
}
