// The record history list over 1,000,000 history rows (1,000 days of 1,000 changes in
// KART_LOG, the other fifteen history tables empty), on the engine VX_TEST_ENGINE selects:
// one day of all sixteen kinds, read to the end.
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/u4loglist.h"
#include "testing/testfirm.h"

#include "benchmain.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <memory>

namespace {

constexpr int kDays = 1000;
constexpr int kPerDay = 1000;
const QDate kFirst(2024, 1, 1);
std::unique_ptr<vx::testing::TempFirm> g_firm;

// Creates the history tables and fills KART_LOG on the first call; later calls return the same
// database.
vx::Database& db()
{
    if (g_firm) return g_firm->db();
    g_firm = std::make_unique<vx::testing::TempFirm>();
    vx::Database& d = g_firm->db();
    const auto sysdef = vx::testing::openSysdef();
    for (const vx::LogListeTuru& t : vx::logListeTurleri()) {
        vx::TableSchema log = vx::revisionSchema(vx::readTableSchema(*sysdef, t.tablo));
        // The insert below names six columns only, so those from the seventh on must accept null.
        for (int i = 6; i < log.columns.size(); ++i) log.columns[i].notNull = false;
        vx::createTable(d, log);
    }
    d.beginTransaction();
    // Day d gets the numbers d * 1000 + 1 to d * 1000 + 1000, so no LOGREFNO repeats: day 500 has
    // 500,001 to 501,000. The single transaction around the loop spares a commit per day.
    for (int day = 0; day < kDays; ++day)
        d.exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                              "INSERT INTO KART_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, KODU) "
                              "SELECT %2 + x, 0, 'ALI', :T, 'U', 'K' || CAST(x AS VARCHAR(10)) FROM c")
                   .arg(kPerDay)
                   .arg(qint64(day) * kPerDay),
               {{QStringLiteral("T"), QDateTime(kFirst.addDays(day), QTime(12, 0))}});
    d.commitTransaction();
    d.refreshStatistics();
    return d;
}

void OneDayOfAllKinds(benchmark::State& state)
{
    vx::Database& d = db();
    // The middle of the range, 500 days after the first: 15 May 2025.
    const QDate day = kFirst.addDays(kDays / 2);
    double ours = 0;
    for (auto _ : state) {
        // The watch covers building the statement, binding, running and reading to the end.
        vx::bench::Stopwatch w;
        vx::Params p;
        vx::Query q(d, vx::logListeSorgusu(d.dialect(), -1, day, day, QString(), QString(), p));
        // logListeSorgusu() fills p while it builds the text, so binding can only follow it.
        for (const auto& [k, v] : p) q.bind(k, v);
        q.exec();
        int n = 0;
        while (q.next()) ++n;
        ours += w.ms();
        // Only KART_LOG has rows, so one day of all kinds must give exactly its 1,000.
        if (n != kPerDay) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(n);
    }
    // The anchor: the same statement and values through bare Qt SQL, every row read.
    vx::Params p;
    const QString sql = vx::logListeSorgusu(d.dialect(), -1, day, day, QString(), QString(), p);
    QSqlQuery bare(d.handle());
    bare.setForwardOnly(true);
    bare.prepare(sql);
    // The names in p come without the colon that Qt's named placeholders are bound with.
    for (const auto& [k, v] : p) bare.bindValue(u':' + k, v);
    // This first read checks the count and also warms the statement before the five measured ones.
    if (vx::bench::bareRead(bare) != kPerDay) state.SkipWithError("bare: wrong row count");
    vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(5, [&] { vx::bench::bareRead(bare); }));
}

void setup()
{
    vx::bench::registerBenchmark("OneDayOfAllKinds", OneDayOfAllKinds)->Unit(benchmark::kMillisecond);
    vx::bench::atFileEnd([] { g_firm.reset(); });
}

// Evaluated at program start for its effect, which is to register the benchmarks of this group.
[[maybe_unused]] const bool registered = vx::bench::addFile("loglist", setup);

} // namespace
