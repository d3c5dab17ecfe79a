// The recomputation of the life-limited parts over 100,000 parts of 20,000 systems,
// 1,000,000 STOKHAR rows and 300,000 meter readings: one system against 20 ms; every row at
// once against 30 s, with the per-system routine run over every system as its anchor
// (vs_anchor must stay below 1). Each call first marks every part changed, so every row is
// written again. On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "service/omurluhesap.h"

#include "benchsupport.h"

#include <QCoreApplication>

#include <vector>

namespace {

constexpr int kSystems = 20'000;
constexpr int kPerCustomer = 10; // 2,000 customers
constexpr int kCodes = 5;        // life codes a system: 100,000 parts
constexpr int kMoves = 1'000'000;
constexpr int kReadings = 300'000;
constexpr double kOneLimitMs = 20;
constexpr double kAllLimitMs = 30'000;

using vx::bench::numbers;

const QString kKodu = QStringLiteral("C777");
const QString kSisNo = QStringLiteral("7");

void fill(vx::Database& db)
{
    const vx::Dialect& d = db.dialect();
    const QDateTime day(QDate(2023, 1, 1), QTime());
    vx::Transaction t(db);
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', 'CBOMURHES', 'E')");
    // Stock card I is a part of life code I % 5 (a tenth sell something else).
    db.exec("INSERT INTO STOK (STOKKOD, OMURKOD, OMURGUN, OMURADET) " + numbers(60)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), CASE WHEN I > 50 THEN NULL ELSE 'O' || CAST(I % 5 AS VARCHAR(10)) END,"
              " I % 4 * 30, 1000 * I FROM N");
    // System I belongs to customer I / 10 as number I % 10.
    const QString system = QStringLiteral("'C' || CAST(%1 / %2 AS VARCHAR(10)), CAST(%1 % %2 AS VARCHAR(10))");
    db.exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD, ORTOMUR, OMURMIKHESAP, CBOMURGUN, DEVIRNO, DEVIRTAR) "
            + numbers(kSystems * kCodes)
            + QStringLiteral("SELECT %1, 'O' || CAST(I % %3 AS VARCHAR(10)), 0, CASE WHEN I % 2 = 0 THEN 'E' ELSE 'H' END,"
                             " CASE WHEN I % 7 = 0 THEN 90 ELSE 0 END, I % 3 * 1000,"
                             " CASE WHEN I % 11 = 0 THEN %4 END FROM N")
                  .arg(system.arg(QStringLiteral("(I / %1)").arg(kCodes)).arg(kPerCustomer))
                  .arg(kCodes)
                  .arg(d.typedParam(QStringLiteral(":T"), u'D')),
            {{"T", day.addYears(1)}});
    db.exec("INSERT INTO STOKHAR (REFNO, KODU, SISNO, STOKKOD, FISTURU, MIKTAR, BCARPAN, TARIH) " + numbers(kMoves)
            + QStringLiteral("SELECT I, %1, 'S' || CAST(I % 60 AS VARCHAR(10)),"
                             " CASE I % 4 WHEN 0 THEN 'Alış' ELSE 'Satış' END, 1 + I % 3, 1, %2 FROM N")
                  .arg(system.arg(QStringLiteral("(I % %1)").arg(kSystems)).arg(kPerCustomer))
                  .arg(d.addDays(d.typedParam(QStringLiteral(":T"), u'D'), QStringLiteral("I % 365"))),
            {{"T", day}});
    db.exec("INSERT INTO NUMARATORM (FISNO, KODU, TARIH) " + numbers(kReadings)
            + QStringLiteral("SELECT I, 'C' || CAST((I % %1) / %2 AS VARCHAR(10)), %3 FROM N")
                  .arg(kSystems)
                  .arg(kPerCustomer)
                  .arg(d.addDays(d.typedParam(QStringLiteral(":T"), u'D'), QStringLiteral("I % 360"))),
            {{"T", day}});
    db.exec("INSERT INTO NUMARATORH (REFNO, FISNO, SISNO, NUM1) " + numbers(kReadings)
            + QStringLiteral("SELECT I, I, CAST((I % %1) % %2 AS VARCHAR(10)), CASE WHEN I % 13 = 0 THEN 0 ELSE I END FROM N")
                  .arg(kSystems)
                  .arg(kPerCustomer));
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "STOK", "STOKHAR", "OTAKIP", "NUMARATORM", "NUMARATORH"}, fill);
}

// Every part marked as changed, so the run writes every row it computes.
void markAll(vx::Database& db)
{
    db.exec("UPDATE OTAKIP SET NUMSON2=-1");
}

void oneSystem(benchmark::State& state, const char* engine)
{
    vx::bench::run(state, [engine] { return firm(engine); }, QDate(2024, 6, 1), [](vx::Database& db, int) {
        db.exec("UPDATE OTAKIP SET NUMSON2=-1 WHERE KODU=:K AND SISNO=:S", {{"K", kKodu}, {"S", kSisNo}});
        return vx::arz_omurluHesaplaBag(db, kKodu, kSisNo);
    });
    state.counters["limit_ms"] = kOneLimitMs;
}

void everyRow(benchmark::State& state, const char* engine)
{
    std::vector<std::pair<QString, QString>> systems;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2024, 6, 1),
        [](vx::Database& db, int) {
            markAll(db);
            return vx::arz_omurluHesaplaBag(db, QString(), QString());
        },
        [&systems](vx::Database& db, int) {
            markAll(db);
            if (systems.empty()) {
                vx::Query q(db, "SELECT DISTINCT KODU, SISNO FROM OTAKIP");
                q.exec();
                while (q.next()) systems.emplace_back(q.text("KODU"), q.text("SISNO"));
            }
            int written = 0;
            vx::Transaction t(db);
            for (const auto& [kodu, sisno] : systems) written += vx::arz_omurluHesaplaBag(db, kodu, sisno);
            t.commit();
            return written;
        });
    state.counters["limit_ms"] = kAllLimitMs;
    if (vx::testing::TempFirm* f = firm(engine)) {
        state.counters["parts"] = f->db().scalar("SELECT COUNT(*) FROM OTAKIP").toDouble();
        state.counters["moves"] = f->db().scalar("SELECT COUNT(*) FROM STOKHAR").toDouble();
        state.counters["readings"] = f->db().scalar("SELECT COUNT(*) FROM NUMARATORH").toDouble();
    }
}

void setup()
{
    vx::bench::registerAll({{"OmurluOneSystem", oneSystem}, {"OmurluEveryRow", everyRow}}, benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("omurlu", setup);

} // namespace
