// The start-up registration of the field-team, CRM and organiser libraries, together,
// against the administration's in the same run: they should stay under 2 times it
// ("limit" and "vs_anchor" in the output). No firm: registration reaches no database.
#include "admin/registerforms.h"
#include "crm/registerforms.h"
#include "fieldteams/registerforms.h"
#include "organiser/registerforms.h"

#include "benchmain.h"

#include <QCoreApplication>

namespace {

constexpr double kLimit = 2.0;
constexpr int kRuns = 200;

void registerLaterLibraries()
{
    vx::registerFieldteamsForms();
    vx::registerCrmForms();
    vx::registerOrganiserForms();
}

void BM_RegisterFieldteamsCrmOrganiser(benchmark::State& state)
{
    double ours = 0, anchor = 0;
    for (auto _ : state) {
        // Alternately, so that both see the same state of the caches.
        anchor += vx::bench::meanMs(kRuns, [] { vx::registerAdminForms(); });
        ours += vx::bench::meanMs(kRuns, registerLaterLibraries);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n;
    vx::bench::reportAnchor(state, ours / n, anchor / n);
    state.counters["limit"] = kLimit;
}

void setup()
{
    vx::bench::registerBenchmark("BM_RegisterFieldteamsCrmOrganiser", BM_RegisterFieldteamsCrmOrganiser)
        ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("startup", setup);

} // namespace
