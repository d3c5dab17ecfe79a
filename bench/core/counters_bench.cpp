// Numbers drawn per second from one counter by 1, 4 and 16 sessions, each on its own
// connection in its own thread, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
// The anchor: as many bare one-row UPDATE ... RETURNING statements through a reused
// QSqlQuery on one connection.
#include "core/db/dberror.h"
#include "core/u4numara.h"
#include "testing/testfirm.h"

#include "benchmain.h"

#include <QByteArray>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <barrier>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kDrawsPerSession = 250;

void drawNumbers(benchmark::State& state, const char* engine)
{
    qputenv("VX_TEST_ENGINE", engine);
    const int sessions = int(state.range(0));
    std::unique_ptr<vx::testing::TempFirm> firm;
    try {
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({"NOLAR", "LOGBILGI"});
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    std::atomic<bool> failed{false};
    auto bare = firm->connect();
    bare->exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('BARE', 0)");
    bare->exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('BARES', 0)");
    QSqlQuery q(bare->handle());
    q.setForwardOnly(true);
    q.prepare("UPDATE NOLAR SET FLAGNO = FLAGNO + 1 WHERE FLAG = ? RETURNING FLAGNO");
    // Each session is a thread with its own connection for the whole run, as a user's
    // session keeps one: a server process's first statements load its catalog caches
    // (about 9 ms on PostgreSQL), which is no part of a draw. Each round is timed from
    // the moment every session is ready to the moment the last one is done.
    const auto rounds = std::ptrdiff_t(state.max_iterations);
    std::barrier begin(sessions + 1), end(sessions + 1), bareBegin(sessions + 1), bareEnd(sessions + 1);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s) {
        threads.emplace_back([&]() {
            std::unique_ptr<vx::Database> db;
            try {
                db = firm->connect();
            } catch (...) {
                failed = true;
            }
            // The engine's own figure for as many sessions: the bare statement on each
            // session's connection, on a row of its own.
            std::unique_ptr<QSqlQuery> qs;
            if (db) {
                qs = std::make_unique<QSqlQuery>(db->handle());
                qs->setForwardOnly(true);
                if (!qs->prepare("UPDATE NOLAR SET FLAGNO = FLAGNO + 1 WHERE FLAG = ? RETURNING FLAGNO")) failed = true;
            }
            for (std::ptrdiff_t r = 0; r < rounds; ++r) {
                begin.arrive_and_wait();
                try {
                    for (int i = 0; db && i < kDrawsPerSession; ++i)
                        benchmark::DoNotOptimize(vx::u4NumaraAlBag("SHREFNO", "LOGBILGI", "LOGID", *db));
                } catch (...) {
                    failed = true;
                }
                end.arrive_and_wait();
                bareBegin.arrive_and_wait();
                for (int i = 0; qs && i < kDrawsPerSession; ++i) {
                    qs->bindValue(0, QStringLiteral("BARES"));
                    if (!qs->exec() || !qs->next()) failed = true;
                    qs->finish();
                }
                bareEnd.arrive_and_wait();
            }
        });
    }
    double ours = 0, anchor = 0, bareSessions = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch a;
        for (int i = 0; i < sessions * kDrawsPerSession; ++i) {
            q.bindValue(0, QStringLiteral("BARE"));
            if (!q.exec() || !q.next()) failed = true;
            q.finish(); // SQLite ends the write only when the statement ends
        }
        anchor += a.ms();
        begin.arrive_and_wait();
        const auto start = std::chrono::steady_clock::now();
        end.arrive_and_wait();
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ours += t * 1000;
        state.SetIterationTime(t);
        bareBegin.arrive_and_wait();
        vx::bench::Stopwatch b;
        bareEnd.arrive_and_wait();
        bareSessions += b.ms();
    }
    for (auto& t : threads) t.join();
    if (failed) state.SkipWithError("a session failed to draw");
    state.SetItemsProcessed(state.iterations() * sessions * kDrawsPerSession);
    vx::bench::reportAnchor(state, ours / state.iterations(), anchor / state.iterations());
    // Below 1: the engine itself hands out fewer bare updates a second to this many
    // sessions than to one connection.
    state.counters["bare_sessions_ms"] = bareSessions / state.iterations();
    state.counters["bare_sessions_vs_one"] = bareSessions > 0 ? anchor / bareSessions : 0;
}

void setup()
{
    const std::vector<const char*> engines = vx::bench::engines();
    for (const char* engine : engines)
        vx::bench::registerBenchmark((std::string("u4NumaraAlBag/") + engine).c_str(), drawNumbers, engine)
            ->Arg(1)
            ->Arg(4)
            ->Arg(16)
            ->ArgName("sessions")
            ->UseManualTime()
            ->Iterations(4)
            ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("counters", setup);

} // namespace
