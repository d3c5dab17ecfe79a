#pragma once
#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdlib>
#include <vector>

namespace vx::bench {

// The engines a run covers: SQLite always, PostgreSQL when a test cluster is set.
inline std::vector<const char*> engines()
{
    std::vector<const char*> e{"sqlite"};
    if (const char* port = std::getenv("VX_TEST_PG_PORT"); port && *port) e.push_back("pg");
    return e;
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

// Runs what the program registered, with Google Benchmark's own arguments.
inline int run(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace vx::bench
