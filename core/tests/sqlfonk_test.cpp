/*
 * Checks three report functions through SQL: paracevir converts an amount between currencies,
 * devirtutar gives an account's balance before a date, and FIFO_OrtFiyat values stock or outgoings
 * from purchase layers. The fixture fills KUR with a small rate table for each test, and the other
 * two functions are checked against those same rates where currencies differ. The value tests run
 * a table of named cases and compare with expectNear, which keeps NULL and 0 apart. The last test
 * covers the calls that look for the functions before a report uses them.
 */
#include "core/db/dberror.h"
#include "core/tests/businessfixture.h"
#include "core/u4kayitaktar.h"
#include "core/u4sqlfonk.h"

#include <cmath>
#include <optional>

using namespace vx;
using vx::testing::day;

namespace {

// The report functions of the firm database: the same cases run against the SQLite
// functions of the connection and the PostgreSQL ones the upgrade installs.
class ServerFunctionsTest : public vx::testing::BusinessTest {
protected:
    ServerFunctionsTest() : BusinessTest({"KUR", "STOKHAR", "CARIHAR"})
    {
        // The codes stand for different situations: D changes its rate on 5 March, Z starts at
        // zero and gets real rates later, N has a row without a rate. TL and X have no rows at
        // all, so they count as 1 in a conversion.
        const struct {
            const char* code;
            QDateTime date;
            QVariant rate;
        } rates[] = {
            {"D", day(2024, 3, 1), 30.0},  {"D", day(2024, 3, 5), 32.0}, {"E", day(2024, 3, 1), 35.0},
            {"Z", day(2024, 3, 1), 0.0},   {"Z", day(2024, 3, 20), 40.0}, {"Z", day(2024, 3, 25), 42.0},
            {"N", day(2024, 3, 1), QVariant()}, {"G", day(2024, 3, 1), 33.0},
        };
        for (const auto& r : rates) insert("KUR", {{"DOVKOD", r.code}, {"TARIH", r.date}, {"SATIS", r.rate}});
    }

    struct Move {
        double refno;
        const char* stok;
        QDateTime date;
        const char* gc;
        double qty;
        QVariant price; // unit price in the line currency
        const char* currency = "TL";
        const char* depot = "A";
        double fisno = 1;
        const char* kind = nullptr; // "Alış" for entries, "Satış" for outgoings
    };
    void move(const Move& m)
    {
        const bool in = QLatin1String(m.gc) == QLatin1String("G");
        const QVariant amount = m.price.isNull() ? QVariant() : QVariant(m.price.toDouble() * m.qty);
        insert("STOKHAR", {{"REFNO", m.refno},
                           {"STOKKOD", m.stok},
                           {"TARIH", m.date},
                           {"GC", m.gc},
                           {"FISNO", m.fisno},
                           {"FISTURU", m.kind ? m.kind : (in ? "Alış" : "Satış")},
                           {"MIKTAR", m.qty},
                           {"BCARPAN", 1.0},
                           {"NETFIYATD", m.price},
                           {"NETTUTARD", amount},
                           {"DOVKOD", m.currency},
                           {"DEPOKOD", m.depot},
                           {"RAFKODU", ""}});
    }
    // A number, or nullopt for NULL.
    std::optional<double> number(const QString& sql, const Params& p)
    {
        const QVariant v = value(sql, p);
        if (v.isNull()) return std::nullopt;
        return v.toDouble();
    }
};

void expectNear(std::optional<double> got, std::optional<double> want)
{
    // An assertion, so that neither value is read unless both exist. It ends just this helper; the
    // caller goes on with its next case.
    ASSERT_EQ(got.has_value(), want.has_value()) << (got ? *got : -1);
    if (want) {
        // The tolerance grows with the wanted value but stays at 1e-9 or more: for 4200 it is
        // 0.0000042.
        EXPECT_NEAR(*got, *want, 1e-9 * std::max(1.0, std::abs(*want)));
    }
}

} // namespace

// The amount is multiplied by the source rate and divided by the target rate, both the latest on
// or before the date: 100 D into E on 10 March is 100 * 32 / 35. A source rate of 0 is special.
// Against TL, which has no rate, the newest later rate is taken, for Z the 42 of 25 March and not
// the 40 of 20 March, giving 4200. Against D, which has a rate, Z counts as 1 and the result is
// 100 / 32.
TEST_F(ServerFunctionsTest, ParacevirAtTheSellingRateOfTheDate)
{
    const struct {
        const char* name;
        const char* from;
        const char* to;
        QDateTime date;
        QVariant amount;
        std::optional<double> want;
    } cases[] = {
        {"two currencies without rates keep the amount", "TL", "X", day(2024, 3, 10), 100.0, 100.0},
        {"the latest rate on or before the date", "D", "TL", day(2024, 3, 10), 100.0, 3200.0},
        {"an earlier date takes the earlier rate", "D", "TL", day(2024, 3, 3), 100.0, 3000.0},
        {"into a currency divides by its rate", "TL", "D", day(2024, 3, 10), 100.0, 100.0 / 32},
        {"between two currencies", "D", "E", day(2024, 3, 10), 100.0, 100.0 * 32 / 35},
        {"codes compare without case", "d", "TL", day(2024, 3, 10), 100.0, 3200.0},
        {"before the first rate the rate is 1", "D", "TL", day(2024, 2, 1), 100.0, 100.0},
        {"zero rate and no target rate: the newest rates after the date", "Z", "TL", day(2024, 3, 10), 100.0, 4200.0},
        {"zero rate with a target rate counts 1", "Z", "D", day(2024, 3, 10), 100.0, 100.0 / 32},
        {"a rate without a value counts 1", "N", "TL", day(2024, 3, 10), 100.0, 100.0},
        {"no date finds no rate", "D", "TL", QDateTime(), 100.0, 100.0},
        {"no amount gives no result", "D", "TL", day(2024, 3, 10), QVariant(), std::nullopt},
        {"100 at 30 into a currency at 33", "D", "G", day(2024, 3, 3), 100.0, 3000.0 / 33},
        {"100 at 30 into the local currency", "D", "TL", day(2024, 3, 3), 100.0, 3000.0},
        {"the local currency into itself", "TL", "TL", day(2024, 3, 3), 250.0, 250.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(number("SELECT paracevir(:A, :B, :T, :U)",
                          {{"A", c.from}, {"B", c.to}, {"T", c.date.isValid() ? QVariant(c.date) : QVariant()}, {"U", c.amount}}),
                   c.want);
    }
}

// BA decides the sign: A adds to the balance and B takes from it. For C1 before 10 March that
// gives 1000 in TL, 5 - 10 = -5 in D, and 1000 - 300 + 160 = 860 in DEVTL, which sums the local
// amounts across currencies.
TEST_F(ServerFunctionsTest, DevirtutarOpensTheStatementBeforeItsDate)
{
    const struct {
        double refno;
        const char* kodu;
        QDateTime date;
        const char* ba;
        const char* currency;
        double amount, local;
        const char* ozelkod;
    } moves[] = {
        {1, "C1", day(2024, 3, 2), "A", "TL", 1000, 1000, "X"},
        {2, "C1", day(2024, 3, 3), "B", "D", 10, 300, ""},
        {3, "C1", day(2024, 3, 6), "A", "D", 5, 160, ""},
        {4, "C1", day(2024, 3, 10), "B", "TL", 200, 200, ""},
        {5, "C2", day(2024, 3, 2), "A", "TL", 50, 50, ""},
    };
    for (const auto& m : moves)
        insert("CARIHAR", {{"CREFNO", m.refno}, {"KODU", m.kodu}, {"HTARIH", m.date}, {"BA", m.ba},
                           {"DOVKOD", m.currency}, {"TUTAR", m.amount}, {"TUTARTL", m.local}, {"OZELKOD", m.ozelkod}});

    // Equal to the date of the last C1 movement, so the opening must leave its 200 out; one day
    // later the TL balance is 800.
    const QDateTime start = day(2024, 3, 10);
    const struct {
        const char* name;
        const char* kodu;
        const char* dovkod;
        QDateTime date;
        const char* report;
        const char* pcinsi;
        const char* ozelkod;
        // With E the movements are converted into the column of the report currency and the other
        // currency columns give 0, while DEVTL keeps the local amounts. With H each currency stays
        // in its own column.
        const char* tekdov;
        // Left unset, it is bound as NULL and a movement is converted at the rate of its own date:
        // the 1000 TL of 2 March are 1000 / 30 in D. With 15 March they are 1000 / 32. The D
        // amounts, 5 and -10, need no conversion.
        QDateTime rateDate;
        double want;
    } cases[] = {
        {"one currency: a movement on the date is not in the opening", "C1", "TL", start, "TL", "", "", "H", {}, 1000},
        {"the day after takes it in", "C1", "TL", day(2024, 3, 11), "TL", "", "", "H", {}, 800},
        {"a foreign currency in its own amounts", "C1", "D", start, "TL", "", "", "H", {}, -5},
        {"a currency without movements", "C1", "E", start, "TL", "", "", "H", {}, 0},
        {"all currencies in local amounts", "C1", "DEVTL", start, "TL", "", "", "H", {}, 860},
        {"local amounts of the filtered currency", "C1", "DEVTL", start, "TL", "D", "", "H", {}, -140},
        {"a currency filter drops the other currencies", "C1", "TL", start, "TL", "D", "", "H", {}, 0},
        {"the special code", "C1", "TL", start, "TL", "", "X", "H", {}, 1000},
        {"the special code in another currency", "C1", "D", start, "TL", "", "X", "H", {}, 0},
        {"before the first movement", "C1", "TL", day(2024, 3, 1), "TL", "", "", "H", {}, 0},
        {"an unknown account", "YOK", "DEVTL", start, "TL", "", "", "H", {}, 0},
        {"single currency: every movement at its own date's rate", "C1", "TL", start, "TL", "", "", "E", {}, 860},
        {"single currency: the other columns stay 0", "C1", "D", start, "TL", "", "", "E", {}, 0},
        {"single currency into dollars at each date", "C1", "D", start, "D", "", "", "E", {}, 1000.0 / 30 + 5 - 10},
        {"single currency into dollars at one rate date", "C1", "D", start, "D", "", "", "E", day(2024, 3, 15),
         1000.0 / 32 + 5 - 10},
        {"single currency keeps the local amounts in DEVTL", "C1", "DEVTL", start, "D", "", "", "E", {}, 860},
        {"single currency with the currency filter", "C1", "TL", start, "TL", "D", "", "E", {}, 160 - 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(number("SELECT devirtutar(:K, :D, :T, :R, :P, :O, :E, :KT)",
                          {{"K", c.kodu},
                           {"D", c.dovkod},
                           {"T", c.date},
                           {"R", c.report},
                           {"P", c.pcinsi},
                           {"O", c.ozelkod},
                           {"E", c.tekdov},
                           {"KT", c.rateDate.isValid() ? QVariant(c.rateDate) : QVariant()}}),
                   c.want);
    }
}

// Outgoings use up the layers in order. For P, 15 out takes 10 at 5 and 5 at 6, so 5 at 6 = 30 is
// left. Order O starts from the newest layer, takes 10 at 6 and 5 at 5, and leaves 5 at 5 = 25.
TEST_F(ServerFunctionsTest, FifoValuesInThreeCallForms)
{
    // Stock left after 10 at 5, 10 at 6 and 15 out.
    move({1, "P", day(2024, 1, 1), "G", 10, 5.0});
    move({2, "P", day(2024, 1, 2), "G", 10, 6.0});
    move({3, "P", day(2024, 1, 3), "C", 15, 0.0});
    // An outgoing line of 12 after 5 went out, over the same layers.
    move({11, "Q", day(2024, 1, 1), "G", 10, 5.0});
    move({12, "Q", day(2024, 1, 2), "G", 10, 6.0});
    move({13, "Q", day(2024, 1, 3), "C", 5, 0.0});
    // The 5 already out come off the first layer, so this line costs 5 * 5 + 7 * 6 = 67. Over the
    // whole month the 17 out cost 10 * 5 + 7 * 6 = 92.
    move({14, "Q", day(2024, 1, 4), "C", 12, 0.0});
    // A dollar layer; 4 went out.
    move({21, "U", day(2024, 3, 2), "G", 10, 1.0, "D"});
    // The layer is dated 2 March, when D stood at 30, so the 6 left are worth 180 in TL, although
    // the rate is 32 by the date asked for.
    move({22, "U", day(2024, 3, 6), "C", 4, 0.0, "D"});
    // No earlier outgoings: the empty sum goes straight to the line's own cost.
    move({31, "R", day(2024, 1, 1), "G", 10, 5.0});
    move({32, "R", day(2024, 1, 2), "C", 3, 0.0});
    // Two depots.
    move({41, "W", day(2024, 1, 1), "G", 10, 5.0, "TL", "A"});
    move({42, "W", day(2024, 1, 2), "G", 10, 7.0, "TL", "B"});
    move({43, "W", day(2024, 1, 3), "C", 5, 0.0, "TL", "A"});
    // A layer without a price.
    move({51, "V", day(2024, 1, 1), "G", 10, QVariant()});
    move({52, "V", day(2024, 1, 2), "C", 2, 0.0});
    // Consumption and unposted lines are no layers; a transfer in is no layer but has value.
    move({61, "K", day(2024, 1, 1), "G", 10, 5.0});
    move({62, "K", day(2024, 1, 2), "G", 10, 9.0, "TL", "A", 0});
    move({63, "K", day(2024, 1, 2), "G", 4, 8.0, "TL", "A", 1, "Depo transfer"});
    // The 6 out cost 5 each from the one purchase layer. The entries are worth 50 plus 32 for the
    // transfer, without the unposted line, so 82 - 30 = 52 is left.
    move({64, "K", day(2024, 1, 3), "C", 6, 0.0});

    const QDateTime none = zeroDateTime();
    const struct {
        const char* name;
        const char* stok;
        QDateTime date;
        const char* order;
        double line;
        // Chooses the result: D gives the value of the stock left at the date, C the cost of the
        // outgoings between from and to, and an empty text the cost of the single line whose REFNO
        // is given.
        const char* carry;
        QDateTime from, to;
        const char* depot;
        const char* currency;
        std::optional<double> want;
    } cases[] = {
        {"stock left: 5 of the second layer", "P", day(2024, 1, 10), "F", 0, "D", none, none, "", "TL", 30.0},
        {"stock left before the outgoing", "P", day(2024, 1, 2), "F", 0, "D", none, none, "", "TL", 110.0},
        {"cost of an outgoing line after earlier outgoings", "Q", day(2024, 1, 4), "F", 14, "", none, none, "", "TL", 67.0},
        {"cost of the period's outgoings", "Q", day(2024, 1, 31), "F", 0, "C", day(2024, 1, 4), day(2024, 1, 31), "",
         "TL", 67.0},
        {"the period's outgoings with the earlier ones", "Q", day(2024, 1, 31), "F", 0, "C", day(2024, 1, 1),
         day(2024, 1, 31), "", "TL", 92.0},
        {"dollar layer valued in local currency at its date", "U", day(2024, 3, 10), "F", 0, "D", none, none, "", "TL",
         180.0},
        {"dollar layer in dollars", "U", day(2024, 3, 10), "F", 0, "D", none, none, "", "D", 6.0},
        {"a target currency without rates counts 1", "U", day(2024, 3, 10), "F", 0, "D", none, none, "", "X", 180.0},
        {"no earlier outgoings", "R", day(2024, 1, 2), "F", 32, "", none, none, "", "TL", 15.0},
        {"one depot only", "W", day(2024, 1, 10), "F", 0, "D", none, none, "A", "TL", 25.0},
        {"every depot", "W", day(2024, 1, 10), "F", 0, "D", none, none, "", "TL", 95.0},
        {"a depot without movements", "W", day(2024, 1, 10), "F", 0, "D", none, none, "C", "TL", 0.0},
        {"a layer without a price has no cost", "V", day(2024, 1, 2), "F", 52, "", none, none, "", "TL", 0.0},
        {"a product without movements", "YOK", day(2024, 1, 10), "F", 0, "D", none, none, "", "TL", 0.0},
        {"newest layers first in the other order", "P", day(2024, 1, 10), "O", 0, "D", none, none, "", "TL", 25.0},
        {"only purchases are layers, every posted entry is value", "K", day(2024, 1, 10), "F", 0, "D", none, none, "",
         "TL", 52.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(number("SELECT FIFO_OrtFiyat(:S, :T, :O, 'C', :F, :D, :B, :E, :DEPO, '', :P)",
                          {{"S", c.stok},
                           {"T", c.date},
                           {"O", c.order},
                           {"F", c.line},
                           {"D", c.carry},
                           {"B", c.from},
                           {"E", c.to},
                           {"DEPO", c.depot},
                           {"P", c.currency}}),
                   c.want);
    }
}

TEST_F(ServerFunctionsTest, ReportsFindTheFunctionsOrRaise)
{
    EXPECT_NO_THROW(u4ParaCevirOlustur());
    EXPECT_NO_THROW(u4FifoOrtFiyatOlustur("A", "R1", "D"));
    EXPECT_NO_THROW(u4FifoOrtFiyatOlustur("", "", ""));
    EXPECT_NO_THROW(u4DevirTutarOlustur());
    // A database kept its functions in the database: one that lost them is reported.
    if (!db().tryExec("DROP FUNCTION FIFO_OrtFiyat")) GTEST_SKIP() << "the connection carries the functions";
    try {
        u4FifoOrtFiyatOlustur("", "", "TL");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("FIFO_OrtFiyat işlevi veritabanında bulunamadı")) << e.message().toStdString();
    }
    // The loss of FIFO_OrtFiyat must not make the call for another function raise.
    EXPECT_NO_THROW(u4ParaCevirOlustur());
}
