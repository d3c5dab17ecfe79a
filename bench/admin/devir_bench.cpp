// The period carry-over of a firm with 1,000,000 STOKHAR rows (2,000 items in 4 depots, on
// 10 shelves) and 200,000 CARIHAR rows (2,000 accounts in 2 currencies): new database,
// copies, opening balances and clean-up; on SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL. VX_BENCH_ROWS scales the stock rows (accounts are a fifth of them).
#include "core/devirislem.h"
#include "core/db/databaseserver.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "testing/testfirm.h"

#include "benchsupport.h"

#include <QSqlQuery>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

int stockRows()
{
    const int n = qEnvironmentVariableIntValue("VX_BENCH_ROWS");
    return n > 0 ? n : 1'000'000;
}

QString numbers(int n)
{
    return QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<%1) ").arg(n);
}

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO STOK (STOKKOD, GIRFIYAT, GIRPCNS, BIRIM, KDV) " + numbers(2000)
            + "SELECT 'S' || CAST(I-1 AS VARCHAR(10)), I % 50, CASE I % 3 WHEN 0 THEN 'D' WHEN 1 THEN 'E' ELSE 'TL' END, 'ADET', 18 FROM N");
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, RAFKODU, GC, MIKTAR, BCARPAN, TARIH) " + numbers(stockRows())
                + "SELECT I, 'S' || CAST(I % 2000 AS VARCHAR(10)), 'D' || CAST((I / 2000) % 4 AS VARCHAR(10)),"
                  " 'R' || CAST(I % 10 AS VARCHAR(10)), CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END, 1 + I % 7, 1, :T FROM N",
            {{"T", QDateTime(QDate(2026, 3, 1), QTime(0, 0))}});
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, DOVKOD, BA, TUTAR, TUTARTL, HTARIH) " + numbers(stockRows() / 5)
                + "SELECT I, 'C' || CAST(I % 2000 AS VARCHAR(10)), CASE WHEN I % 2 = 0 THEN 'TL' ELSE 'USD' END,"
                  " CASE WHEN I % 3 = 0 THEN 'B' ELSE 'A' END, I % 100, (I % 100) * 30, :T FROM N",
            {{"T", QDateTime(QDate(2026, 3, 1), QTime(0, 0))}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    // Closed by run() while Qt's connection list is there.
    return vx::bench::firm(engine, {"SERVIS", "STOK", "STOKHAR", "CARIHAR"}, fill);
}

void carryOver(benchmark::State& state, const char* engine)
{
    if (std::string(engine) == "pg" && !std::getenv("VX_TEST_PG_PORT")) {
        state.SkipWithError("no PostgreSQL test cluster (VX_TEST_PG_PORT)");
        return;
    }
    vx::testing::TempFirm* f = nullptr;
    try {
        f = firm(engine);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    vx::CarryOverOptions o;
    o.adminUser = qEnvironmentVariable("VX_TEST_PG_USER", "vx");
    o.date = QDate(2026, 12, 19);
    o.chequeDue = QDate(2026, 11, 1);
    o.dollarRate = 30;
    o.euroRate = 35;
    o.localCurrency = "TL";
    int n = 0;
    double ours = 0;
    for (auto _ : state) {
        o.target = QStringLiteral("bench_devir_%1").arg(++n);
        vx::bench::Stopwatch w;
        vx::PeriodCarryOver run(f->db(), o);
        run.run();
        ours += w.ms();
        state.PauseTiming();
        vx::DatabaseServer s(vx::DatabaseServer::serverOf(f->db().info(), o.adminUser, QString()));
        s.drop(o.target);
        state.ResumeTiming();
    }
    state.counters["STOKHAR"] = stockRows();
    state.counters["CARIHAR"] = stockRows() / 5;
    // The anchor: the balances it carries over (per item, depot and shelf; per account and
    // currency), read by bare Qt SQL. The copies into the new database are not in it.
    QSqlQuery stock(f->db().handle()), accounts(f->db().handle());
    stock.setForwardOnly(true);
    accounts.setForwardOnly(true);
    stock.prepare("SELECT STOKKOD, DEPOKOD, RAFKODU, SUM(CASE GC WHEN 'G' THEN MIKTAR*BCARPAN ELSE -MIKTAR*BCARPAN END)"
                  " FROM STOKHAR GROUP BY STOKKOD, DEPOKOD, RAFKODU");
    accounts.prepare("SELECT KODU, DOVKOD, SUM(CASE BA WHEN 'A' THEN TUTAR ELSE -TUTAR END),"
                     " SUM(CASE BA WHEN 'A' THEN TUTARTL ELSE -TUTARTL END) FROM CARIHAR GROUP BY KODU, DOVKOD");
    vx::bench::reportAnchor(state, ours / std::max(1, n), vx::bench::meanMs(2, [&] {
        vx::bench::bareRead(stock);
        vx::bench::bareRead(accounts);
    }));
}

void setup()
{
    vx::bench::registerBenchmark("carryOver/sqlite", carryOver, "sqlite")->Unit(benchmark::kMillisecond)->Iterations(2);
    vx::bench::registerBenchmark("carryOver/pg", carryOver, "pg")->Unit(benchmark::kMillisecond)->Iterations(2);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("devir", setup);

} // namespace
