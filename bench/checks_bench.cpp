// Time per call of the checks and follow-ups a document save runs for each line, on a firm
// with 1,000,000 STOKHAR and 1,000,000 CARIHAR rows: on SQLite and (when VX_TEST_PG_PORT
// is set) PostgreSQL.
#include "bench/benchsupport.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/u4kontrol.h"
#include "core/u4takip.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// Times four checks on generated rows, with no bare Qt SQL run beside them. main names the
// routines; each goes through run, which takes the engine's firm, filled by fill on first use, and
// has vx::bench::run time the call with a counter i that starts at 1. The codes asked for come
// from i by the same remainders fill used, so they meet existing rows. The routines share one firm
// per engine, so none may leave changed rows behind.
constexpr int kRows = 1'000'000;
constexpr int kProducts = 2000;  // 500 lines each, in one of 4 depots
constexpr int kLots = 50'000;    // 20 lines each
constexpr int kAccounts = 10'000; // 100 movements each
constexpr int kLinesPerDocument = 10;
constexpr int kOrderLines = kRows / kLinesPerDocument; // the first line of each document serves one
constexpr int kLinesPerOrder = 5;

const QDateTime kDate(QDate(2024, 1, 1), QTime(0, 0));

using vx::bench::numbers;

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'STK_BAKIYE_KONT', 'E')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'STK_LOTKNT', 'Lot bakiye')");
    db.exec("INSERT INTO STOK (STOKKOD, KRTSTOK) " + numbers(kProducts)
            + "SELECT 'S' || CAST(I-1 AS VARCHAR(10)), 0 FROM N");
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, LOTNO, GC, FISTURU, MIKTAR, BCARPAN, TARIH, FISNO, IFISNO,"
            " REFNOK, SIPHNO) "
                + numbers(kRows)
                + QStringLiteral("SELECT I, 'S' || CAST(I % %1 AS VARCHAR(10)), 'D' || CAST((I / %1) % 4 AS VARCHAR(10)),"
                                 " 'L' || CAST(I % %2 AS VARCHAR(10)),"
                                 " CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END,"
                                 " CASE WHEN I % 3 = 0 THEN 'Satış' ELSE 'Alış' END,"
                                 " 1 + I % 7, 1, :TARIH, 1 + I / %3, 0, 0,"
                                 " CASE WHEN I % %3 = 0 THEN 1 + I / %3 ELSE 0 END FROM N")
                      .arg(kProducts)
                      .arg(kLots)
                      .arg(kLinesPerDocument),
            {{"TARIH", kDate}});
    db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR, KAPALI) " + numbers(kOrderLines)
                + QStringLiteral("SELECT I, 1 + I / %1, 'S1', 10, 'H' FROM N").arg(kLinesPerOrder),
            {});
    db.exec("INSERT INTO SIPM (SIPNO, KODU, KAPALI) " + numbers(kOrderLines / kLinesPerOrder + 1)
            + "SELECT I, 'C1', 'H' FROM N");
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, BA, TUTARTL, HTARIH) " + numbers(kRows)
                + QStringLiteral("SELECT I, 'C' || CAST(I % %1 AS VARCHAR(10)), CASE WHEN I % 2 = 0 THEN 'A' ELSE 'B' END,"
                                 " I % 1000, :TARIH FROM N")
                      .arg(kAccounts),
            {{"TARIH", kDate}});
    t.commit();
}

// The fill runs ahead of the timed loop, for the first routine on an engine only. `call` must
// return a value, since vx::bench::run hands its result to DoNotOptimize.
template <class Call>
void run(benchmark::State& state, const char* engine, Call call)
{
    vx::bench::run(
        state, [engine] { return vx::bench::firm(engine, {"PARL", "STOK", "STOKHAR", "SIPH", "SIPM", "CARIHAR"}, fill); },
        QDate(2026, 12, 19), call);
}

void stockBalance(benchmark::State& state, const char* engine)
{
    run(state, engine, [](vx::Database&, int i) {
        // The product changes with each call and the depot every 2,000: i = 1 asks for S1 in D0, i
        // = 2000 for S0 in D1. Row i was filled with the same pair.
        const QString stok = QStringLiteral("S%1").arg(i % kProducts);
        const QString depot = QStringLiteral("D%1").arg((i / kProducts) % 4);
        return vx::u4StokBakiyeKontrol(stok, depot, QString(), i, 0, 1, QStringLiteral("C"), false);
    });
}

void accountBalance(benchmark::State& state, const char* engine)
{
    run(state, engine, [](vx::Database&, int i) { return vx::u4CariBakiye(QStringLiteral("C%1").arg(i % kAccounts)); });
}

void batchBalance(benchmark::State& state, const char* engine)
{
    run(state, engine, [](vx::Database&, int i) {
        const int lot = i % kLots;
        // The product has to be the lot's own, hence lot % kProducts: lot 2001 holds S1 only.
        return vx::u4LotKontrol(QStringLiteral("Satış"), QStringLiteral("L%1").arg(lot),
                                QStringLiteral("S%1").arg(lot % kProducts), kDate, 0, kRows / 2);
    });
}

void orderFollowUp(benchmark::State& state, const char* engine)
{
    run(state, engine, [](vx::Database& db, int i) {
        // Each call in a save of its own, rolled back, so every call finds the same rows.
        vx::Transaction t(db);
        // 7919 has no common factor with 100000, so the calls jump between documents and reach
        // each one before repeating: i = 1 gives 7920, i = 2 gives 15839.
        vx::u4SiparisTeslimGuncelle(QStringLiteral("FISNO"), false, 1 + (i * 7919) % (kRows / kLinesPerDocument));
        return 0;
    });
}

} // namespace

int main(int argc, char** argv)
{
    return vx::bench::runAll(argc, argv,
                             {{"u4StokBakiyeKontrol", stockBalance},
                              {"u4CariBakiye", accountBalance},
                              {"u4LotKontrol", batchBalance},
                              {"u4SiparisTeslimGuncelle", orderFollowUp}},
                             benchmark::kMicrosecond);
}
