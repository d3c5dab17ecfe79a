// The session keeps what it read of the dictionary, the screen designs, the list layouts and
// the sub-rights: a repeated read sends nothing, and any write of those tables through the
// connection (or a rollback of one) shows at the next read.
#include "core/db/transaction.h"
#include "core/dict/listlayout.h"
#include "core/dict/screendesign.h"
#include "core/dict/tabledef.h"
#include "core/u4yetki.h"
#include "testing/sessionscope.h"
#include "testing/statementcounter.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace vx;
using vx::testing::SessionScope;
using vx::testing::StatementCounter;
using vx::testing::TempFirm;

namespace {

// Gives each test its own firm with a small seeded dictionary and a session for user 5. Member
// order matters: scope is built on firm.db(), so firm must be declared first, and it is destroyed
// last. The expected strings in the tests below all rest on the rows that SetUp writes.
class DictCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YITML", "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKIH"});
        firm.copyDictionary({"KART"});
        db().exec("INSERT INTO YITML (XOBJ, XITM, XTYP, XTAB, XITMSAY) VALUES ('0400', '0001', 'label', 1, 'Kod')");
        // The layout is written to YRAPHARM alone. YRAPHAR stays empty, so L_TESTT reads as the
        // delivered layout until a test adds a row of the firm.
        db().exec("INSERT INTO YRAPHARM (RAPHARNO, RKODU, RAPNO, SECTIP, SECDIZ, SADI, SAHA) "
                  "VALUES (1, 'L_TESTT', '01', '', 'L', 'Kod', 'KODU')");
        // One right granted ('E') and one denied ('H'). UPD gets no row on purpose: a code without
        // a row counts as granted, which makes the starting state "INS+ DEL- UPD+".
        db().exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_STOK', 'INS', 'E')");
        db().exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_STOK', 'DEL', 'H')");
    }
    Database& db() { return firm.db(); }

    TempFirm firm;
    SessionScope scope{firm.db(), QStringLiteral("5")};
};

// Goes through the whole field list of KART rather than asking for one field, so it exercises the
// cached list. "-" stands for a missing FIRMA field, which keeps that apart from an empty caption.
QString fieldCaption(Database& db)
{
    for (const FieldDef& f : readFieldDefs(db, "KART"))
        if (f.name == "FIRMA") return f.label();
    return "-";
}

// Folds three checks into one string, so that a single comparison covers a granted, a denied and
// an unlisted code. With the seeded rows it gives "INS+ DEL- UPD+".
QString rights()
{
    QStringList out;
    for (const char* r : {"INS", "DEL", "UPD"}) out << QString::fromLatin1(r) + (u4AltYetkiKontrol("M_STOK", r, false) ? "+" : "-");
    return out.join(' ');
}

// One cached read together with the write that must make it stale. The read is reduced to a
// string, so that unlike structures can be compared in the same loop.
struct Case {
    const char* what;
    std::function<QString(Database&)> read;
    const char* write; // one statement
    QString before, after;
};

// Each before value describes the state left by SetUp, not by the preceding entry, because the
// test rolls back every write. A new entry must therefore use a write that can be undone within a
// transaction, and an after value that differs from before.
std::vector<Case> cases()
{
    return {
        {"field caption", fieldCaption, "UPDATE YSAHA SET SACIK = 'Unvan' WHERE DOSYA = 'KART' AND SADI = 'FIRMA'", "Firma Ünvanı",
         "Unvan"},
        {"key fields", [](Database& db) { return readKeyFields(db, "KART").join(','); },
         "INSERT INTO YINDFIELD (INDFLDNO, IKOD, ALANADI, DOSYA) VALUES (99, 'PK_KART', 'FIRMA', 'KART')", "KODU",
         "KODU,FIRMA"},
        {"revision copies", [](Database& db) { return QString(readTableInfo(db, "KART").keepsRevisions ? "E" : "H"); },
         "UPDATE YDOSYAL SET LOGDOSYA = 'H' WHERE DOSYA = 'KART'", "E", "H"},
        {"index list", [](Database& db) { return QString::number(readTableDef(db, "KART").indexes.size()); },
         "DELETE FROM YIND WHERE DOSYA = 'KART' AND IKOD = 'IX_KART_FAX'", "18", "17"},
        {"screen of the firm",
         [](Database& db) { return readScreenDesign(db, "0400").sourceTable + " " + screenDesignTable(db, "0400"); },
         "INSERT INTO YITMLKD (XOBJ, XITM, XTYP, XTAB) VALUES ('0400', '0001', 'label', 1)", "YITML YITML",
         "YITMLKD YITMLKD"},
        {"delivered screen", [](Database& db) { return readScreenDesign(db, "0400", true).items.value(0).caption; },
         "UPDATE YITML SET XITMSAY = 'Cari' WHERE XOBJ = '0400'", "Kod", "Cari"},
        {"list layout",
         [](Database& db) {
             // The prefix tells where the layout came from: M for the delivered one, F for the
             // firm's own. The inserted YRAPHAR row takes the place of the delivered layout, so "M
             // Kod" turns into "F Ad".
             const ListLayout l = readListLayout(db, "L_TESTT");
             return QString(l.delivered ? "M " : "F ") + l.columns.value(0).caption;
         },
         "INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECTIP, SECDIZ, SADI, SAHA) VALUES (5, 'L_TESTT', '01', '', 'L', 'Ad', "
         "'FIRMA')",
         "M Kod", "F Ad"},
        {"delivered layout", [](Database& db) { return readListLayout(db, "l_testt").columns.value(0).caption; },
         "UPDATE YRAPHARM SET SADI = 'Cari Kodu'", "Kod", "Cari Kodu"},
        {"sub-rights", [](Database&) { return rights(); }, "UPDATE YETKIH SET YETKI = 'H' WHERE YETKIKODU = 'INS'",
         "INS+ DEL- UPD+", "INS- DEL- UPD+"},
        {"sub-right added", [](Database&) { return rights(); },
         "INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_STOK', 'UPD', 'H')", "INS+ DEL- UPD+",
         "INS+ DEL- UPD-"},
    };
}

} // namespace

// Every case runs through four states: first read, repeated read, read after the write, read after
// the rollback. The last one must give the before value again, or a copy taken from undone data
// has survived.
TEST_F(DictCacheTest, ARepeatedReadSendsNothingAndAWriteShowsAtTheNextRead)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        db().beginTransaction();
        EXPECT_EQ(c.read(db()), c.before);
        {
            // The counter lives in its own block and starts after the first read, so neither that
            // read nor the write below is counted.
            StatementCounter counter;
            EXPECT_EQ(c.read(db()), c.before);
            EXPECT_EQ(counter.count(), 0) << qPrintable(counter.statements().join('\n'));
        }
        db().exec(QString::fromUtf8(c.write));
        EXPECT_EQ(c.read(db()), c.after);
        // Undone, and what was read inside the transaction with it.
        db().rollbackTransaction();
        EXPECT_EQ(c.read(db()), c.before);
    }
}

// Nested transactions: the inner one ends without a commit and is undone, while the outer one goes
// on and commits. Rights read between the two must not outlast the inner one.
TEST_F(DictCacheTest, ARolledBackSavepointUndoesWhatWasReadInsideIt)
{
    Transaction outer(db());
    EXPECT_EQ(rights(), "INS+ DEL- UPD+");
    {
        Transaction inner(db());
        db().exec("DELETE FROM YETKIH");
        // With no rows left every code counts as granted, DEL included. This read also fills the
        // cache with a state that is about to be undone.
        EXPECT_EQ(rights(), "INS+ DEL+ UPD+");
    } // rolled back
    EXPECT_EQ(rights(), "INS+ DEL- UPD+");
    outer.commit();
    EXPECT_EQ(rights(), "INS+ DEL- UPD+");
}

// Counts the statements that touch YETKIH while codes, letter case and users vary. The counter is
// never reset, so both expected numbers are running totals.
TEST_F(DictCacheTest, SubRightsAreReadOnceForAllCodesOfAUserAndModule)
{
    StatementCounter counter;
    EXPECT_EQ(rights(), "INS+ DEL- UPD+");
    EXPECT_FALSE(u4AltYetkiKontrol("m_stok", "del", false)); // the codes compare without regard to case
    EXPECT_EQ(counter.count("YETKIH"), 2) << qPrintable(counter.statements().join('\n'));
    scope.user("6");
    EXPECT_EQ(rights(), "INS+ DEL+ UPD+"); // another user's rows are his own
    scope.user("99");
    EXPECT_TRUE(u4AltYetkiKontrol("M_STOK", "DEL", false));
    // Two further users were asked about since the last count, yet the total may rise by one only,
    // from 2 to 3.
    EXPECT_EQ(counter.count("YETKIH"), 3);
}

// Writes made through a second connection do not pass through this session's connection, so here
// the copies are dropped by hand. Both reads at the start are needed: without them there would be
// no copies to drop.
TEST_F(DictCacheTest, AChangeOnAnotherConnectionShowsOnceTheCopiesAreDropped)
{
    EXPECT_EQ(fieldCaption(db()), "Firma Ünvanı");
    EXPECT_EQ(rights(), "INS+ DEL- UPD+");
    const std::unique_ptr<Database> other = firm.connect();
    other->exec("UPDATE YSAHA SET SACIK = 'Unvan' WHERE DOSYA = 'KART' AND SADI = 'FIRMA'");
    other->exec("UPDATE YETKIH SET YETKI = 'E'");
    // The generation is a counter that must grow when the copies are dropped. Only the direction
    // is checked, not the size of the step.
    const quint64 generation = db().dictionaryGeneration();
    db().dropDictionaryCache();
    EXPECT_GT(db().dictionaryGeneration(), generation);
    EXPECT_EQ(fieldCaption(db()), "Unvan");
    EXPECT_EQ(rights(), "INS+ DEL+ UPD+");
}

// Unlike the test before, nothing is dropped by hand: the sub-rights have to catch up through the
// passing of time alone.
TEST_F(DictCacheTest, ASubRightChangedInAnotherSessionCountsWithinTwoSeconds)
{
    EXPECT_EQ(rights(), "INS+ DEL- UPD+");
    const std::unique_ptr<Database> other = firm.connect();
    other->exec("UPDATE YETKIH SET YETKI = 'E' WHERE YETKIKODU = 'DEL'");
    other->exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_STOK', 'UPD', 'H')");
    // A little over the two seconds allowed, so that the copy read at the start has surely run
    // out. A longer lifetime of the copies needs a longer wait here.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(rights(), "INS+ DEL+ UPD-");
}

// execValues is another way in than exec and must drop the copies as well. Each write follows a
// read of the same data, so a copy that was kept would show the old value.
TEST_F(DictCacheTest, AWriteWithPositionalValuesShowsAtTheNextRead)
{
    EXPECT_EQ(rights(), "INS+ DEL- UPD+");
    db().execValues("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES (?, ?, ?, ?)",
                    {QStringLiteral("5"), QStringLiteral("M_STOK"), QStringLiteral("UPD"), QStringLiteral("H")});
    EXPECT_EQ(rights(), "INS+ DEL- UPD-");
    EXPECT_EQ(fieldCaption(db()), "Firma Ünvanı");
    db().execValues("UPDATE YSAHA SET SACIK = ? WHERE DOSYA = ? AND SADI = ?",
                    {QStringLiteral("Unvan"), QStringLiteral("KART"), QStringLiteral("FIRMA")});
    EXPECT_EQ(fieldCaption(db()), "Unvan");
}

// A change of structure counts even when the table has nothing to do with the dictionary: TCACHE
// is a plain table made for this test.
TEST_F(DictCacheTest, AChangedTableStructureDropsTheCopies)
{
    db().exec("CREATE TABLE TCACHE (A INTEGER)");
    // Taken after the CREATE, so that only the read and the ALTER below can move the number that
    // is compared.
    const quint64 generation = db().dictionaryGeneration();
    EXPECT_EQ(fieldCaption(db()), "Firma Ünvanı");
    EXPECT_EQ(db().dictionaryGeneration(), generation); // reads keep them
    db().exec("ALTER TABLE TCACHE ADD B INTEGER");
    EXPECT_GT(db().dictionaryGeneration(), generation);
}
