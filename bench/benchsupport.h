#pragma once
// What the benchmarks of shared routines have in common: one filled firm per engine, the
// session on it, and the routines registered once per engine.
#include "core/db/dberror.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "benchmain.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vx::bench {

// Numbers 1..n as a recursive common table expression, for bulk rows in one statement.
inline QString numbers(int n)
{
    return QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<%1) ").arg(n);
}

// The firms of the running file, by engine; dropped when its benchmarks are over, while Qt's
// connection list still exists (a static left to the exit handlers outlives it).
inline std::map<std::string, std::unique_ptr<testing::TempFirm>>& firms()
{
    static std::map<std::string, std::unique_ptr<testing::TempFirm>> made;
    static const bool dropped = (afterEveryFile().push_back([] { made.clear(); }), true);
    (void)dropped;
    return made;
}

// The firm of an engine, made with `tables` and filled once by `fill`.
inline testing::TempFirm* firm(const char* engine, const QStringList& tables, const std::function<void(Database&)>& fill)
{
    auto& f = firms()[engine];
    if (!f) {
        qputenv("VX_TEST_ENGINE", engine);
        f = std::make_unique<testing::TempFirm>();
        f->createTables(tables);
        fill(f->db());
    }
    return f.get();
}

// Runs `body(state, db)` on the firm `makeFirm` makes, with the session on it; a database
// error ends the benchmark with its message.
template <class Firm, class Body>
void onFirm(benchmark::State& state, Firm makeFirm, const QDate& today, Body body)
{
    testing::TempFirm* f = nullptr;
    try {
        f = makeFirm();
    } catch (const DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    testing::SessionScope scope(f->db(), QStringLiteral("99"), today);
    try {
        body(state, f->db());
    } catch (const DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

namespace detail {
struct NoBare {};
} // namespace detail

// Runs `call(db, i)` for i = 1, 2 ... on the firm with the session on it; a database
// error ends the benchmark with its message. With the bare form of the call through Qt
// SQL, `bare(db, i)` runs as many times after it: anchor_ms and vs_anchor.
template <class Firm, class Call, class Bare = detail::NoBare>
void run(benchmark::State& state, Firm makeFirm, const QDate& today, Call call, Bare bare = {})
{
    onFirm(state, makeFirm, today, [&](benchmark::State& st, Database& db) {
        int i = 0;
        double ours = 0;
        for (auto _ : st) {
            Stopwatch w;
            benchmark::DoNotOptimize(call(db, ++i));
            ours += w.ms();
        }
        if constexpr (!std::is_same_v<Bare, detail::NoBare>) {
            const int n = std::max(1, i);
            int j = 0;
            const double anchor = meanMs(n, [&] { benchmark::DoNotOptimize(bare(db, ++j)); });
            reportAnchor(st, ours / n, anchor);
        }
    });
}

using Routine = std::pair<const char*, void (*)(benchmark::State&, const char*)>;

// Registers each routine on SQLite and, when VX_TEST_PG_PORT is set, PostgreSQL.
inline void registerAll(const std::vector<Routine>& routines, benchmark::TimeUnit unit)
{
    for (const char* engine : engines())
        for (const auto& [name, fn] : routines)
            registerBenchmark(std::string(name) + "/" + engine, fn, engine)->Unit(unit);
}

// One benchmark run on every engine: its name, its routine, its fixed count of runs and
// whether the routine times itself (SetIterationTime).
struct EngineRun {
    const char* name;
    void (*fn)(benchmark::State&, const char*);
    int iterations;
    bool manualTime = true;
};

// Registers each entry on every engine.
inline void registerRuns(const std::vector<EngineRun>& runs)
{
    for (const char* engine : engines())
        for (const EngineRun& r : runs) {
            auto* b = registerBenchmark(std::string(r.name) + "/" + engine, r.fn, engine)
                          ->Unit(benchmark::kMillisecond)
                          ->Iterations(r.iterations);
            if (r.manualTime) b->UseManualTime();
        }
}

// A statement prepared once per connection and text, for a bare anchor run many times;
// dropped with the file's firms.
inline QSqlQuery& bare(Database& db, const QString& sql)
{
    static std::map<std::pair<const Database*, QString>, std::unique_ptr<QSqlQuery>> prepared;
    static const bool dropped = (afterEveryFile().push_back([] { prepared.clear(); }), true);
    (void)dropped;
    auto& q = prepared[{&db, sql}];
    if (!q) {
        q = std::make_unique<QSqlQuery>(db.handle());
        q->setForwardOnly(true);
        q->prepare(sql);
    }
    return *q;
}

// Runs a bare statement and reads its first column of every row.
inline void bareExec(QSqlQuery& q)
{
    if (!q.exec()) throw DbError(QStringLiteral("bare: ") + q.lastError().text());
    while (q.next()) benchmark::DoNotOptimize(q.value(0));
    q.finish();
}

// One statement with its values by bare Qt SQL on `q`, its first column of every row read.
inline void bareStatement(QSqlDatabase& q, const QString& sql, const QVariantList& values)
{
    QSqlQuery s(q);
    s.prepare(sql);
    for (const QVariant& v : values) s.addBindValue(v);
    if (!s.exec()) throw DbError(QStringLiteral("bare: ") + s.lastError().text());
    while (s.next()) benchmark::DoNotOptimize(s.value(0));
}

} // namespace vx::bench
