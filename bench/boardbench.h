#pragma once
// What the tracking-board benchmarks share: the session on the filled firm with the user's
// choice file, the board opened from its layout and its timer refresh, each beside a bare
// anchor, and the statements that wrote during refreshes that had nothing to change.
#include "core/session.h"
#include "framework/takippanosu.h"
#include "testing/scripteddialoghost.h"
#include "testing/statementcounter.h"

#include "formbench.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace vx::bench {

struct BoardEnv {
    // `choiceFile` the board's file after the user code, `choice` its first line.
    BoardEnv(testing::TempFirm* firm, const QString& choiceFile, const QByteArray& choice)
        : f(firm), scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15))
    {
        session().SistemKlasoru = home.path();
        QFile c(QDir(home.path()).filePath(QStringLiteral("99") + choiceFile));
        c.open(QIODevice::WriteOnly);
        c.write(choice);
    }
    testing::TempFirm* f;
    testing::SessionScope scope;
    testing::ScriptedDialogHost host;
    QTemporaryDir home;
};

inline int boardRows(TakipPanosu* b)
{
    int n = 0;
    for (TVortaEkip5* p : b->kolonlar()) n += p->EkipQuery.RecordCount();
    return n;
}

// A fixed floor of the median (the same statements read through the state index at low load,
// recorded in README.md): `vs_floor` shows a plan gone wrong even where the anchor, sending the
// same statements, goes wrong with it. 0: none.
inline void reportFloor(benchmark::State& state, double floorMs)
{
    if (floorMs <= 0) return;
    state.counters["floor_ms"] = floorMs;
    state.counters["vs_floor"] = state.counters["median_ms"] / floorMs;
}

// The board opened `state`'s times; it must show `columns` columns and `rows` rows.
inline void openBoard(benchmark::State& state, BoardEnv& e, const std::function<TakipPanosu*()>& open, int columns, int rows,
                      const std::function<int(Database&)>& bareRefresh, double limitMs, double floorMs = 0)
{
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        Stopwatch w;
        TakipPanosu* b = open();
        ours.push_back(w.ms());
        if (b->kolonlar().size() != columns || boardRows(b) != rows) state.SkipWithError("not the whole board");
        delete b;
        Stopwatch a;
        benchmark::DoNotOptimize(bareRefresh(e.f->db()));
        anchors.push_back(a.ms());
    }
    reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = limitMs;
    reportFloor(state, floorMs);
}

// One open board's timer refresh `state`'s times; `writes` counts the statements that wrote.
inline void refreshBoard(benchmark::State& state, BoardEnv& e, const std::function<TakipPanosu*()>& open, int rows,
                         const std::function<int(Database&)>& bareRefresh, double limitMs, double floorMs = 0)
{
    TakipPanosu* b = open();
    std::vector<double> ours, anchors;
    int writes = 0;
    for (auto _ : state) {
        testing::StatementCounter n;
        Stopwatch w;
        b->EkipTakipTimerTimer();
        ours.push_back(w.ms());
        for (const QString& s : n.statements()) {
            const QString u = s.toUpper();
            if (u.contains(QLatin1String("UPDATE ")) || u.contains(QLatin1String("INSERT ")) || u.contains(QLatin1String("DELETE ")))
                ++writes;
        }
        if (boardRows(b) != rows) state.SkipWithError("not the whole board");
        Stopwatch a;
        benchmark::DoNotOptimize(bareRefresh(e.f->db()));
        anchors.push_back(a.ms());
    }
    delete b;
    reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = limitMs;
    state.counters["writes"] = writes;
    reportFloor(state, floorMs);
}

} // namespace vx::bench
