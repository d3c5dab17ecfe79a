/*
 * Runs the audit log functions against a temporary firm database and reads back the rows they
 * leave. u4LogBilgiEkle adds single rows to LOGBILGI, while u4LogKaydet copies the records a
 * condition selects, with their detail lines, into twin tables whose names end in _LOG. The
 * fixture creates the twins, opens a session and puts a scripted dialog host in place, so a test
 * queues its answer before the call that asks for it. Line copies point to their header copy
 * through LOGREFNOUST, and copies made inside a transaction share its fate.
 */
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/u4log.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "SIPM", "SIPH", "TEKLIF",
                           "TEKHAR"});
        const auto sysdef = vx::testing::openSysdef();
        for (const char* t : {"SIPM", "SIPH", "TEKLIF", "TEKHAR"})
            createTable(firm.db(), revisionSchema(readTableSchema(*sysdef, t)));
    }

    // Line keys are the order number times 100 plus the line, so order 1 gets 101, 102, 103 and
    // order 2 starts at 201. Beyond 100 lines an order would run into the keys of the next one.
    void addOrder(double sipNo, int lines)
    {
        firm.db().exec("INSERT INTO SIPM (SIPNO, KODU, EVRAKNO) VALUES (:N, 'C1', :E)",
                       {{"N", sipNo}, {"E", QStringLiteral("S-%1").arg(sipNo)}});
        for (int i = 1; i <= lines; ++i)
            firm.db().exec("INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD) VALUES (:H, :N, :S)",
                           {{"H", sipNo * 100 + i}, {"N", sipNo}, {"S", QStringLiteral("STK%1").arg(i)}});
    }
    int count(const QString& table, const QString& where = "1=1")
    {
        return firm.db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where).toInt();
    }

    TempFirm firm;
    // Takes its database from firm, so it must stay declared after it: members are built in this
    // order and torn down in reverse. The 7 is what the tests expect in KULNO and LOGUSER.
    SessionScope scope{firm.db(), "7"};
    ScriptedDialogHost host;
};

} // namespace

TEST_F(HistoryTest, OperationLogRows)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    u4LogBilgiEkle("STOK", "D", "STOKKOD='A''1'", "Stok Kod: A'1,Cinsi: Vida", "");
    u4LogBilgiEkle("KART", "K", "KODU='C1'", "", "C1 -> C2");
    u4LogBilgiEkle("  ", "D", "X", "Y", "Z"); // no table: nothing
    Query q(firm.db(), "SELECT * FROM LOGBILGI ORDER BY LOGID");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("LOGID").toDouble(), 1);
    EXPECT_EQ(q.text("DOSYA"), "STOK");
    EXPECT_EQ(q.text("KULNO"), "7");
    EXPECT_EQ(q.text("XWHERE"), "STOKKOD='A''1'");
    EXPECT_EQ(q.text("XSET"), "Stok Kod: A'1,Cinsi: Vida");
    EXPECT_EQ(q.text("BILGI"), "");
    EXPECT_EQ(q.text("TIP"), "D");
    const QDateTime at = parseDateText(q.text("TARIH"));
    EXPECT_GE(at, before);
    EXPECT_LE(at, QDateTime::currentDateTime().addSecs(1));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("LOGID").toDouble(), 2);
    EXPECT_EQ(q.text("BILGI"), "C1 -> C2");
    EXPECT_EQ(q.text("TIP"), "K");
    EXPECT_FALSE(q.next());
}

TEST_F(HistoryTest, HeaderAndLinesLandTogetherAndVanishWithTheRollback)
{
    addOrder(1, 3);
    addOrder(2, 2);
    {
        Transaction tx(firm.db());
        ASSERT_TRUE(u4LogKaydet("SIPM", "SIPNO=1", "", "D"));
        tx.commit();
    }
    ASSERT_EQ(count("SIPM_LOG"), 1);
    Query h(firm.db(), "SELECT * FROM SIPM_LOG");
    h.exec();
    ASSERT_TRUE(h.next());
    const double headerRef = h.value("LOGREFNO").toDouble();
    // No parent number was passed, so the header copy stores 0; the line copies carry the header's
    // LOGREFNO in this column instead.
    EXPECT_EQ(h.value("LOGREFNOUST").toDouble(), 0);
    EXPECT_EQ(h.text("LOGUSER"), "7");
    EXPECT_EQ(h.text("LOGTIP"), "D");
    EXPECT_EQ(h.text("EVRAKNO"), "S-1");
    EXPECT_TRUE(parseDateText(h.text("LOGTARIH")).isValid());

    Query l(firm.db(), "SELECT * FROM SIPH_LOG ORDER BY SIPHNO");
    l.exec();
    QStringList codes;
    QList<double> refs;
    while (l.next()) {
        EXPECT_EQ(l.value("LOGREFNOUST").toDouble(), headerRef);
        EXPECT_EQ(l.text("LOGTIP"), "D");
        EXPECT_EQ(l.value("SIPNO").toDouble(), 1);
        codes << l.text("STOKKOD");
        refs << l.value("LOGREFNO").toDouble();
    }
    EXPECT_EQ(codes, QStringList({"STK1", "STK2", "STK3"}));
    EXPECT_EQ(refs, QList<double>({1, 2, 3})); // the line twin has its own counter

    // A save that fails afterwards takes its copies with it.
    {
        Transaction tx(firm.db());
        ASSERT_TRUE(u4LogKaydet("SIPM", "SIPNO=2", "", "U"));
        // Counted on the same connection, so the uncommitted copies show: three lines of order 1
        // plus two of order 2.
        EXPECT_EQ(count("SIPH_LOG"), 5);
        tx.rollback();
    }
    EXPECT_EQ(count("SIPM_LOG"), 1);
    EXPECT_EQ(count("SIPH_LOG"), 3);
    // The numbers the rolled-back copies drew are free again.
    ASSERT_TRUE(u4LogKaydet("SIPM", "SIPNO=2", "", "U"));
    EXPECT_EQ(firm.db().scalar("SELECT MAX(LOGREFNO) FROM SIPM_LOG").toDouble(), headerRef + 1);
}

TEST_F(HistoryTest, LinesFollowTheRelatedCondition)
{
    addOrder(1, 2);
    addOrder(2, 2);
    // The header chosen by its document number, the lines by the order number.
    ASSERT_TRUE(u4LogKaydet("SIPM", "EVRAKNO='S-1'", "SIPNO=1", "I"));
    EXPECT_EQ(count("SIPH_LOG", "SIPNO = 1"), 2);
    EXPECT_EQ(count("SIPH_LOG"), 2);
}

TEST_F(HistoryTest, UnmarkedTableWritesNothing)
{
    addOrder(1, 1);
    // Copying depends on the table's row in YDOSYAL: H in LOGDOSYA turns it off, and so does
    // having no row at all. Both are reported as false, not as an error.
    firm.db().exec("UPDATE YDOSYAL SET LOGDOSYA = 'H' WHERE DOSYA = 'SIPM'");
    EXPECT_FALSE(u4LogKaydet("SIPM", "SIPNO=1", "", "U"));
    firm.db().exec("DELETE FROM YDOSYAL WHERE DOSYA = 'SIPM'");
    EXPECT_FALSE(u4LogKaydet("SIPM", "SIPNO=1", "", "U", 0, true));
    EXPECT_TRUE(host.shown().isEmpty()); // not asked for a note either
    EXPECT_EQ(count("SIPM_LOG"), 0);
    EXPECT_EQ(count("SIPH_LOG"), 0);
}

TEST_F(HistoryTest, CopyTakesTheColumnsBothSidesHave)
{
    // Aciklama is spelled in another letter case in the twin, SADECEANA exists only here and
    // SADECELOG only there. The copy has to match names without regard to case and pass over both
    // unmatched columns.
    TableSchema base;
    base.name = "KAYIT";
    base.columns = {{"REFNO", u'F', 8, true}, {"Aciklama", u'V', 40, false}, {"TARIH", u'D', 8, false},
                    {"TUTAR", u'F', 8, false}, {"RESIM", u'R', 16, false}, {"SADECEANA", u'V', 10, false}};
    createTable(firm.db(), base);
    // An empty column list leaves just the log columns, to which the copied ones are added by hand
    // so that they can differ from the base.
    TableSchema twin = revisionSchema(TableSchema{"KAYIT", {}, {}, false});
    twin.columns += QList<ColumnSchema>{{"REFNO", u'F', 8, true}, {"ACIKLAMA", u'V', 40, false}, {"TARIH", u'D', 8, false},
                                        {"TUTAR", u'F', 8, false}, {"RESIM", u'R', 16, false}, {"SADECELOG", u'V', 10, false}};
    createTable(firm.db(), twin);
    // Without a row marked E the call below would return false and write nothing.
    firm.db().exec("INSERT INTO YDOSYAL (DOSYA, LOGDOSYA) VALUES ('KAYIT', 'E')");
    // The length is given because the data begins with a zero byte, which would otherwise end it
    // at once.
    const QByteArray picture("\x00\x01\xffPNG", 6);
    const QDateTime when(QDate(2026, 5, 17), QTime(14, 30, 5));
    firm.db().exec("INSERT INTO KAYIT (REFNO, Aciklama, TARIH, TUTAR, RESIM, SADECEANA) "
                   "VALUES (4, 'Çift ''tırnak''', :T, 12.75, :R, 'x')",
                   {{"T", when}, {"R", picture}});

    ASSERT_TRUE(u4LogKaydet("KAYIT", "REFNO=4", "", "U", 77));
    Query q(firm.db(), "SELECT * FROM KAYIT_LOG");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("LOGREFNOUST").toDouble(), 77);
    EXPECT_EQ(q.value("REFNO").toDouble(), 4);
    EXPECT_EQ(q.text("ACIKLAMA"), "Çift 'tırnak'");
    EXPECT_EQ(parseDateText(q.text("TARIH")), when);
    EXPECT_EQ(q.value("TUTAR").toDouble(), 12.75);
    EXPECT_EQ(q.value("RESIM").toByteArray(), picture);
    EXPECT_TRUE(q.value("SADECELOG").isNull());
    EXPECT_EQ(q.text("LOGACIK"), "");
}

// A revision asks for a note first. The copy keeps the note the record had, while the record
// itself takes the new one and has MALIYETREV turned from H to E.
TEST_F(HistoryTest, QuotationRevisionKeepsTheOldNoteInItsCopy)
{
    firm.db().exec("INSERT INTO TEKLIF (FISNO, KODU, REVACIK, MALIYETREV) VALUES (1, 'C1', 'İlk teklif', 'H')");
    firm.db().exec("INSERT INTO TEKHAR (REFNO, FISNO) VALUES (11, 1)");
    firm.db().exec("INSERT INTO TEKHAR (REFNO, FISNO) VALUES (12, 1)");

    host.cancelInput();
    EXPECT_FALSE(u4LogKaydet("TEKLIF", "FISNO=1", "", "R", 0, true));
    host.answerInput("   ");
    EXPECT_FALSE(u4LogKaydet("TEKLIF", "FISNO=1", "", "R", 0, true));
    EXPECT_EQ(count("TEKLIF_LOG"), 0);

    host.answerInput("Fiyat güncellendi");
    ASSERT_TRUE(u4LogKaydet("TEKLIF", "FISNO=1", "", "R", 0, true));
    // One dialog for the cancelled call, one for the blank answer and one for the accepted note: a
    // refused answer is not asked for again within the same call.
    ASSERT_EQ(host.shown().size(), 3);
    EXPECT_EQ(host.shown().last().kind, "input");
    EXPECT_EQ(host.shown().last().caption, "Revizyon Açıklaması");
    EXPECT_EQ(host.shown().last().text, "Revizyon açıklaması giriniz");

    EXPECT_EQ(firm.db().scalar("SELECT LOGACIK || '|' || REVACIK || '|' || LOGTIP FROM TEKLIF_LOG").toString(),
              "İlk teklif|İlk teklif|R");
    EXPECT_EQ(firm.db().scalar("SELECT REVACIK || '|' || MALIYETREV FROM TEKLIF").toString(), "Fiyat güncellendi|E");
    EXPECT_EQ(count("TEKHAR_LOG", "LOGTIP = 'R' AND LOGREFNOUST = 1"), 2);
}

TEST_F(HistoryTest, ErrorsReachTheCaller)
{
    addOrder(1, 1);
    // With the twin of the lines gone, the error comes up from the detail copy. The transaction
    // below is never committed, so its end takes back whatever was written before the failure.
    firm.db().exec("DROP TABLE SIPH_LOG");
    Transaction tx(firm.db());
    EXPECT_THROW(u4LogKaydet("SIPM", "SIPNO=1", "", "D"), DbError);
}
