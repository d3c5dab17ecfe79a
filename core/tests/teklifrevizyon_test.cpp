/*
 * Checks the swap of a quotation with one of its stored revisions: the revision becomes the
 * current quotation, and the current one becomes a revision. The fixture builds a temporary firm
 * with quotation 1, lines A and B, and revision 9001 in the log tables. The tests then cover the
 * refusals, the successful swap and a failure halfway. Each one looks at the quotation, the log
 * tables and the form's refresh count, since a swap has to change all of them or none.
 */
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/u4teklifrevizyon.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

// The quotation form as the swap sees it.
struct StandIn : TeklifRevizyonFormu {
    bool open = true, editing = false;
    // Counts the calls to yenile(), which is due once after a successful swap and not at all after
    // a refusal or failure.
    int refreshed = 0;
    bool acik() const override { return open; }
    bool duzenleniyor() const override { return editing; }
    // Matches the FISNO of both the quotation and the stored revision, so the form counts as the
    // one the revision belongs to.
    double fisNo() const override { return 1; }
    void yenile() override { ++refreshed; }
};

class RevisionSwapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "TEKLIF", "TEKHAR", "STOK",
                           "STOKPAKET", "PARL", "PERS", "YETKI", "YETKIH"});
        const auto sysdef = vx::testing::openSysdef();
        // The log tables are derived from the system definition of the normal tables, so they have
        // the same columns plus the LOG ones.
        for (const char* t : {"TEKLIF", "TEKHAR"}) createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        db().exec("INSERT INTO TEKLIF (FISNO, KODU) VALUES (1, 'C1')");
        db().exec("INSERT INTO TEKHAR (REFNO, FISNO, STOKKOD) VALUES (11, 1, 'A')");
        db().exec("INSERT INTO TEKHAR (REFNO, FISNO, STOKKOD) VALUES (12, 1, 'B')");
        // The stored revision: another customer, one line and a package component left out.
        db().exec("INSERT INTO TEKLIF_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, FISNO, KODU) VALUES (9001, 0, '7', "
                  ":T, 'R', 1, 'C-ESKI')",
                  {{"T", QDateTime(QDate(2026, 3, 1), QTime(10, 0))}});
        line(9002, 21, "ESKI", 0);
        line(9003, 22, "PARCA", 21);
    }
    // The fixed 9001 in LOGREFNOUST ties the line to the stored header; ref is the log row's own
    // key and refno the number the line had in the quotation.
    void line(int ref, int refno, const char* stok, int refnok)
    {
        db().exec("INSERT INTO TEKHAR_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, REFNO, FISNO, STOKKOD, REFNOK) "
                  "VALUES (:L, 9001, '7', :T, 'R', :R, 1, :S, :K)",
                  {{"L", ref}, {"T", QDateTime(QDate(2026, 3, 1), QTime(10, 0))}, {"R", refno}, {"S", QString::fromLatin1(stok)}, {"K", refnok}});
    }
    Database& db() { return firm.db(); }
    QString str(const QString& sql) { return db().scalar(sql).toString(); }
    int count(const QString& table, const QString& where = "1=1")
    {
        return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where).toInt();
    }
    // Sorted by product code, so the result does not depend on the order in which rows were
    // written.
    QString lines()
    {
        QStringList out;
        Query q(db(), "SELECT STOKKOD FROM TEKHAR WHERE FISNO=1 ORDER BY STOKKOD");
        q.exec();
        while (q.next()) out << q.value(0).toString();
        return out.join(u',');
    }

    // The order of the members matters: scope uses the database of firm, so firm has to be built
    // before it and destroyed after it.
    vx::testing::TempFirm firm;
    vx::testing::SessionScope scope{firm.db(), "7"};
    vx::testing::ScriptedDialogHost host;
    StandIn form;
};

} // namespace

TEST_F(RevisionSwapTest, RefusalsChangeNothing)
{
    form.open = false;
    EXPECT_FALSE(teklifRevizyonYerDegistir(db(), &form, 9001));
    EXPECT_FALSE(teklifRevizyonYerDegistir(db(), nullptr, 9001));
    form.open = true;
    form.editing = true;
    EXPECT_FALSE(teklifRevizyonYerDegistir(db(), &form, 9001));
    form.editing = false;
    host.cancelInput(); // no revision note
    EXPECT_FALSE(teklifRevizyonYerDegistir(db(), &form, 9001));
    // Four refusals give three messages, because cancelling the note is the user's own choice and
    // needs none.
    EXPECT_EQ(host.texts(), (QStringList{"Bu revizyonun bağlı olduğu teklif ekranı açık olmalı",
                                         "Bu revizyonun bağlı olduğu teklif ekranı açık olmalı",
                                         "Önce bu revizyonun bağlı olduğu teklifi kaydetmelisiniz"}));
    EXPECT_EQ(host.shown().last().caption, "Revizyon Açıklaması"); // the note is asked before anything is written
    EXPECT_EQ(str("SELECT KODU FROM TEKLIF"), "C1");
    EXPECT_EQ(lines(), "A,B");
    EXPECT_EQ(count("TEKLIF_LOG"), 1);
    EXPECT_EQ(form.refreshed, 0);
}

TEST_F(RevisionSwapTest, TheRevisionTakesThePlaceOfTheQuotation)
{
    host.answerInput("Eski fiyatlara dönüldü");
    ASSERT_TRUE(teklifRevizyonYerDegistir(db(), &form, 9001));
    EXPECT_EQ(str("SELECT KODU FROM TEKLIF WHERE FISNO=1"), "C-ESKI");
    EXPECT_EQ(lines(), "ESKI"); // the component line is not copied back (no package product here)
    // The restored revision is gone; the old current version is a revision now, with its lines.
    EXPECT_EQ(count("TEKLIF_LOG", "LOGREFNO=9001"), 0);
    EXPECT_EQ(count("TEKHAR_LOG", "LOGREFNOUST=9001"), 0);
    // Found by state and customer, since the new log row gets its number during the swap.
    EXPECT_EQ(count("TEKLIF_LOG", "LOGTIP='R' AND KODU='C1'"), 1);
    EXPECT_EQ(count("TEKHAR_LOG", "LOGTIP='R' AND STOKKOD IN ('A','B')"), 2);
    EXPECT_EQ(form.refreshed, 1);
    EXPECT_EQ(host.texts().last(), "İşlem tamamlanmıştır");
}

TEST_F(RevisionSwapTest, AFailureMidwayLeavesQuotationAndHistoryAsTheyWere)
{
    // Two stored lines with one line number: the re-insert fails after the overwrite.
    line(9004, 21, "CIFT", 0);
    host.answerInput("Deneme");
    EXPECT_FALSE(teklifRevizyonYerDegistir(db(), &form, 9001));
    ASSERT_FALSE(host.texts().isEmpty());
    EXPECT_TRUE(host.texts().last().startsWith("İşlem sırasında bir hata oluştu\r\n")) << host.texts().last().toStdString();
    // The text must be longer than its fixed beginning, which means that the cause of the error is
    // shown too.
    EXPECT_GT(host.texts().last().size(), QString("İşlem sırasında bir hata oluştu\r\n").size());
    EXPECT_EQ(str("SELECT KODU FROM TEKLIF WHERE FISNO=1"), "C1");
    EXPECT_EQ(lines(), "A,B");
    EXPECT_EQ(count("TEKLIF_LOG"), 1);
    EXPECT_EQ(count("TEKHAR_LOG"), 3);
    EXPECT_EQ(form.refreshed, 0);
}
