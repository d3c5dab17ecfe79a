// The list export of 1,000,000 rows × 12 columns read through a windowed list on SQLite
// into a workbook of text cells: rows per second against the stated limit of 50,000 a
// second, and the peak memory it adds against 150 MB. Anchor, in the same run: bare
// libxlsxwriter (constant memory) writing the same cells from texts already made.
// And the pivot of 100,000 in-memory rows (two row dimensions, one column dimension, two
// sums) built against 1 s; anchor: a bare QHash group-by of the same rows.
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/transaction.h"
#include "reporting/pivotcube.h"
#include "reporting/u4export.h"
#include "testing/testfirm.h"

#include "benchmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <memory>

namespace {

using namespace vx;

// With the heading row this makes 1,000,001 sheet rows, which still fits the 1,048,576 rows of an
// .xlsx sheet.
constexpr int kRows = 1'000'000;
// Used by the anchor alone; the export takes its columns from the data set. It has to equal the
// column count of EXPROWS for both to write the same number of cells.
constexpr int kColumns = 12;

// Dropped in main while Qt SQL still stands: a firm left to the exit handlers closes its
// connection after Qt SQL's connection list is gone.
std::unique_ptr<testing::TempFirm> g_firm;

// Built on first use and then kept, so the million rows are inserted once. The engine variable has
// to be set before TempFirm is constructed.
testing::TempFirm& firm()
{
    std::unique_ptr<testing::TempFirm>& f = g_firm;
    if (!f) {
        qputenv("VX_TEST_ENGINE", "sqlite");
        f = std::make_unique<testing::TempFirm>();
        Database& db = f->db();
        db.exec("CREATE TABLE EXPROWS (REFNO INTEGER PRIMARY KEY, KODU VARCHAR(20), ADI VARCHAR(60), GRUP VARCHAR(10), "
                "SEHIR VARCHAR(20), TEL VARCHAR(20), TUTAR DOUBLE PRECISION, MIKTAR DOUBLE PRECISION, ADET INTEGER, "
                "TARIH VARCHAR(19), DOVKOD VARCHAR(3), ACIKLAMA VARCHAR(60))");
        // One transaction spans all the inserts; otherwise SQLite would commit after every row,
        // and filling the table would take far longer.
        Transaction tx(db);
        Query ins(db, "INSERT INTO EXPROWS VALUES (:R, :K, :A, :G, :S, :T, :U, :M, :D, :H, :V, :C)");
        // Row 7, for example, gets KODU "00000007", GRUP "G7", TUTAR 1.75 and a null ACIKLAMA, as
        // does every row whose number divides by 7. The nulls make the export meet empty cells
        // too.
        for (int i = 0; i < kRows; ++i) {
            ins.bind("R", i).bind("K", QString("%1").arg(i, 8, 10, QChar(u'0'))).bind("A", "Özgür İnşaat Tic. Ltd. Şti.")
                .bind("G", QString("G%1").arg(i % 40)).bind("S", "İstanbul").bind("T", "0212 555 12 34").bind("U", i * 0.25)
                .bind("M", double(i % 100)).bind("D", i % 1000).bind("H", "2026-12-19 10:00:00").bind("V", "TL")
                .bind("C", (i % 7) ? QVariant("Açıklama") : QVariant());
            ins.exec();
        }
        tx.commit();
    }
    return *f;
}

double bareXlsx(const QString& path)
{
    bench::Stopwatch w;
    lxw_workbook_options o{};
    // In this mode libxlsxwriter keeps just the current row in memory and writes it out when the
    // next one starts, so cells must be written row by row in ascending order.
    o.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(name.constData(), &o);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sayfa1");
    lxw_format* text = workbook_add_format(book);
    // "@" is the spreadsheet's text format, so digits such as "00000007" are kept as text.
    format_set_num_format(text, "@");
    for (int c = 0; c < kColumns; ++c) worksheet_write_string(sheet, 0, lxw_col_t(c), "Başlık", nullptr);
    for (int r = 0; r < kRows; ++r) {
        // The texts follow the column order of EXPROWS and are made inside the timed loop. Fifteen
        // digits are needed for TUTAR: the last row's 249999.75 would become 250000 with the
        // default six.
        const QByteArray cells[kColumns] = {QByteArray::number(r), QByteArray::number(r).rightJustified(8, '0'),
                                            "Özgür İnşaat Tic. Ltd. Şti.", "G" + QByteArray::number(r % 40), "İstanbul", "0212 555 12 34",
                                            QByteArray::number(r * 0.25, 'g', 15), QByteArray::number(double(r % 100), 'g', 15),
                                            QByteArray::number(r % 1000), "19.12.2026 10:00:00", "TL", (r % 7) ? "Açıklama" : ""};
        for (int c = 0; c < kColumns; ++c) {
            // An empty ACIKLAMA, on every seventh row, becomes a blank cell that carries just the
            // format. Row 0 holds the headings, hence r + 1.
            if (cells[c].isEmpty()) worksheet_write_blank(sheet, lxw_row_t(r + 1), lxw_col_t(c), text);
            else worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), cells[c].constData(), text);
        }
    }
    workbook_close(book);
    return w.ms();
}

void BM_ExcelAktar(benchmark::State& state)
{
    // Fetching the firm before the loop keeps the table's filling out of the measurement.
    Database& db = firm().db();
    QTemporaryDir tmp;
    TableDataSet d(&db, "EXPROWS");
    // REFNO is the primary key, so the order has no ties; with equal keys, the order between rows
    // could differ from one read to the next.
    d.OrderBy = "REFNO";
    d.Windowed = true;
    d.Open();
    QList<GridExportColumn> columns;
    for (int i = 0; i < d.fieldCount(); ++i)
        columns << GridExportColumn{d.field(i).FieldName, d.field(i).FieldName, d.field(i).DataType, QString()};
    double ours = 0, added = 0;
    for (auto _ : state) {
        // The baseline is taken and the peak reset just before each export, so what was already
        // resident is subtracted. The largest difference over the passes is the one reported.
        const double before = bench::residentMb();
        bench::resetPeak();
        bench::Stopwatch w;
        const int n = excelAktarYaz(d, columns, tmp.filePath("liste.xlsx"), kExcelMaxRecords);
        ours += w.ms();
        added = std::max(added, bench::peakMb() - before);
        // A short export would look fast, so the returned row count must match the table.
        if (n != kRows) state.SkipWithError("not every row was written");
    }
    ours /= double(state.iterations());
    // The anchor runs after the loop, so its own memory cannot enter the export's peak.
    const double anchor = bareXlsx(tmp.filePath("bare.xlsx"));
    // The mean time is in milliseconds: 20,000 ms gives 1,000,000 / 20 = 50,000 rows per second,
    // exactly the limit.
    state.counters["rows_per_s"] = kRows / (ours / 1000.0);
    state.counters["limit_rows_per_s"] = 50000;
    state.counters["added_mb"] = added;
    state.counters["limit_mb"] = 150;
    state.counters["anchor_ms"] = anchor;
    state.counters["vs_anchor"] = anchor > 0 ? ours / anchor : 0.0;
}

constexpr int kPivotRows = 100'000;

// Filled once and kept for later calls; it is an in-memory data set with no database behind it.
DataSet& pivotRows()
{
    static std::unique_ptr<DataSet> d;
    if (!d) {
        d = std::make_unique<DataSet>();
        d->addField("BOLGE", u'V', 20);
        d->addField("URUN", u'V', 20);
        d->addField("AY", u'V', 7);
        d->addField("TUTAR", u'F');
        d->addField("MIKTAR", u'F');
        d->Open();
        // Region and month both follow i % 12, so "Bölge 0" occurs with 2026-01 alone. Together
        // with the 150 products this gives 300 different combinations, repeating every 300 rows.
        for (int i = 0; i < kPivotRows; ++i)
            d->appendRow({QStringLiteral("Bölge %1").arg(i % 12), QStringLiteral("Ürün %1").arg(i % 150),
                          QStringLiteral("2026-%1").arg(i % 12 + 1, 2, 10, QChar(u'0')), i * 0.5, double(i % 9)});
    }
    return *d;
}

void BM_PivotBuild(benchmark::State& state)
{
    DataSet& d = pivotRows();
    double ours = 0;
    for (auto _ : state) {
        bench::Stopwatch w;
        // A new cube per pass makes every pass a full build from the rows. Reading one value
        // afterwards keeps the result in use, so the build cannot be optimised away.
        PivotCube c;
        PivotSummary t{"TUTAR", {}, {PivotFunction::Topla, PivotFunction::Ortalama}};
        PivotSummary m{"MIKTAR", {}, {PivotFunction::Topla}};
        c.load(d, {{"BOLGE", {}, dgRow, {}}, {"URUN", {}, dgRow, {}}, {"AY", {}, dgCol, {}}}, {t, m});
        benchmark::DoNotOptimize(c.value(0, 0, 0));
        ours += w.ms();
    }
    ours /= double(state.iterations());
    const double anchor = bench::meanMs(3, [&] {
        QHash<QString, std::pair<double, double>> sums;
        // The fields are taken by position, so these indexes depend on the order of the addField
        // calls in pivotRows.
        const Field& b = d.field(0), &u = d.field(1), &a = d.field(2), &t = d.field(3), &m = d.field(4);
        for (int r = 0; r < kPivotRows; ++r) {
            // The separator U+001F keeps the three parts apart in the key; without it "ab" + "c"
            // and "a" + "bc" would fall into one group.
            auto& s = sums[d.rowValue(r, b).toString() + u'\x1f' + d.rowValue(r, u).toString() + u'\x1f' + d.rowValue(r, a).toString()];
            s.first += d.rowValue(r, t).toDouble();
            s.second += d.rowValue(r, m).toDouble();
        }
        benchmark::DoNotOptimize(sums.size());
    });
    state.counters["limit_ms"] = 1000;
    bench::reportAnchor(state, ours, anchor);
}

void setup()
{
    // A single pass covers a million rows, so the reported mean is the time of that one export.
    vx::bench::registerBenchmark("BM_ExcelAktar", BM_ExcelAktar)->Unit(benchmark::kMillisecond)->Iterations(1);
    vx::bench::registerBenchmark("BM_PivotBuild", BM_PivotBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
    vx::bench::atFileEnd([] { g_firm.reset(); });
}

[[maybe_unused]] const bool registered = vx::bench::addFile("export", setup);

} // namespace
