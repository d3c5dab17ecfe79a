/*
 * Checks three jobs on stock prices against database tables: proposing a price for an account and
 * unit, averaging the cost of entries, and writing last prices back to the stock card. The
 * fixture's helpers insert price, movement and rate rows, and the tests then call the u4 functions
 * and compare their answers. The first two tests run a table of named cases over rows inserted
 * once, so an added row can change the answer of an existing case. The third depends on order: a
 * call without a transaction, then a rollback, then a commit.
 */
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/u4fiyat.h"
#include "core/tests/businessfixture.h"

using namespace vx;

namespace {

using vx::testing::day;

class PriceTest : public vx::testing::BusinessTest {
protected:
    PriceTest() : BusinessTest({"STOK", "STOKF", "STOKBIRIM", "STOKHAR", "KUR"}) {}

    // A blank kodu makes a general price, and a filled one ties the price to that account. The
    // text comes back from u4SonFiyat, so a case can tell which row was chosen.
    void price(const char* side, const char* stok, const char* kodu, const char* unit, double fiyat, const char* currency,
               const QDateTime& date, const char* text)
    {
        insert("STOKF", {{"STOKFNO", ++priceNo}, {"FCINS", side}, {"STOKKOD", stok}, {"KODU", kodu}, {"BIRIM", unit},
                         {"FIYAT", fiyat}, {"DOVKOD", currency}, {"TARIH", date}, {"ACIKLAMA", text}});
    }
    // The average weighs a line by qty times factor, so 5 with factor 2 counts as 10. The amount
    // is the total of the line in its own currency, not a unit price.
    void entry(const char* stok, const char* kind, const char* gc, double fisno, const QDateTime& date, const char* depot,
               double qty, double factor, double amount, const char* currency)
    {
        insert("STOKHAR", {{"REFNO", ++lineNo}, {"STOKKOD", stok}, {"FISTURU", kind}, {"GC", gc}, {"FISNO", fisno},
                           {"TARIH", date}, {"DEPOKOD", depot}, {"MIKTAR", qty}, {"BCARPAN", factor},
                           {"NETTUTARD", amount}, {"DOVKOD", currency}});
    }
    void rate(const char* currency, const QDateTime& date, double selling)
    {
        insert("KUR", {{"DOVKOD", currency}, {"TARIH", date}, {"SATIS", selling}});
    }
    // GoogleTest builds a new fixture object for each test, so both counters restart at zero and
    // the first key of a test is 1.
    double priceNo = 0, lineNo = 0;
};

// The account's own price comes before the general one, a price in another unit is converted when
// the asked unit has none, and the stock card is the last resort.
TEST_F(PriceTest, ProposedPriceSearchOrder)
{
    insert("STOK", {{"STOKKOD", "P1"}, {"BIRIM", "AD"}, {"GIRFIYAT", 50}, {"GIRPCNS", "TL"}, {"SATFIYAT", 80},
                    {"SATPCNS", "D"}, {"ACIKLAMA", "Kalem"}});
    insert("STOK", {{"STOKKOD", "P2"}, {"BIRIM", "AD"}, {"GIRFIYAT", 50}, {"GIRPCNS", "TL"}, {"SATFIYAT", 80},
                    {"SATPCNS", "D"}, {"ACIKLAMA", "Defter"}});
    insert("STOKBIRIM", {{"STOKKOD", "P1"}, {"BIRIM", "AD"}, {"BCARPAN", 1}});
    // One KOLI holds 12 base units, so 120 per KOLI becomes 120 / 12 = 10 per AD, and the card's
    // 80 per AD becomes 80 * 12 = 960 per KOLI. AD counts as 1 because it is the card's own unit.
    insert("STOKBIRIM", {{"STOKKOD", "P2"}, {"BIRIM", "KOLI"}, {"BCARPAN", 12}}); // no row for the base unit
    // Newer than the account's other price but older than the general one, so the expected 9 shows
    // that the account is weighed before the date.
    price("S", "P1", "C1", "AD", 9, "TL", day(2024, 1, 1), "müşteri");
    price("S", "P1", "C1", "AD", 8, "TL", day(2023, 1, 1), "müşteri eski");
    price("S", "P1", "", "AD", 7, "TL", day(2024, 2, 1), "genel");
    price("A", "P1", "", "AD", 5, "E", day(2024, 1, 1), "alış");
    price("S", "P2", "C2", "KOLI", 120, "D", day(2024, 1, 5), "koli");
    price("S", "P2", "C3", "PAKET", 30, "TL", day(2024, 1, 5), "paket");

    struct Case {
        const char* name;
        const char *kodu, *stok, *unit, *kind;
        double fiyat;
        const char *currency, *outUnit, *text; // left as "önceki" when nothing is found
    } cases[] = {
        {"the account's price wins over a newer general one", "C1", "P1", "AD", "Satış", 9, "TL", "AD", "müşteri"},
        {"general price", "C9", "P1", "AD", "Satış", 7, "TL", "AD", "genel"},
        {"purchase side for Alış", "C9", "P1", "AD", "Alış", 5, "E", "AD", "alış"},
        {"purchase side for Verilen", "C1", "P1", "AD", "Verilen", 5, "E", "AD", "alış"},
        {"another unit, converted (base unit without a factor row)", "C2", "P2", "AD", "Satış", 10, "D", "AD", "koli"},
        {"blank unit takes the newest price in any unit", "C2", "P2", "", "Satış", 120, "D", "KOLI", "koli"},
        {"a unit without a factor gives no price from that step", "C3", "P2", "AD", "Satış", 80, "D", "AD", "Defter"},
        {"card price in another unit", "C9", "P2", "KOLI", "Satış", 960, "D", "KOLI", "Defter"},
        {"card price, blank unit", "C9", "P2", "", "Satış", 80, "D", "AD", "Defter"},
        {"İade alınan reads sale prices", "C9", "P2", "AD", "İade alınan", 80, "D", "AD", "Defter"},
        {"İade verilen reads purchase prices", "C9", "P2", "AD", "İade verilen", 50, "TL", "AD", "Defter"},
        {"no card price in a unit without a factor", "C9", "P2", "PAKET", "Satış", -1, "önceki", "önceki", "önceki"},
        {"no card", "C1", "P9", "AD", "Satış", -1, "önceki", "önceki", "önceki"},
        {"blank stock code", "C1", " ", "AD", "Satış", -1, "önceki", "önceki", "önceki"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs are set afresh for each case, so no answer leaks into the next. A search
        // that finds nothing must turn 0 into -1 and leave the three texts alone.
        double fiyat = 0;
        QString currency = "önceki", unit = "önceki", text = "önceki";
        u4SonFiyat(c.kodu, c.stok, c.unit, c.kind, fiyat, currency, unit, text);
        EXPECT_DOUBLE_EQ(fiyat, c.fiyat);
        EXPECT_EQ(currency, c.currency);
        EXPECT_EQ(unit, c.outUnit);
        EXPECT_EQ(text, c.text);
    }
}

// The cost is the sum of the amounts, converted to the asked currency, over the sum of the base
// quantities, rounded to two decimals.
TEST_F(PriceTest, AverageCostOfInvoicedEntriesAcrossCurrencies)
{
    rate("D", day(2024, 3, 1), 30);
    rate("D", day(2024, 3, 10), 32);
    // E has no rate on 10 March, so the entry of that day uses this earlier one: 50 * 33 = 1650
    // TL.
    rate("E", day(2024, 3, 1), 33);
    entry("M1", "Alış", "G", 1, day(2024, 3, 1), "D1", 10, 1, 100, "D");        // 3000 TL
    entry("M1", "Alış", "G", 2, day(2024, 3, 10), "D1", 5, 2, 1000, "TL");      // 1000 TL
    entry("M1", "Üretim işlem", "G", 3, day(2024, 3, 10), "D2", 10, 1, 50, "E"); // 1650 TL
    // This row and the three after it bring 100 units for 1 TL. Counting just one of them would
    // pull 188.33 down to 5651 / 130 = 43.47.
    entry("M1", "Alış", "G", 0, day(2024, 3, 2), "D1", 100, 1, 1, "TL");        // waybill not invoiced
    entry("M1", "Satış", "C", 4, day(2024, 3, 2), "D1", 100, 1, 1, "TL");
    entry("M1", "Sarf", "G", 5, day(2024, 3, 2), "D1", 100, 1, 1, "TL");
    entry("M1", "Alış", "G", 6, day(2024, 3, 20), "D1", 100, 1, 1, "TL");       // after the date
    // 0.125 and 0.375 are exact in binary, so both are true ties and show the rounding rule
    // itself, not a representation error.
    entry("H1", "Alış", "G", 7, day(2024, 3, 1), "D1", 1, 1, 0.125, "TL");
    entry("H2", "Alış", "G", 8, day(2024, 3, 1), "D1", 1, 1, 0.375, "TL");
    struct Case {
        const char* name;
        const char *stok, *depot, *currency;
        QDateTime date;
        // When true, entries on the date itself are left out as well, which leaves just the first
        // one for 10 March.
        bool before;
        double cost;
    } cases[] = {
        {"in local currency", "M1", "", "TL", day(2024, 3, 10), false, 188.33},                 // 5650 / 30
        {"before the date", "M1", "", "TL", day(2024, 3, 10), true, 300},                      // 3000 / 10
        {"in dollars, each entry at its own date", "M1", "", "D", day(2024, 3, 10), false, 6.09}, // 182.8125 / 30
        {"one depot", "M1", "D2", "TL", day(2024, 3, 10), false, 165},
        {"nothing to average", "M1", "", "TL", day(2024, 2, 1), false, 0},
        {"blank stock code", " ", "", "TL", day(2024, 3, 10), false, 0},
        {"half a cent down to the even cent", "H1", "", "TL", day(2024, 3, 10), false, 0.12},
        {"half a cent up to the even cent", "H2", "", "TL", day(2024, 3, 10), false, 0.38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dollar case sums 100 + 1000 / 32 + 1650 / 32 = 182.8125. Converting all amounts at
        // the rate of 1 March would give another result.
        EXPECT_DOUBLE_EQ(u4OrtalamaMaliyet(c.stok, c.depot, "", c.currency, c.date, c.before), c.cost);
    }
}

TEST_F(PriceTest, LastPricesWrittenBackToTheCardInTheCallersTransaction)
{
    insert("STOK", {{"STOKKOD", "P1"}, {"GIRFIYAT", 1}, {"GIRPCNS", "TL"}, {"SATFIYAT", 2}, {"SATPCNS", "TL"}});
    // A second card with the same purchase price, so an update that ignored the stock code would
    // show up here.
    insert("STOK", {{"STOKKOD", "P2"}, {"GIRFIYAT", 1}, {"GIRPCNS", "TL"}});
    const auto card = [this] {
        return value("SELECT GIRFIYAT FROM STOK WHERE STOKKOD='P1'").toString() + " "
               + value("SELECT GIRPCNS FROM STOK WHERE STOKKOD='P1'").toString() + " "
               + value("SELECT SATFIYAT FROM STOK WHERE STOKKOD='P1'").toString() + " "
               + value("SELECT SATPCNS FROM STOK WHERE STOKKOD='P1'").toString();
    };
    // No transaction is open yet, so the update is refused. The later check for "1 TL 2 TL" also
    // shows that the 3 was not stored.
    EXPECT_THROW(u4AlisFiyatGuncelle("P1", "D", 3), DbError);
    {
        Transaction t(db());
        u4AlisFiyatGuncelle("P1", "D", 3.5);
        u4SatisFiyatGuncelle("P1", "E", 7.25);
        EXPECT_EQ(card(), "3.5 D 7.25 E");
    } // rolled back
    EXPECT_EQ(card(), "1 TL 2 TL");
    Transaction t(db());
    // Just the purchase side is written this time, so the sale price and its currency must keep
    // their old values.
    u4AlisFiyatGuncelle("P1", "D", 3.5);
    t.commit();
    EXPECT_EQ(card(), "3.5 D 2 TL");
    EXPECT_EQ(value("SELECT GIRFIYAT FROM STOK WHERE STOKKOD='P2'").toDouble(), 1);
}

} // namespace
