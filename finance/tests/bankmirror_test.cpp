/*
 * Checks how one bank movement is copied into the account, cash and bank tables, and how those
 * copies are replaced, removed or rolled back. A test fills a BankMovement and passes it to the
 * save helper, which writes the source row, calls mirrorBankMovement and stores the returned
 * counter number; the test then compares table rows as text. The same struct is often changed and
 * saved again, so it carries KHBREFNO from one save into the next and the order of saves matters.
 */
#include "finance/bankmirror.h"
#include "finance/tests/financefixture.h"

#include "core/db/dberror.h"
#include "core/db/transaction.h"

using namespace vx;
using vx::testing::day;

namespace {

class BankMirrorTest : public vx::testing::FinanceTest {
protected:
    BankMirrorTest()
    {
        scope.user("99");
        insert("BANKA", {{"BKODU", "B1"}, {"BK", "B"}, {"DOVKOD", "TL"}});
        insert("BANKA", {{"BKODU", "BUSD"}, {"BK", "B"}, {"DOVKOD", "D"}});
        insert("BANKA", {{"BKODU", "KK"}, {"BK", "K"}, {"DOVKOD", "TL"}});
    }
    // Leaves KODU, KASAKOD and KHBKODU unset, so a test adds the counterpart its kind needs. The
    // time 14:30 matters: mirrored rows are expected to keep the day alone.
    static BankMovement movement(double brefno, const char* kind, const char* ba)
    {
        BankMovement h;
        h.BREFNO = brefno;
        h.BKODU = "B1";
        h.TARIH = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
        h.BA = ba;
        h.TUTAR = 500;
        h.TUTARTL = 500;
        h.DOVKOD = "TL";
        h.ISLEMTUR = kind;
        h.EVRAK = "D-1";
        h.ACIKLAMA = "Havale";
        h.OZELKOD = "OK1";
        h.PRJNO = 3;
        h.YETKIKODU = "Y1";
        return h;
    }
    // The entered row and its mirrors saved as the bank slip saves them: one transaction.
    double save(BankMovement& h, BankSource source = BankSource::Slip)
    {
        // When mirroring throws, t is destroyed uncommitted; the rollback test counts on that to
        // find the earlier rows again.
        Transaction t(db());
        // Removes just the source row of an earlier save. Its old counter row is left for
        // mirrorBankMovement to replace.
        db().exec("DELETE FROM BANKAH WHERE BREFNO=:N", {{"N", h.BREFNO}});
        insert("BANKAH", {{"BREFNO", h.BREFNO}, {"BKODU", h.BKODU}, {"ISLEMTUR", h.ISLEMTUR}, {"TUTAR", h.TUTAR},
                          {"TUTARTL", h.TUTARTL}, {"DOVKOD", h.DOVKOD}, {"KHBKODU", h.KHBKODU}});
        h.KHBREFNO = mirrorBankMovement(h, source);
        // The counter number is known only after mirroring, so the link is written in a second
        // step. It is 0 when there is no counter row.
        db().exec("UPDATE BANKAH SET KHBREFNO=:K WHERE BREFNO=:N", {{"K", h.KHBREFNO}, {"N", h.BREFNO}});
        t.commit();
        return h.KHBREFNO;
    }
};

TEST_F(BankMirrorTest, AnAccountRowForTransfersToAndFromAnAccount)
{
    // The second value is the side expected on the account row, the opposite of the bank side:
    // kind 35 is B at the bank and A on the account.
    for (const auto& [kind, ba] : {std::pair{"35", "A"}, std::pair{"36", "B"}}) {
        SCOPED_TRACE(kind);
        db().exec("DELETE FROM CARIHAR");
        BankMovement h = movement(10, kind, kind[1] == '5' ? "B" : "A");
        h.KODU = "C1";
        h.MASKOD = "M1";
        h.DOVKOD = "";
        EXPECT_EQ(save(h), 0);
        // %1 fills both HTARIH and CVADE, so the two must be equal. Its value is read from the
        // table itself, which is why the real date is checked separately below.
        EXPECT_EQ(rows("SELECT HTARIH, CVADE, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, BREFNO, CEVRAK, CACIKLAMA, KA, "
                       "OZELKOD, MASKOD, PRJNO FROM CARIHAR"),
                  QStringList{QStringLiteral("%1|%1|C1|%2|500|500|TL|F|10|D-1|(B1)Havale|B|OK1|M1|3")
                                  .arg(value("SELECT HTARIH FROM CARIHAR").toString(), ba)});
        EXPECT_EQ(value("SELECT HTARIH FROM CARIHAR").toDateTime(), day(2024, 3, 5));
        EXPECT_EQ(count("KASAH"), 0);
    }
}

TEST_F(BankMirrorTest, CashRowsOfDepositsWithdrawalsAndAutomaticPayments)
{
    BankMovement h = movement(20, "31", "B");
    h.KASAKOD = "K1";
    h.MASKOD = "M1";
    save(h);
    // Unlike an account row, the cash row has the same side as the bank row.
    EXPECT_EQ(rows("SELECT KASAKOD, KA, KODU, BREFNO, CREFNO, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, CEVRAK, CACIKLAMA, "
                   "COALESCE(MASKOD,''), PRJNO, OZELKOD, YETKIKODU FROM KASAH"),
              QStringList{"K1|B|B1|20|0|B|500|500|TL|N|D-1|Havale||3|OK1|Y1"});
    // The voucher passes its expense code; the slip none.
    save(h, BankSource::Voucher);
    EXPECT_EQ(rows("SELECT MASKOD FROM KASAH"), QStringList{"M1"});
    // Kind 41 on the slip: the cash row and a second one of the expense.
    h.ISLEMTUR = "41";
    h.BA = "A";
    save(h);
    // The expense row has the opposite side, no KODU, and its code added to the description.
    EXPECT_EQ(rows("SELECT KODU, BA, COALESCE(MASKOD,''), CACIKLAMA FROM KASAH ORDER BY KREFNO"),
              (QStringList{"B1|A||Havale", "|B|M1|Havale (Otm.Ödm M1 )"}));
    // On the voucher kind 41 gives the one row.
    save(h, BankSource::Voucher);
    EXPECT_EQ(count("KASAH"), 1);
    // A kind without cash leaves no cash row.
    h.ISLEMTUR = "39";
    // KASAKOD is still K1 here, so it is the kind that decides whether a cash row exists.
    save(h);
    EXPECT_EQ(count("KASAH"), 0);
}

TEST_F(BankMirrorTest, ATransferKeepsTheCounterRowOnTheOtherAccount)
{
    // Kinds 33 and 34 turn into each other on the counter row, while 45 and 46 stay as they are.
    // The side flips in all four cases.
    struct Case {
        const char *kind, *ba, *counterKind, *counterHestur, *counterBa;
    } const cases[] = {{"33", "A", "34", "BCHS", "B"}, {"34", "B", "33", "ACHS", "A"}, {"45", "B", "45", "ACHS", "A"},
                       {"46", "A", "46", "BCHS", "B"}};
    double brefno = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BankMovement h = movement(++brefno, c.kind, c.ba);
        h.KHBKODU = "KK";
        const double counter = save(h);
        EXPECT_GT(counter, h.BREFNO);
        EXPECT_EQ(rows("SELECT BKODU, KHBKODU, KHBREFNO, TARIH, TUTAR, DOVKOD, TUTARTL, ISLEMTUR, HESTUR, BA, ACIKLAMA, "
                       "EVRAK, OZELKOD, PRJNO, KA, KHTUTAR, KHDOVKOD, BHREFNO FROM BANKAH WHERE BREFNO=:N",
                       {{"N", counter}}),
                  QStringList{QStringLiteral("KK|B1|%1|%2|500|TL|500|%3|%4|%5|Havale|D-1|OK1|3|B|500|TL|0")
                                  .arg(h.BREFNO)
                                  .arg(value("SELECT TARIH FROM BANKAH WHERE BREFNO=:N", {{"N", counter}}).toString(),
                                       c.counterKind, c.counterHestur, c.counterBa)});
        EXPECT_EQ(value("SELECT TARIH FROM BANKAH WHERE BREFNO=:N", {{"N", counter}}).toDateTime(), day(2024, 3, 5));
        EXPECT_EQ(value("SELECT KHBREFNO FROM BANKAH WHERE BREFNO=:N", {{"N", h.BREFNO}}).toDouble(), counter);
    }
}

TEST_F(BankMirrorTest, ATransferInAnotherCurrencyAndASecondSave)
{
    BankMovement h = movement(7, "33", "A");
    h.KHBKODU = "BUSD";
    h.KHTUTAR = 15.5;
    const double first = save(h);
    // The two amounts change places: TUTAR is the entered 15.5 and KHTUTAR the source's 500, while
    // TUTARTL stays 500.
    EXPECT_EQ(rows("SELECT BKODU, TUTAR, DOVKOD, TUTARTL, KHTUTAR, KHDOVKOD FROM BANKAH WHERE BREFNO=:N", {{"N", first}}),
              QStringList{"BUSD|15.5|D|500|500|TL"});
    EXPECT_LT(h.BREFNO, first);
    // Saved again: the counter row is replaced under a new number, the rows stay two.
    h.TUTAR = h.TUTARTL = 600;
    const double second = save(h);
    EXPECT_NE(second, first);
    EXPECT_EQ(rows("SELECT BREFNO, KHBREFNO, TUTARTL FROM BANKAH ORDER BY BREFNO"),
              (QStringList{QStringLiteral("7|%1|600").arg(second), QStringLiteral("%1|7|600").arg(second)}));
    // No longer a transfer: the counter row goes.
    h.ISLEMTUR = "37";
    h.BA = "B";
    EXPECT_EQ(save(h), 0);
    EXPECT_EQ(count("BANKAH"), 1);
}

TEST_F(BankMirrorTest, ASavedSourceReplacesItsMirrorsAndADeleteRemovesThem)
{
    BankMovement h = movement(30, "36", "A");
    h.KODU = "C1";
    save(h);
    // Remembered to tell a row written anew from one updated in place; the count would be 1 either
    // way.
    const QString firstAccountRow = value("SELECT CREFNO FROM CARIHAR").toString();
    save(h);
    EXPECT_EQ(count("CARIHAR"), 1);
    EXPECT_NE(value("SELECT CREFNO FROM CARIHAR").toString(), firstAccountRow);
    h.ISLEMTUR = "32";
    h.KASAKOD = "K1";
    save(h);
    EXPECT_EQ(count("CARIHAR"), 0);
    EXPECT_EQ(count("KASAH"), 1);
    {
        Transaction t(db());
        // Leaves the source row standing, as the last count shows, so a caller has to delete that
        // row itself.
        removeBankMirrors(h);
        t.commit();
    }
    EXPECT_EQ(count("KASAH"), 0);
    EXPECT_EQ(count("BANKAH"), 1);
}

TEST_F(BankMirrorTest, ACashRowThatCannotBeWrittenRollsTheWholeSaveBack)
{
    BankMovement h = movement(40, "35", "B");
    h.KODU = "C1";
    save(h);
    // The cash row would repeat a document number and description a unique index holds.
    db().exec("CREATE UNIQUE INDEX UQ_TEST_KASAH_CEVRAK ON KASAH (CEVRAK, CACIKLAMA)");
    // This row has no BREFNO, so it does not belong to movement 40 and survives the clearing of
    // old mirrors; the new cash row then collides with it.
    insert("KASAH", {{"KREFNO", 900}, {"CEVRAK", "D-1"}, {"CACIKLAMA", "Havale"}});
    h.ISLEMTUR = "31";
    h.KASAKOD = "K1";
    QString error;
    try {
        save(h);
        ADD_FAILURE() << "the save did not fail";
    } catch (const DbError& e) {
        error = e.message();
    }
    EXPECT_TRUE(error.startsWith("Kasa kaydında hata oluştu")) << error.toStdString();
    EXPECT_FALSE(db().inTransaction());
    // The failed save had already rewritten this row as kind 31. Finding 35 and the account row
    // again shows that both were undone together.
    EXPECT_EQ(rows("SELECT ISLEMTUR FROM BANKAH"), QStringList{"35"});
    EXPECT_EQ(rows("SELECT KODU, BA FROM CARIHAR"), QStringList{"C1|A"});
    EXPECT_EQ(count("KASAH"), 1);
}

TEST_F(BankMirrorTest, OutsideATransactionItRefuses)
{
    BankMovement h = movement(50, "35", "B");
    EXPECT_ANY_THROW(mirrorBankMovement(h, BankSource::Slip));
    EXPECT_EQ(count("CARIHAR"), 0);
}

} // namespace
