// The service response times over 1,000,000 slips and ten years of the non-working-day calendar,
// on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL: the pivot's rows counted from one pass
// over the slips (limit 2 s), beside the same read of the slips through bare Qt SQL (limit 1.2
// times: "vs_anchor").
#include "core/db/dialect.h"
#include "core/dataset/dataset.h"
#include "core/db/transaction.h"
#include "fieldteams/arz_cevapsure.h"

#include "benchsupport.h"

#include <QSqlQuery>

namespace {

const int kSlips = vx::bench::benchRows(1'000'000);
constexpr int kDays = 3653; // 2015 to 2024

void fill(vx::Database& db)
{
    const vx::Dialect& d = db.dialect();
    const QString t = d.typedParam(QStringLiteral(":T"), u'D');
    vx::Transaction tr(db);
    // 1 January 2015 is a Thursday: (I + 2) % 7 is 5 on Saturdays and 6 on Sundays.
    db.exec("INSERT INTO CALGUN (TARIH, ISGUN) " + vx::bench::numbers(kDays)
                + QStringLiteral("SELECT %1, CASE WHEN (I + 2) % 7 >= 5 THEN 'E' ELSE '' END FROM N")
                      .arg(d.addDays(t, QStringLiteral("I - 1"))),
            {{"T", QDateTime(QDate(2015, 1, 1), QTime(0, 0))}});
    db.exec("INSERT INTO KART (KODU, CKP, BOLGEKOD) " + vx::bench::numbers(50)
            + "SELECT 'YS' || CAST(I AS VARCHAR(10)), 'S', 'B' || CAST(I % 5 AS VARCHAR(10)) FROM N");
    // Reported through the ten years at ten in the morning, served 0 to 8 days later (a few
    // never), every third with an appointment the day after the report.
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, YSKODU, BTARIH, RTARIH, GTARIH) " + vx::bench::numbers(kSlips)
                + QStringLiteral("SELECT I, 'C' || CAST(I % 20000 AS VARCHAR(10)), 'S1', 'D' || CAST(I % 5 AS VARCHAR(10)), "
                                 "'YS' || CAST(1 + I % 50 AS VARCHAR(10)), %1, CASE WHEN I % 3 = 0 THEN %2 END, "
                                 "CASE WHEN I % 97 = 0 THEN NULL ELSE %3 END FROM N")
                      .arg(d.addDays(t, QStringLiteral("(I * 7) % %1").arg(kDays)),
                           d.addDays(t, QStringLiteral("(I * 7) % %1 + 1").arg(kDays)),
                           d.addDays(t, QStringLiteral("(I * 7) % %1 + I % 9").arg(kDays))),
            {{"T", QDateTime(QDate(2015, 1, 1), QTime(10, 0))}});
    tr.commit();
}

const QStringList kTables{QStringLiteral("ARZ"), QStringLiteral("CALGUN"), QStringLiteral("KART")};

void responseTimes(benchmark::State& state, const char* engine, bool randevu)
{
    vx::testing::TempFirm* f = nullptr;
    try {
        f = vx::bench::firm(engine, kTables, fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = f->db();
    vx::CevapSureKriter k;
    k.RandevuTarihi = randevu;
    const vx::QueryFilter q = vx::cevapSureSorgusu(k);
    const auto oursOnce = [&] {
        vx::DataSet d;
        vx::cevapSureOku(db, k, d);
        int slips = 0;
        for (int r = 0; r < d.RecordCount(); ++r) slips += d.rowValue(r, d.FieldByName(QStringLiteral("ADET"))).toInt();
        return std::pair{d.RecordCount(), slips};
    };
    const auto bareOnce = [&] {
        QSqlQuery b(db.handle());
        b.setForwardOnly(true);
        b.prepare(q.sql);
        for (const auto& [name, value] : q.params) b.bindValue(u':' + name, db.dialect().bindValue(value));
        return vx::bench::bareRead(b);
    };
    double ours = 0, anchor = 0;
    int n = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch a;
        const int bare = bareOnce();
        anchor += a.ms();
        vx::bench::Stopwatch w;
        const auto [rows, slips] = oursOnce();
        ours += w.ms();
        ++n;
        if (slips != bare || rows == 0) state.SkipWithError("the pivot did not count every slip read");
        state.counters["slips"] = slips;
    }
    state.counters["ours_ms"] = ours / std::max(1, n);
    vx::bench::reportAnchor(state, ours / std::max(1, n), anchor / std::max(1, n));
    state.counters["limit_ms"] = 2000;
    state.counters["limit"] = 1.2;
}

void reported(benchmark::State& state, const char* engine)
{
    responseTimes(state, engine, false);
}

void appointment(benchmark::State& state, const char* engine)
{
    responseTimes(state, engine, true);
}

void setup()
{
    vx::bench::registerAll({{"BM_ResponseTimes", reported}, {"BM_ResponseTimesFromAppointment", appointment}},
                           benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("cevapsure", setup);

} // namespace
