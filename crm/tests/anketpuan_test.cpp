// Survey scoring, totals and the question-form rules on the engine of the run.
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "crm/anketpuan.h"
#include "crm/soruformkurallari.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

TEST(AnketPuan, AnAnswerIsCheckedAndScored)
{
    const struct {
        const char* cevap;
        const char* secenekler;
        const char* puanlar;
        bool gecerli;
        const char* metin;
        double puan;
    } cases[] = {
        {"2", "Evet;Hayır", "5;0", true, "Hayır", 0},        // a number is its option
        {"1", "Evet;Hayır", "5;0", true, "Evet", 5},
        {"evet", "Evet;Hayır", "5;0", true, "Evet", 5},      // a-z without case
        {"EVET", " Evet ; Hayır ", "5;0", true, "Evet", 5},  // options trimmed
        {"hayır", "Evet;Hayır", "5;0", true, "Hayır", 0},
        {"HAYIR", "Evet;Hayır", "5;0", false, "", 0},        // I is not ı: Turkish letters exact
        {"Çok İyi", "Çok İyi;İyi", "10;5", true, "Çok İyi", 10},
        {"çok iyi", "Çok İyi;İyi", "10;5", false, "", 0},
        {"3", "Evet;Hayır", "5;0", false, "", 0},            // past the options
        {"0", "Evet;Hayır", "5;0", false, "", 0},
        {"Belki", "Evet;Hayır", "5;0", false, "", 0},        // no such option
        {"C", "A;B;C", "10;5", true, "C", 5},                 // short score list: its last score
        {"3", "A;B;C", "10;5", true, "C", 5},
        {"B", "A;B", "", true, "B", 0},                       // no scores
        {"B", "A;B", "4;x", true, "B", 0},                    // a score that is no number
        {"", "Evet;Hayır", "5;0", true, "", 0},               // empty answer passes with 0
        {"  ", "Evet;Hayır", "5;0", true, "", 0},
        {"Evet", "", "", false, "", 0},                       // a line without options
        {"1", "", "", false, "", 0},
    };
    for (const auto& c : cases) {
        const AnketCevap r = anketCevapPuanla(QString::fromUtf8(c.cevap), QString::fromUtf8(c.secenekler),
                                              QString::fromUtf8(c.puanlar));
        EXPECT_EQ(r.gecerli, c.gecerli) << c.cevap << " / " << c.secenekler;
        if (!c.gecerli) continue;
        EXPECT_EQ(r.metin, QString::fromUtf8(c.metin)) << c.cevap << " / " << c.secenekler;
        EXPECT_DOUBLE_EQ(r.puan, c.puan) << c.cevap << " / " << c.secenekler;
    }
}

TEST(AnketPuan, TotalsAndThePercentage)
{
    // Maxima 10 and 4, scores 10 and 1: 11 of 14.
    AnketToplam t = anketToplamlari({{"Çok iyi", 10, 0, "0;5;10"}, {"Kötü", 1, 0, "4;1"}});
    EXPECT_DOUBLE_EQ(t.puanTopM, 11);
    EXPECT_EQ(t.maksimum, 14);
    EXPECT_DOUBLE_EQ(t.yuzde, 78.57);
    // One answered line of 10;5;0 answered with 5: 50 %.
    t = anketToplamlari({{"Orta", 5, 0, "10;5;0"}, {"", 0, 0, "10;5;0"}});
    EXPECT_DOUBLE_EQ(t.yuzde, 50.0);
    // Nothing answered: 0 %.
    t = anketToplamlari({{"", 0, 0, "10;5"}, {"", 0, 0, "4"}});
    EXPECT_DOUBLE_EQ(t.yuzde, 0);
    EXPECT_EQ(t.maksimum, 0);
    // An inspection line answered only on the S side counts in PUANTOPS alone.
    t = anketToplamlari({{"", 0, 7, "10"}, {"İyi", 4, 3, "4;2"}});
    EXPECT_DOUBLE_EQ(t.puanTopS, 10);
    EXPECT_DOUBLE_EQ(t.puanTopM, 4);
    EXPECT_EQ(t.maksimum, 4);
    EXPECT_DOUBLE_EQ(t.yuzde, 100);
}

TEST(AnketPuan, TheBlankFormKeepsFiveOptions)
{
    EXPECT_EQ(anketFormuSiklari("A;B;C;D;E;F"), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(anketFormuSiklari("Evet;Hayır"), QStringList({"Evet", "Hayır", "", "", ""}));
    EXPECT_EQ(anketFormuSiklari("Evet;Hayır;"), QStringList({"Evet", "Hayır", "", "", ""}));
    EXPECT_EQ(anketFormuSiklari(""), QStringList({"", "", "", "", ""}));
}

// --- question forms on the engine of the run ----------------------------------------

class SoruformDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"SORUFORM", "SORUFORH", "SORUFORMM", "SORUFORMH"});
        db().exec("INSERT INTO SORUFORM (FORMNO, ACIKLAMA, ANKETMI, AKTIF, ANKETADET) VALUES ('F1', 'Memnuniyet', 'E', 'E', 30)");
        for (int s : {1, 2, 3})
            db().exec("INSERT INTO SORUFORH (FORMNO, SIRANO, SORU, ACIKLAMA, PUAN, AKTIF) VALUES ('F1', :S, 'Soru', 'Evet;Hayır', '5;0', 'E')",
                      {{"S", s}});
        for (int a : {100, 101}) {
            db().exec("INSERT INTO SORUFORMM (ANKETNO, FORMNO, ANKETMI) VALUES (:A, 'F1', 'E')", {{"A", a}});
            for (int s : {1, 2, 3})
                db().exec("INSERT INTO SORUFORMH (ANKETNO, SIRANO, PUANM, PUANS) VALUES (:A, :S, 0, 0)", {{"A", a}, {"S", s}});
        }
        // A sheet of another form keeps its lines.
        db().exec("INSERT INTO SORUFORMM (ANKETNO, FORMNO, ANKETMI) VALUES (200, 'F2', 'E')");
        db().exec("INSERT INTO SORUFORMH (ANKETNO, SIRANO, PUANM, PUANS) VALUES (200, 3, 0, 0)");
    }
    Database& db() { return firm.db(); }
    QString lines(int anketNo)
    {
        QStringList out;
        Query q(db(), "SELECT SIRANO FROM SORUFORMH WHERE ANKETNO=:A ORDER BY SIRANO");
        q.bind("A", anketNo);
        q.exec();
        while (q.next()) out << q.value(0).toString();
        return out.join(',');
    }
    vx::testing::TempFirm firm;
};

TEST_F(SoruformDb, RemovedAndAddedQuestionsReshapeEverySheet)
{
    db().exec("DELETE FROM SORUFORH WHERE FORMNO='F1' AND SIRANO=3");
    db().exec("INSERT INTO SORUFORH (FORMNO, SIRANO, SORU, AKTIF) VALUES ('F1', 7, 'Yeni', 'E')");
    db().exec("INSERT INTO SORUFORH (FORMNO, SIRANO, SORU, AKTIF) VALUES ('F1', 8, 'Pasif', 'H')");
    db().exec("UPDATE SORUFORMH SET ACIKM='Evet', PUANM=5 WHERE ANKETNO=100 AND SIRANO=1");
    soruformSayfalariniYenile(db(), "F1");
    EXPECT_EQ(lines(100), "1,2,7");
    EXPECT_EQ(lines(101), "1,2,7");
    EXPECT_EQ(lines(200), "3");
    EXPECT_EQ(db().scalar("SELECT ACIKM FROM SORUFORMH WHERE ANKETNO=100 AND SIRANO=1").toString(), "Evet");
    EXPECT_EQ(db().scalar("SELECT PUANM FROM SORUFORMH WHERE ANKETNO=101 AND SIRANO=7").toDouble(), 0.0);
    soruformSayfalariniYenile(db(), "F1"); // a second run changes nothing
    EXPECT_EQ(lines(100), "1,2,7");
}

TEST_F(SoruformDb, AFailedSaveUndoesTheReshapeAndALineSavedMeanwhileIsNotDoubled)
{
    // Another connection has saved line 7 of sheet 101 meanwhile.
    auto other = firm.connect();
    other->exec("INSERT INTO SORUFORMH (ANKETNO, SIRANO, ACIKM, PUANM, PUANS) VALUES (101, 7, 'Evet', 3, 0)");
    db().beginTransaction();
    db().exec("DELETE FROM SORUFORH WHERE FORMNO='F1' AND SIRANO=3");
    db().exec("INSERT INTO SORUFORH (FORMNO, SIRANO, SORU, AKTIF) VALUES ('F1', 7, 'Yeni', 'E')");
    soruformSayfalariniYenile(db(), "F1");
    EXPECT_EQ(lines(100), "1,2,7");
    EXPECT_EQ(lines(101), "1,2,7");
    EXPECT_EQ(db().scalar("SELECT ACIKM FROM SORUFORMH WHERE ANKETNO=101 AND SIRANO=7").toString(), "Evet");
    // The save fails later: the questions and every sheet are as they were.
    db().rollbackTransaction();
    EXPECT_EQ(lines(100), "1,2,3");
    EXPECT_EQ(lines(101), "1,2,3,7");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SORUFORH WHERE FORMNO='F1'").toInt(), 3);
}

// A sheet saved on a second connection while the form's save has reshaped it, uncommitted: the
// sheet's save waits for the rows the reshape holds, gives up with an error and leaves nothing
// of itself; the reshape commits whole. No line is doubled.
TEST_F(SoruformDb, ASheetSavedWhileItsFormIsReshapedIsSavedWholeOrNotAtAll)
{
    ConnectionInfo info = firm.info();
    info.busyTimeoutMs = 300; // SQLite: the wait for the other writer
    Database other(info);
    other.open();
    if (other.engine() == Engine::PostgreSQL) other.exec("SET lock_timeout = 300");
    db().beginTransaction();
    db().exec("DELETE FROM SORUFORH WHERE FORMNO='F1' AND SIRANO=3");
    db().exec("INSERT INTO SORUFORH (FORMNO, SIRANO, SORU, AKTIF) VALUES ('F1', 7, 'Yeni', 'E')");
    soruformSayfalariniYenile(db(), "F1");
    // The other user saves the answers of sheet 100 as his screen has them: lines 1 to 3.
    bool saved = true;
    try {
        Transaction t(other);
        other.exec("UPDATE SORUFORMM SET PUANTOPM=15 WHERE ANKETNO=100");
        for (int s : {1, 2, 3})
            other.exec("UPDATE SORUFORMH SET ACIKM='Evet', PUANM=5 WHERE ANKETNO=100 AND SIRANO=:S", {{"S", s}});
        t.commit();
    } catch (const DbError&) {
        saved = false;
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(other.inTransaction());
    db().commitTransaction();
    EXPECT_EQ(lines(100), "1,2,7");
    EXPECT_EQ(lines(101), "1,2,7");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SORUFORMH WHERE ACIKM IS NOT NULL").toInt(), 0);
    EXPECT_TRUE(db().scalar("SELECT PUANTOPM FROM SORUFORMM WHERE ANKETNO=100").isNull());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM (SELECT ANKETNO, SIRANO FROM SORUFORMH GROUP BY ANKETNO, SIRANO "
                          "HAVING COUNT(*) > 1) X")
                  .toInt(),
              0);
    // Saved again now: whole, on the reshaped lines.
    {
        Transaction t(other);
        other.exec("UPDATE SORUFORMM SET PUANTOPM=10 WHERE ANKETNO=100");
        for (int s : {1, 2, 3})
            other.exec("UPDATE SORUFORMH SET ACIKM='Evet', PUANM=5 WHERE ANKETNO=100 AND SIRANO=:S", {{"S", s}});
        t.commit();
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SORUFORMH WHERE ANKETNO=100 AND ACIKM='Evet'").toInt(), 2);
    EXPECT_EQ(lines(100), "1,2,7");
}

TEST_F(SoruformDb, GuardsCountWithTheirTexts)
{
    EXPECT_EQ(soruformAnketSayisi(db(), "F1"), 2);
    EXPECT_EQ(soruformAnketSayisi(db(), "YOK"), 0);
    EXPECT_EQ(soruformKullanimMesaji(2), "Bu soru formu 2 adet ankette kullanılmış.\r\n\r\nİptal edemezsiniz.");
    EXPECT_EQ(soruDoldurulmaSayisi(db(), "F1", 2), 0);
    db().exec("UPDATE SORUFORMH SET ACIKM='Evet' WHERE ANKETNO=100 AND SIRANO=2");
    db().exec("UPDATE SORUFORMH SET ACIKLAMA='not' WHERE ANKETNO=101 AND SIRANO=2");
    db().exec("UPDATE SORUFORMH SET ACIKM='  ' WHERE ANKETNO=101 AND SIRANO=1"); // blank is not filled
    db().exec("UPDATE SORUFORMH SET ACIKM='Evet' WHERE ANKETNO=200 AND SIRANO=3"); // another form
    EXPECT_EQ(soruDoldurulmaSayisi(db(), "F1", 2), 2);
    EXPECT_EQ(soruDoldurulmaSayisi(db(), "F1", 1), 0);
    EXPECT_EQ(soruDoldurulmaSayisi(db(), "F1", 3), 0);
    EXPECT_EQ(soruDoldurulmaSayisi(db(), "F1' OR '1'='1", 3), 0); // the code is a value
    EXPECT_EQ(soruDoldurulmaMesaji(2), "Bu soru 2 adet ankette doldurulmuş.\r\n\r\nİptal edemezsiniz.");
}

TEST_F(SoruformDb, CopyOntoANewAndAnExistingCode)
{
    EXPECT_TRUE(soruformKopyala(db(), "F1", "F9"));
    EXPECT_EQ(db().scalar("SELECT ACIKLAMA FROM SORUFORM WHERE FORMNO='F9'").toString(), "Memnuniyet");
    EXPECT_TRUE(db().scalar("SELECT ANKETADET FROM SORUFORM WHERE FORMNO='F9'").isNull());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SORUFORH WHERE FORMNO='F9'").toInt(), 3);
    EXPECT_EQ(db().scalar("SELECT PUAN FROM SORUFORH WHERE FORMNO='F9' AND SIRANO=2").toString(), "5;0");
    // An existing code: refused, nothing written.
    db().exec("INSERT INTO SORUFORM (FORMNO, ACIKLAMA, AKTIF) VALUES ('F2', 'Başka', 'E')");
    EXPECT_FALSE(soruformKopyala(db(), "F1", "F2"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SORUFORH WHERE FORMNO='F2'").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT ACIKLAMA FROM SORUFORM WHERE FORMNO='F2'").toString(), "Başka");
    EXPECT_FALSE(db().inTransaction());
}

} // namespace
