// One parameterised statement run 10,000 times through Database::exec, against one reused
// QSqlQuery as its anchor, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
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

constexpr int kRuns = 10'000;
constexpr int kRows = 100;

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

// Held as program code holds its statements (QStringLiteral), so no conversion is timed.
const QString kSql = QStringLiteral("SELECT ADI, SAYI FROM BENCHKEY WHERE KOD = :K AND SAYI >= :S");

// Each iteration runs the statement kRuns times through Database::exec and, as its anchor,
// kRuns times through one reused QSqlQuery; the two alternate so both see the same load.
void throughExec(benchmark::State& state, const char* engine)
{
    auto firm = benchFirm(state, engine);
    if (!firm) return;
    vx::Database& db = firm->db();
    QSqlQuery q(db.handle());
    q.setForwardOnly(QByteArray(engine) == "sqlite");
    q.prepare("SELECT ADI, SAYI FROM BENCHKEY WHERE KOD = ? AND SAYI >= ?");
    const QString k = QStringLiteral("K"), s = QStringLiteral("S");
    double ours = 0, anchor = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch a;
        for (int i = 0; i < kRuns; ++i) {
            q.bindValue(0, QString("K%1").arg(i % kRows));
            q.bindValue(1, 0);
            benchmark::DoNotOptimize(q.exec());
            benchmark::DoNotOptimize(q.numRowsAffected());
        }
        q.finish(); // an open statement would keep SQLite's read snapshot for ours
        anchor += a.ms();
        vx::bench::Stopwatch w;
        for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(db.exec(kSql, {{k, QString("K%1").arg(i % kRows)}, {s, 0}}));
        const double t = w.ms();
        ours += t;
        state.SetIterationTime(t / 1000);
    }
    state.SetItemsProcessed(state.iterations() * kRuns);
    vx::bench::reportAnchor(state, ours / state.iterations(), anchor / state.iterations());
}

void setup()
{
    const std::vector<const char*> engines = vx::bench::engines();
    for (const char* engine : engines) {
        vx::bench::registerBenchmark((std::string("DatabaseExec/") + engine).c_str(), throughExec, engine)
            ->Iterations(10)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

[[maybe_unused]] const bool registered = vx::bench::addFile("exec", setup);

} // namespace
