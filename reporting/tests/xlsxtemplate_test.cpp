/*
 * Checks filling an xlsx template by inserting rows, from single formula texts up to whole saved
 * files. The first tests feed formula strings to the shifting functions and need no file. The
 * others use a fixture that writes a template to a temporary directory, insert lines at detail row
 * 6 with XlsxTemplate, save, and then look at the result by up to three ways: a new XlsxTemplate,
 * the raw XML parts of the package, and LibreOffice's CSV export. The CSV step shows that another
 * program opens the file and computes the moved formulas to the expected values.
 */
#include "reporting/xlsxtemplate.h"

#include "framework/tests/xlsxread.h"
#include "reporting/tests/libreofficecsv.h"
#include "reporting/tests/xlsxtemplatefile.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::readXlsx;

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside QString and not in the unnamed namespace below. Failed comparisons then print the text as
// UTF-8.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// One row is inserted at the 1-based row; moved is the formula expected afterwards.
struct ShiftCase {
    const char* formula;
    int row;
    const char* moved;
};

// References at or below the row move; names, functions, quoted texts and other sheets stay.
TEST(XlsxTemplate, RowShiftOfFormulaReferences)
{
    // A range grows when the row falls inside it: at 7, D6 stays and D7 becomes D8, while at 8
    // both ends lie above and nothing changes. What looks like a cell is decided by its
    // surroundings and by the sheet's limits: LOG10 is followed by a bracket, 1E5 is a number, and
    // XFE lies past the last column XFD, so XFE5 is a name. KDV18 is a cell in a sum but a column
    // title inside the square brackets.
    const ShiftCase cases[] = {
        {"SUM(D6:D7)", 6, "SUM(D7:D8)"},
        {"SUM(D6:D7)", 7, "SUM(D6:D8)"},
        {"SUM(D6:D7)", 8, "SUM(D6:D7)"},
        {"$A$5+B4", 5, "$A$6+B4"},
        {"Sayfa2!A9+A9", 1, "Sayfa2!A9+A10"},
        {"'Diğer Sayfa'!B7*C7", 7, "'Diğer Sayfa'!B7*C8"},
        {"\"A9 \"&A9", 1, "\"A9 \"&A10"},
        {"LOG10(A10)", 1, "LOG10(A11)"},
        {"ROUND(XY12,2)", 1, "ROUND(XY13,2)"},
        {"TOPLAM_2+KDV18", 1, "TOPLAM_2+KDV19"},
        {"A:A", 1, "A:A"},
        {"Sayfa2!A9:B12+C9", 10, "Sayfa2!A9:B12+C9"},
        {"SUM(5:7)", 5, "SUM(6:8)"},
        {"SUM(5:7)", 6, "SUM(5:8)"},
        {"SUM(5:7)", 8, "SUM(5:7)"},
        {"$5:$5+ROWS(12:$14)", 5, "$6:$6+ROWS(13:$15)"},
        {"SUM(A:A)+SUM($B:$C)", 1, "SUM(A:A)+SUM($B:$C)"},
        {"0.5*A5+12+1E5", 1, "0.5*A6+12+1E5"},
        {"Kalemler[[#This Row],[KDV18]]+A5", 1, "Kalemler[[#This Row],[KDV18]]+A6"},
        {"XFE5+XFD5", 1, "XFE5+XFD6"},
    };
    // No sheet name is passed here, so bare references count as the filled sheet's own and those
    // with a sheet name in front stay.
    for (const ShiftCase& c : cases)
        EXPECT_EQ(xlsxShiftRows(QString::fromUtf8(c.formula), c.row, 1), QString::fromUtf8(c.moved)) << c.formula;
}

// From another sheet, a chart or a name only the references naming the filled sheet move,
// the second half of their range with them; its own name may stand in its own formulas.
TEST(XlsxTemplate, RowShiftOfReferencesNamingTheSheet)
{
    // The false passed below says that the formula stands outside the filled sheet, so a bare D9
    // belongs to some other sheet and stays. Sheet names match whatever their case and only as a
    // whole: 'Teklif Eki' is not Teklif. A number in square brackets names another workbook, whose
    // rows do not move even when its sheet has the same name.
    const ShiftCase foreign[] = {
        {"Teklif!E7", 7, "Teklif!E8"},
        {"SUM(Teklif!D5:D9)+D9", 6, "SUM(Teklif!D5:D10)+D9"},
        {"'Teklif'!A8&A8", 8, "'Teklif'!A9&A8"},
        {"teklif!$A$10", 6, "teklif!$A$11"},
        {"Diğer!A10:A12+'Teklif Eki'!B10", 1, "Diğer!A10:A12+'Teklif Eki'!B10"},
        {"\"Teklif!A9\"&Teklif!A9", 1, "\"Teklif!A9\"&Teklif!A10"},
        {"Teklif!$A$1:$E$12,Teklif!$1:$3", 5, "Teklif!$A$1:$E$13,Teklif!$1:$3"},
        {"[1]Teklif!A9+Teklif!A9", 1, "[1]Teklif!A9+Teklif!A10"},
        {"SUM(Teklif!5:7)+SUM(5:7)", 6, "SUM(Teklif!5:8)+SUM(5:7)"},
        {"Teklif!$5:$5+Diğer!5:5", 5, "Teklif!$6:$6+Diğer!5:5"},
        {"Teklif!$1:$3", 2, "Teklif!$1:$4"},
        {"SUM(Teklif!A:A)", 1, "SUM(Teklif!A:A)"},
        {"[1]Teklif!5:5+'[1]Teklif'!A5", 1, "[1]Teklif!5:5+'[1]Teklif'!A5"},
    };
    for (const ShiftCase& c : foreign)
        EXPECT_EQ(xlsxShiftRows(QString::fromUtf8(c.formula), c.row, 1, QStringLiteral("Teklif"), false), QString::fromUtf8(c.moved))
            << c.formula;
    // Without the false the formula stands on the filled sheet, so both the named and the bare D6
    // move, here by two rows to D8.
    EXPECT_EQ(xlsxShiftRows(QStringLiteral("Teklif!D6+D6+'It''s'!D6"), 6, 2, QStringLiteral("Teklif")), "Teklif!D8+D8+'It''s'!D6");
    // An apostrophe in a sheet name is doubled inside the quotes; the name is passed with one and
    // must still match, and the formula keeps its spelling.
    EXPECT_EQ(xlsxShiftRows(QStringLiteral("'It''s'!D6"), 6, 1, QStringLiteral("It's"), false), "'It''s'!D7");
}

// A span of sheets moves when the filled sheet is one of its ends or lies between them in
// the workbook's order; without the order only its ends are known.
TEST(XlsxTemplate, RowShiftOfReferencesToSpansOfSheets)
{
    // Teklif is second here, so it lies between 'Sayfa 1' and 'Sayfa 3' but outside 'Sayfa 3:Son'.
    // A span written backwards covers the same sheets, and its two names may be quoted together or
    // one by one.
    const QStringList order{"Sayfa 1", "Teklif", "Sayfa 3", "Son"};
    const ShiftCase spans[] = {
        {"SUM('Sayfa 1:Sayfa 3'!A5:B9)", 6, "SUM('Sayfa 1:Sayfa 3'!A5:B10)"},
        {"SUM(Teklif:Son!A5)", 5, "SUM(Teklif:Son!A6)"},
        {"SUM(Son:'Sayfa 1'!A5)", 5, "SUM(Son:'Sayfa 1'!A6)"},
        {"SUM('Son:Sayfa 1'!A5,'sayfa 1:TEKLIF'!B5)", 1, "SUM('Son:Sayfa 1'!A6,'sayfa 1:TEKLIF'!B6)"},
        {"SUM('Sayfa 3:Son'!A5)+'Sayfa 1'!A5", 1, "SUM('Sayfa 3:Son'!A5)+'Sayfa 1'!A5"},
        {"SUM('Sayfa 1:Sayfa 3'!5:7)", 6, "SUM('Sayfa 1:Sayfa 3'!5:8)"},
        {"SUM(Teklif:'Son'!A5)+SUM('Sayfa 1':'Sayfa 3'!A5)", 5, "SUM(Teklif:'Son'!A6)+SUM('Sayfa 1':'Sayfa 3'!A6)"},
        {"SUM('Sayfa 3':Son!A5)+A1:'Sayfa 3'!A5", 1, "SUM('Sayfa 3':Son!A5)+A1:'Sayfa 3'!A5"},
        {"SUM([1]Sayfa1:Son!A5)+SUM('[1]Sayfa 1:Son'!A5)", 1, "SUM([1]Sayfa1:Son!A5)+SUM('[1]Sayfa 1:Son'!A5)"},
    };
    for (const ShiftCase& c : spans)
        EXPECT_EQ(xlsxShiftRows(QString::fromUtf8(c.formula), c.row, 1, QStringLiteral("Teklif"), false, order),
                  QString::fromUtf8(c.moved))
            << c.formula;
    // No order is passed: the first span cannot be known to hold Teklif and stays, while the
    // second has it as an end and moves.
    EXPECT_EQ(xlsxShiftRows(QStringLiteral("SUM('Sayfa 1:Sayfa 3'!A5)+SUM(Teklif:Son!A5)"), 1, 1, QStringLiteral("Teklif"), false),
              "SUM('Sayfa 1:Sayfa 3'!A5)+SUM(Teklif:Son!A6)");
}

// A shared formula's member reads its group's formula moved by its distance from the first
// cell: relative references move, "$" ones stay, whole rows and columns too.
TEST(XlsxTemplate, SharedFormulaOffsets)
{
    struct OffsetCase {
        const char* formula;
        int rows, cols;
        const char* moved;
    };
    // Two rows down and one column right turn A1 into B3, C$3 into D$3 and $D4 into $D6. Unlike a
    // row shift, the offset also moves references to other sheets and workbooks, because it is the
    // formula's own cell that differs. Columns carry over from Z to AA, and lower case letters
    // stay lower case.
    const OffsetCase cases[] = {
        {"A1+$B$2+C$3+$D4", 2, 1, "B3+$B$2+D$3+$D6"},
        {"SUM(5:7)+SUM($A:B)+Sayfa2!A1", 1, 1, "SUM(6:8)+SUM($A:C)+Sayfa2!B2"},
        {"[1]Teklif!A1&\"A1\"&'Diğer Sayfa'!Z9", 1, 1, "[1]Teklif!B2&\"A1\"&'Diğer Sayfa'!AA10"},
        {"ROUND(az7,2)", 3, 0, "ROUND(az10,2)"},
    };
    for (const OffsetCase& c : cases)
        EXPECT_EQ(xlsxOffsetFormula(QString::fromUtf8(c.formula), c.rows, c.cols), QString::fromUtf8(c.moved)) << c.formula;
}

// GoogleTest builds a new fixture object for each test, so a test may fill and save its template
// in place without touching the next one's.
class XlsxTemplateFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // template at path for granted.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("teklif.xlsx"));
        ASSERT_TRUE(vx::testing::writeQuotationTemplate(path));
    }
    QTemporaryDir dir;
    QString path;
};

// Three rows inserted at the detail row: what was below moves with its merges and formula
// references, the new rows look like the row they pushed down, texts are escaped, and
// LibreOffice reads the same values without a repair.
TEST_F(XlsxTemplateFile, InsertedRowsMoveCellsMergesAndFormulas)
{
    {
        // The block ends this object before the file is read again, so the checks after it rest on
        // what was saved.
        XlsxTemplate t(path);
        EXPECT_EQ(t.text(1, 1), "Teklif No");
        EXPECT_EQ(t.text(6, 1), "Toplam");
        // Each new row goes in directly under the one before and above "Toplam", which moves from
        // row 6 to 7, 8 and at last 9.
        for (int r = 6; r <= 8; ++r) {
            t.insertRow(r);
            t.setText(r, 3, QStringLiteral("ST-%1 <&> \"ı\"").arg(r));
            t.setNumber(r, 4, r * 10.5);
        }
        // The format writes special characters as _xHHHH_, so a text that happens to look like
        // that must be escaped or it would come back as "A". The line break is expected back as a
        // plain \n.
        t.setText(2, 2, QStringLiteral("_x0041_ kalır\r\nikinci satır"));
        EXPECT_EQ(t.text(9, 1), "Toplam");
        // E7 held D6*2; three insertions at or above both cells make it E10 with D9*2.
        EXPECT_EQ(t.formula(10, 5), "D9*2");
        EXPECT_EQ(t.mergedCells(), (QStringList{"A3:D3", "A10:D10"}));
        t.save();
    }
    const vx::testing::XlsxRead back = readXlsx(path);
    ASSERT_TRUE(back.ok || !back.cells.isEmpty());
    EXPECT_EQ(back.text("A1"), "Teklif No");
    EXPECT_EQ(back.text("D1"), "boş");
    EXPECT_EQ(back.text("C6"), "ST-6 <&> \"ı\"");
    EXPECT_EQ(back.text("D7"), "73.5");
    EXPECT_EQ(back.typeOf.value("D7"), "n");
    EXPECT_EQ(back.text("A9"), "Toplam");
    EXPECT_EQ(back.text("A10"), "Son satır");
    EXPECT_EQ(back.text("B2"), "_x0041_ kalır\nikinci satır");
    // Borders come from the detail row that was pushed down; B9 is that row itself and must have
    // kept its own.
    EXPECT_TRUE(back.look("D6").border);
    EXPECT_TRUE(back.look("B8").border);
    EXPECT_TRUE(back.look("B9").border);
    // New rows take over the look only: the pushed down row's text "Toplam" must not be copied
    // with it.
    EXPECT_TRUE(back.text("A6").isEmpty());

    const QString view = QString::fromUtf8(vx::testing::xlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(view.contains(QLatin1String("<selection activeCell=\"A1\" sqref=\"A1\"/></sheetView>"))) << "a view without a selection gets one";

    XlsxTemplate again(path);
    // The last used cell was E7, so the stated extent has to grow to E10.
    EXPECT_EQ(again.dimension(), "A1:E10");
    EXPECT_EQ(again.mergedCells(), (QStringList{"A3:D3", "A10:D10"}));
    EXPECT_EQ(again.formula(10, 5), "D9*2");

    const QList<QStringList> csv = libreOfficeCsv(path, dir);
    ASSERT_GE(csv.size(), 10);
    // The CSV lists count from 0: csv[5] is row 6 and value(2) is column C.
    EXPECT_EQ(csv[5].value(2), "ST-6 <&> \"ı\"");
    EXPECT_EQ(csv[6].value(3), "73.5");
    EXPECT_EQ(csv[8].value(0), "Toplam");
    EXPECT_EQ(csv[9].value(0), "Son satır");
    EXPECT_EQ(csv[9].value(4), "0"); // D9 is empty: the formula is computed again
}

// Three lines inserted at the detail row of a template whose lower part is linked: the sum
// over the lines grows, the merge, comment, page break, table and picture below move, the other sheet's
// references and the name follow the moved cells while a reference above stays; the saved
// workbook opens on the filled sheet with A1 selected. Read back as parts and by LibreOffice.
TEST_F(XlsxTemplateFile, InsertedRowsKeepTheLinksOfWhatLiesBelow)
{
    const QString linked = dir.filePath(QStringLiteral("bagli.xlsx")), png = dir.filePath(QStringLiteral("logo.png"));
    // The picture must exist as a file before the template is written, because the writer reads it
    // from disk.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(png));
    ASSERT_TRUE(vx::testing::writeLinkedTemplate(linked, png));
    {
        XlsxTemplate t(linked);
        for (int r = 6; r <= 8; ++r) {
            t.insertRow(r);
            t.setText(r, 3, QStringLiteral("ST-%1").arg(r));
            t.setNumber(r, 4, (r - 5) * 10);
        }
        // The sum was D5:D6. The insertion at 6 makes it D5:D7, those at 7 and 8 fall inside it
        // and stretch it to D5:D9, so the new lines are counted.
        EXPECT_EQ(t.formula(10, 5), "SUM(D5:D9)");
        EXPECT_EQ(t.formula(11, 5), "Teklif!E10*2");
        t.save();
    }
    // With VX_SHOT_DIR set, the filled workbook is also left there for viewing. QFile::copy does
    // not overwrite, so an older copy of the same name stays.
    if (const QString shots = qEnvironmentVariable("VX_SHOT_DIR"); !shots.isEmpty()) QFile::copy(linked, shots + "/bagli.xlsx");
    XlsxTemplate back(linked);
    EXPECT_EQ(back.mergedCells(), QStringList{"A11:D11"});
    EXPECT_EQ(back.text(11, 1), "Son satır");
    EXPECT_EQ(back.text(17, 1), "K1") << "the table below";

    const auto part = [&](const char* name) { return QString::fromUtf8(vx::testing::xlsxPart(linked, QLatin1String(name))); };
    const QString sheet1 = part("xl/worksheets/sheet1.xml"), sheet2 = part("xl/worksheets/sheet2.xml");
    EXPECT_TRUE(sheet1.contains(QLatin1String("tabSelected=\"1\""))) << sheet1.toStdString();
    EXPECT_TRUE(sheet1.contains(QLatin1String("<selection activeCell=\"A1\" sqref=\"A1\"/>")));
    // The template was saved with C5 selected; that selection must be replaced and not joined by a
    // second one.
    EXPECT_FALSE(sheet1.contains(QLatin1String("activeCell=\"C5\"")));
    EXPECT_FALSE(sheet2.contains(QLatin1String("tabSelected"))) << "one sheet in front";
    // The template opens on its second sheet. Without activeTab a workbook opens on the first,
    // which is the filled one.
    EXPECT_FALSE(part("xl/workbook.xml").contains(QLatin1String("activeTab")));
    EXPECT_TRUE(part("xl/workbook.xml").contains(QLatin1String(">Teklif!$E$10</definedName>")));
    // The last of these points above the inserted rows and must be unchanged.
    for (const char* f : {"<f>Teklif!E10</f>", "<f>SUM(Teklif!D5:D9)</f>", "<f>Teklif!A11</f>", "<f>Teklif!A1</f>"})
        EXPECT_TRUE(sheet2.contains(QLatin1String(f))) << f;
    EXPECT_TRUE(part("xl/tables/table1.xml").contains(QLatin1String("ref=\"A16:B18\"")));
    EXPECT_TRUE(sheet1.contains(QLatin1String("<brk id=\"14\""))) << "the page break under the former row 11";
    EXPECT_TRUE(part("xl/comments1.xml").contains(QLatin1String("ref=\"A11\"")));
    const QString box = part("xl/drawings/vmlDrawing1.vml");
    // Rows in the comment's box count from 0, so row 11 is written as 10. In the anchor the third
    // and seventh numbers are the top and bottom rows and have to move by the same three.
    EXPECT_TRUE(box.contains(QLatin1String("<x:Row>10</x:Row>"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QLatin1String("<x:Anchor>1, 15, 9, 10, 3, 15, 13, 4</x:Anchor>")));
    const QString drawing = part("xl/drawings/drawing1.xml");
    // The picture's anchor counts from 0 as well: B20 was row 19 and becomes 22.
    EXPECT_TRUE(drawing.contains(QLatin1String("<xdr:row>22</xdr:row>"))) << drawing.toStdString();
    EXPECT_FALSE(drawing.contains(QLatin1String("<xdr:row>19</xdr:row>")));

    const QList<QStringList> csv = libreOfficeCsv(linked, dir);
    ASSERT_GE(csv.size(), 18);
    // The lines hold 10, 20 and 30, which gives 60, and the row below doubles it to 120. The
    // caption in D5 is text and adds nothing to the sum.
    EXPECT_EQ(csv[9], (QStringList{"Toplam", "", "", "", "60"}));
    EXPECT_EQ(csv[10], (QStringList{"Son satır", "", "", "", "120"}));
    EXPECT_EQ(csv[16].mid(0, 2), (QStringList{"K1", "4"}));
    // The 2 asks for the second sheet, "Özet".
    const QList<QStringList> other = libreOfficeCsv(linked, dir, 2);
    ASSERT_GE(other.size(), 3);
    EXPECT_EQ(other[0].value(0), "60") << "a moved reference is computed again";
    EXPECT_EQ(other[1].value(0), "60");
    EXPECT_EQ(other[2].value(0), "Son satır");
}

// Three lines inserted at the detail row of a template referred to by whole rows and columns,
// spans of sheets, a pivot table and its cache, another workbook and shared formulas: what
// names moved rows follows them, what does not stays, a shared formula whose cells no longer
// read alike from its first cell is spelled out cell by cell, and stale cached values go.
TEST_F(XlsxTemplateFile, InsertedRowsKeepWholeRowSpanPivotAndSharedReferences)
{
    const QString file = dir.filePath(QStringLiteral("referans.xlsx"));
    ASSERT_TRUE(vx::testing::writeReferencingTemplate(file));
    const auto part = [&](const char* name) { return QString::fromUtf8(vx::testing::xlsxPart(file, QLatin1String(name))); };
    // Kept to compare with after the fill. The check below makes sure it is not empty, since two
    // empty texts would compare equal and prove nothing.
    const QString external = part("xl/externalLinks/externalLink1.xml");
    ASSERT_FALSE(external.isEmpty());
    {
        XlsxTemplate t(file);
        for (int r = 6; r <= 8; ++r) {
            t.insertRow(r);
            t.setText(r, 1, QStringLiteral("K%1").arg(r));
            t.setNumber(r, 2, (r - 5) * 10);
            t.setNumber(r, 4, 5);
        }
        t.setText(1, 10, QStringLiteral("başlık")); // over the first cell of a shared formula
        // H6:H7 shared D5 and read D5 and D6. D5 stays but D6 is now D9, and one row below D5
        // would give D6, so a single shared text no longer fits both cells.
        EXPECT_EQ(t.formula(9, 8), "D5");
        EXPECT_EQ(t.formula(10, 8), "D9");
        // J2 had no text of its own, only a link to the group in J1. Overwriting J1 must therefore
        // leave J2 with its formula written out.
        EXPECT_EQ(t.formula(2, 10), "A2");
        EXPECT_EQ(t.formula(1, 5), "[1]Teklif!B8");
        EXPECT_EQ(t.formula(12, 6), "B12*2") << "a group that moved as a whole";
        t.save();
    }
    const QString sheet1 = part("xl/worksheets/sheet1.xml"), sheet2 = part("xl/worksheets/sheet2.xml");
    for (const char* f : {"<f>D5</f>", "<f>D9</f>", "<f>A2</f>", "<f>[1]Teklif!B8</f>", "<f>SUM(B5:B9)</f>"})
        EXPECT_TRUE(sheet1.contains(QLatin1String(f))) << f;
    // Groups 0 and 1 are broken up, so no cell may still point to them; a member without its first
    // cell would have no formula.
    EXPECT_FALSE(sheet1.contains(QLatin1String("si=\"0\"")) || sheet1.contains(QLatin1String("si=\"1\""))) << sheet1.toStdString();
    // Both cells and both rows they read moved by three, so the group stays shared and only its
    // range and text change. The cell ends right after the formula, which shows that no cached
    // value is left.
    EXPECT_TRUE(sheet1.contains(QLatin1String("<f t=\"shared\" ref=\"F11:F12\" si=\"2\">B11*2</f></c>")));
    EXPECT_TRUE(sheet1.contains(QLatin1String("<c r=\"F12\"><f t=\"shared\" si=\"2\"/></c>")));
    // Entries ending in </c> straight after the formula have lost their cached value; they read
    // the filled sheet, even where the reference itself stays, as with Teklif!A1. Those with a <v>
    // do not read it and keep 7 and 77. D1:D3 read D5, D6 and D7, now D5, D9 and D10, and so are
    // written out one by one.
    for (const char* f : {"<f>SUM(Teklif!11:12)</f></c>", "<f>SUM(Teklif!$B:$B)</f></c>", "<f>SUM(Teklif:'Sayfa 3'!B11)</f></c>",
                          "<f>SUM(Özet:'Sayfa 3'!B8)</f><v>7</v>", "<f>[1]Teklif!B8</f><v>77</v>", "<f>Teklif!D5*2</f></c>",
                          "<f>Teklif!D9*2</f></c>", "<f>Teklif!D10*2</f></c>",
                          "<f t=\"shared\" ref=\"E1:E2\" si=\"1\">Teklif!A1</f></c>", "<f t=\"shared\" si=\"1\"/></c>"})
        EXPECT_TRUE(sheet2.contains(QString::fromUtf8(f))) << f << '\n' << sheet2.toStdString();
    EXPECT_FALSE(sheet2.contains(QLatin1String("si=\"0\"")));
    EXPECT_TRUE(part("xl/workbook.xml").contains(QLatin1String(">Teklif!$11:$12</definedName>")));
    EXPECT_TRUE(part("xl/pivotCache/pivotCacheDefinition1.xml").contains(QLatin1String("<worksheetSource ref=\"A5:B10\" sheet=\"Teklif\"/>")));
    EXPECT_TRUE(part("xl/pivotCache/pivotCacheDefinition2.xml").contains(QLatin1String("<worksheetSource ref=\"A1:B9\" sheet=\"Sayfa 3\"/>")));
    // The pivot table itself stood at K20:K21 on the filled sheet and moves down like any other
    // content.
    EXPECT_TRUE(part("xl/pivotTables/pivotTable1.xml").contains(QLatin1String("<location ref=\"K23:K24\"")));
    EXPECT_EQ(part("xl/externalLinks/externalLink1.xml"), external) << "another workbook's rows stay";

    const QList<QStringList> csv = libreOfficeCsv(file, dir);
    ASSERT_GE(csv.size(), 12);
    EXPECT_EQ(csv[8].value(7), "1");
    EXPECT_EQ(csv[9].value(7), "0") << "H10 reads the former detail row, not a new line";
    // B10 sums the three new lines, 10 + 20 + 30; the former detail row B9 is empty.
    EXPECT_EQ(csv[9].value(1), "60");
    EXPECT_EQ(csv[10].value(5), "200");
    EXPECT_EQ(csv[11].value(5), "400");
    EXPECT_EQ(csv[1].value(9), "0");
    ASSERT_GE(csv.size(), 24);
    EXPECT_EQ(csv[22].value(10), "Toplam Adet");
    // The source A5:B10 includes the "Toplam" row, so its 60 is added to the lines' 60.
    EXPECT_EQ(csv[23].value(10), "120") << "the pivot table sums its grown source where it moved";
    const QList<QStringList> other = libreOfficeCsv(file, dir, 2);
    ASSERT_GE(other.size(), 5);
    // Rows 11 and 12 hold 100 and 200 in B and 200 and 400 in F, 900 together.
    EXPECT_EQ(other[0].value(0), "900") << "the whole rows moved with B8, B9 and their doubles in F";
    // Column B holds the lines' 60, their total of 60, then 100 and 200.
    EXPECT_EQ(other[1].value(0), "420");
    EXPECT_EQ(other[2].value(0), "1100") << "Teklif's and Sayfa 3's B11";
    EXPECT_EQ(other[3].value(0), "7");
    EXPECT_EQ(other[4].value(0), "77");
    // D5 is 1, D9 is empty and D10 is 3, each doubled.
    EXPECT_EQ((QStringList{other[0].value(3), other[1].value(3), other[2].value(3)}), (QStringList{"2", "0", "6"}));
    EXPECT_EQ(other[1].value(4), "0");
    // Asks the program that opens the file to compute all formulas, which is needed once cached
    // values have been removed.
    EXPECT_TRUE(part("xl/workbook.xml").contains(QLatin1String("fullCalcOnLoad=\"1\"")));
}

// Formatted runs keep their fonts; the cell wraps and its row is higher.
TEST_F(XlsxTemplateFile, RichRunsWrapAndRowHeight)
{
    RtfRun bold{QStringLiteral("Kalın satır\n"), QStringLiteral("Arial"), 14, true};
    RtfRun red{QStringLiteral("kırmızı"), QStringLiteral("Times New Roman"), 9};
    red.colour = 0xFF0000;
    red.italic = true;
    {
        XlsxTemplate t(path);
        // The last argument decides whether the runs keep their fonts: B2 is written with true and
        // read back run by run, C2 with false, and there only the joined text is left.
        t.setRuns(2, 2, {bold, red}, true);
        t.setWrap(2, 2);
        t.setRowHeight(2, 46.4);
        t.setRuns(2, 3, {bold, red}, false);
        t.save();
    }
    XlsxTemplate t(path);
    const QList<RtfRun> runs = t.runs(2, 2);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].text, "Kalın satır\n");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].size, 14);
    EXPECT_EQ(runs[0].font, "Arial");
    EXPECT_EQ(runs[1].colour, 0xFF0000);
    EXPECT_TRUE(runs[1].italic);
    EXPECT_FALSE(runs[1].bold);
    EXPECT_TRUE(t.wraps(2, 2));
    EXPECT_FALSE(t.wraps(2, 3));
    EXPECT_DOUBLE_EQ(t.rowHeight(2), 46.4);
    EXPECT_NEAR(t.columnWidth(1), 14, 1); // as the writer stores 14 characters
    // Column 9 was given no width in the template, so this reads the default.
    EXPECT_GT(t.columnWidth(9), 8);
    EXPECT_EQ(t.text(2, 3), "Kalın satır\nkırmızı");
    EXPECT_TRUE(t.runs(2, 3).value(0).font.isEmpty());

    const QList<QStringList> csv = libreOfficeCsv(path, dir);
    ASSERT_GE(csv.size(), 2);
    EXPECT_EQ(csv[1].value(1), "Kalın satır\nkırmızı");
}

// A template that went through the old binary format and back, as the refusal message
// advises (soffice --convert-to xlsx), is LibreOffice's own XML: it fills the same way.
TEST_F(XlsxTemplateFile, TemplateSavedByLibreOfficeFills)
{
    // A profile inside the temporary directory keeps the conversion apart from the user's settings
    // and from a LibreOffice already running. Each format gets its own output folder, or the xlsx
    // coming back would overwrite the template it started from.
    const auto convert = [this](const QString& file, const QString& to) {
        QProcess p;
        p.start("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("lo-profile")).toString(),
                            "--headless", "--convert-to", to, "--outdir", dir.filePath(to), file});
        EXPECT_TRUE(p.waitForFinished(120000));
        return QDir(dir.filePath(to)).filePath(QFileInfo(file).completeBaseName() + u'.' + to);
    };
    const QString xls = convert(path, QStringLiteral("xls"));
    ASSERT_TRUE(QFile::exists(xls));
    // The braces matter: XlsxTemplate(xls) as a statement would declare a variable called xls
    // instead of opening the file.
    EXPECT_THROW(XlsxTemplate{xls}, XlsxTemplateError);
    const QString back = convert(xls, QStringLiteral("xlsx"));
    ASSERT_TRUE(QFile::exists(back));
    {
        XlsxTemplate t(back);
        EXPECT_EQ(t.text(6, 1), "Toplam");
        // One row only, so "Toplam" goes to row 7 and the merged row from 7 to 8.
        t.insertRow(6);
        t.setText(6, 3, QStringLiteral("ST-9"));
        t.setNumber(6, 4, 42);
        t.save();
    }
    const QList<QStringList> csv = libreOfficeCsv(back, dir);
    ASSERT_GE(csv.size(), 8);
    EXPECT_EQ(csv[5].value(2), "ST-9");
    EXPECT_EQ(csv[5].value(3), "42");
    EXPECT_EQ(csv[6].value(0), "Toplam");
    EXPECT_EQ(csv[7].value(0), "Son satır");
    EXPECT_EQ(csv[7].value(4), "0");
    XlsxTemplate t(back);
    EXPECT_TRUE(t.mergedCells().contains("A8:D8")) << t.mergedCells().join(u' ').toStdString();
    // Its view opens on A1 whatever cell the template was saved on.
    const QString view = QString::fromUtf8(vx::testing::xlsxPart(back, QStringLiteral("xl/worksheets/sheet1.xml")));
    static const QRegularExpression selection(QStringLiteral("<selection [^>]*>"));
    const QRegularExpressionMatch m = selection.match(view);
    // LibreOffice may put further attributes into this tag and order them its own way, so the two
    // that count are looked for one at a time.
    ASSERT_TRUE(m.hasMatch()) << view.toStdString();
    EXPECT_TRUE(m.captured().contains(QLatin1String("activeCell=\"A1\"")) && m.captured().contains(QLatin1String("sqref=\"A1\"")))
        << m.captured().toStdString();
}

// Old binary workbooks and other files are refused with a message that says what to do.
TEST_F(XlsxTemplateFile, OldAndForeignFilesAreRefused)
{
    const QString xls = dir.filePath(QStringLiteral("eski.xls"));
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Eight leading bytes and 504 zeros, 512 in all, with no workbook inside: the refusal has to
    // come from the start of the file or its name, before any content is read.
    f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    f.close();
    // EXPECT_THROW would check only the type; the text of the message matters here, as it tells
    // the user which format was met.
    try {
        XlsxTemplate t(xls);
        FAIL() << "opened";
    } catch (const XlsxTemplateError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("eski Excel biçiminde (.xls)"))) << e.what();
    }
    const QString text = dir.filePath(QStringLiteral("metin.xlsx"));
    QFile g(text);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("düz metin");
    g.close();
    EXPECT_THROW(XlsxTemplate{text}, XlsxTemplateError);
}

} // namespace
