// One parameterised statement run 10,000 times through Database::exec and through one
// reused QSqlQuery, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "testing/testfirm.h"

#include "benchmain.h"

#include <QByteArray>
#include <QSqlQuery>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Compares the cost per call of Database::exec with that of a QSqlQuery prepared once. Both
// benchmarks get a 100-row table from benchFirm and walk the keys K0 to K99 over and over, so the
// difference lies in how the statement is sent, not in which row it asks for. main registers the
// pair for each engine.
constexpr int kRuns = 10'000;
constexpr int kRows = 100;

// The engine is picked through the environment variable, so that has to be set before TempFirm is
// built. A DbError skips the run and returns null, which callers must test.
std::unique_ptr<vx::testing::TempFirm> benchFirm(benchmark::State& state, const char* engine)
{
    qputenv("VX_TEST_ENGINE", engine);
    try {
        auto firm = std::make_unique<vx::testing::TempFirm>();
        vx::Database& db = firm->db();
        db.exec("CREATE TABLE BENCHKEY (KOD VARCHAR(10) PRIMARY KEY, ADI VARCHAR(40), SAYI INTEGER)");
        vx::Transaction tx(db);
        for (int i = 0; i < kRows; ++i)
            db.exec("INSERT INTO BENCHKEY (KOD, ADI, SAYI) VALUES (:K, :A, :S)",
                    {{"K", QString("K%1").arg(i)}, {"A", QString("Ad %1").arg(i)}, {"S", i}});
        tx.commit();
        return firm;
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

// Matches exactly one row: KOD is the key, and SAYI runs from 0 to 99, so >= 0 holds throughout.
// reusedQtQuery spells the same statement with ? marks; change both together.
const char* kSql = "SELECT ADI, SAYI FROM BENCHKEY WHERE KOD = :K AND SAYI >= :S";

void throughExec(benchmark::State& state, const char* engine)
{
    auto firm = benchFirm(state, engine);
    if (!firm) return;
    vx::Database& db = firm->db();
    for (auto _ : state)
        for (int i = 0; i < kRuns; ++i)
            benchmark::DoNotOptimize(db.exec(kSql, {{"K", QString("K%1").arg(i % kRows)}, {"S", 0}}));
    // Counts statements, not passes: 5 passes of 10,000 give 50,000 items.
    state.SetItemsProcessed(state.iterations() * kRuns);
}

void reusedQtQuery(benchmark::State& state, const char* engine)
{
    auto firm = benchFirm(state, engine);
    if (!firm) return;
    QSqlQuery q(firm->db().handle());
    // The mode has to be set before prepare to take effect.
    q.setForwardOnly(QByteArray(engine) == "sqlite");
    q.prepare("SELECT ADI, SAYI FROM BENCHKEY WHERE KOD = ? AND SAYI >= ?");
    for (auto _ : state)
        for (int i = 0; i < kRuns; ++i) {
            q.bindValue(0, QString("K%1").arg(i % kRows));
            q.bindValue(1, 0);
            benchmark::DoNotOptimize(q.exec());
            benchmark::DoNotOptimize(q.numRowsAffected());
        }
    state.SetItemsProcessed(state.iterations() * kRuns);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<const char*> engines = vx::bench::engines();
    for (const char* engine : engines) {
        // Five fixed passes replace the library's own choice of iteration count.
        benchmark::RegisterBenchmark((std::string("DatabaseExec/") + engine).c_str(), throughExec, engine)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("ReusedQSqlQuery/") + engine).c_str(), reusedQtQuery, engine)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    return vx::bench::run(argc, argv);
}
