// The list exports: the workbook the user names (text cells), the two fixed per-user files
// (a workbook with numbers, a comma-separated text), read back from the files and, for the
// workbooks, converted by LibreOffice.
#include "reporting/u4export.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/u4crypto.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/tests/xlsxread.h"
#include "reporting/registerforms.h"
#include "reporting/tests/libreofficecsv.h"
#include "testing/openedfiles.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::OpenedFiles;
using vx::testing::readXlsx;

namespace {

// A list of three shown columns over four fields (one hidden), every row read from a
// table through a windowed dataset of pages of 3 rows.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        TableSchema t;
        t.name = "EXPT";
        t.columns = {{"KODU", u'V', 10, true}, {"ADI", u'V', 40, false}, {"GIZLI", u'V', 10, false},
                     {"TUTAR", u'F', 0, false}, {"ADET", u'I', 0, false}};
        t.indexes = {{"PK_EXPT", IndexSchema::Primary, {{"KODU", false}}}};
        createTable(firm.db(), t);
        rows = {{"0012", "Çelik, vida \"M8\"", "x", 1234.5, 12},
                {"0013", "İğne\r\nipliği", "y", QVariant(), QVariant()},
                {"0014", QVariant(), "z", -0.25, 3}};
        for (int i = 0; i < 7; ++i)
            rows.push_back({QStringLiteral("1%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("Satır %1").arg(i), "g", double(i) + 0.5, i});
        for (const auto& r : rows)
            firm.db().exec("INSERT INTO EXPT (KODU, ADI, GIZLI, TUTAR, ADET) VALUES (:K, :A, :G, :T, :D)",
                           {{"K", r[0]}, {"A", r[1]}, {"G", r[2]}, {"T", r[3]}, {"D", r[4]}});
        data = std::make_unique<TableDataSet>(&firm.db(), "EXPT");
        data->OrderBy = "KODU";
        data->Windowed = true;
        data->PageSize = 3;
        data->Open();
        data->FieldByName("KODU").DisplayLabel = "Kodu";
        data->FieldByName("ADI").DisplayLabel = "Adı";
        data->FieldByName("TUTAR").DisplayLabel = "Tutar";
        data->FieldByName("TUTAR").DisplayFormat = ",0.00";
        data->FieldByName("ADET").DisplayLabel = "Adet";
        grid.setDataSet(data.get());
        // Shown order: Adı, Kodu, Tutar, Adet; GIZLI hidden.
        QHeaderView* h = grid.view()->horizontalHeader();
        h->setSectionHidden(grid.columnOf("GIZLI"), true);
        h->moveSection(h->visualIndex(grid.columnOf("ADI")), 0);
        session().GenelKlasor = tmp.filePath("S_GENEL");
        session().KullaniciKodu = "07";
    }

    // The save dialog answers with `name` in the temporary folder.
    void saveAs(const QString& name)
    {
        dialogs.onModal("SaveDialog1", [this, name] {
            auto* d = grid.window()->findChild<QFileDialog*>("SaveDialog1");
            if (!d) return int(QDialog::Rejected);
            d->selectFile(tmp.filePath(name));
            return int(QDialog::Accepted);
        });
    }

    vx::testing::TempFirm firm;
    vx::testing::SessionScope scope{firm.db()};
    vx::testing::ScriptedDialogHost dialogs;
    QTemporaryDir tmp;
    std::vector<QVariantList> rows;
    std::unique_ptr<TableDataSet> data;
    DataGrid grid;
};


} // namespace

// Captions on row 1 in the shown order, the hidden column left out without a gap, every
// data cell text-formatted ("0012" stays text, numbers as their text with the decimal comma), nulls empty, all
// rows though the list reads pages of three; then the message and the file opens.
TEST_F(ExportTest, ExcelAktarWritesTextCellsOfTheShownColumns)
{
    saveAs("liste");
    QStringList opened;
    auto undo = xlsxOpenSeam().scoped([&](const QString& p) { opened << p; });
    ExcelAktar(data.get(), &grid);
    const QString path = tmp.filePath("liste.xlsx");
    ASSERT_EQ(opened, QStringList{path}) << "the name gets .xlsx and opens";
    EXPECT_EQ(dialogs.texts(), QStringList{"Excele aktarım işlemi tamamlanmıştır."});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");

    const auto x = readXlsx(path);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(QStringList({x.text("A1"), x.text("B1"), x.text("C1"), x.text("D1")}), QStringList({"Adı", "Kodu", "Tutar", "Adet"}));
    EXPECT_FALSE(x.cells.contains("E1"));
    EXPECT_EQ(x.text("B2"), "0012");
    EXPECT_EQ(x.typeOf.value("B2"), "s");
    EXPECT_EQ(x.look("B2").numFmt, "@");
    EXPECT_EQ(x.text("A2"), "Çelik, vida \"M8\"");
    EXPECT_EQ(x.text("C2"), "1234,5") << "the decimal comma, no thousands separator";
    EXPECT_EQ(x.typeOf.value("C2"), "s") << "a number written as text";
    EXPECT_EQ(x.text("D2"), "12");
    EXPECT_EQ(x.text("A3"), "İğne\r\nipliği");
    EXPECT_EQ(x.text("C3"), "") << "a null numeric field";
    EXPECT_EQ(x.look("C3").numFmt, "@") << "an empty text-formatted cell";
    EXPECT_EQ(x.text("A4"), "");
    EXPECT_EQ(x.text("C4"), "-0,25");
    EXPECT_EQ(x.text("C5"), "0,5");
    EXPECT_EQ(x.text("D5"), "0") << "a whole number has no decimals";
    EXPECT_EQ(x.text("B11"), "1006") << "the last of ten records, pages past the first read";
    EXPECT_FALSE(x.cells.contains("B12"));
    EXPECT_EQ(data->RecNo(), 1) << "the cursor stays";

    const auto csv = libreOfficeCsv(path, tmp);
    ASSERT_EQ(csv.size(), 11);
    EXPECT_EQ(csv[0], QStringList({"Adı", "Kodu", "Tutar", "Adet"}));
    EXPECT_EQ(csv[1], QStringList({"Çelik, vida \"M8\"", "0012", "1234,5", "12"}));
    EXPECT_EQ(csv[2], QStringList({"İğne\nipliği", "0013", "", ""}));
    EXPECT_EQ(csv[10], QStringList({"Satır 6", "1006", "6,5", "6"})) << "text, not read as a number";
}

// An existing file: No keeps it untouched and opens nothing; Yes replaces it. A cancelled
// dialog writes nothing and says nothing.
TEST_F(ExportTest, ExcelAktarAsksBeforeReplacingAFile)
{
    QStringList opened;
    auto undo = xlsxOpenSeam().scoped([&](const QString& p) { opened << p; });
    const QString path = tmp.filePath("var.xlsx");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski");
    }
    saveAs("var.xlsx");
    dialogs.answer(mrNo);
    ExcelAktar(data.get(), &grid);
    EXPECT_EQ(dialogs.texts(), QStringList{"Dosya silinsin mi?"});
    EXPECT_EQ(dialogs.lastCaption(), "sil");
    EXPECT_TRUE(opened.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "eski");
    f.close();

    dialogs.clear();
    dialogs.answer(mrYes);
    ExcelAktar(data.get(), &grid);
    EXPECT_EQ(dialogs.texts(), QStringList({"Dosya silinsin mi?", "Excele aktarım işlemi tamamlanmıştır."}));
    EXPECT_EQ(readXlsx(path).text("B2"), "0012");
    EXPECT_EQ(opened, QStringList{path});

    dialogs.clear();
    dialogs.onModal("SaveDialog1", [] { return int(QDialog::Rejected); });
    ExcelAktar(data.get(), &grid);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(QDir(tmp.path()).entryList({"*.xlsx"}, QDir::Files), QStringList{"var.xlsx"});
}

// Only more records than the sheet takes ask first, naming the limit; No writes nothing,
// Yes writes as many as fit. Exactly as many as fit go without a question.
TEST_F(ExportTest, ExcelAktarAsksOnlyWhenTheRecordsDoNotFit)
{
    auto undo = xlsxOpenSeam().scoped([](const QString&) {});
    const struct {
        int limit;
        int answer;
        QStringList texts;
        int lastRow; // 0: no file
    } cases[] = {
        {10, 0, {"Excele aktarım işlemi tamamlanmıştır."}, 11},
        {9, mrNo, {"9 dan fazla kayit olamaz"}, 0},
        {9, mrYes, {"9 dan fazla kayit olamaz", "Excele aktarım işlemi tamamlanmıştır."}, 10},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        dialogs.clear();
        const QString name = QStringLiteral("limit%1.xlsx").arg(++n);
        saveAs(name);
        if (c.answer) dialogs.answer(c.answer);
        ExcelAktar(data.get(), &grid, c.limit);
        EXPECT_EQ(dialogs.texts(), c.texts);
        if (c.answer) { EXPECT_EQ(dialogs.shown().first().caption, "??"); }
        if (!c.lastRow) {
            EXPECT_FALSE(QFileInfo::exists(tmp.filePath(name)));
            continue;
        }
        const auto x = readXlsx(tmp.filePath(name));
        EXPECT_TRUE(x.cells.contains(QStringLiteral("B%1").arg(c.lastRow)));
        EXPECT_FALSE(x.cells.contains(QStringLiteral("B%1").arg(c.lastRow + 1)));
    }
}

// A save that fails says why and leaves the file that was there.
TEST_F(ExportTest, AFailedSaveShowsItsErrorAndKeepsTheOldFile)
{
    QStringList opened;
    auto undo = xlsxOpenSeam().scoped([&](const QString& p) { opened << p; });
    dialogs.onModal("SaveDialog1", [this] {
        grid.window()->findChild<QFileDialog*>("SaveDialog1")->selectFile(tmp.filePath("yok/liste.xlsx"));
        return int(QDialog::Accepted);
    });
    ExcelAktar(data.get(), &grid);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith("Excel dosyası oluşturulamadı: ")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains("liste.xlsx"));
    EXPECT_TRUE(opened.isEmpty());

    // A folder the writer may not write into: the old file stays as it was.
    QDir().mkpath(tmp.filePath("ro"));
    const QString path = tmp.filePath("ro/liste.xlsx");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski");
    }
    QFile::setPermissions(tmp.filePath("ro"), QFile::ReadOwner | QFile::ExeOwner);
    if (QFile probe(tmp.filePath("ro/probe")); probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        GTEST_SKIP() << "running as a user who writes into read-only folders";
    }
    dialogs.clear();
    dialogs.onModal("SaveDialog1", [this, path] {
        grid.window()->findChild<QFileDialog*>("SaveDialog1")->selectFile(path);
        return int(QDialog::Accepted);
    });
    dialogs.answer(mrYes);
    ExcelAktar(data.get(), &grid);
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.lastText().startsWith("Excel dosyası oluşturulamadı: "));
    QFile::setPermissions(tmp.filePath("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "eski");
}

// The user's fixed workbook in the shared local folder: numbers stay numbers with the
// list's decimals, the captions bold; opened with its program; another user has his own.
TEST_F(ExportTest, cxGridExcelAcWritesTheUsersSheetWithNumbers)
{
    OpenedFiles opened;
    cxGridExcelAc(&grid);
    const QString path = QDir(session().GenelKlasor).filePath("07Sheet1.xlsx");
    EXPECT_EQ(opened.paths, QStringList{path});
    EXPECT_TRUE(dialogs.texts().isEmpty());
    const auto x = readXlsx(path);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.text("A1"), "Adı");
    EXPECT_TRUE(x.look("A1").bold);
    EXPECT_EQ(x.text("B2"), "0012");
    EXPECT_EQ(x.typeOf.value("C2"), "n");
    EXPECT_DOUBLE_EQ(x.text("C2").toDouble(), 1234.5);
    EXPECT_EQ(x.look("C2").numFmt, "#,##0.00");
    EXPECT_EQ(x.typeOf.value("D2"), "n");
    EXPECT_FALSE(x.cells.contains("C3")) << "a null stays empty";
    EXPECT_EQ(x.text("B11"), "1006");

    const auto csv = libreOfficeCsv(path, tmp);
    ASSERT_EQ(csv.size(), 11);
    EXPECT_EQ(csv[1].value(1), "0012");
    EXPECT_EQ(csv[1].value(2), "1234.5") << "the stored number, not its look";
    EXPECT_EQ(csv[3].value(2), "-0.25");

    session().KullaniciKodu = "08";
    cxGridExcelAc(&grid);
    EXPECT_TRUE(QFileInfo::exists(QDir(session().GenelKlasor).filePath("08Sheet1.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(path));
}

// Dates: the native export writes date cells (numbers Excel sorts and filters as dates) in
// the list's date format; the plain export writes the text the list shows.
TEST_F(ExportTest, DatesGoOutAsDatesAndAsTheTextTheListShows)
{
    TableSchema t;
    t.name = "EXPD";
    t.columns = {{"KODU", u'V', 10, true}, {"TARIH", u'D', 0, false}};
    t.indexes = {{"PK_EXPD", IndexSchema::Primary, {{"KODU", false}}}};
    createTable(firm.db(), t);
    firm.db().exec("INSERT INTO EXPD (KODU, TARIH) VALUES ('1', :T)", {{"T", QDateTime(QDate(2024, 1, 1), QTime(0, 0))}});
    firm.db().exec("INSERT INTO EXPD (KODU, TARIH) VALUES ('2', :T)", {{"T", QDateTime(QDate(2024, 3, 5), QTime(14, 30))}});
    firm.db().exec("INSERT INTO EXPD (KODU) VALUES ('3')");
    TableDataSet d(&firm.db(), "EXPD");
    d.OrderBy = "KODU";
    d.Open();
    DataGrid g(grid.window()); // the save dialog opens on the list's window
    g.setDataSet(&d);

    OpenedFiles opened;
    cxGridExcelAc(&g);
    const auto x = readXlsx(QDir(session().GenelKlasor).filePath("07Sheet1.xlsx"));
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.typeOf.value("B2"), "n");
    EXPECT_DOUBLE_EQ(x.text("B2").toDouble(), 45292); // 1 January 2024 in Excel's day count
    EXPECT_EQ(x.look("B2").numFmt, "dd.mm.yyyy");
    EXPECT_NEAR(x.text("B3").toDouble(), 45356 + 14.5 / 24, 1e-9);
    EXPECT_EQ(x.look("B3").numFmt, "dd.mm.yyyy hh:mm");
    EXPECT_FALSE(x.cells.contains("B4")) << "no date, no cell";
    const auto csv = libreOfficeCsv(QDir(session().GenelKlasor).filePath("07Sheet1.xlsx"), tmp);
    // LibreOffice reads date values: it writes them in its own date format, not as text.
    ASSERT_EQ(csv.size(), 4);
    EXPECT_EQ(csv[1].value(1), "01/01/2024");
    EXPECT_EQ(csv[2].value(1), "03/05/2024 14:30:00");

    saveAs("tarihler");
    auto undo = xlsxOpenSeam().scoped([](const QString&) {});
    ExcelAktar(&d, &g);
    const auto y = readXlsx(tmp.filePath("tarihler.xlsx"));
    ASSERT_TRUE(y.ok);
    EXPECT_EQ(y.text("B2"), "01.01.2024");
    EXPECT_EQ(y.text("B3"), "05.03.2024 14:30");
    EXPECT_EQ(y.text("B4"), "");
    g.setDataSet(nullptr);
}

// The user's text file: a caption line, the shown texts comma-separated with CSV quoting,
// Windows-1254, CR LF; replaced on the next export.
TEST_F(ExportTest, cxGridTxtAcWritesTheUsersTextFile)
{
    OpenedFiles opened;
    cxGridTxtAc(&grid);
    const QString path = QDir(session().GenelKlasor).filePath("07Text.txt");
    EXPECT_EQ(opened.paths, QStringList{path});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\xC7" "elik")) << "Ç in Windows-1254";
    const QStringList lines = fromCp1254(bytes).split("\r\n");
    ASSERT_EQ(lines.size(), 13) << "captions, ten records (one over two lines), the closing break";
    EXPECT_EQ(lines[0], "Adı,Kodu,Tutar,Adet");
    EXPECT_EQ(lines[1], "\"Çelik, vida \"\"M8\"\"\",0012,\"1.234,50\",12");
    EXPECT_EQ(lines[2], "\"İğne");
    EXPECT_EQ(lines[3], "ipliği\",0013,,");
    EXPECT_EQ(lines[4], ",0014,\"-0,25\",3");
    EXPECT_EQ(lines[11], "Satır 6,1006,\"6,50\",6");
    EXPECT_EQ(lines[12], "");
    f.close();

    grid.view()->horizontalHeader()->setSectionHidden(grid.columnOf("ADI"), true);
    cxGridTxtAc(&grid);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("Kodu,Tutar,Adet\r\n0012,"));
}

TEST(CsvField, QuotesWhatWouldBreakTheLine)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"düz", "düz"}, {"a,b", "\"a,b\""}, {"\"", "\"\"\"\""}, {"a\nb", "\"a\nb\""},
                 {"a\rb", "\"a\rb\""}, {"a;b", "a;b"}, {" x ", " x "}};
    for (const auto& c : cases) EXPECT_EQ(csvField(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The progress window: its size, colour, text and bar.
TEST(ExportProgressWindow, ShowsTheWaitText)
{
    ExportProgress w(1000);
    EXPECT_EQ(w.size(), QSize(260, 50));
    EXPECT_EQ(w.label()->text(), "Aktarım yapılıyor. Lütfen bekleyiniz.");
    EXPECT_TRUE(w.label()->font().bold());
    EXPECT_EQ(w.bar()->geometry(), QRect(5, 5, 250, 20));
    EXPECT_EQ(w.bar()->maximum(), 1000);
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    w.step(1000);
    EXPECT_EQ(w.bar()->value(), 1000);
}

// The base forms' "Excel" and the fixed exports reach these routines once reporting is in.
TEST_F(ExportTest, TheSeamsReachTheExports)
{
    registerReportingForms();
    OpenedFiles opened;
    formSeams().cxGridTxtAc(&grid);
    formSeams().cxGridExcelAc(&grid);
    EXPECT_EQ(opened.paths.size(), 2);
    saveAs("seam.xlsx");
    auto undo = xlsxOpenSeam().scoped([](const QString&) {});
    formSeams().ExcelAktar(nullptr, &grid);
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath("seam.xlsx")));
    resetSeams();
}

