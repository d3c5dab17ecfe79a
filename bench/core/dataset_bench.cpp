// Reads 1,000,000 rows through the query dataset and through a bare Qt SQL query,
// on the engine VX_TEST_ENGINE selects. The columns are REFNO, KODU, ADI, TUTAR, TARIH.
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "bench/scan.h"
#include "testing/testfirm.h"

#include "bench/benchmain.h"

#include <QCoreApplication>

#include <memory>

namespace {

constexpr int kRows = 1'000'000;

// Dropped in main while Qt SQL still stands: a firm left to the exit handlers closes its
// connection after Qt SQL's connection list is gone.
std::unique_ptr<vx::testing::TempFirm> g_firm;

vx::testing::TempFirm& firm()
{
    std::unique_ptr<vx::testing::TempFirm>& f = g_firm;
    if (!f) {
        f = std::make_unique<vx::testing::TempFirm>();
        vx::Database& db = f->db();
        db.exec("CREATE TABLE BENCHROWS (REFNO INTEGER PRIMARY KEY, KODU VARCHAR(20), ADI VARCHAR(60), TUTAR DOUBLE PRECISION, "
                "TARIH VARCHAR(19))");
        vx::Transaction tx(db);
        vx::Query ins(db, "INSERT INTO BENCHROWS (REFNO, KODU, ADI, TUTAR, TARIH) VALUES (:R, :K, :A, :T, :D)");
        for (int i = 0; i < kRows; ++i) {
            ins.bind("R", i).bind("K", QString("K%1").arg(i % 5000)).bind("A", "Müşteri adı uzunca bir metin").bind("T", i * 0.25)
                .bind("D", "2026-12-19 10:00:00");
            ins.exec();
        }
        tx.commit();
    }
    return *f;
}

const char* kSql = "SELECT REFNO, KODU, ADI, TUTAR, TARIH FROM BENCHROWS";

void BM_BareQtQuery(benchmark::State& state)
{
    vx::Database& db = firm().db();
    for (auto _ : state) vx::bench::scanBareQt(db, kSql, 5, 3, 1);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A scan through the dataset, with the bare Qt scan of the same statement as its anchor.
void scanAnchored(benchmark::State& state, bool unidirectional)
{
    vx::Database& db = firm().db();
    double ours = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        vx::bench::scanDataSet(db, kSql, unidirectional);
        ours += w.ms();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    vx::bench::reportAnchor(state, ours / state.iterations(), vx::bench::meanMs(1, [&] { vx::bench::scanBareQt(db, kSql, 5, 3, 1); }));
}

void BM_QueryDataSetUnidirectional(benchmark::State& state)
{
    scanAnchored(state, true);
}

// Both ways, in chunks: a whole scan pays an OFFSET per chunk.
void BM_QueryDataSetBuffered(benchmark::State& state)
{
    scanAnchored(state, false);
}

void setup()
{
    vx::bench::registerBenchmark("BM_BareQtQuery", BM_BareQtQuery)->Unit(benchmark::kMillisecond)->Iterations(3);
    vx::bench::registerBenchmark("BM_QueryDataSetUnidirectional", BM_QueryDataSetUnidirectional)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    vx::bench::registerBenchmark("BM_QueryDataSetBuffered", BM_QueryDataSetBuffered)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    vx::bench::atFileEnd([] { g_firm.reset(); });
}

[[maybe_unused]] const bool registered = vx::bench::addFile("dataset", setup);

} // namespace
