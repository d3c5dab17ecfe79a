#pragma once
// What the benchmarks of forms driven headless have in common: the application, the
// routines registered per engine with a fixed count of runs, and the medians reported.
#include "benchsupport.h"

#include <QApplication>

#include <string>
#include <vector>

namespace vx::bench {

// The median of ours and of the anchor's times, and ours ÷ the anchor's.
inline void reportMedians(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& anchors)
{
    const double m = median(ours), am = median(anchors);
    state.counters["median_ms"] = m;
    state.counters["anchor_median_ms"] = am;
    state.counters["vs_anchor"] = am > 0 ? m / am : 0;
}

// Runs the routines `iterations` times each on every engine, in an application on the
// offscreen platform unless another is set.
inline int runForms(int argc, char** argv, const std::vector<Routine>& routines, int iterations)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    for (const char* engine : engines())
        for (const auto& [name, fn] : routines)
            benchmark::RegisterBenchmark((std::string(name) + "/" + engine).c_str(),
                                         [fn](benchmark::State& state, const char* e) {
                                             // A database error ends the benchmark with its message.
                                             try {
                                                 fn(state, e);
                                             } catch (const DbError& err) {
                                                 state.SkipWithError(err.message().toStdString().c_str());
                                             }
                                         },
                                         engine)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
    const int rc = run(argc, argv);
    releaseFirms();
    return rc;
}

// One benchmark of a headless-form run: its name, its routine, its fixed count of runs and
// whether the routine times itself (SetIterationTime).
struct FormRun {
    const char* name;
    void (*fn)(benchmark::State&, const char*);
    int iterations;
    bool manualTime = true;
};

// Runs each entry on every engine, in an application on the offscreen platform unless
// another is set.
inline int runFormRuns(int argc, char** argv, const std::vector<FormRun>& runs)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    for (const char* engine : engines())
        for (const FormRun& r : runs) {
            auto* b = benchmark::RegisterBenchmark((std::string(r.name) + "/" + engine).c_str(), r.fn, engine)
                          ->Unit(benchmark::kMillisecond)
                          ->Iterations(r.iterations);
            if (r.manualTime) b->UseManualTime();
        }
    const int rc = run(argc, argv);
    releaseFirms();
    return rc;
}

} // namespace vx::bench
