// One table of FIFO cases against the valuator and against FIFO_OrtFiyat of the engine under
// test (the suite runs it on SQLite and on PostgreSQL).
#include "stock/fifovaluator.h"

#include "core/tests/businessfixture.h"

#include <cmath>

using namespace vx;
using vx::testing::day;

namespace {

// Holds one small set of movements that all the cases share. The expected figures are worked out
// by hand from these rows, so a changed movement means reworking the cases of its stock.
class FifoTest : public vx::testing::BusinessTest {
protected:
    FifoTest() : BusinessTest({"KUR", "STOKHAR"})
    {
        // With this rate a dollar layer priced at 2 counts 60 in local money. YEN and XYZ get no
        // row, because the cases need currencies without a rate.
        insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", day(2024, 3, 1)}, {"SATIS", 30.0}});
        // The fields from depot on have defaults, so most rows can stop at fisno. A null kind
        // becomes "Alış" for an entry and "Satış" for any other line.
        struct M {
            double refno;
            const char* stok;
            QDateTime date;
            const char* gc;
            double qty, factor, price; // price of one unit of the line's own unit
            double fisno;
            const char* depot = "01";
            const char* currency = "TL";
            const char* kind = nullptr;
        };
        // Depot 01 of stock A gets layers of 24 units at 10 (2 boxes of 12 at 120), 10 at 12, 10
        // at 14 and later 10 at 20. Exits of 30, 12 and 5 ask for 47 units while only 44 have come
        // in, so 3 units stay open until the entry at 20. The count line adds 3 × 50 = 150 to the
        // value, but no exit is costed from it.
        const M moves[] = {
            // Two units, two entries on one date, exits past the layers, a later layer.
            {1, "A", day(2024, 1, 1), "G", 2, 12, 120, 1},
            {2, "A", day(2024, 1, 5), "G", 10, 1, 12, 2},
            {3, "A", day(2024, 1, 5), "G", 10, 1, 14, 3},
            {4, "A", day(2024, 1, 6), "C", 30, 1, 0, 4},
            {5, "A", day(2024, 1, 7), "C", 1, 12, 0, 5},
            {6, "A", day(2024, 1, 8), "C", 5, 1, 0, 6},
            {7, "A", day(2024, 1, 9), "G", 10, 1, 20, 7},
            {8, "A", day(2024, 1, 10), "C", 4, 1, 0, 8},
            {9, "A", day(2024, 1, 2), "G", 5, 1, 100, 9, "02"},
            {10, "A", day(2024, 1, 11), "C", 1, 1, 0, 0}, // no document: it uses up nothing
            {11, "A", day(2024, 1, 3), "G", 3, 1, 50, 11, "01", "TL", "Sayım"}, // value, no layer
            // Exits before two entries of one date with low document numbers.
            {21, "B", day(2024, 2, 1), "G", 10, 1, 5, 100},
            {22, "B", day(2024, 2, 2), "C", 25, 1, 0, 101},
            {23, "B", day(2024, 2, 3), "G", 10, 1, 7, 3},
            {24, "B", day(2024, 2, 3), "G", 10, 1, 9, 4},
            // Currencies; one has no rates at all.
            {31, "U", day(2024, 3, 1), "G", 10, 1, 2, 31, "01", "USD"},
            {32, "U", day(2024, 3, 4), "G", 1, 10, 50, 32, "01", "YEN"},
            {33, "U", day(2024, 3, 5), "C", 15, 1, 0, 33},
        };
        for (const M& m : moves)
            insert("STOKHAR", {{"REFNO", m.refno},
                               {"STOKKOD", m.stok},
                               {"TARIH", m.date},
                               {"GC", m.gc},
                               {"FISNO", m.fisno},
                               {"FISTURU", m.kind ? m.kind : (QLatin1String(m.gc) == QLatin1String("G") ? "Alış" : "Satış")},
                               {"MIKTAR", m.qty},
                               {"BCARPAN", m.factor},
                               {"NETFIYATD", m.price},
                               {"NETTUTARD", m.price * m.qty},
                               {"DOVKOD", m.currency},
                               {"DEPOKOD", m.depot},
                               {"RAFKODU", ""}});
    }
};

// Runs each case through fifoOrtFiyat and through the SQL function on the same rows, and holds
// both to the hand-worked figure. Comparing the two only with each other would miss a mistake they
// share.
TEST_F(FifoTest, TheValuatorAndTheDatabaseFunctionAgreeOnEveryCase)
{
    // Passed as both period bounds wherever carry is not "C".
    const QDateTime none = day(1900, 1, 1);
    // With an empty carry the result is the cost of the exit named by line. With "D" it is the
    // value on hand: for A on 8 January, entries of 650 less 240 + 120 + 8 × 14 = 472 leave 178,
    // which is 2 units at 14 and the count's 150. Exits of the asked date are not yet taken off,
    // though its entries are in. With "C" it is the cost of the exits between from and to, both
    // days included.
    const struct {
        const char* name;
        const char* stok;
        QDateTime date;
        double line;
        const char* carry;
        QDateTime from, to;
        const char* depot;
        const char* currency;
        double want;
    } cases[] = {
        // The cost of an exit line.
        {"an exit over boxes of 12 and the first entry of a date", "A", day(2024, 1, 6), 4, "", none, none, "01", "TL",
         24 * 10 + 6 * 12},
        {"a box out over the two entries of one date", "A", day(2024, 1, 7), 5, "", none, none, "01", "TL", 4 * 12 + 8 * 14},
        {"an exit the layers cover only in part", "A", day(2024, 1, 8), 6, "", none, none, "01", "TL", 2 * 14},
        {"a later layer meets the uncovered units first", "A", day(2024, 1, 10), 8, "", none, none, "01", "TL", 4 * 20},
        {"an entry line costs nothing", "A", day(2024, 1, 5), 2, "", none, none, "01", "TL", 0},
        {"an exit without a document costs nothing", "A", day(2024, 1, 11), 10, "", none, none, "01", "TL", 0},
        {"every depot", "A", day(2024, 1, 6), 4, "", none, none, "", "TL", 24 * 10 + 5 * 100 + 1 * 12},
        // The value on hand at a date.
        {"value before any exit", "A", day(2024, 1, 6), 0, "D", none, none, "01", "TL", 240 + 120 + 140 + 150},
        {"value after exits", "A", day(2024, 1, 8), 0, "D", none, none, "01", "TL", 650 - (240 + 120 + 8 * 14)},
        {"value with a layer of the date", "A", day(2024, 1, 9), 0, "D", none, none, "01", "TL", 850 - (500 + 3 * 20)},
        {"value after the exit without a document", "A", day(2024, 1, 12), 0, "D", none, none, "01", "TL",
         850 - (500 + 7 * 20)},
        {"line 0 takes every entry of the date", "B", day(2024, 2, 3), 0, "D", none, none, "", "TL", 210 - (50 + 70 + 5 * 9)},
        {"a line number keeps the later entries of the date out", "B", day(2024, 2, 3), 23, "D", none, none, "", "TL",
         210 - (50 + 70)},
        {"no document entry up to the date", "B", day(2024, 1, 31), 0, "D", none, none, "", "TL", 0},
        // The cost of a period's exits.
        {"the exits of a period", "A", day(2024, 1, 7), 0, "C", day(2024, 1, 6), day(2024, 1, 7), "01", "TL",
         240 + 120 + 8 * 14},
        {"after the exits before the period", "A", day(2024, 1, 10), 0, "C", day(2024, 1, 8), day(2024, 1, 10), "01",
         "TL", 2 * 14 + 7 * 20},
        {"a period without exits", "A", day(2024, 1, 31), 0, "C", day(2024, 1, 20), day(2024, 1, 31), "01", "TL", 0},
        // Currencies and missing rates.
        {"a dollar layer and one without rates, in local money", "U", day(2024, 3, 5), 33, "", none, none, "", "TL",
         10 * 60 + 5 * 5},
        {"the same in dollars", "U", day(2024, 3, 5), 33, "", none, none, "", "USD", 10 * 2 + 5 * 5 / 30.0},
        {"a target without rates counts 1", "U", day(2024, 3, 5), 33, "", none, none, "", "XYZ", 10 * 60 + 5 * 5},
        {"no movements", "YOK", day(2024, 3, 5), 0, "D", none, none, "", "TL", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double valuator = fifoOrtFiyat(db(), c.stok, c.date, c.line, c.carry, c.from, c.to, c.depot, "", c.currency);
        EXPECT_NEAR(valuator, c.want, 1e-9);
        const QVariant sql = value("SELECT FIFO_OrtFiyat(:S, :T, 'F', 'C', :F, :D, :B, :E, :DEPO, '', :P)",
                                   {{"S", c.stok}, {"T", c.date}, {"F", c.line}, {"D", c.carry}, {"B", c.from},
                                    {"E", c.to}, {"DEPO", c.depot}, {"P", c.currency}});
        ASSERT_FALSE(sql.isNull());
        EXPECT_NEAR(sql.toDouble(), c.want, 1e-9);
    }
}

} // namespace
