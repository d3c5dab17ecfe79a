// The document outputs at scale, on each engine: a quotation of 10,000 lines in 20
// locations filled into an .xlsx template ("Excel Dökümü": the chooser, the copy, a row
// inserted per line and group, subtotals, summary, save, registration) against the stated
// limit of 5 s, and the same lines written as a 10,000-line text file ("Txt Dökümü")
// against 1 s; each with the peak memory it adds against 200 MB. Anchors, in the same run:
// bare libxlsxwriter writing the same cells into a new workbook, and the same texts
// written line by line in Windows-1254 by bare QFile.
#include "core/dataset/dataset.h"
#include "core/u4crypto.h"
#include "framework/u4coklusecenek.h"
#include "reporting/belgesec.h"
#include "reporting/exceldokum.h"
#include "reporting/formyazdir.h"
#include "reporting/txtdokum.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "benchmain.h"
#include "dokumbench.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <memory>

namespace {

using namespace vx;

// Besides setting the line count, this divides the lines into locations: i * 20 / kLines runs from
// 0 to 19, so each location gets 500 lines in a row.
constexpr int kLines = 10'000;

// Members are destroyed in reverse order, so the session scope ends before the firm whose database
// it was made on, and the directory holding the template and the outputs goes last.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<testing::TempFirm> firm;
    std::unique_ptr<testing::SessionScope> scope;
    MemDataSet lines, head;
    QWidget form;
    PrintOwner owner;
    int no = 0;

    // The firm is held by pointer so that its construction can wait until VX_TEST_ENGINE is set; a
    // plain member would already be built before this body runs.
    explicit Fixture(const char* engine)
    {
        qputenv("VX_TEST_ENGINE", engine);
        firm = std::make_unique<testing::TempFirm>();
        firm->createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "SERVIS", "BELGE",
                            "NOLAR", "TEKLIF"});
        scope = std::make_unique<testing::SessionScope>(firm->db());
        Database& db = firm->db();
        const auto param = [&db](const char* k, const QString& v) {
            db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)", {{"K", k}, {"V", v}});
        };
        // These parameters point the outputs and the template search into the fixture's own
        // directory. Only txt is created here; excelDokum later looks for its workbook under docs.
        param("DOCPATH", dir.filePath("docs"));
        param("TEKTXTPATH", dir.filePath("txt"));
        param("TEKTXTTIP", QStringLiteral("Boşluk"));
        param("SABLONPATH", dir.path());
        QDir().mkpath(dir.filePath("txt"));
        writeTemplate(dir.filePath("sablon.xlsx"));
        db.exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta Ltd.')");

        // The detail cells sit on sheet row 6, columns 2 to 6, counted from one. bareXlsx writes
        // the same area with zero-based indexes, row 5 and columns 1 to 5, so a change to this
        // layout needs the same change there.
        header("F_BENCHXLS");
        cell("F_BENCHXLS", "", "teklif", "FISNO", 1, 2);
        cell("F_BENCHXLS", "H", "tekhar", "DETSIRA", 6, 2);
        cell("F_BENCHXLS", "H", "tekhar", "STOKKOD", 6, 3);
        cell("F_BENCHXLS", "H", "tekhar", "ACIKLAMA", 6, 4);
        cell("F_BENCHXLS", "H", "tekhar", "MIKTAR", 6, 5);
        cell("F_BENCHXLS", "H", "tekhar", "NETTUTAR", 6, 6);
        cell("F_BENCHXLS", "I", "tekhar", "NETTUTAR", 6, 6);
        cell("F_BENCHXLS", "S", "teklif", "GENTOP", 7, 6);
        header("F_BENCHTXT");
        // The DIKEY values are the text columns that bareText reproduces with padding: 1 + 7 = 8,
        // 8 + 16 = 24, 24 + 46 = 70, 70 + 10 = 80. Move one here and the padding there has to
        // follow. DETSIRA is not a field of lines; the anchors count it themselves.
        cell("F_BENCHTXT", "", "tekhar", "DETSIRA", 1, 1);
        cell("F_BENCHTXT", "", "tekhar", "STOKKOD", 1, 8);
        cell("F_BENCHTXT", "", "tekhar", "ACIKLAMA", 1, 24);
        cell("F_BENCHTXT", "", "tekhar", "MIKTAR", 1, 70);
        cell("F_BENCHTXT", "", "tekhar", "NETTUTAR", 1, 80);

        lines.addField("STOKKOD", u'V', 30);
        lines.addField("ACIKLAMA", u'V', 60);
        lines.addField("MAHAL", u'V', 30);
        lines.addField("MIKTAR", u'F');
        lines.addField("NETTUTAR", u'F');
        lines.Open();
        for (int i = 0; i < kLines; ++i)
            lines.appendRow({QStringLiteral("ST-%1").arg(i % 700), QStringLiteral("Paslanmaz vida M%1 galvaniz").arg(i % 12),
                             QStringLiteral("Kat %1").arg(i * 20 / kLines), double(1 + i % 9), 2.5 + i % 7});
        lines.First();
        head.addField("FISNO", u'F');
        head.addField("GENTOP", u'F');
        head.Open();
        head.appendRow({17.0, 98765.43});
        owner.form = &form;
        // The keys match the DOSYA values given to cell(), which is how a layout cell names its
        // data set. The owner holds raw pointers to members, so a Fixture must stay where it was
        // built.
        owner.dataSets = {{"tekhar", &lines}, {"teklif", &head}};
    }

    // The counter no is shared with cell(), so RAPHARNO stays unique over both layouts and follows
    // the order in which the rows are added.
    void header(const char* code)
    {
        firm->db().exec("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECTIP, SECDIZ, DEFRAP) VALUES (:N, :K, '01', 'M', 'F', 'E')",
                        {{"N", ++no}, {"K", code}});
    }
    // The argument yatay goes to YATAY and holds the row, dikey goes to DIKEY and holds the
    // column. BOY is stored as 0 for every cell.
    void cell(const char* code, const char* kind, const char* set, const char* saha, int yatay, int dikey)
    {
        firm->db().exec("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECTIP, SECDIZ, DOSYA, SAHA, YATAY, DIKEY, BOY, DOKTIP) "
                        "VALUES (:N, :K, '01', '', 'F', :D, :S, :Y, :X, 0, :T)",
                        {{"N", ++no}, {"K", code}, {"D", set}, {"S", saha}, {"Y", yatay}, {"X", dikey}, {"T", kind}});
    }
    // libxlsxwriter counts rows and columns from zero: the merged range is A3:F3, "Toplam" is in
    // A6 and the formula is in F7, pointing at F6 directly above it. The merge therefore lies
    // above the layout's detail row 6 and the formula below it.
    static void writeTemplate(const QString& path)
    {
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Teklif");
        worksheet_write_string(ws, 0, 0, "Teklif No", nullptr);
        worksheet_merge_range(ws, 2, 0, 2, 5, "Açıklama", nullptr);
        worksheet_write_string(ws, 5, 0, "Toplam", nullptr);
        worksheet_write_formula(ws, 6, 5, "=F6*1.2", nullptr);
        // The library writes the file and frees the workbook here; before this call there is no
        // template on disk.
        workbook_close(wb);
    }

    // The chooser is scripted before the call because it opens inside ExcelDokumAl. The previous
    // workbook and the BELGE rows are removed so that each pass starts like the first one, without
    // an existing file or registration under the same name.
    void excel(testing::ScriptedDialogHost& host)
    {
        bench::scriptDocumentChooser(host, QStringLiteral("bench"));
        QFile::remove(dir.filePath("docs/bench.xlsx"));
        firm->db().exec("DELETE FROM BELGE");
        ExcelDokumAl(QStringLiteral("F_BENCHXLS"), QString(), &lines, &head, nullptr, QString(), QString(),
                     QStringLiteral("bench"), 17, 0, &owner, QString());
    }
    // Nothing is cleared beforehand, so from the second pass on bench.txt is already there from
    // the pass before.
    void text()
    {
        TxtDokumAl(QStringLiteral("F_BENCHTXT"), QString(), &lines, &head, nullptr, QString(), QString(),
                   QStringLiteral("bench.txt"), &owner, true, false);
    }
};

// Reads the lines through the cursor, as a data set consumer does, so field access is part of the
// anchor's time as well as the library's work.
double bareXlsx(const QString& path, DataSet& lines)
{
    bench::Stopwatch w;
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Teklif");
    // Row index 5 is sheet row 6, and r - 4 turns it into a line number starting at 1.
    int r = 5;
    for (lines.First(); !lines.Eof(); lines.Next(), ++r) {
        worksheet_write_number(ws, lxw_row_t(r), 1, r - 4, nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 2, lines.FieldByName("STOKKOD").asString().toUtf8().constData(), nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 3, lines.FieldByName("ACIKLAMA").asString().toUtf8().constData(), nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 4, lines.FieldByName("MIKTAR").asFloat(), nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 5, lines.FieldByName("NETTUTAR").asFloat(), nullptr);
    }
    // Closing belongs inside the measured time, since the workbook file is put together here.
    workbook_close(wb);
    // The cursor is put back to the first line because the next output uses the same data set.
    lines.First();
    return w.ms();
}

// Pads every field but the last to the column positions of the F_BENCHTXT layout, then converts
// and writes line by line. The line number goes up in tens: 10, 20, 30.
double bareText(const QString& path, DataSet& lines)
{
    bench::Stopwatch w;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    int n = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        QString l = QString::number(10 * ++n).leftJustified(7) + lines.FieldByName("STOKKOD").asString().leftJustified(16) +
                    lines.FieldByName("ACIKLAMA").asString().leftJustified(46) + lines.FieldByName("MIKTAR").asString().leftJustified(10) +
                    lines.FieldByName("NETTUTAR").asString();
        f.write(toCp1254(l + QStringLiteral("\r\n")));
    }
    lines.First();
    return w.ms();
}

void excelDokum(benchmark::State& state, const char* engine)
{
    Fixture f(engine);
    // The template's name is set in this benchmark and not in the Fixture, so the text benchmark
    // runs without it. The name is relative to SABLONPATH, the fixture's directory.
    f.firm->db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'TEKXLSSABLON', 'sablon.xlsx')");
    testing::ScriptedDialogHost host;
    // The limit is in milliseconds: 5000 stands for the 5 s above.
    bench::measureOutput(state, [&] { f.excel(host); }, [&] { return bareXlsx(f.dir.filePath("bare.xlsx"), f.lines); }, 5000);
    // Without this check, an output that wrote nothing would be reported as a very fast one.
    if (!QFile::exists(f.dir.filePath("docs/bench.xlsx"))) state.SkipWithError("no workbook written");
}

void txtDokum(benchmark::State& state, const char* engine)
{
    Fixture f(engine);
    testing::ScriptedDialogHost host;
    bench::measureOutput(state, [&] { f.text(); }, [&] { return bareText(f.dir.filePath("bare.txt"), f.lines); }, 1000);
    if (!QFile::exists(f.dir.filePath("txt/bench.txt"))) state.SkipWithError("no text file written");
}

void setup()
{
    for (const char* engine : vx::bench::engines()) {
        // The engine is part of the name, so each engine's result has its own line. A fixed
        // iteration count keeps the library from repeating these long runs to find one itself.
        vx::bench::registerBenchmark((std::string("ExcelDokumAl/") + engine).c_str(), excelDokum, engine)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        vx::bench::registerBenchmark((std::string("TxtDokumAl/") + engine).c_str(), txtDokum, engine)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    }
}

// Initialising this constant is what hands setup to the bench runner, so nothing else has to call
// into this file. The value itself is not read, hence maybe_unused.
[[maybe_unused]] const bool registered = vx::bench::addFile("dokum", setup);

} // namespace
