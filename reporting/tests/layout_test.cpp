/*
 * Checks how a stored report layout is looked up and read back. Each test fills two tables with
 * header and cell rows: YRAPHAR for the layouts in use, YRAPHARM for the shipped ones. It then
 * calls readLayout with a code, with or without a number. The result shows which table won, which
 * settings came along and how the cells were sorted into detail and others.
 */
#include "reporting/layout.h"

#include "core/tests/businessfixture.h"

// Being inline lets other test files that define the same function link into one program.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

class LayoutReader : public vx::testing::BusinessTest {
protected:
    LayoutReader() : BusinessTest({"YRAPHAR", "YRAPHARM"}) {}

    // A header row: its code, number, default mark and page settings.
    void header(const char* table, const char* code, const char* rapno, const char* defrap, const char* title,
                int xheight = 66)
    {
        // The numeric settings differ from one another, so two columns read the wrong way round
        // would show.
        Params p{{"RAPHARNO", ++no},     {"PRJKOD", "Vortanix5"}, {"RKODU", code},  {"RAPNO", rapno},
                 {"SECTIP", "M"},        {"SECDIZ", "F"},         {"DEFRAP", defrap}, {"SADI", QString::fromUtf8(title)},
                 {"XTOP", 2},            {"XLEFT", 3},            {"XHEIGHT", xheight}, {"XWIDTH", 5},
                 {"YCINS", "D"},         {"YAZTIP", "W"},         {"YAZPRNNAME", "Depo"}, {"YAZFONTNAME", "Courier New"},
                 {"YAZFONTSIZE", 9},     {"YAZSATIRARA", 4}};
        // YRAPHARM lacks these two columns, so naming them there would make the insert fail.
        if (QLatin1String(table) == QLatin1String("YRAPHAR")) {
            p.emplace_back("KAGITBOYUT", "66");
            p.emplace_back("KAGITKAYNAK", "S");
        }
        insert(QString::fromLatin1(table), p);
    }
    void cell(const char* table, const char* code, const char* rapno, const char* doktip, const char* saha, int yatay,
              const char* sectip = "")
    {
        insert(QString::fromLatin1(table), {{"RAPHARNO", ++no}, {"RKODU", code}, {"RAPNO", rapno}, {"SECTIP", sectip},
                                             {"SECDIZ", "F"}, {"DOSYA", "GECFAT"}, {"SAHA", saha}, {"YATAY", yatay},
                                             {"DIKEY", 4}, {"BOY", 10}, {"DOKTIP", doktip}, {"GETDEC", 2}});
    }
    static QStringList sahas(const QList<LayoutCell>& cells)
    {
        QStringList out;
        for (const LayoutCell& c : cells) out << c.DOKTIP + u':' + c.SAHA;
        return out;
    }
    // One counter numbers the headers and cells of both tables, so no RAPHARNO repeats within a
    // test.
    int no = 0;
};

} // namespace

TEST_F(LayoutReader, DefaultLayoutInUseComesFirstWithItsSettingsAndCells)
{
    // Number 01 of the table in use has no default mark and the shipped 01 has one; 02 must win
    // over both.
    header("YRAPHAR", "F_FAT1", "01", "", "Birinci");
    header("YRAPHAR", "F_FAT1", "02", "E", "Varsayılan");
    header("YRAPHARM", "F_FAT1", "01", "E", "Dağıtılan");
    cell("YRAPHAR", "F_FAT1", "02", "H", "MIKTAR", 12);
    cell("YRAPHAR", "F_FAT1", "02", "h", "ACIKLAMA", 11);
    cell("YRAPHAR", "F_FAT1", "02", "S", "GENTOPC", 40);
    cell("YRAPHAR", "F_FAT1", "02", "", "'No: '+FISNO", 3);
    cell("YRAPHAR", "F_FAT1", "02", "N", "NAKLI_ALTYEKUN", 39);
    cell("YRAPHAR", "F_FAT1", "02", "", "SORGU", 1, "S"); // another design kind: never read
    cell("YRAPHAR", "F_FAT1", "01", "H", "BASKA", 12);

    const std::optional<Layout> l = readLayout(db(), "F_FAT1");
    ASSERT_TRUE(l);
    const LayoutHeader& h = l->header;
    EXPECT_EQ(h.table, "YRAPHAR");
    EXPECT_EQ(h.RAPNO, "02");
    EXPECT_EQ(h.SADI, "Varsayılan");
    EXPECT_EQ(QList<int>({h.XTOP, h.XLEFT, h.XHEIGHT, h.XWIDTH, h.YAZFONTSIZE, h.YAZSATIRARA}),
              QList<int>({2, 3, 66, 5, 9, 4}));
    EXPECT_EQ(QStringList({h.YCINS, h.YAZTIP, h.YAZPRNNAME, h.YAZFONTNAME, h.KAGITBOYUT, h.KAGITKAYNAK}),
              QStringList({"D", "W", "Depo", "Courier New", "66", "S"}));
    // Detail cells by line, their kind in upper case; the others by kind.
    EXPECT_EQ(sahas(l->detail), QStringList({"H:ACIKLAMA", "H:MIKTAR"}));
    EXPECT_EQ(sahas(l->others), QStringList({":'No: '+FISNO", "N:NAKLI_ALTYEKUN", "S:GENTOPC"}));
    // The expression splits at its plus sign into the literal and FISNO.
    EXPECT_EQ(l->others.first().parts.size(), 2);
    EXPECT_EQ(l->others.first().kind, CellKind::Header);
    EXPECT_EQ(l->detail.first().GETDEC, 2);
    EXPECT_FALSE(l->detailOneLine());

    // By number: that layout, from the table in use first.
    const std::optional<Layout> first = readLayout(db(), "F_FAT1", "01");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->header.SADI, "Birinci");
    EXPECT_EQ(sahas(first->detail), QStringList({"H:BASKA"}));
    EXPECT_TRUE(first->detailOneLine());
    EXPECT_FALSE(readLayout(db(), "F_FAT1", "07"));
}

TEST_F(LayoutReader, WithoutADefaultInUseTheShippedOneIsRead)
{
    header("YRAPHAR", "F_CAR1", "01", "", "Kullanılan, varsayılan değil");
    header("YRAPHARM", "F_CAR1", "01", "E", "Dağıtılan");
    cell("YRAPHARM", "F_CAR1", "01", "H", "TUTAR", 8);
    // This cell shares code and number with the shipped layout. Cells must come from the table of
    // the chosen header, so it must not appear.
    cell("YRAPHAR", "F_CAR1", "01", "H", "KULLANILAN", 8);

    const std::optional<Layout> l = readLayout(db(), "F_CAR1");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->header.table, "YRAPHARM");
    EXPECT_EQ(l->header.SADI, "Dağıtılan");
    // The shipped table has no paper columns: they read blank.
    EXPECT_EQ(l->header.KAGITBOYUT, QString());
    EXPECT_EQ(sahas(l->detail), QStringList({"H:TUTAR"}));
    EXPECT_FALSE(readLayout(db(), "F_YOK"));
    // A number the table in use lacks is the shipped layout of that number.
    header("YRAPHARM", "F_ODEMEPLNM", "01", "", "Ödeme Planı");
    // Asked for by number, a layout needs no default mark.
    const std::optional<Layout> plan = readLayout(db(), "F_ODEMEPLNM", "01");
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->header.table, "YRAPHARM");
    EXPECT_FALSE(readLayout(db(), "F_ODEMEPLNM", "02"));
}
