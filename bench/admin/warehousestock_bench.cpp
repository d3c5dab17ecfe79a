// The warehouse balance list over 1,000,000 STOKHAR rows (2,000 items in 4 depots): every
// depot and item, and one depot; on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/warehousestock.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "testing/testfirm.h"

#include "benchsupport.h"

#include <QSqlQuery>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// Times a library query against the same SQL run through bare Qt, so the ratio shows what the
// layer around the statement costs. Static initialisation hands setup to the program's file list;
// setup registers each filter and engine pair, and list then gets the filled firm, times the query
// and measures the anchor on the same data. The fill's modulo formulas and the item and depot
// constants must agree, since they produce the matching codes.
constexpr int kRows = 1'000'000;
constexpr int kProducts = 2000;
constexpr int kDepots = 4;

// The first row comes before the limit is tested, so n below 1 still yields one row.
QString numbers(int n)
{
    return QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<%1) ").arg(n);
}

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) " + numbers(kDepots)
            + "SELECT 'D' || CAST(I-1 AS VARCHAR(10)), 'Depo ' || CAST(I-1 AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, SGRUP1) " + numbers(kProducts)
            + "SELECT 'S' || CAST(I-1 AS VARCHAR(10)), 'Ürün ' || CAST(I-1 AS VARCHAR(10)),"
              " 'G' || CAST(I % 10 AS VARCHAR(10)) FROM N");
    // Items change with each row and depots every 2,000 rows, so each item reaches all the depots.
    // Row 5000 becomes item S1000 in depot D2 (5000 / 2000 = 2), type G, quantity 1 + 5000 % 7 =
    // 3.
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, TARIH, KODU, ADRESKOD) "
                + numbers(kRows)
                + QStringLiteral("SELECT I, 'S' || CAST(I % %1 AS VARCHAR(10)), 'D' || CAST((I / %1) % %2 AS VARCHAR(10)),"
                                 " CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END, 1 + I % 7, 1, :TARIH,"
                                 " 'C' || CAST(I % 1000 AS VARCHAR(10)), '' FROM N")
                      .arg(kProducts)
                      .arg(kDepots),
            {{"TARIH", QDateTime(QDate(2024, 1, 1), QTime(0, 0))}});
    t.commit();
    // Statistics as a firm in use has them; without them PostgreSQL plans the filtered list badly.
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    // Closed by run() while Qt's connection list is there.
    return vx::bench::firm(engine, {"DEPO", "STOK", "STOKHAR"}, fill);
}

void list(benchmark::State& state, const char* engine, vx::WarehouseStockFilter filter)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        size_t rows = 0;
        double ours = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            rows = vx::warehouseStockRows(f->db(), filter).size();
            ours += w.ms();
            benchmark::DoNotOptimize(rows);
        }
        state.counters["rows"] = double(rows);
        // The anchor: the same statement and values through bare Qt SQL, every row read.
        const vx::WarehouseStockQuery w = vx::warehouseStockQuery(filter);
        QSqlQuery bare(f->db().handle());
        bare.setForwardOnly(true);
        bare.prepare(w.sql);
        for (const auto& [k, v] : w.params) bare.bindValue(u':' + k, v);
        // This untimed read also warms up the anchor. A failed statement returns -1, which can't
        // match the count and so marks the run as an error.
        if (vx::bench::bareRead(bare) != int(rows)) state.SkipWithError("bare: another row count");
        vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(3, [&] { vx::bench::bareRead(bare); }));
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void setup()
{
    const std::vector<const char*> engines = vx::bench::engines();
    vx::WarehouseStockFilter oneDepot;
    // Equal bounds leave one depot, D2, with 250,000 of the 1,000,000 movements.
    oneDepot.depoFrom = oneDepot.depoTo = QStringLiteral("D2");
    for (const char* engine : engines) {
        vx::bench::registerBenchmark((std::string("all/") + engine).c_str(), list, engine, vx::WarehouseStockFilter {})
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        // The filter is copied into the registered benchmark, which runs after setup has returned.
        vx::bench::registerBenchmark((std::string("oneDepot/") + engine).c_str(), list, engine, oneDepot)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

[[maybe_unused]] const bool registered = vx::bench::addFile("warehousestock", setup);

} // namespace
