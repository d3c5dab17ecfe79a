// Serial numbers over 1,000,000 STOKHAR rows and 300,000 STOKHAR_SNO rows: the in-hand test
// of one serial, the 10,000 serials of an item in hand at a depot, the confirmation of a
// dialog of 1,000 serials and the tracking list's first screen; on SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "stock/serinotakip.h"
#include "stock/topluserino.h"
#include "testing/testfirm.h"

#include "benchsupport.h"

#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr int kRows = 1'000'000;
constexpr int kItemSerials = 10'000; // lines 1..10,000: one serial each of item SX at D0
constexpr int kSerials = 300'000;    // lines up to 300,000 carry one serial each
constexpr int kProducts = 2000;
constexpr int kDepots = 4;

using vx::bench::numbers;

const QDateTime kTarih(QDate(2024, 1, 1), QTime(0, 0));
const QDateTime kSonra(QDate(2025, 1, 1), QTime(0, 0));

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, TARIH, KODU, REFNOK) " + numbers(kRows)
                + QStringLiteral("SELECT I, CASE WHEN I<=%3 THEN 'SX' ELSE 'S' || CAST(I % %1 AS VARCHAR(10)) END,"
                                 " 'D' || CAST((I / %1) % %2 AS VARCHAR(10)),"
                                 " CASE WHEN I<=%3 THEN 'G' WHEN I % 3 = 0 THEN 'C' ELSE 'G' END, 1, 1, :TARIH,"
                                 " 'C' || CAST(I % 1000 AS VARCHAR(10)), 0 FROM N")
                      .arg(kProducts)
                      .arg(kDepots)
                      .arg(kItemSerials),
        {{"TARIH", kTarih}});
    db.exec("UPDATE STOKHAR SET DEPOKOD='D0' WHERE STOKKOD='SX'");
    db.exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) " + numbers(kSerials)
            + "SELECT I, 'N' || CAST(I AS VARCHAR(10)), 'Seri ' || CAST(I AS VARCHAR(10)), 0 FROM N");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"STOKHAR", "STOKHAR_SNO", "KART", "STOK", "STKFIS", "IRSM"}, fill);
}

struct Case {
    vx::SeriNoSatiri satir;
    QStringList sadece;
};

// A serial of an ordinary item: line 12,346 holds N12346 of its item at its depot.
Case oneSerial()
{
    const int i = 12346; // an entry line
    return {{QStringLiteral("S%1").arg(i % kProducts), QStringLiteral("D%1").arg((i / kProducts) % kDepots), kSonra, 2e6},
            {QStringLiteral("N%1").arg(i)}};
}
Case itemList()
{
    return {{QStringLiteral("SX"), QStringLiteral("D0"), kSonra, 2e6}, {}};
}
Case confirm1000()
{
    QStringList s;
    for (int i = 1; i <= 1000; ++i) s << QStringLiteral("N%1").arg(i * 7);
    return {{QStringLiteral("SX"), QStringLiteral("D0"), kSonra, 2e6}, s};
}

void inHand(benchmark::State& state, const char* engine, Case (*make)())
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        const Case c = make();
        size_t rows = 0;
        double ours = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            rows = vx::eldekiSeriNolar(f->db(), c.satir, QString(), c.sadece).size();
            ours += w.ms();
            benchmark::DoNotOptimize(rows);
        }
        state.counters["rows"] = double(rows);
        // The anchor: the same statement and values through bare Qt SQL, every row read.
        QSqlQuery bare(f->db().handle());
        bare.setForwardOnly(true);
        bare.prepare(vx::eldekiSeriNoSql(false, int(c.sadece.size())));
        bare.bindValue(QStringLiteral(":STOKKOD"), c.satir.stokKod);
        bare.bindValue(QStringLiteral(":DEPOKOD"), c.satir.depoKod);
        bare.bindValue(QStringLiteral(":TARIH"), f->db().dialect().bindValue(c.satir.tarih));
        bare.bindValue(QStringLiteral(":ANAHTAR"), c.satir.anahtar);
        for (int i = 0; i < c.sadece.size(); ++i) bare.bindValue(QStringLiteral(":S%1").arg(i), c.sadece[i]);
        if (vx::bench::bareRead(bare) != int(rows)) state.SkipWithError("bare: another row count");
        vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(3, [&] { vx::bench::bareRead(bare); }));
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

// The confirmation of a dialog of 1,000 serials: every row tested in one statement.
void confirm(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        const Case c = confirm1000();
        size_t hand = 0;
        double ours = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            const std::vector<bool> r = vx::seriNolarElde(f->db(), c.satir, c.sadece);
            hand = size_t(std::count(r.begin(), r.end(), true));
            ours += w.ms();
        }
        state.counters["inHand"] = double(hand);
        if (hand != size_t(c.sadece.size())) state.SkipWithError("not every serial in hand");
        // The anchor: the item's serials in hand at the depot by bare Qt SQL, every row read.
        QSqlQuery bare(f->db().handle());
        bare.setForwardOnly(true);
        bare.prepare(vx::eldekiSeriNoSql(false, 0));
        bare.bindValue(QStringLiteral(":STOKKOD"), c.satir.stokKod);
        bare.bindValue(QStringLiteral(":DEPOKOD"), c.satir.depoKod);
        bare.bindValue(QStringLiteral(":TARIH"), f->db().dialect().bindValue(c.satir.tarih));
        bare.bindValue(QStringLiteral(":ANAHTAR"), c.satir.anahtar);
        vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(3, [&] { vx::bench::bareRead(bare); }));
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

// The tracking list opened without filters, its first screen (one chunk) read.
void trackingFirstScreen(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        const vx::SeriNoTakipSorgusu q = vx::seriNoTakipSorgusu({});
        int rows = 0;
        double ours = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            vx::QueryDataSet d(&f->db(), q.sql);
            d.Parameters = q.params;
            d.Open();
            rows = 0;
            for (d.First(); !d.Eof() && rows < 40; d.Next()) {
                benchmark::DoNotOptimize(d.FieldByName(QStringLiteral("SERINO")).asString());
                ++rows;
            }
            ours += w.ms();
        }
        state.counters["rows"] = double(rows);
        // The anchor: the same statement through bare Qt SQL, its first 40 rows read.
        QSqlQuery bare(f->db().handle());
        bare.setForwardOnly(true);
        bare.prepare(q.sql);
        auto first = [&] {
            bare.exec();
            for (int i = 0; i < 40 && bare.next(); ++i) benchmark::DoNotOptimize(bare.value(1));
            bare.finish();
        };
        vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(3, first));
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void setup()
{
    for (const char* engine : vx::bench::engines()) {
        const std::string e = engine;
        vx::bench::registerBenchmark(("inHandOne/" + e).c_str(), inHand, engine, &oneSerial)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        vx::bench::registerBenchmark(("itemInHand10000/" + e).c_str(), inHand, engine, &itemList)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        vx::bench::registerBenchmark(("confirm1000/" + e).c_str(), confirm, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        vx::bench::registerBenchmark(("trackingFirstScreen/" + e).c_str(), trackingFirstScreen, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

[[maybe_unused]] const bool registered = vx::bench::addFile("serino", setup);

} // namespace
