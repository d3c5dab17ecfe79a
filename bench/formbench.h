#pragma once
// What the benchmarks of forms driven headless have in common: the routines registered per
// engine with a fixed count of runs, and the medians reported.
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

// Registers the routines to run `iterations` times each on every engine.
inline void registerForms(const std::vector<Routine>& routines, int iterations)
{
    for (const char* engine : engines())
        for (const auto& [name, fn] : routines)
            registerBenchmark(
                std::string(name) + "/" + engine,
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
}

} // namespace vx::bench
