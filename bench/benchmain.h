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
#include <map>
#include <string>
#include <utility>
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

// A benchmark program holds the benchmarks of many files (irsaliye_bench.cpp: "irsaliye");
// each file's benchmarks are named "<file>/..." and run one file after the other.

// The file whose benchmarks are being registered or run.
inline std::string& currentFile()
{
    static std::string file;
    return file;
}

// The steps that end a file's run (its firms dropped), by file; and those after every file.
inline std::map<std::string, std::vector<std::function<void()>>>& fileEndSteps()
{
    static std::map<std::string, std::vector<std::function<void()>>> steps;
    return steps;
}
inline std::vector<std::function<void()>>& afterEveryFile()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

// Runs `step` when the benchmarks of the current file are over: before the next file's
// first benchmark, or at the end of the run.
inline void atFileEnd(std::function<void()> step)
{
    fileEndSteps()[currentFile()].push_back(std::move(step));
}

// Ends the current file's run: its own steps, then the shared ones, the latest first.
inline void endFile()
{
    auto& own = fileEndSteps()[currentFile()];
    for (const auto& step : own) step();
    own.clear();
    const auto& shared = afterEveryFile();
    for (auto it = shared.rbegin(); it != shared.rend(); ++it) (*it)();
    currentFile().clear();
}

// Makes `file` the running one, ending the one before it.
inline void enterFile(const std::string& file)
{
    if (currentFile() == file) return;
    if (!currentFile().empty()) endFile();
    currentFile() = file;
}

// Registers a benchmark of the current file as "<file>/<name>": `fn(state, args...)`.
template <class Fn, class... Args>
benchmark::internal::Benchmark* registerBenchmark(const std::string& name, Fn fn, Args... args)
{
    const std::string file = currentFile();
    return benchmark::RegisterBenchmark((file + "/" + name).c_str(), [file, fn, args...](benchmark::State& state) {
        enterFile(file);
        fn(state, args...);
    });
}

// The files of the program, each with the routine that registers its benchmarks.
inline std::vector<std::pair<std::string, void (*)()>>& files()
{
    static std::vector<std::pair<std::string, void (*)()>> list;
    return list;
}

// Adds a file to the program (at static initialisation); true for a namespace-scope flag.
inline bool addFile(const char* name, void (*setup)())
{
    files().emplace_back(name, setup);
    return true;
}

// Registers every file's benchmarks, in the order of their names.
inline void setUpFiles()
{
    std::sort(files().begin(), files().end());
    for (const auto& [name, setup] : files()) {
        currentFile() = name;
        setup();
    }
    currentFile().clear();
}

// Runs what the program registered, with Google Benchmark's own arguments.
inline int run(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!currentFile().empty()) endFile();
    for (const auto& step : atEnd()) step();
    return 0;
}

} // namespace vx::bench
