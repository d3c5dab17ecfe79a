// A card over 1,000,000 rows of a 40-column table, on the engine VX_TEST_ENGINE selects: what
// the card form does to open (the list's first page, the record empty; the count after), to open
// one record (read by its key) and to save one changed field (the where-changed update in a
// transaction), each beside the same work done by bare Qt SQL in the same run.
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "testing/testfirm.h"
#include "bench/benchmain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <functional>
#include <memory>

namespace {

constexpr int kRows = 1'000'000;
constexpr int kColumns = 40;

using vx::bench::residentMb;

QString column(int i)
{
    return QStringLiteral("ALAN%1").arg(i, 2, 10, QChar(u'0'));
}

// ALAN00 the key, ALAN01 the name the list is sorted by; the rest text, numbers and dates.
std::unique_ptr<vx::testing::TempFirm> g_firm;
vx::testing::TempFirm& firm()
{
    if (g_firm) return *g_firm;
    g_firm = std::make_unique<vx::testing::TempFirm>();
    vx::Database& db = g_firm->db();
    vx::TableSchema t;
    t.name = "KART40";
    QStringList cols, values;
    for (int i = 0; i < kColumns; ++i) {
        const QChar type = i < 2 ? u'V' : (i % 3 == 0 ? u'F' : (i % 3 == 1 ? u'V' : u'D'));
        t.columns.push_back({column(i), type, type == u'V' ? 40 : 0, i == 0});
        cols << column(i);
        if (i == 0) values << QStringLiteral("'K' || CAST(1000000 + x AS VARCHAR(20))");
        else if (i == 1) values << QStringLiteral("'Kart ' || CAST(1000000 + (CAST(x AS BIGINT) * 7919) % 1000000 AS VARCHAR(20))");
        else if (type == u'F') values << QStringLiteral("x * 0.5");
        else if (type == u'V') values << QStringLiteral("'Değer ' || CAST(x %% 997 AS VARCHAR(10))").replace(QStringLiteral("%%"), QStringLiteral("%"));
        else values << QStringLiteral("NULL");
    }
    t.indexes = {{"PK_KART40", vx::IndexSchema::Primary, {{"ALAN00", false}}},
                 {"IX_KART40_ALAN01", vx::IndexSchema::Plain, {{"ALAN01", false}}}};
    vx::createTable(db, t);
    db.exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                           "INSERT INTO KART40 (%2) SELECT %3 FROM c")
                .arg(kRows)
                .arg(cols.join(u','), values.join(u',')));
    db.exec("VACUUM");
    db.refreshStatistics();
    return *g_firm;
}

const QStringList kListed{"ALAN00", "ALAN01", "ALAN02", "ALAN03", "ALAN04", "ALAN05",
                          "ALAN06", "ALAN07", "ALAN08", "ALAN09", "ALAN10", "ALAN11"};

// The card's two sets: the windowed list of the layout's columns, the record by its key.
struct Card {
    vx::TableDataSet list{&firm().db(), "KART40"};
    vx::TableDataSet master{&firm().db(), "KART40"};
    Card()
    {
        for (const QString& c : kListed) list.addField(c, c == "ALAN03" ? u'F' : u'V', 40);
        list.Windowed = true;
        list.OrderBy = "ALAN01";
        list.KeyFields = {"ALAN00"};
        master.KeyFields = {"ALAN00"};
    }
    // Up to the first screen: the list's count comes after it (BM_ListCount).
    void open()
    {
        list.Open();
        qsizetype chars = 0;
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < list.fieldCount(); ++c) chars += list.rowValue(r, c).toString().size();
        benchmark::DoNotOptimize(chars);
        master.openByKey({});
    }
};

QString key(int i)
{
    return QStringLiteral("K%1").arg(1000000 + 1 + (i * 7919) % kRows);
}

// Best of a few rounds of each, our way and the bare way, in the same run.
// `before` runs untimed ahead of each of ours.
template <class Ours, class Bare>
void versus(benchmark::State& state, Ours ours, Bare bare, int rounds = 20, std::function<void(int)> before = {})
{
    double best = 1e99, bestBare = 1e99;
    const double rssBefore = residentMb();
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            if (before) before(r);
            QElapsedTimer t;
            t.start();
            ours(r);
            best = std::min(best, t.nsecsElapsed() / 1e6);
            t.restart();
            bare(r);
            bestBare = std::min(bestBare, t.nsecsElapsed() / 1e6);
        }
    }
    state.counters["ms"] = best;
    state.counters["bare_qt_ms"] = bestBare;
    vx::bench::reportAnchor(state, best, bestBare);
    state.counters["rss_mb_growth"] = residentMb() - rssBefore;
}

void BM_OpenCard(benchmark::State& state)
{
    QSqlDatabase h = firm().db().handle();
    versus(
        state,
        [](int) {
            Card c;
            c.open();
        },
        [&h](int) {
            QSqlQuery q(h);
            q.exec("SELECT " + kListed.join(u',') + " FROM KART40 ORDER BY ALAN01, ALAN00 LIMIT 200");
            qsizetype chars = 0;
            while (q.next())
                for (int c = 0; c < kListed.size(); ++c) chars += q.value(c).toString().size();
            benchmark::DoNotOptimize(chars);
        },
        5);
}

// The list's count, taken after the first screen (the scroll bar's range, "Kayıt Sayısı").
void BM_ListCount(benchmark::State& state)
{
    QSqlDatabase h = firm().db().handle();
    versus(
        state,
        [](int) {
            Card c;
            c.list.Open();
            benchmark::DoNotOptimize(c.list.RecordCount());
        },
        [&h](int) {
            QSqlQuery q(h);
            q.exec("SELECT " + kListed.join(u',') + " FROM KART40 ORDER BY ALAN01, ALAN00 LIMIT 200");
            while (q.next()) benchmark::DoNotOptimize(q.value(0));
            q.exec("SELECT COUNT(*) FROM KART40");
            q.next();
            benchmark::DoNotOptimize(q.value(0));
        },
        5);
}

void BM_OpenRecord(benchmark::State& state)
{
    Card c;
    c.open();
    QSqlDatabase h = firm().db().handle();
    versus(
        state,
        [&c](int r) {
            c.master.openByKey({key(r)});
            c.master.Edit();
            benchmark::DoNotOptimize(c.master.FieldByName("ALAN01").asString());
            c.master.Cancel();
        },
        [&h](int r) {
            QSqlQuery q(h);
            q.prepare("SELECT * FROM KART40 WHERE ALAN00 = ?");
            q.addBindValue(key(r));
            q.exec();
            q.next();
            benchmark::DoNotOptimize(q.value(1).toString());
        });
}

void BM_SaveOneField(benchmark::State& state)
{
    Card c;
    c.open();
    vx::Database& db = firm().db();
    QSqlDatabase h = db.handle();
    int n = 0;
    versus(
        state,
        [&](int) {
            c.master.FieldByName("ALAN04").setValue(QStringLiteral("Kaydedildi %1").arg(++n));
            vx::Transaction t(db);
            c.master.Post();
            t.commit();
        },
        [&](int r) {
            h.transaction();
            QSqlQuery q(h);
            q.prepare("UPDATE KART40 SET ALAN04 = ? WHERE ALAN00 = ? AND ALAN04 = ?");
            q.addBindValue(QStringLiteral("Bare %1").arg(++n));
            q.addBindValue(key(r + 100));
            q.addBindValue(QStringLiteral("Değer %1").arg(0));
            q.exec();
            h.commit();
        },
        20,
        [&](int r) {
            // The record as the entry page opened it.
            c.master.openByKey({key(r)});
            c.master.Edit();
        });
}

void setup()
{
    vx::bench::registerBenchmark("BM_OpenCard", BM_OpenCard)->Unit(benchmark::kMillisecond)->Iterations(1);
    vx::bench::registerBenchmark("BM_ListCount", BM_ListCount)->Unit(benchmark::kMillisecond)->Iterations(1);
    vx::bench::registerBenchmark("BM_OpenRecord", BM_OpenRecord)->Unit(benchmark::kMillisecond)->Iterations(1);
    vx::bench::registerBenchmark("BM_SaveOneField", BM_SaveOneField)->Unit(benchmark::kMillisecond)->Iterations(1);
    vx::bench::atFileEnd([] { g_firm.reset(); });
}

[[maybe_unused]] const bool registered = vx::bench::addFile("card", setup);

} // namespace
