#pragma once
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

namespace vx::bench {

// The engines a run covers: SQLite always, PostgreSQL when a test cluster is set.
inline std::vector<const char*> engines()
{
    std::vector<const char*> e{"sqlite"};
    if (const char* port = std::getenv("VX_TEST_PG_PORT"); port && *port) e.push_back("pg");
    return e;
}

// Milliseconds on a steady clock.
class Stopwatch {
public:
    Stopwatch() : m_start(std::chrono::steady_clock::now()) {}
    double ms() const { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count(); }

private:
    std::chrono::steady_clock::time_point m_start;
};

// The mean time of `runs` runs of `work`, in milliseconds.
template <class Work>
double meanMs(int runs, Work&& work)
{
    Stopwatch w;
    for (int i = 0; i < runs; ++i) work();
    return w.ms() / runs;
}

// The rows a filled table gets: VX_BENCH_ROWS when set, else `fallback`.
inline int benchRows(int fallback = 1'000'000)
{
    const int n = qEnvironmentVariableIntValue("VX_BENCH_ROWS");
    return n > 0 ? n : fallback;
}

// The middle of the measured times (0 for none).
inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Reports the bare form of the work, measured in the same run: anchor_ms per iteration and
// vs_anchor, ours ÷ anchor (for a throughput, anchor's rate ÷ ours): lower is better.
inline void reportAnchor(benchmark::State& state, double oursMs, double anchorMs)
{
    state.counters["anchor_ms"] = anchorMs;
    state.counters["vs_anchor"] = anchorMs > 0 ? oursMs / anchorMs : 0.0;
}

// One statement through bare Qt SQL, every value of every row read; the number of rows.
inline int bareRead(QSqlQuery& q)
{
    if (!q.exec()) return -1;
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}

// The process's resident memory in MB (Linux).
inline double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The peak resident memory since the last reset, in MB (Linux).
inline double peakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the peak over from the memory in use now.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// What run() does after the benchmarks, before the program ends: e.g. closing the firms
// while Qt's database drivers still exist.
inline std::vector<std::function<void()>>& atEnd()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

// Runs what the program registered, with Google Benchmark's own arguments.
inline int run(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& step : atEnd()) step();
    return 0;
}

} // namespace vx::bench
