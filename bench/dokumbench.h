#pragma once
// What the document-output benchmarks share: the chooser's answers and the measuring against
// the stated limits.
#include "benchmain.h"

#include "framework/u4coklusecenek.h"
#include "reporting/belgesec.h"
#include "testing/scripteddialoghost.h"

#include <QLineEdit>

namespace vx::bench {

// The document chooser names the document `name` for the quotation form; no output way.
inline void scriptDocumentChooser(testing::ScriptedDialogHost& host, const QString& name)
{
    host.onModal("Tfbelgesec", [name] {
        fbelgesec->Edit1->setText(name);
        fbelgesec->SahipSinif = QStringLiteral("Tfteklif");
        fbelgesec->FormShow();
        fbelgesec->ToolButton3Click();
        return fbelgesec->result();
    });
    host.onModal("Tfu4CokluSecenek", [] { return int(QDialog::Rejected); });
}

// The mean time of `ours` against the anchor's, and its added peak memory, against the
// limits (200 MB); over_limit set when one is passed.
template <class Ours, class Anchor>
inline void measureOutput(benchmark::State& state, Ours&& ours, Anchor&& anchor, double limitMs)
{
    double total = 0, added = 0;
    for (auto _ : state) {
        const double before = residentMb();
        resetPeak();
        Stopwatch w;
        ours();
        total += w.ms();
        added = std::max(added, peakMb() - before);
    }
    const double mean = total / double(state.iterations());
    reportAnchor(state, mean, anchor());
    state.counters["ms"] = mean;
    state.counters["limit_ms"] = limitMs;
    state.counters["added_peak_MB"] = added;
    state.counters["limit_MB"] = 200;
    if (mean > limitMs || added > 200) state.counters["over_limit"] = 1;
}

} // namespace vx::bench
