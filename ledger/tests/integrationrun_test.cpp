/*
 * Exercises the integration run from listing to writing, mostly on current account, bank and card
 * slip rows. A test seeds rows, calls listed() for a source and range, sets options on the run and
 * calls btnfisolusturClick(), then reads the voucher tables and the run's own tmpFish, tmpFish2,
 * tmpUyari and tmpMesaj. The source row's MHFISNO ties it together: empty or 0 means it can still
 * be listed and posted, and a written voucher puts its number there. The last group covers
 * failures and two connections posting the same rows, where a run must succeed whole or leave
 * nothing.
 */
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/u4numara.h"

#include <chrono>
#include <future>
#include <thread>
#include "ledger/tests/integrationfixture.h"

using namespace vx;

namespace {

// Appears both in the dialog and as the last warning of a failed run, there with key 0 because it
// concerns no single row.
const QString kFailed = QStringLiteral("Muhasebe fiş kaydı oluşturulamadı.");

class Integration : public vx::testing::IntegrationTest {};

// The time matters in several tests: a row late on the last day of a range or of a ten-day period
// must still belong to it.
QDateTime at(int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(2024, m, d), QTime(h, min));
}

QStringList warnings(const IntegrationRun& r)
{
    QStringList out;
    for (const EntUyari& u : r.tmpUyari) out << u.UYARI + u'|' + QString::number(u.REFNO);
    return out;
}

// --- listing ------------------------------------------------------------------------

TEST_F(Integration, EachSourceListsItsUnpostedRowsOfTheRangeOnceByDate)
{
    // Current account: a mirrored pair (only the smaller key), a posted row, a bank-side
    // row, a kind that is not cash or transfer, the whole last day, the next month.
    car(12, at(1, 31, 23, 59), "C001", "N", "A", 10);
    // Rows 10 and 11 name each other through KHREFNO; they are the two sides of one transfer, and
    // listing both would post it twice.
    car(10, at(1, 5), "C001", "D", "B", 10, {{"KHREFNO", 11}, {"KHKODU", "C002"}});
    car(11, at(1, 5), "C002", "D", "A", 10, {{"KHREFNO", 10}, {"KHKODU", "C001"}});
    // Already posted, since its voucher number is not 0.
    car(13, at(1, 6), "C001", "N", "A", 10, {{"MHFISNO", 7}});
    car(14, at(1, 6), "C001", "N", "A", 10, {{"KA", "B"}});
    car(15, at(1, 6), "C001", "F", "A", 10);
    car(16, at(2, 1), "C001", "N", "A", 10);
    // A stored 0 counts as unposted, just like an empty number.
    car(17, at(1, 7), "C001", "N", "A", 10, {{"MHFISNO", 0}});
    // Bank: a mirrored transfer, a kind the listing leaves out, a posted row.
    bank(21, at(1, 3), "33", 5, {{"KHBREFNO", 22}, {"KHBKODU", "B2"}});
    // The other side of transfer 21, left out although its own kind, 34, is one that can be
    // posted.
    bank(22, at(1, 3), "34", 5, {{"KHBREFNO", 21}, {"KHBKODU", "B1"}, {"BKODU", "B2"}});
    bank(23, at(1, 4), "37", 5);
    bank(24, at(1, 4), "39", 5, {{"MHFISNO", 3}});
    // Dated a day before row 21, so it is expected first despite its larger key.
    bank(25, at(1, 2), "47", 5);
    // Card slips: only sales and purchases.
    card(31, at(1, 9), "42", 5);
    card(32, at(1, 8), "43", 5);
    card(33, at(1, 8), "44", 5);
    // Cheques and notes of listed and unlisted kinds; invoices by kind.
    insert("CEKB", {{"BOREFNO", 41}, {"TARIH", at(1, 2)}, {"ISLEMTUR", "51"}, {"TUTAR", 1}});
    insert("CEKB", {{"BOREFNO", 42}, {"TARIH", at(1, 2)}, {"ISLEMTUR", "54"}, {"TUTAR", 1}});
    insert("STKFIS", {{"FISNO", 51}, {"FISTURU", "Alış"}, {"TARIH", at(1, 2)}, {"GENTOPC", 10}});
    insert("STKFIS", {{"FISNO", 52}, {"FISTURU", "Satış"}, {"TARIH", at(1, 2)}, {"GENTOPC", 10}});
    // A return given is listed with the sales, and its earlier date puts it ahead of invoice 52.
    insert("STKFIS", {{"FISNO", 53}, {"FISTURU", "İade verilen"}, {"TARIH", at(1, 1)}, {"GENTOPC", 10}});
    // A total of 0 keeps this invoice out of the listing.
    insert("STKFIS", {{"FISNO", 54}, {"FISTURU", "Satış"}, {"TARIH", at(1, 2)}, {"GENTOPC", 0}});

    struct Case {
        int source;
        QStringList keys;
    };
    const Case cases[] = {
        {0, {"10", "17", "12"}}, {1, {"25", "21"}}, {2, {"41"}}, {3, {"32", "31"}},
        {4, {"51"}},             {5, {"53", "52"}}, {6, {"41"}}, // notes are slips of the cheque tables
    };
    for (const Case& c : cases) {
        auto r = listed(c.source, QDate(2024, 1, 1), QDate(2024, 1, 31));
        EXPECT_EQ(listedKeys(*r), c.keys) << "source " << c.source;
        // Rows come ticked, so a run without further choices posts the whole listing.
        EXPECT_EQ(r->qchM.rowValue(0, r->qchM.FieldByName("SEC")).toString(), "E") << "source " << c.source;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(Integration, DatesInDifferentMonthsAreRefused)
{
    car(1, at(1, 20), "C001", "N", "A", 10);
    // The first range has the same month in two different years, which a comparison of month
    // numbers alone would let through.
    const std::pair<QDate, QDate> ranges[] = {{QDate(2024, 1, 15), QDate(2025, 1, 10)},
                                              {QDate(2024, 1, 15), QDate(2024, 2, 10)}};
    for (const auto& [from, to] : ranges) {
        dialogs.clear();
        auto r = listed(0, from, to);
        // The refusal also leaves no listing open, so nothing could be posted from such a range.
        EXPECT_FALSE(r->listeAcik());
        EXPECT_EQ(dialogs.texts(), QStringList{"Farklı ay girmeyiniz"});
    }
}

TEST_F(Integration, TheGroupNumberFollowsThePeriod)
{
    // 18:00 on the tenth still belongs to the first ten days.
    car(1, at(1, 10, 18), "C001", "N", "A", 10);
    car(2, at(1, 11), "C001", "N", "A", 10);
    car(3, at(1, 21), "C001", "N", "A", 10);
    // Ten-day groups are numbered 1 to 3 within the month, daily groups carry the day of the
    // month, and one-by-one posting puts each row in a group of its own.
    const std::pair<int, QStringList> cases[] = {{OnGunluk, {"1", "2", "3"}},
                                                 {Gunluk, {"10", "11", "21"}},
                                                 {Birebir, {"1", "2", "3"}}};
    for (const auto& [period, groups] : cases) {
        auto r = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31), period);
        QStringList got;
        for (int i = 0; i < r->qchM.RecordCount(); ++i)
            got << QString::number(r->qchM.rowValue(i, r->qchM.FieldByName("XGRUP")).toDouble());
        EXPECT_EQ(got, groups) << "period " << period;
    }
}

// --- periods and merging -------------------------------------------------------------

TEST_F(Integration, TenDayVouchersTakeTheTenthOrTheEndOfTheRange)
{
    car(1, at(1, 5), "C001", "N", "A", 10, {{"KASAKOD", "K1"}});
    car(2, at(1, 10, 17), "C001", "N", "A", 20, {{"KASAKOD", "K1"}});
    // The eleventh opens the second ten days. Its voucher is dated the 15th, because the range
    // ends before the 20th.
    car(3, at(1, 11), "C001", "N", "A", 30, {{"KASAKOD", "K1"}});
    // A payment needs a voucher of kind 53, so it cannot join row 3's collection although both
    // fall in the same period.
    car(4, at(1, 15, 9), "C002", "N", "B", 40, {{"KASAKOD", "K1"}});
    auto r = listed(0, QDate(2024, 1, 5), QDate(2024, 1, 15));
    ASSERT_TRUE(r->btnfisolusturClick());
    EXPECT_EQ(vouchers(), (QStringList{"52|2024-01-10|C|30|30", "52|2024-01-15|C|30|30", "53|2024-01-15|C|40|40"}));
    EXPECT_EQ(rows("SELECT CREFNO, COALESCE(MHFISNO, 0) FROM CARIHAR ORDER BY CREFNO"),
              (QStringList{"1|1", "2|1", "3|2", "4|3"}));
    EXPECT_FALSE(r->listeAcik()); // the listing is emptied after a run
}

TEST_F(Integration, DailyAndOneByOneVouchers)
{
    car(1, at(1, 5, 8), "C001", "N", "A", 10, {{"KASAKOD", "K1"}});
    car(2, at(1, 5, 9), "C002", "N", "A", 20, {{"KASAKOD", "K1"}});
    car(3, at(1, 6), "C001", "N", "A", 30, {{"KASAKOD", "K1"}});
    {
        // The two rows of 5 January, 10 and 20, share one voucher of 30 although their customers
        // differ.
        auto r = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31), Gunluk);
        ASSERT_TRUE(r->btnfisolusturClick());
        EXPECT_EQ(vouchers(), (QStringList{"52|2024-01-05|C|30|30", "52|2024-01-06|C|30|30"}));
    }
    // Removing the vouchers and zeroing the marks makes the same rows available for the second
    // run.
    db().exec("DELETE FROM MHFISH");
    db().exec("DELETE FROM MHFISM");
    db().exec("UPDATE CARIHAR SET MHFISNO=0");
    auto r = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31), Birebir);
    ASSERT_TRUE(r->btnfisolusturClick());
    EXPECT_EQ(vouchers(), (QStringList{"52|2024-01-05|C|10|10", "52|2024-01-05|C|20|20", "52|2024-01-06|C|30|30"}));
    // Numbering goes on at 3: deleting vouchers 1 and 2 does not give their numbers back.
    EXPECT_EQ(rows("SELECT MHFISNO FROM CARIHAR ORDER BY CREFNO"), (QStringList{"3", "4", "5"}));
}

TEST_F(Integration, MergingAndCurrencyGrouping)
{
    // Three collections into one cash box: two in dollars at different rates, one in lira.
    car(1, at(1, 2), "C001", "N", "A", 100, {{"KASAKOD", "K1"}, {"DOVKOD", "USD"}, {"TUTARTL", 3250}});
    // The same 100 dollars at a rate of 33 instead of 32.5, so currency grouping has to tell rates
    // apart as well as currencies.
    car(2, at(1, 3), "C001", "N", "A", 100, {{"KASAKOD", "K1"}, {"DOVKOD", "USD"}, {"TUTARTL", 3300}});
    car(3, at(1, 4), "C001", "N", "A", 500, {{"KASAKOD", "K1"}});
    struct Case {
        bool merge, currency;
        QStringList lines;
    };
    // The description given to a line that stands for several movements.
    const QString merged = "Ekli belgelere istinaden";
    const Case cases[] = {
        // Merging on, currency grouping off: local lines at rate 1, one a side.
        {true, false, {"52|100.01|0|1|7050|0|7050|0|TL|1", "52|120.01|1|2|0|7050|0|7050|TL|1"}},
        // Merging on, grouping on: currencies and rates apart.
        {true, true,
         {"52|100.01|0|1|100|0|3250|0|USD|32.5", "52|120.01|1|2|0|100|0|3250|USD|32.5",
          "52|100.01|0|1|100|0|3300|0|USD|33", "52|120.01|1|2|0|100|0|3300|USD|33", "52|100.01|0|1|500|0|500|0|TL|1",
          "52|120.01|1|2|0|500|0|500|TL|1"}},
        // Merging off: every movement its own two lines, in local currency.
        {false, false,
         {"52|100.01|0|1|3250|0|3250|0|TL|1", "52|120.01|1|2|0|3250|0|3250|TL|1", "52|100.01|0|1|3300|0|3300|0|TL|1",
          "52|120.01|1|2|0|3300|0|3300|TL|1", "52|100.01|0|1|500|0|500|0|TL|1", "52|120.01|1|2|0|500|0|500|TL|1"}},
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM MHFISH");
        db().exec("DELETE FROM MHFISM");
        db().exec("UPDATE CARIHAR SET MHFISNO=0");
        auto r = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
        r->SatirBirlestir = c.merge;
        r->DovizGrupla = c.currency;
        ASSERT_TRUE(r->btnfisolusturClick());
        EXPECT_EQ(lines(), c.lines) << c.merge << c.currency;
        EXPECT_EQ(count("MHFISM"), 1);
        const int mergedLines = value("SELECT COUNT(*) FROM MHFISH WHERE ACIKLAMA=:A", {{"A", merged}}).toInt();
        // The two lines of 7050 (3250 + 3300 + 500) each join three movements and take the general
        // text. With grouping on, no two movements share currency and rate, so every line keeps
        // its own description.
        EXPECT_EQ(mergedLines, c.merge && !c.currency ? 2 : 0);
        EXPECT_EQ(value("SELECT COUNT(*) FROM CARIHAR WHERE MHFISNO=(SELECT MAX(FISNO) FROM MHFISM)").toInt(), 3)
            << "every merged row points at its voucher";
    }
}

// --- posting rules ------------------------------------------------------------------

struct RuleCase {
    const char* name;
    // Inserts the row under test. It runs only after the loop has emptied the tables, so cases
    // cannot see each other's rows.
    std::function<void(vx::testing::IntegrationTest&)> seed;
    int source;
    QString kind;
    QString debit, credit;
};

TEST_F(Integration, EveryRowKindPostsItsTwoLines)
{
    using T = vx::testing::IntegrationTest;
    // The closures capture by value: they are called long after these helpers have returned, when
    // the reference to more would no longer be valid.
    const auto carRow = [](const char* icinsi, const char* ba, const Params& more) {
        return [=](T& t) { t.car(1, at(1, 5), "C001", icinsi, ba, 10, more); };
    };
    const auto bankRow = [](const char* tur, const Params& more) {
        return [=](T& t) { t.bank(1, at(1, 5), tur, 10, more); };
    };
    const auto cardRow = [](const char* tur, const Params& more) {
        return [=](T& t) { t.card(1, at(1, 5), tur, 10, more); };
    };
    const Params cash{{"KASAKOD", "K1"}}, counter{{"KHKODU", "C002"}}, account{{"KODU", "C001"}},
        otherBank{{"KHBKODU", "B2"}};
    // The voucher kind follows the cash account: 52 when it is debited, 53 when it is credited, 54
    // when neither side is cash. That is why a bank deposit, which takes money out of the cash
    // box, is a 53.
    const RuleCase cases[] = {
        {"cash collection", carRow("N", "A", cash), 0, "52", "100.01", "120.01"},
        {"cash payment", carRow("N", "B", cash), 0, "53", "120.01", "100.01"},
        {"transfer debit", carRow("D", "B", counter), 0, "54", "120.01", "120.02"},
        {"transfer credit", carRow("D", "A", counter), 0, "54", "120.02", "120.01"},
        {"cash with another side", carRow("N", "X", counter), 0, "54", "120.02", "120.01"},
        {"31 deposit", bankRow("31", cash), 1, "53", "102.01", "100.01"},
        {"44 card deposit", bankRow("44", cash), 1, "53", "102.01", "100.01"},
        {"32 withdrawal", bankRow("32", cash), 1, "52", "100.01", "102.01"},
        {"33 transfer out", bankRow("33", otherBank), 1, "54", "102.02", "102.01"},
        {"36 remittance out", bankRow("36", account), 1, "54", "120.01", "102.01"},
        {"39 charges", bankRow("39", {}), 1, "54", "780.01", "102.01"},
        {"47 card charges", bankRow("47", {}), 1, "54", "780.01", "102.01"},
        {"41 order with account", bankRow("41", account), 1, "54", "120.01", "102.01"},
        {"41 order alone", bankRow("41", {}), 1, "54", "102.41", "102.01"},
        {"43 card purchase", bankRow("43", account), 1, "54", "120.01", "102.01"},
        {"46 card collection", bankRow("46", account), 1, "54", "120.01", "102.01"},
        {"34 transfer in", bankRow("34", otherBank), 1, "54", "102.01", "102.02"},
        {"35 remittance in", bankRow("35", account), 1, "54", "102.01", "120.01"},
        {"40 other income", bankRow("40", {}), 1, "54", "102.01", "649.01"},
        {"42 card sale", bankRow("42", account), 1, "54", "102.01", "120.01"},
        {"45 card transfer", bankRow("45", otherBank), 1, "54", "102.01", "102.02"},
        {"slip sale", cardRow("42", {}), 3, "54", "102.01", "120.01"},
        {"slip purchase", cardRow("43", {}), 3, "54", "120.01", "102.01"},
    };
    // Both arrays are indexed by source. Entry 2 is blank because no case here uses that source.
    const QString origin[] = {"C", "B", "", "R"};
    const QString table[] = {"CARIHAR", "BANKAH", "", "KKM"};
    for (const RuleCase& c : cases) {
        // The log tables are emptied too, as the check further down expects exactly one revision
        // copy for each case.
        for (const char* t : {"MHFISH", "MHFISM", "MHFISM_LOG", "MHFISH_LOG", "CARIHAR", "BANKAH", "KKM"})
            db().exec(QStringLiteral("DELETE FROM ") + t);
        c.seed(*this);
        auto r = listed(c.source, QDate(2024, 1, 1), QDate(2024, 1, 31));
        ASSERT_TRUE(r->btnfisolusturClick()) << c.name;
        EXPECT_EQ(vouchers(), QStringList{c.kind + "|2024-01-10|" + origin[c.source] + "|10|10"}) << c.name;
        EXPECT_EQ(lines(), (QStringList{c.kind + "|" + c.debit + "|0|1|10|0|10|0|TL|1",
                                        c.kind + "|" + c.credit + "|1|2|0|10|0|10|TL|1"}))
            << c.name;
        // The row carries the number of the voucher just written; with one row and one voucher a
        // case, neither query needs a condition.
        EXPECT_EQ(value(QStringLiteral("SELECT MHFISNO FROM ") + table[c.source]).toDouble(),
                  value("SELECT FISNO FROM MHFISM").toDouble())
            << c.name;
        EXPECT_EQ(count("MHFISM_LOG"), 1) << c.name << ": the revision copy of the new voucher";
        EXPECT_TRUE(r->tmpUyari.empty()) << c.name;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(Integration, LineKeysLinkEachRowToItsVoucher)
{
    card(1, at(1, 5), "42", 10);
    card(2, at(1, 6), "43", 20);
    // Already posted to voucher 9, so the run must neither list it nor change its number.
    card(3, at(1, 7), "42", 30, {{"MHFISNO", 9}});
    auto r = listed(3, QDate(2024, 1, 1), QDate(2024, 1, 31), Birebir);
    r->qchM.First();
    ASSERT_TRUE(r->btnfisolusturClick());
    QStringList keys, links;
    for (const EntFisSatiri& s : r->tmpFish) keys << QString::number(s.REFNO);
    // Each link reads "row->first line key@voucher". Row 2 gives "2->3@2", since row 1 used line
    // keys 1 and 2.
    for (const EntFisBaglantisi& b : r->tmpFish2)
        links << QString::number(b.HARREFNO) + "->" + QString::number(b.REFNO) + "@" + QString::number(b.FISNO);
    EXPECT_EQ(keys, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(links, (QStringList{"1->1@1", "2->3@2"}));
    EXPECT_EQ(rows("SELECT REFNO, MHFISNO FROM KKM ORDER BY REFNO"), (QStringList{"1|1", "2|2", "3|9"}));

    // Now the merged case: two collections of one customer in the same ten days end up in one
    // debit and one credit line.
    car(5, at(1, 5), "C001", "N", "A", 10, {{"KASAKOD", "K1"}});
    car(6, at(1, 6), "C001", "N", "A", 10, {{"KASAKOD", "K1"}});
    auto c = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
    ASSERT_TRUE(c->btnfisolusturClick());
    keys.clear();
    for (const EntFisSatiri& s : c->tmpFish) keys << QString::number(s.REFNO);
    EXPECT_EQ(keys, (QStringList{"1", "1"})) << "merged lines keep the first row's count";
    ASSERT_EQ(c->tmpFish2.size(), 2u);
    // The second row has no line of its own, so its link points at the key of the line it was
    // merged into.
    EXPECT_EQ(c->tmpFish2[1].REFNO, 1);
}

TEST_F(Integration, DescriptionsFollowTheKeyWords)
{
    // Adds a third part to the description, here the card's code.
    param("MUHENT_ACIK3", "KODU");
    car(7, at(1, 5), "C001", "N", "A", 10, {{"KASAKOD", "K1"}, {"CACIKLAMA", "Tahsilat"}});
    // The empty code still leaves its separator, hence the trailing comma expected below.
    bank(8, at(1, 5), "31", 10, {{"KASAKOD", "K1"}, {"KODU", ""}, {"ACIKLAMA", "Yatırılan"}});
    card(9, at(1, 5), "42", 10, {{"ACIKLAMA", "Satış"}});
    const std::pair<int, QString> cases[] = {
        {0, "Ch.Ref:7,Tahsilat,C001"}, {1, "Banka.Ref:8,Yatırılan,"}, {3, "KKSlip.Ref:9,Satış,C001"}};
    for (const auto& [source, text] : cases) {
        auto r = listed(source, QDate(2024, 1, 1), QDate(2024, 1, 31));
        r->SatirBirlestir = false;
        ASSERT_TRUE(r->btnfisolusturClick());
        ASSERT_EQ(r->tmpFish.size(), 2u);
        // The row's key follows a prefix that depends on the source: Ch.Ref, Banka.Ref or
        // KKSlip.Ref.
        EXPECT_EQ(r->tmpFish[0].ACIKLAMA, text);
    }
}

TEST_F(Integration, ALineWithoutAnAccountIsWrittenOnXxxWithAWarning)
{
    car(4, at(1, 5), "C001", "D", "A", 10); // no counter account
    // C009 has no account and no counter account is given, so this one row brings two of the three
    // warnings.
    car(5, at(1, 6), "C009", "D", "B", 10); // neither side has one
    auto r = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
    ASSERT_TRUE(r->btnfisolusturClick());
    // Two debits of 10 stand on XXX under the same voucher although merging would join equal
    // accounts, so each can be traced to its row.
    EXPECT_EQ(lines(), (QStringList{"54|XXX|0|1|10|0|10|0|TL|1", "54|120.01|1|2|0|10|0|10|TL|1",
                                    "54|XXX|0|1|10|0|10|0|TL|1", "54|XXX|1|2|0|10|0|10|TL|1"}))
        << "lines without an account never merge";
    EXPECT_EQ(warnings(*r), (QStringList{"Muh.kodu boş. Ch.Ref:4,Hareket 4|4", "Muh.kodu boş. Ch.Ref:5,Hareket 5|5",
                                         "Muh.kodu boş. Ch.Ref:5,Hareket 5|5"}));
    // The warnings do not hold back the posting: both rows are marked with voucher 1.
    EXPECT_EQ(rows("SELECT MHFISNO FROM CARIHAR ORDER BY CREFNO"), (QStringList{"1", "1"}));
    // The run says how many lines went to the placeholder and why, after the count.
    EXPECT_EQ(r->tmpMesaj.mid(r->tmpMesaj.size() - 2),
              (QStringList{"Oluşturulan fiş adedi: 1",
                           "Muhasebe kodu boş olan 3 satır \"XXX\" hesabına yazıldı: kartlarında (cari, kasa, banka, "
                           "stok) ya da bağlantı kodlarında muhasebe kodu tanımlı değil. Ayrıntılar uyarılarda."}));
}

TEST_F(Integration, AForeignRowWithoutAnAmountTakesRateOne)
{
    // The rate is the local amount divided by the currency amount, here 50 / 0, so 1 has to stand
    // in. The line keeps 0 dollars and 50 local.
    car(1, at(1, 5), "C001", "N", "A", 0, {{"KASAKOD", "K1"}, {"DOVKOD", "USD"}, {"TUTARTL", 50}});
    auto r = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
    r->DovizGrupla = true;
    ASSERT_TRUE(r->btnfisolusturClick());
    EXPECT_EQ(lines(), (QStringList{"52|100.01|0|1|0|0|50|0|USD|1", "52|120.01|1|2|0|0|0|50|USD|1"}));
}

// --- runs -----------------------------------------------------------------------------

TEST_F(Integration, ARunWithEveryRowUntickedWritesNothing)
{
    car(1, at(1, 5), "C001", "N", "A", 10, {{"KASAKOD", "K1"}});
    car(2, at(1, 6), "C001", "N", "A", 10, {{"KASAKOD", "K1"}});
    auto r = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // The argument is a row position counted from 0, and each call flips the tick: E to H, then
    // back to E.
    r->secimDegistir(0);
    EXPECT_EQ(r->qchM.rowValue(0, r->qchM.FieldByName("SEC")).toString(), "H");
    r->secimDegistir(0);
    EXPECT_EQ(r->qchM.rowValue(0, r->qchM.FieldByName("SEC")).toString(), "E");
    r->TopluSec("H");
    // Having nothing to post is a success, not a failure; the run goes through its stages and
    // reports 0 vouchers.
    ASSERT_TRUE(r->btnfisolusturClick());
    EXPECT_EQ(r->tmpMesaj, (QStringList{"Cari Hareketleri inceleniyor", "Fiş masterları oluşturuluyor.",
                                        "Fişler dosyaya yazılıyor;", "Oluşturulan fiş adedi: 0"}));
    EXPECT_EQ(count("MHFISM"), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CARIHAR WHERE COALESCE(MHFISNO,0)<>0").toInt(), 0);
    // Without a listing the button does nothing.
    EXPECT_TRUE(r->btnfisolusturClick());
    // Still the four messages of the first run: a click without a listing returns before it
    // touches them.
    EXPECT_EQ(r->tmpMesaj.size(), 4);
}

TEST_F(Integration, ARunNamesItsDocumentNumbersInItsMessages)
{
    // Voucher number 40 and document number 41 differ on purpose, which shows the two being
    // continued separately: the new voucher is 41, its document 42.
    insert("MHFISM", {{"FISNO", 40}, {"FISTURU", "54"}, {"EVRAKNO", "0000000041"}, {"KAYNAK", "M"}});
    car(1, at(1, 5), "C001", "N", "A", 10, {{"KASAKOD", "K1"}});
    car(2, at(1, 25), "C001", "N", "B", 10, {{"KASAKOD", "K1"}});
    auto r = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
    ASSERT_TRUE(r->btnfisolusturClick());
    // The filter leaves out the seeded voucher, whose origin is M.
    const QStringList numbers = rows("SELECT FISNO, EVRAKNO FROM MHFISM WHERE KAYNAK='C' ORDER BY FISNO");
    ASSERT_EQ(numbers.size(), 2);
    const QString first = numbers[0].section('|', 1), second = numbers[1].section('|', 1);
    // Compared as numbers, so leading zeros in the stored text do not matter. The message check
    // below uses the text exactly as stored.
    EXPECT_EQ(first.toLongLong(), 42);
    EXPECT_EQ(second.toLongLong(), 43);
    EXPECT_EQ(numbers[0].section('|', 0, 0), "41");
    EXPECT_EQ(r->tmpMesaj, (QStringList{"Cari Hareketleri inceleniyor", "Fiş masterları oluşturuluyor.",
                                        "Fişler dosyaya yazılıyor;", first, second, "Oluşturulan fiş adedi: 2"}));
}

TEST_F(Integration, AFailureWhileWritingLeavesNoVoucherAndNoMark)
{
    car(1, at(1, 5), "C001", "N", "A", 10, {{"KASAKOD", "K1"}});
    // A payment late in the month, so the run has a second voucher still to write when the first
    // one fails.
    car(2, at(1, 25), "C001", "N", "B", 10, {{"KASAKOD", "K1"}});
    // The revision copy of the lines fails once the first voucher, its lines and marks are in.
    db().exec("DROP TABLE MHFISH_LOG");
    auto r = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_FALSE(r->btnfisolusturClick());
    EXPECT_EQ(dialogs.texts(), QStringList{kFailed});
    // Voucher, lines, revision copy and row marks must all be gone, because the whole run is one
    // transaction.
    EXPECT_EQ(count("MHFISM"), 0);
    EXPECT_EQ(count("MHFISH"), 0);
    EXPECT_EQ(count("MHFISM_LOG"), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CARIHAR WHERE COALESCE(MHFISNO,0)<>0").toInt(), 0);
    EXPECT_EQ(warnings(*r), QStringList{kFailed + "|0"});
    EXPECT_EQ(r->yazilanFisAdedi(), 0);
    // A transaction left open would swallow whatever this connection writes next.
    EXPECT_FALSE(db().inTransaction());
}

// Two users list the same month on their own connections; the first posts, then the
// second: its run is rolled back whole and names the row the first one posted.
TEST_F(Integration, TwoUsersPostingOneMonthPostEachMovementOnce)
{
    car(1, at(1, 5), "C001", "N", "A", 10, {{"KASAKOD", "K1"}});
    car(2, at(1, 6), "C002", "N", "A", 20, {{"KASAKOD", "K1"}});
    car(3, at(1, 15), "C001", "N", "B", 30, {{"KASAKOD", "K1"}});
    // A second connection is needed for the two runs to hold separate transactions on the same
    // data.
    std::unique_ptr<Database> other = firm.connect();
    auto theirs = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31), OnGunluk, other.get());
    // Both listings are made before either run posts, so this one still shows rows 1 and 2 as free
    // when its button is pressed.
    auto ours = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // The other user leaves the last row out; it is still ours to post.
    theirs->secimDegistir(2);
    ASSERT_TRUE(theirs->btnfisolusturClick());
    EXPECT_FALSE(ours->btnfisolusturClick());
    // Row 2 was taken as well, but the run stops at the first conflict and names only row 1.
    EXPECT_EQ(warnings(*ours), (QStringList{"Hareket başka bir muhasebe fişine işlenmiş: 1|1", kFailed + "|0"}));
    EXPECT_EQ(dialogs.texts(), QStringList{kFailed});
    // Row 3 was free, yet it stays unposted because the failed run is undone as a whole.
    EXPECT_EQ(rows("SELECT CREFNO, COALESCE(MHFISNO, 0) FROM CARIHAR ORDER BY CREFNO"), (QStringList{"1|1", "2|1", "3|0"}));
    EXPECT_EQ(count("MHFISM"), 1);
    // Listed again, only the row nobody posted is left, and it posts.
    ours = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(listedKeys(*ours), QStringList{"3"});
    ASSERT_TRUE(ours->btnfisolusturClick());
    // Row 3 gets voucher 2, directly after the other user's voucher 1; the run that was rolled
    // back leaves no gap in the numbers.
    EXPECT_EQ(rows("SELECT CREFNO, COALESCE(MHFISNO, 0) FROM CARIHAR ORDER BY CREFNO"), (QStringList{"1|1", "2|1", "3|2"}));
    EXPECT_EQ(value("SELECT COUNT(DISTINCT FISNO) FROM MHFISH").toInt(), 2);
}

// The other user's run is writing on its own connection in another thread when this run
// writes: this run waits for the voucher-write lock, then finds the row posted and rolls back.
TEST_F(Integration, ARunWaitsForAnotherRunAndReportsTheRowItPosted)
{
    car(1, at(1, 5), "C001", "N", "A", 10, {{"KASAKOD", "K1"}});
    car(2, at(1, 6), "C002", "N", "A", 20, {{"KASAKOD", "K1"}});
    auto ours = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // Tells the main thread that the other transaction holds the lock and has written its mark.
    std::promise<void> holding;
    // Brings back the voucher number, or the exception if the thread failed; get() below throws it
    // again in the test's own thread.
    std::promise<double> theirs;
    std::thread other([&] {
        try {
            std::unique_ptr<Database> c = firm.connect();
            Transaction t(*c);
            // As a run writes: the voucher numbers (the lock) first, then the voucher and the mark.
            const double fisNo = drawNumbers("MHFISMFISNO", "MHFISM", "FISNO", 1, *c);
            c->exec("INSERT INTO MHFISM (FISNO, FISTURU, KAYNAK) VALUES (:F, '52', 'C')", {{"F", fisNo}});
            // The condition marks the row only while it is unposted. Row 2 is chosen so that this
            // run first handles row 1 and has something to undo.
            c->exec("UPDATE CARIHAR SET MHFISNO=:F WHERE CREFNO=2 AND COALESCE(MHFISNO,0)=0", {{"F", fisNo}});
            holding.set_value();
            // Keeps the transaction open long enough for the main thread to reach the lock and
            // wait there.
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // still writing
            t.commit();
            theirs.set_value(fisNo);
        } catch (...) {
            theirs.set_exception(std::current_exception());
        }
    });
    // Without this wait our run could take the lock first, and there would be nothing to wait for.
    holding.get_future().wait();
    // The result is only kept here and checked after the join: leaving the test with a thread
    // still joinable would end the program.
    const bool posted = ours->btnfisolusturClick();
    other.join();
    const double their = theirs.get_future().get();
    EXPECT_FALSE(posted);
    EXPECT_EQ(warnings(*ours), (QStringList{"Hareket başka bir muhasebe fişine işlenmiş: 2|2", kFailed + "|0"}));
    // Row 1 is back to 0 although nobody else had posted it, while row 2 keeps the other run's
    // number.
    EXPECT_EQ(rows("SELECT CREFNO, COALESCE(MHFISNO, 0) FROM CARIHAR ORDER BY CREFNO"),
              (QStringList{"1|0", "2|" + QString::number(their)}));
    EXPECT_EQ(count("MHFISM"), 1);
}

TEST_F(Integration, LinesAreWrittenInTheOrderOfTheParameter)
{
    // The customer with the higher account and the larger amount comes first, so row order,
    // account order and amount order all give different results.
    car(1, at(1, 5), "C002", "N", "A", 30, {{"KASAKOD", "K1"}});
    car(2, at(1, 6), "C001", "N", "A", 20, {{"KASAKOD", "K1"}});
    const std::pair<QString, QStringList> cases[] = {
        {"", {"100.01|0", "120.02|1", "100.01|0", "120.01|1"}},
        {"Hesap Kodu", {"100.01|0", "100.01|0", "120.01|1", "120.02|1"}},
        {"Hesap+Tutar+Açıklama", {"100.01|0", "100.01|0", "120.01|1", "120.02|1"}},
    };
    for (const auto& [order, expected] : cases) {
        db().exec("DELETE FROM MHFISH");
        db().exec("DELETE FROM MHFISM");
        db().exec("UPDATE CARIHAR SET MHFISNO=0");
        param("MUH_FISSIRA", order);
        auto r = listed(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
        // Merging would join the two debits on 100.01 and leave too few lines to show an order.
        r->SatirBirlestir = false;
        ASSERT_TRUE(r->btnfisolusturClick());
        EXPECT_EQ(rows("SELECT HESAPKODU, BA FROM MHFISH ORDER BY REFNO"), expected) << order.toStdString();
    }
    // Amounts after the account: the smaller debit first.
    Query q(db(), "SELECT BORCTL FROM MHFISH WHERE BA=0 ORDER BY REFNO");
    // Reads what the last case left behind. The account list looks the same for both sorted
    // orders; only the amounts show that 20 now comes before 30 on 100.01.
    q.exec();
    QStringList debits;
    while (q.next()) debits << QString::number(q.value(0).toDouble());
    EXPECT_EQ(debits, (QStringList{"20", "30"}));
}

} // namespace
