// The pivot cube: every function and sub-function on a small table of sales, subtotals of
// two row dimensions, the page filter, the number formats and an arrangement saved and
// taken back.
#include "reporting/pivotcube.h"

#include "core/dataset/dataset.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>

using namespace vx;

namespace {

// Ege: 2,4,5,7 in 2025 and 4,4,5,9 in 2026; Marmara: 10 in 2025, an empty amount and 20 in 2026.
struct Sales {
    // Public so that tests can hand it straight to a cube. It holds eleven records but only ten
    // amounts.
    DataSet d;
    Sales()
    {
        d.addField("BOLGE", u'V', 20).DisplayLabel = "Bölge";
        d.addField("SEHIR", u'V', 20).DisplayLabel = "Şehir";
        d.addField("YIL", u'I').DisplayLabel = "Yıl";
        d.addField("TUTAR", u'F').DisplayLabel = "Tutar";
        d.Open();
        // The order of the records is mixed: years and cities don't stand together, and İstanbul
        // comes before Bursa. The sorted rows and columns expected further down therefore have to
        // come from the cube, not from the order of the data.
        const struct {
            const char* bolge;
            const char* sehir;
            int yil;
            double tutar; // NAN: empty
        } rows[] = {{"Ege", "İzmir", 2025, 2},    {"Ege", "Manisa", 2026, 4},       {"Ege", "İzmir", 2025, 4},
                    {"Ege", "İzmir", 2026, 4},    {"Ege", "Manisa", 2025, 5},       {"Ege", "İzmir", 2026, 5},
                    {"Ege", "Manisa", 2025, 7},   {"Ege", "İzmir", 2026, 9},        {"Marmara", "İstanbul", 2025, 10},
                    {"Marmara", "Bursa", 2026, NAN}, {"Marmara", "İstanbul", 2026, 20}};
        // Values go in by position, in the order the fields were added. NAN becomes a null
        // QVariant, since a NaN would spread through every sum it enters and a 0 would count as an
        // amount: the overall mean would be 70 / 11 = 6.36 instead of 70 / 10 = 7.
        for (const auto& r : rows)
            d.appendRow({QString::fromUtf8(r.bolge), QString::fromUtf8(r.sehir), r.yil,
                         std::isnan(r.tutar) ? QVariant() : QVariant(r.tutar)});
    }
};

// Finds a row by its displayed text and gives the first match, or -1 when there is none. The text
// of a nested row is only its innermost member ("İzmir", not "Ege" and "İzmir"), so a city present
// under two regions would be found only under the first.
int rowOf(const PivotCube& c, const QString& text)
{
    for (int i = 0; i < c.rows().size(); ++i)
        if (c.rows()[i].text() == text) return i;
    return -1;
}

// The same search over the columns. "Genel Toplam" is the text of the grand total on both axes, so
// the row and the column index must each be asked for with their own function.
int colOf(const PivotCube& c, const QString& text)
{
    for (int i = 0; i < c.columns().size(); ++i)
        if (c.columns()[i].text() == text) return i;
    return -1;
}

// Gives a cube that is ready to read: regions down, years across, TUTAR summarised by the given
// functions, with one measure for each function in list order. Callers read values without calling
// build() first.
PivotCube byRegionAndYear(const DataSet& d, QList<PivotFunction> functions, PivotSubFunction sub = PivotSubFunction::HesDeger)
{
    PivotCube c;
    PivotSummary s;
    s.field = "TUTAR";
    s.functions = std::move(functions);
    s.sub = sub;
    // SEHIR is loaded although it stands in no area, so that a test can move it into one later
    // without loading again.
    c.load(d, {{"BOLGE", {}, dgRow, {}}, {"YIL", {}, dgCol, {}}, {"SEHIR", {}, dgNone, {}}}, {s});
    return c;
}

} // namespace

// Each function in a leaf cell, a row total and the grand total.
TEST(PivotCube, FunctionsInCellsAndTotals)
{
    Sales s;
    // The spread functions use the sample formulas. Ege 2025 has mean 4.5 and squared deviations
    // 6.25 + 0.25 + 0.25 + 6.25 = 13, so the variance is 13 / 3 = 4.333. The mean absolute
    // deviation divides by the full count: 6 / 4 = 1.5. Marmara 2026 has a single amount, so
    // variance, standard deviation, skewness and kurtosis are null there, while the mean absolute
    // deviation is 0. The median of an even count is the mean of the middle two: (4 + 5) / 2 =
    // 4.5.
    const struct {
        PivotFunction f;
        QVariant ege2025, ege, marmara2026, all;
    } cases[] = {
        {PivotFunction::Topla, 18.0, 40.0, 20.0, 70.0},
        {PivotFunction::Adet, 4, 8, 1, 10},
        {PivotFunction::Ortalama, 4.5, 5.0, 20.0, 7.0},
        {PivotFunction::Min, 2.0, 2.0, 20.0, 2.0},
        {PivotFunction::Max, 7.0, 9.0, 20.0, 20.0},
        {PivotFunction::Karsit, 4.3333333333, 4.5714285714, QVariant(), 26.8888888889},
        {PivotFunction::StanSapma, 2.0816659995, 2.1380899353, QVariant(), 5.1854497287},
        {PivotFunction::OrtaSapma, 1.5, 1.5, 0.0, 3.6},
        {PivotFunction::Carpiklik, 0.0, 0.8184875534, QVariant(), 2.0021853355},
        {PivotFunction::Basiklik, 0.3905325444, 0.940625, QVariant(), 4.5833154449},
        {PivotFunction::Orta, 4.5, 4.5, 20.0, 5.0},
    };
    // Stops the test when a function is added to the enum without a row of expected values here.
    ASSERT_EQ(std::size(cases), size_t(kPivotFunctionCount));
    for (const auto& c : cases) {
        // The enum value is the index into the list of names, so the names must stay in enum
        // order.
        SCOPED_TRACE(pivotFunctionNames()[int(c.f)].toStdString());
        const PivotCube cube = byRegionAndYear(s.d, {c.f});
        const int ege = rowOf(cube, "Ege"), mar = rowOf(cube, "Marmara"), grandRow = rowOf(cube, "Genel Toplam");
        const int y25 = colOf(cube, "2025"), y26 = colOf(cube, "2026"), grandCol = colOf(cube, "Genel Toplam");
        // Checks positions before any value is read; a text that was not found would otherwise
        // pass -1 on as an index.
        ASSERT_EQ(QList<int>({ege, mar, grandRow}), QList<int>({0, 1, 2}));
        ASSERT_EQ(QList<int>({y25, y26, grandCol}), QList<int>({0, 1, 2}));
        const std::pair<QVariant, QVariant> checks[] = {{cube.value(ege, y25, 0), c.ege2025},
                                                        {cube.value(ege, grandCol, 0), c.ege},
                                                        {cube.value(mar, y26, 0), c.marmara2026},
                                                        {cube.value(grandRow, grandCol, 0), c.all}};
        for (const auto& [got, want] : checks) {
            ASSERT_EQ(got.isNull(), want.isNull()) << got.toString().toStdString();
            if (!want.isNull()) { EXPECT_NEAR(got.toDouble(), want.toDouble(), 1e-9); }
        }
    }
}

// The sub-functions over the sums: Ege 18 | 22 | 40, Marmara 10 | 20 | 30, total 28 | 42 | 70.
TEST(PivotCube, SubFunctionsOverTheSums)
{
    Sales s;
    // Worked from the sums: share of row 18 / 40 = 45 %, share of column 18 / 28 = 64.29 %. Ranks
    // start at 1 with the largest, so in Ege's row 22 is first and 18 second. Differences are
    // taken from the neighbour before: 10 - 18 = -8 down the rows, 22 - 18 = 4 across the columns,
    // and null where there is no neighbour before. Running sums go the same two ways: 22 + 20 = 42
    // down, 18 + 22 = 40 across.
    const struct {
        PivotSubFunction sub;
        const char* row;
        const char* col;
        QVariant want;
    } cases[] = {
        {PivotSubFunction::HesDeger, "Ege", "2026", 22.0},
        {PivotSubFunction::YuzdeSatir, "Ege", "2025", 45.0},
        {PivotSubFunction::YuzdeSatir, "Marmara", "2026", 200.0 / 3},
        {PivotSubFunction::YuzdeSutun, "Ege", "2025", 1800.0 / 28},
        {PivotSubFunction::YuzdeSutun, "Genel Toplam", "2026", 100.0},
        {PivotSubFunction::SatirSayisi, "Ege", "2025", 2},
        {PivotSubFunction::SatirSayisi, "Ege", "2026", 1},
        {PivotSubFunction::SatirSayisi, "Ege", "Genel Toplam", 1},
        {PivotSubFunction::SutunSayisi, "Ege", "2025", 1},
        {PivotSubFunction::SutunSayisi, "Marmara", "2025", 2},
        {PivotSubFunction::OncekiSatir, "Ege", "2025", QVariant()},
        {PivotSubFunction::OncekiSatir, "Marmara", "2025", -8.0},
        {PivotSubFunction::OncekiSutun, "Ege", "2026", 4.0},
        {PivotSubFunction::OncekiSutun, "Marmara", "2025", QVariant()},
        {PivotSubFunction::KumulatifSatir, "Marmara", "2026", 42.0},
        {PivotSubFunction::KumulatifSatir, "Ege", "2026", 22.0},
        {PivotSubFunction::KumulatifSutun, "Ege", "2026", 40.0},
        {PivotSubFunction::KumulatifSutun, "Marmara", "2026", 30.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(pivotSubFunctionNames()[int(c.sub)].toStdString() + " " + c.row + " " + c.col);
        const PivotCube cube = byRegionAndYear(s.d, {PivotFunction::Topla}, c.sub);
        const QVariant got = cube.value(rowOf(cube, QString::fromUtf8(c.row)), colOf(cube, QString::fromUtf8(c.col)), 0);
        ASSERT_EQ(got.isNull(), c.want.isNull()) << got.toString().toStdString();
        if (!c.want.isNull()) { EXPECT_NEAR(got.toDouble(), c.want.toDouble(), 1e-9); }
    }
    EXPECT_EQ(pivotSubFunctionNames().size(), kPivotSubFunctionCount);
}

// Two row dimensions: each region's cities (Turkish order), its subtotal, the grand total;
// a page member leaves the other records out; functions under one another's columns.
TEST(PivotCube, SubtotalsPagesAndMeasures)
{
    Sales s;
    PivotCube cube;
    PivotSummary sum;
    sum.field = "TUTAR";
    sum.functions = {PivotFunction::Topla, PivotFunction::Adet};
    // YIL stands on the page with no member chosen, so both years are counted. With no column
    // dimension the grand total is the only column, which is why every value below is read at
    // column 0.
    cube.load(s.d, {{"BOLGE", {}, dgRow, {}}, {"SEHIR", {}, dgRow, {}}, {"YIL", {}, dgPage, {}}}, {sum});
    QStringList rows;
    for (const PivotMember& m : cube.rows()) rows << m.text();
    EXPECT_EQ(rows, QStringList({"İzmir", "Manisa", "Ege Toplam", "Bursa", "İstanbul", "Marmara Toplam", "Genel Toplam"}));
    EXPECT_EQ(cube.rows()[0].path, QStringList({"Ege", "İzmir"}));
    EXPECT_TRUE(cube.rows()[2].total);
    ASSERT_EQ(cube.columns().size(), 1);
    ASSERT_EQ(cube.measures().size(), 2);
    EXPECT_DOUBLE_EQ(cube.value(0, 0, 0).toDouble(), 24.0);  // İzmir 2+4+4+5+9
    EXPECT_EQ(cube.value(0, 0, 1).toInt(), 5);
    EXPECT_DOUBLE_EQ(cube.value(2, 0, 0).toDouble(), 40.0);  // Ege
    EXPECT_TRUE(cube.value(3, 0, 0).isNull()) << "Bursa has only an empty amount";
    EXPECT_EQ(cube.value(3, 0, 1).toInt(), 0);
    EXPECT_DOUBLE_EQ(cube.value(6, 0, 0).toDouble(), 70.0);

    EXPECT_EQ(cube.values("YIL"), QStringList({"2025", "2026"}));
    // The new page member shows in the rows after build(). Bursa's only record is from 2026, so
    // its row disappears, and the totals fall to 18 for Ege and 18 + 10 = 28 overall.
    cube.setPageValue("YIL", "2025");
    cube.build();
    rows.clear();
    for (const PivotMember& m : cube.rows()) rows << m.text();
    EXPECT_EQ(rows, QStringList({"İzmir", "Manisa", "Ege Toplam", "İstanbul", "Marmara Toplam", "Genel Toplam"}));
    EXPECT_DOUBLE_EQ(cube.value(rowOf(cube, "Ege Toplam"), 0, 0).toDouble(), 18.0);
    EXPECT_DOUBLE_EQ(cube.value(rowOf(cube, "Genel Toplam"), 0, 0).toDouble(), 28.0);

    // Both moves are made before a single build(). The member 2025 chosen above no longer filters
    // once YIL is a column dimension: 2025, 2026 and the grand total make three columns.
    cube.moveDimension("SEHIR", dgNone);
    cube.moveDimension("YIL", dgCol);
    cube.build();
    EXPECT_EQ(cube.area(dgRow), QStringList{"BOLGE"});
    EXPECT_EQ(cube.area(dgCol), QStringList{"YIL"});
    EXPECT_EQ(cube.rows().size(), 3);
    EXPECT_EQ(cube.columns().size(), 3) << "a dimension moved off the page shows every member";
}

// Amounts with thousands and the amount decimals, counts whole, percentages with two decimals.
TEST(PivotCube, NumberTexts)
{
    DataSet d;
    d.addField("K", u'V', 5);
    d.addField("T", u'F');
    d.Open();
    d.appendRow({QString("a"), 1234567.891});
    d.appendRow({QString("a"), 1.0});
    d.appendRow({QString("b"), 0.5});
    // The sum for "a" is 1234568.891 and its mean 617284.4455, rounded only for display. The count
    // ignores the two decimals asked for. The share is 1234568.891 / 1234569.391, slightly under
    // 100 %, and reaches "100,00 %" by rounding. The rank is 1 because "a" is larger than "b".
    const struct {
        PivotFunction f;
        PivotSubFunction sub;
        int decimals;
        const char* a;
    } cases[] = {{PivotFunction::Topla, PivotSubFunction::HesDeger, 2, "1.234.568,89"},
                 {PivotFunction::Topla, PivotSubFunction::HesDeger, 0, "1.234.569"},
                 {PivotFunction::Ortalama, PivotSubFunction::HesDeger, 1, "617.284,4"},
                 {PivotFunction::Adet, PivotSubFunction::HesDeger, 2, "2"},
                 {PivotFunction::Topla, PivotSubFunction::YuzdeSutun, 2, "100,00 %"},
                 {PivotFunction::Topla, PivotSubFunction::SutunSayisi, 2, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        PivotCube cube;
        PivotSummary s;
        s.field = "T";
        s.functions = {c.f};
        s.sub = c.sub;
        s.decimals = c.decimals;
        cube.load(d, {{"K", {}, dgRow, {}}}, {s});
        EXPECT_EQ(cube.text(0, 0, 0), QString::fromUtf8(c.a));
    }
}

// An arrangement written out and taken into a cube of the same analysis gives the same
// areas, page member, functions and values; a foreign file is refused.
TEST(PivotCube, ArrangementRoundTrip)
{
    Sales s;
    PivotCube a = byRegionAndYear(s.d, {PivotFunction::Topla});
    // Position 0 puts SEHIR ahead of BOLGE, so the cities become the outer level; the order within
    // an area is part of what must survive the round trip.
    a.moveDimension("SEHIR", dgRow, 0);
    a.moveDimension("YIL", dgPage);
    a.setPageValue("YIL", "2026");
    a.summaries()[0].functions = {PivotFunction::Adet, PivotFunction::Max};
    a.summaries()[0].sub = PivotSubFunction::YuzdeSutun;
    a.build();
    const QByteArray file = QJsonDocument(a.arrangement()).toJson();

    PivotCube b = byRegionAndYear(s.d, {PivotFunction::Topla});
    // b starts with different areas and one function, and build() is not called on it afterwards,
    // so setArrangement() must itself leave the rows and values up to date.
    ASSERT_TRUE(b.setArrangement(QJsonDocument::fromJson(file).object()));
    EXPECT_EQ(b.area(dgRow), QStringList({"SEHIR", "BOLGE"}));
    EXPECT_EQ(b.area(dgPage), QStringList{"YIL"});
    EXPECT_EQ(b.area(dgCol), QStringList());
    EXPECT_EQ(b.summaries()[0].functions, QList<PivotFunction>({PivotFunction::Adet, PivotFunction::Max}));
    EXPECT_EQ(b.summaries()[0].sub, PivotSubFunction::YuzdeSutun);
    ASSERT_EQ(b.rows().size(), a.rows().size());
    for (int r = 0; r < a.rows().size(); ++r) {
        EXPECT_EQ(b.rows()[r].path, a.rows()[r].path);
        // Two measures, Adet and Max; column 0 is the grand total, as YIL has left the columns.
        for (int m = 0; m < 2; ++m) EXPECT_EQ(b.text(r, 0, m), a.text(r, 0, m));
    }
    EXPECT_FALSE(b.setArrangement(QJsonObject{{"x", 1}}));
}

// No fields: an empty cube with only the grand total; a field the dataset lacks is left out.
TEST(PivotCube, EmptyAndMissingFields)
{
    DataSet d;
    d.addField("K", u'V', 5);
    d.Open();
    PivotCube c;
    c.load(d, {}, {});
    EXPECT_EQ(c.rows().size(), 1);
    EXPECT_EQ(c.measures().size(), 0);
    // Loading again replaces the earlier setup. The unknown dimension and the unknown summary
    // field are dropped without spoiling the load, and K keeps its place in the rows.
    c.load(d, {{"YOK", {}, dgRow, {}}, {"K", {}, dgRow, {}}}, {{"YOKTUTAR", {}, {PivotFunction::Topla}}});
    EXPECT_EQ(c.area(dgRow), QStringList{"K"});
    EXPECT_TRUE(c.summaries().isEmpty());
}
