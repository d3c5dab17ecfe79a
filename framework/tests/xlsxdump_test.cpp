// The spreadsheet writer: cells, looks, widths from texts and the frozen pane, read back
// from the written file; a failed write leaves no file.
#include "framework/xlsxdump.h"
#include "core/dataset/dataset.h"
#include "framework/datagrid.h"
#include "framework/tests/xlsxread.h"
#include "testing/scripteddialoghost.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

using namespace vx;
using vx::testing::readXlsx;
using vx::testing::widthIs;

namespace {

// Points TMPDIR at a folder of its own for each test, so that exports land there and files() can
// count them. The variable belongs to the whole process, so the old value is kept and put back in
// TearDown.
class XlsxDump : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
    }
    void TearDown() override { qputenv("TMPDIR", oldTmp); }
    QStringList files() const { return QDir(tmp.path()).entryList(QDir::Files); }

    QTemporaryDir tmp;
    QByteArray oldTmp;
};

} // namespace

TEST_F(XlsxDump, ColumnLetters)
{
    // Columns count from 1 here. Numbers below 1 give A and those above 702 give ZZ, as 702 = 26 ×
    // 26 + 26 is the last with two letters. 34 is 1 × 26 + 8, hence AH.
    const struct {
        int n;
        const char* letters;
    } cases[] = {{-3, "A"}, {0, "A"}, {1, "A"}, {5, "E"}, {26, "Z"}, {27, "AA"}, {34, "AH"},
                 {52, "AZ"}, {53, "BA"}, {701, "ZY"}, {702, "ZZ"}, {703, "ZZ"}, {5000, "ZZ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(xlsxColumnLetter(c.n), QLatin1String(c.letters));
    }
    EXPECT_EQ(xlsxColumnNumber("AH"), 34);
    EXPECT_EQ(xlsxColumnNumber("zz"), 702);
    // A cell name is not a column: the digit makes the result 0, which no real column has. Small
    // letters are accepted, as zz shows.
    EXPECT_EQ(xlsxColumnNumber("A1"), 0);
}

TEST_F(XlsxDump, CellsLooksWidthsAndPaneReadBack)
{
    XlsxBook book;
    XlsxSheet& s = book.addSheet("Yetkiler");
    XlsxStyle red;
    red.red = true;
    // Rows and columns count from 0 in write, so (1, 1) is read back as B2 and (0, 27) as AB1.
    s.write(0, 0, "Stok Modülü");
    s.write(1, 1, "*** 99 (Yönetici) ***", red);
    s.write(0, 4, "KULLANICI1");
    s.write(2, 4, "X");
    s.write(0, 27, "AB sütunu");
    XlsxStyle block;
    block.border = true;
    block.align = XlsxStyle::Center;
    // Both corners belong to the range: rows 0 to 3 and columns 4 to 5 are E1 to F4. Cells without
    // text get the style too.
    s.styleRange(0, 4, 3, 5, block);
    XlsxStyle head;
    head.bold = true;
    head.align = XlsxStyle::Left;
    // Laid over the block, this adds to the style already there: E1 becomes bold and left-aligned
    // but keeps the border, although `head` sets none. The order matters, since the later
    // alignment wins.
    s.styleRange(0, 4, 0, 5, head);
    // Column 3 is D, which the file numbers from 1, so the width is read back under 4.
    s.setColumnWidth(3, 30);
    s.fitColumns(4, 5);
    // One row and no column is fixed, so the scrolling part begins at A2.
    s.freezePanes(1, 0);
    const QString path = tmp.filePath("kitap.xlsx");
    book.save(path);

    const auto x = readXlsx(path);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.text("A1"), "Stok Modülü");
    EXPECT_EQ(x.text("B2"), "*** 99 (Yönetici) ***");
    EXPECT_EQ(x.text("E1"), "KULLANICI1");
    EXPECT_EQ(x.text("E3"), "X");
    EXPECT_EQ(x.text("AB1"), "AB sütunu");
    EXPECT_TRUE(x.look("B2").red);
    EXPECT_FALSE(x.look("A1").red);
    // The header row: bold, left, bordered; the block: centred and bordered, empty cells too.
    EXPECT_TRUE(x.look("E1").bold);
    EXPECT_EQ(x.look("E1").align, "left");
    EXPECT_TRUE(x.look("E1").border);
    EXPECT_FALSE(x.look("E3").bold);
    EXPECT_EQ(x.look("E3").align, "center");
    EXPECT_TRUE(x.look("F4").border);
    EXPECT_TRUE(x.styleOf.contains("F4"));
    EXPECT_FALSE(x.styleOf.contains("G4"));
    // D set by hand; E from its longest text (bold, ten characters); F holds nothing.
    EXPECT_TRUE(widthIs(x.widths.value(4), 30)) << x.widths.value(4);
    EXPECT_TRUE(widthIs(x.widths.value(5), 12)) << x.widths.value(5);
    EXPECT_FALSE(x.widths.contains(6));
    EXPECT_EQ(x.paneState, "frozen");
    EXPECT_EQ(x.paneYSplit, 1);
    EXPECT_EQ(x.paneXSplit, 0);
    EXPECT_EQ(x.paneTopLeft, "A2");
}

TEST_F(XlsxDump, TheWidthOfATextIsItsLongestLine)
{
    // The width is the number of characters plus 1, so the longer line of ten gives 11. Bold needs
    // more room: ten bold characters give 12. The 400 characters are cut to 255, the widest column
    // Excel allows.
    EXPECT_EQ(XlsxSheet::widthOfText("X", false), 2);
    EXPECT_EQ(XlsxSheet::widthOfText("uzun satır\nkısa", false), 11);
    EXPECT_DOUBLE_EQ(XlsxSheet::widthOfText("ABCDEFGHIJ", true), 12);
    EXPECT_EQ(XlsxSheet::widthOfText(QString(400, u'a'), false), 255);
}

TEST_F(XlsxDump, AGridGoesIntoTheTemporaryFolderAndIsOpened)
{
    QStandardItemModel m(2, 2);
    m.setHorizontalHeaderLabels({"Kodu", "Açıklama"});
    m.setItem(0, 0, new QStandardItem("120.001"));
    m.setItem(0, 1, new QStandardItem("Çağlar Yapı Malzemeleri"));
    // The second row has no item in column 1, so B3 must be missing from the file instead of being
    // an empty cell.
    m.setItem(1, 0, new QStandardItem("120.002"));
    QStringList opened;
    // The guard must stay in a variable: the replaced opener lasts only as long as it does.
    auto undo = xlsxOpenSeam().scoped([&](const QString& p) { opened << p; });
    const QString path = exportModelToXlsx(m, "Cari Liste");
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(tmp.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Cari_Liste_"));
    const auto x = readXlsx(path);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.text("A1"), "Kodu");
    EXPECT_EQ(x.text("B1"), "Açıklama");
    // The header takes row 1 of the file, so the model's row 1 is found in row 3.
    EXPECT_EQ(x.text("A3"), "120.002");
    EXPECT_EQ(x.text("B2"), "Çağlar Yapı Malzemeleri");
    EXPECT_FALSE(x.cells.contains("B3"));
    EXPECT_TRUE(x.look("A1").bold);
    EXPECT_FALSE(x.look("A2").bold);
    // "120.001" has 7 characters, plus 1 gives 8, which is wider than the bold "Kodu". The 23
    // characters of the longest name make the second column 24.
    EXPECT_TRUE(widthIs(x.widths.value(1), 8)) << x.widths.value(1);
    EXPECT_TRUE(widthIs(x.widths.value(2), 24)) << x.widths.value(2);
    EXPECT_EQ(x.paneYSplit, 1);
    // A second export the same second does not overwrite the first.
    const QString second = exportModelToXlsx(m, "Cari Liste");
    EXPECT_NE(second, path);
    EXPECT_EQ(files().size(), 2);
}

TEST_F(XlsxDump, AFailedWriteLeavesNoFile)
{
    XlsxBook book;
    XlsxSheet& s = book.addSheet();
    // Text that does not compress, so the file outgrows the limit below while it is written.
    QString noise;
    // A fixed seed gives the same text on each run. The unsigned arithmetic wraps around, and the
    // remainder of 90 keeps the characters between '!' and 'z'.
    quint32 seed = 7;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise += QChar(u'!' + (seed >> 16) % 90);
    }
    // The 200000 characters are cut into 40 cells of 5000, well under the 32767 that Excel allows
    // in a cell.
    for (int r = 0; r < 40; ++r) s.write(r, 0, noise.mid(r * 5000, 5000));

    // No folder to write into.
    const QString missing = tmp.filePath("yok/kitap.xlsx");
    EXPECT_THROW(book.save(missing), XlsxError);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // The disk gives out half way: the partial file is removed.
    const QString path = tmp.filePath("yarim.xlsx");
    // Writing past the file size limit raises SIGXFSZ, which would end the process. Once it is
    // ignored, the write fails with an error that save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // afterwards.
    small.rlim_cur = 8 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is only noted here and checked after the limit is restored, since the limit holds
    // for the whole process, including a test log written to a file.
    bool threw = false;
    try {
        book.save(path);
    } catch (const XlsxError& e) {
        threw = QString::fromUtf8(e.what()).startsWith("Excel dosyası oluşturulamadı");
    }
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(threw);
    EXPECT_FALSE(QFileInfo::exists(path));
    // Looks at the whole folder, so a partial file under another name would be found as well.
    EXPECT_TRUE(files().isEmpty()) << files().join(",").toStdString();

    // Nothing is written nor opened when the temporary folder is not there.
    qputenv("TMPDIR", tmp.filePath("yok").toUtf8());
    QStandardItemModel m(1, 1);
    int opened = 0;
    auto undo = xlsxOpenSeam().scoped([&](const QString&) { ++opened; });
    EXPECT_THROW(exportModelToXlsx(m, "Liste"), XlsxError);
    EXPECT_EQ(opened, 0);
    // QDir() is the working directory: the export must not fall back to it when the temporary
    // folder is missing.
    EXPECT_TRUE(QDir().entryList({"Liste_*"}, QDir::Files).isEmpty());
}

TEST_F(XlsxDump, WithoutAProgramForTheFileTheUserIsToldWhereItIs)
{
    // The offscreen platform has no program to open files with.
    vx::testing::ScriptedDialogHost dialogs;
    // The opener is not replaced in this test, so the real attempt is made and its failure reaches
    // the dialog host.
    QStandardItemModel m(1, 1);
    m.setItem(0, 0, new QStandardItem("120.001"));
    const QString path = exportModelToXlsx(m, "Liste");
    // Failing to open the file does not undo the export: it remains on disk, and the message names
    // its path.
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(dialogs.texts(), QStringList{"Dosyayı açacak program bulunamadı:\r\n" + QDir::toNativeSeparators(path)});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
}

// A list's Excel export: the shown columns in their order, numbers as numbers with the
// list's decimals, empty cells left out.
TEST_F(XlsxDump, AListKeepsItsShownColumnsAndItsNumbers)
{
    DataSet d;
    d.addField("KODU", u'V', 10);
    d.addField("GIZLI", u'V', 10);
    d.addField("TUTAR", u'F');
    d.addField("ADET", u'I');
    d.field(0).DisplayLabel = "Kodu";
    d.field(2).DisplayLabel = "Tutar";
    d.field(2).DisplayFormat = ",0.00";
    d.field(3).DisplayLabel = "Adet";
    d.Open();
    d.appendRow({QString("120.001"), QString("x"), 1234.5, qlonglong(3)});
    // TUTAR has no value in this row, so B3 must be absent and not appear as 0.
    d.appendRow({QString("120.002"), QString("y"), QVariant(), qlonglong(12000)});
    DataGrid g;
    g.setDataSet(&d);
    // Hiding section 1 moves the later columns up: TUTAR lands in B and ADET in C, which leaves D
    // empty.
    g.view()->horizontalHeader()->setSectionHidden(1, true);
    QStringList opened;
    auto undo = xlsxOpenSeam().scoped([&](const QString& p) { opened << p; });
    const QString path = exportGridToXlsx(g, "Depo Bakiye Listesi");
    ASSERT_EQ(opened, QStringList{path});
    const auto x = readXlsx(path);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.text("A1"), "Kodu");
    EXPECT_EQ(x.text("B1"), "Tutar");
    EXPECT_EQ(x.text("C1"), "Adet");
    EXPECT_TRUE(x.look("B1").bold);
    EXPECT_EQ(x.text("A2"), "120.001");
    EXPECT_EQ(x.typeOf.value("B2"), "n");
    // The cell holds the bare value 1234.5; the thousands separator and the two decimals of the
    // format are no part of it.
    EXPECT_EQ(x.text("B2").toDouble(), 1234.5);
    EXPECT_EQ(x.text("C3").toDouble(), 12000);
    EXPECT_EQ(x.typeOf.value("C3"), "n");
    EXPECT_FALSE(x.cells.contains("B3"));
    EXPECT_FALSE(x.cells.contains("D1"));
}
