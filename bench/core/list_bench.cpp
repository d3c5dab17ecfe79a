// A list over 1,000,000 rows of a 12-column table with an index on its sort column, on
// the engine VX_TEST_ENGINE selects: the windowed store's first page, last page, count,
// prefix search, locate after a re-query, memory after paging end to end, and a full
// forward scan through the dataset against a bare Qt SQL query.
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "bench/scan.h"
#include "testing/testfirm.h"
#include "bench/benchmain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <memory>

namespace {

// The fill takes its codes modulo a literal 1000000, so a count above that would repeat codes, and
// the row positions that follow from them would shift. The product with 7919 reaches
// 7,919,000,000, past 32 bits, hence the BIGINT cast in the insert.
constexpr int kRows = 1'000'000;
const char* const kColumns = "REFNO, KODU, ADI, GRUP, TUTAR, MIKTAR, FIYAT, TARIH, ACIKLAMA, DURUM, SAYI, NOTLAR";

using vx::bench::residentMb;

// Read once in setup(), before a benchmark here has built the table, so the paging figure also
// holds what the fill and the earlier benchmarks left resident.
double g_startRss = 0;
std::unique_ptr<vx::testing::TempFirm> g_firm;

// Builds the table on the first call and returns the same one afterwards. Each benchmark calls it
// before its timed loop, so the fill is not measured.
vx::testing::TempFirm& firm()
{
    std::unique_ptr<vx::testing::TempFirm>& f = g_firm;
    if (f) return *f;
    f = std::make_unique<vx::testing::TempFirm>();
    vx::Database& db = f->db();
    vx::TableSchema t;
    t.name = "LISTEB";
    t.columns = {{"REFNO", u'I', 0, true},  {"KODU", u'V', 20, false},  {"ADI", u'V', 60, false},   {"GRUP", u'V', 10, false},
                 {"TUTAR", u'F', 0, false}, {"MIKTAR", u'F', 0, false}, {"FIYAT", u'F', 0, false},  {"TARIH", u'D', 0, false},
                 {"ACIKLAMA", u'V', 100, false}, {"DURUM", u'C', 1, false}, {"SAYI", u'I', 0, false}, {"NOTLAR", u'V', 40, false}};
    t.indexes = {{"PK_LISTEB", vx::IndexSchema::Primary, {{"REFNO", false}}},
                 {"IX_LISTEB_KODU", vx::IndexSchema::Plain, {{"KODU", false}}}};
    vx::createTable(db, t);
    // 7919 is prime to 10^6: the codes are a permutation, so the sort order is not the key's.
    db.exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                           "INSERT INTO LISTEB (REFNO, KODU, ADI, GRUP, TUTAR, MIKTAR, FIYAT, ACIKLAMA, DURUM, SAYI, NOTLAR) "
                           "SELECT x, 'K' || CAST(1000000 + (CAST(x AS BIGINT) * 7919) % 1000000 AS VARCHAR(20)), 'Müşteri adı uzunca bir metin', "
                           "'G' || CAST(x % 50 AS VARCHAR(5)), x * 0.25, x % 100, 12.5, 'Açıklama satırı', 'A', x % 1000, 'not' FROM c")
                .arg(kRows));
    // The insert leaves TARIH out; one bound value fills it for all rows.
    db.exec("UPDATE LISTEB SET TARIH = :D", {{"D", QDateTime(QDate(2026, 12, 19), QTime(10, 0))}});
    // VACUUM cannot run inside a transaction on SQLite or PostgreSQL, so these statements must not
    // be wrapped in one.
    db.exec("VACUUM");
    db.refreshStatistics();
    return *f;
}

// Returns the dataset still closed: the caller decides whether Open() falls inside the measured
// part or before it.
std::unique_ptr<vx::TableDataSet> list()
{
    auto d = std::make_unique<vx::TableDataSet>(&firm().db(), "LISTEB");
    d->Windowed = true;
    d->OrderBy = "KODU";
    return d;
}

// Reads up to 200 rows from a zero-based row and stops at the record count. The start is not
// checked, so it must not be negative.
void readPage(vx::DataSet& d, int from)
{
    qsizetype chars = 0;
    for (int r = from; r < from + 200 && r < d.RecordCount(); ++r)
        for (int c = 0; c < d.fieldCount(); ++c) chars += d.rowValue(r, c).toString().size();
    benchmark::DoNotOptimize(chars);
}

// The anchor: one bare statement (a page of 200 rows, a count) through Qt SQL, every value read.
double bareMs(const QString& sql)
{
    QSqlQuery q(firm().db().handle());
    // Has to be set before the query is prepared; Qt then need not keep rows for moving backwards.
    q.setForwardOnly(true);
    q.prepare(sql);
    vx::bench::bareRead(q); // prepared and warmed as the store's statements are
    return vx::bench::meanMs(5, [&] { vx::bench::bareRead(q); });
}

// The tail goes between the table and the LIMIT, so it may hold a WHERE, an ORDER BY or both.
QString barePage(const QString& tail)
{
    return QStringLiteral("SELECT %1 FROM LISTEB %2 LIMIT 200").arg(kColumns, tail);
}

// Each iteration gets a fresh context from setup, outside the clock, and only op is timed. The
// time is handed over by hand, so a benchmark using this must be registered with UseManualTime().
template <class Setup, class Op>
void timed(benchmark::State& state, const QString& anchorSql, Setup setup, Op op)
{
    double ours = 0;
    for (auto _ : state) {
        auto ctx = setup();
        QElapsedTimer t;
        t.start();
        op(*ctx);
        const double ns = double(t.nsecsElapsed());
        // Milliseconds for our own mean, seconds for the library: 2,500,000 ns adds 2.5 here and
        // is reported as 0.0025.
        ours += ns / 1e6;
        state.SetIterationTime(ns / 1e9);
    }
    vx::bench::reportAnchor(state, ours / double(state.iterations()), bareMs(anchorSql));
}

void BM_OpenToFirstPage(benchmark::State& state)
{
    firm();
    timed(state, barePage("ORDER BY KODU"), list, [](vx::TableDataSet& d) {
        d.Open();
        qsizetype chars = 0;
        // Reads the rows directly instead of through readPage(), which asks for RecordCount() and
        // would add the cost of the count to the first page.
        for (int r = 0; r < 200; ++r)
            for (int c = 0; c < d.fieldCount(); ++c) chars += d.rowValue(r, c).toString().size();
        benchmark::DoNotOptimize(chars);
    });
}

void BM_Count(benchmark::State& state)
{
    firm();
    // The dataset is opened anew for each iteration, so the timed RecordCount() is the first one
    // asked of it.
    timed(state, "SELECT COUNT(*) FROM LISTEB", [] { auto d = list(); d->Open(); return d; },
          [](vx::TableDataSet& d) { benchmark::DoNotOptimize(d.RecordCount()); });
}

void BM_JumpToLastPage(benchmark::State& state)
{
    firm();
    // RecordCount() is already called in the untimed part, leaving the jump and the reading to be
    // measured. The anchor reads the same 200 rows in descending order.
    timed(state, barePage("ORDER BY KODU DESC"), [] { auto d = list(); d->Open(); d->RecordCount(); return d; }, [](vx::TableDataSet& d) {
        d.Last();
        // With 1,000,000 rows this starts at row 999,800.
        readPage(d, d.RecordCount() - 200);
    });
}

void BM_PrefixSearchToItsRow(benchmark::State& state)
{
    firm();
    timed(state, barePage("WHERE KODU >= 'K15432' ORDER BY KODU"), [] { auto d = list(); d->Open(); return d; }, [](vx::TableDataSet& d) {
        // The codes run from K1000000 to K1999999, each once, so the first one with this prefix,
        // K1543200, stands at zero-based row 543,200. Record numbers start at one, hence the + 1
        // below.
        const int row = d.findPrefix("KODU", "k15432");
        d.setRecNo(row + 1);
        benchmark::DoNotOptimize(d.FieldByName("KODU").asString());
    });
}

void BM_LocateByKeyAfterRequery(benchmark::State& state)
{
    firm();
    timed(state, barePage("ORDER BY KODU"), [] { auto d = list(); d->Open(); return d; }, [](vx::TableDataSet& d) {
        // The re-query is timed together with the locate. REFNO 654321 has the code K1567999, so
        // its row lies deep in the list, far from the first page.
        d.Refresh();
        d.Locate("REFNO", 654321);
        benchmark::DoNotOptimize(d.RecNo());
    });
}

void BM_ResidentMemoryPagingEndToEnd(benchmark::State& state)
{
    firm();
    for (auto _ : state) {
        auto d = list();
        d->Open();
        const int n = d->RecordCount();
        // 5,000 pages, the last starting at row 999,800.
        for (int r = 0; r < n; r += 200) readPage(*d, r);
        // Taken while the dataset is still open, so the rows it holds are counted.
        state.counters["rss_mb_above_start"] = residentMb() - g_startRss;
        state.counters["rss_mb"] = residentMb();
    }
}

void BM_ForwardScanAgainstBareQt(benchmark::State& state)
{
    vx::Database& db = firm().db();
    const QString sql = QStringLiteral("SELECT %1 FROM LISTEB").arg(kColumns);
    // Start values above any real time, so the first round replaces them.
    double bare = 1e99, dataset = 1e99;
    for (auto _ : state) {
        // The two scans alternate and the best of three rounds is kept for each, so one slow round
        // does not decide the ratio.
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            vx::bench::scanBareQt(db, sql, 12, 4, 1);
            // elapsed() gives whole milliseconds as an integer; dividing by 1.0 makes it a double,
            // as std::min needs two arguments of one type.
            bare = std::min(bare, t.elapsed() / 1.0);
            t.restart();
            vx::bench::scanDataSet(db, sql, true);
            dataset = std::min(dataset, t.elapsed() / 1.0);
        }
    }
    state.counters["bare_ms"] = bare;
    state.counters["dataset_ms"] = dataset;
    state.counters["ratio"] = dataset / bare;
    vx::bench::reportAnchor(state, dataset, bare);
}

void setup()
{
    vx::bench::registerBenchmark("BM_OpenToFirstPage", BM_OpenToFirstPage)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    vx::bench::registerBenchmark("BM_Count", BM_Count)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
    vx::bench::registerBenchmark("BM_JumpToLastPage", BM_JumpToLastPage)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    vx::bench::registerBenchmark("BM_PrefixSearchToItsRow", BM_PrefixSearchToItsRow)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    vx::bench::registerBenchmark("BM_LocateByKeyAfterRequery", BM_LocateByKeyAfterRequery)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    vx::bench::registerBenchmark("BM_ResidentMemoryPagingEndToEnd", BM_ResidentMemoryPagingEndToEnd)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    vx::bench::registerBenchmark("BM_ForwardScanAgainstBareQt", BM_ForwardScanAgainstBareQt)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    // Must stay ahead of the first firm() call, or the table's fill would be hidden in the
    // baseline.
    g_startRss = residentMb();
    vx::bench::atFileEnd([] { g_firm.reset(); });
}

// The initializer does the work: it hands setup over at program start, and the value itself is not
// read.
[[maybe_unused]] const bool registered = vx::bench::addFile("list", setup);

} // namespace
