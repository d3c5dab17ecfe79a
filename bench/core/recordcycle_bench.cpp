// The save of a single-table form's record of 40 fields with a revision copy: the lock
// released, the copy, the delete and insert, the commit. On the engine VX_TEST_ENGINE selects.
#include "recordcyclebench.h"

#include <QSqlQuery>

#include <algorithm>
#include <memory>

namespace {

using Bench = vx::bench::RecordCycleBench;
constexpr int kFields = Bench::kFields;

// The anchor: the revision copy and the changed field by bare Qt SQL in one transaction.
double bareSaveMs(benchmark::State& state, vx::Database& db, int saves)
{
    QStringList cols;
    for (int i = 0; i < kFields; ++i) cols << QStringLiteral("ALAN%1").arg(i, 2, 10, QChar(u'0'));
    QSqlDatabase h = db.handle();
    QSqlQuery copy(h), update(h);
    copy.prepare(QStringLiteral("INSERT INTO KART40_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, %1) "
                                "SELECT :N, 0, 'A1', :T, 'U', %1 FROM KART40 WHERE ALAN00 = 'K1'")
                     .arg(cols.join(u',')));
    update.prepare(QStringLiteral("UPDATE KART40 SET ALAN03 = :V WHERE ALAN00 = 'K1'"));
    int n = 0;
    return vx::bench::meanMs(std::max(1, saves), [&] {
        ++n;
        h.transaction();
        copy.bindValue(QStringLiteral(":N"), 10'000'000 + n);
        copy.bindValue(QStringLiteral(":T"), QDateTime::currentDateTime());
        update.bindValue(QStringLiteral(":V"), QStringLiteral("Bare %1").arg(n));
        if (!copy.exec() || copy.numRowsAffected() != 1 || !update.exec()) state.SkipWithError("bare save failed");
        h.commit();
    });
}

void BM_SaveWithRevisionCopy(benchmark::State& state)
{
    Bench b;
    int n = 0;
    double ours = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.record.Edit(); // takes the lock, as opening the entry page does
        b.record.FieldByName("ALAN03").setValue(QStringLiteral("Değişti %1").arg(++n));
        state.ResumeTiming();
        vx::bench::Stopwatch w;
        if (b.cycle->save() != vx::RecordCycle::Result::Done) state.SkipWithError("save failed");
        ours += w.ms();
    }
    state.counters["copies"] = b.firm.db().scalar("SELECT COUNT(*) FROM KART40_LOG").toDouble();
    state.counters["locks"] = b.firm.db().scalar("SELECT COUNT(*) FROM YKILIT").toDouble();
    vx::bench::reportAnchor(state, ours / std::max(1, n), bareSaveMs(state, b.firm.db(), n));
}

void setup()
{
    vx::bench::registerBenchmark("BM_SaveWithRevisionCopy", BM_SaveWithRevisionCopy)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("recordcycle", setup);

} // namespace
