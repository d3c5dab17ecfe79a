// The shared rules of the field-team, CRM and organiser screens at scale, on SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL:
// - the due dates of 100,000 planned visits of 10,000 contracts in one ordered pass (limit
//   1 s, and 0.1 times the per-visit form, two queries a visit, measured in the same run on a
//   sample of visits and scaled to all of them: "per_visit_ms", "vs_per_visit"; "bare_read_ms"
//   is the plain read of the rows the pass reads);
// - a free condition on 1,000,000 KART rows against the same statement through bare Qt SQL
//   (limit 1.2 times: "vs_anchor").
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "fieldteams/freecondition.h"
#include "fieldteams/maintenancedue.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kContracts = 10'000;
constexpr int kVisitsPerContract = 10;
constexpr int kVisits = kContracts * kVisitsPerContract;
constexpr int kSample = 5'000; // visits asked one by one for the per-visit form
const int kCards = vx::bench::benchRows(1'000'000);

void fillContracts(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO BTAKIPM (BTAKIPMNO, KB, OTELE, OTELESURE, KAPALI) " + vx::bench::numbers(kContracts)
            + "SELECT I, 'B', 'E', CASE WHEN I % 2 = 0 THEN 'E' ELSE 'H' END, 'H' FROM N");
    // Monthly visits from 2026-01-01; every third one done three days late, the rest open.
    db.exec("INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, BAKTAR, GITTAR, KAPALI) " + vx::bench::numbers(kVisits)
                + QStringLiteral("SELECT I, 1 + (I - 1) / %1, %2, CASE WHEN I % 3 = 0 THEN %3 END,"
                                 " CASE WHEN I % 3 = 0 THEN 'E' ELSE 'H' END FROM N")
                      .arg(kVisitsPerContract)
                      .arg(db.dialect().addDays(db.dialect().typedParam(":T", u'D'), QStringLiteral("30 * ((I - 1) % 10)")),
                           db.dialect().addDays(db.dialect().typedParam(":T", u'D'), QStringLiteral("30 * ((I - 1) % 10) + 3"))),
            {{"T", QDateTime(QDate(2026, 1, 1), QTime(0, 0))}});
    t.commit();
}

void fillCards(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, FIRMA, TELEFON, CKP) " + vx::bench::numbers(kCards)
            + "SELECT 'K' || CAST(I AS VARCHAR(10)), 'Firma ' || CAST(I AS VARCHAR(10)) || ' Ltd',"
              " '0212 ' || CAST(I % 10000 AS VARCHAR(10)), 'K' FROM N");
    t.commit();
}

const QStringList kTables{QStringLiteral("YSAHA"), QStringLiteral("BTAKIPM"), QStringLiteral("BTAKIPH"), QStringLiteral("KART")};

void fill(vx::Database& db)
{
    fillContracts(db);
    fillCards(db);
}

// The firm of the engine, filled at its first use; none (the benchmark skipped) on an error.
vx::testing::TempFirm* filledFirm(benchmark::State& state, const char* engine)
{
    try {
        return vx::bench::firm(engine, kTables, fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

void dueDates(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = filledFirm(state, engine);
    if (!f) return;
    vx::Database& db = f->db();
    double ours = 0;
    int n = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        const auto due = vx::maintenanceDueDates(db);
        ours += w.ms();
        ++n;
        if (due.size() != kVisits) state.SkipWithError("not every visit got a due date");
    }
    // The bare read of the visits the pass reads, for scale.
    QSqlQuery scan(db.handle());
    scan.setForwardOnly(true);
    scan.prepare(QStringLiteral("SELECT A.BTAKIPMNO, A.OTELE, A.OTELESURE, B.BTAKIPHNO, B.BAKTAR, B.GITTAR, B.KAPALI"
                                " FROM BTAKIPM A JOIN BTAKIPH B ON B.BTAKIPMNO = A.BTAKIPMNO ORDER BY B.BTAKIPMNO, B.BAKTAR"));
    vx::bench::Stopwatch sw;
    vx::bench::bareRead(scan);
    state.counters["bare_read_ms"] = sw.ms();
    // The one-query-per-visit form: for each visit, the latest earlier closed late visit and
    // the contract's first two planned dates (its period).
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT BAKTAR, GITTAR FROM BTAKIPH WHERE BTAKIPMNO = :M AND BTAKIPHNO <> :H AND KAPALI = 'E'"
                             " AND BAKTAR < :B AND GITTAR > BAKTAR ORDER BY BAKTAR DESC LIMIT 1"));
    QSqlQuery period(db.handle());
    period.setForwardOnly(true);
    period.prepare(QStringLiteral("SELECT BAKTAR FROM BTAKIPH WHERE BTAKIPMNO = :M ORDER BY BAKTAR LIMIT 2"));
    QSqlQuery visits(db.handle());
    visits.setForwardOnly(true);
    visits.exec(QStringLiteral("SELECT BTAKIPMNO, BTAKIPHNO, BAKTAR FROM BTAKIPH ORDER BY BTAKIPHNO LIMIT %1").arg(kSample));
    vx::bench::Stopwatch w;
    int asked = 0;
    while (visits.next()) {
        q.bindValue(QStringLiteral(":M"), visits.value(0));
        q.bindValue(QStringLiteral(":H"), visits.value(1));
        q.bindValue(QStringLiteral(":B"), visits.value(2));
        if (!q.exec()) {
            state.SkipWithError(q.lastError().text().toStdString().c_str());
            return;
        }
        while (q.next()) benchmark::DoNotOptimize(q.value(1));
        period.bindValue(QStringLiteral(":M"), visits.value(0));
        if (!period.exec()) {
            state.SkipWithError(period.lastError().text().toStdString().c_str());
            return;
        }
        while (period.next()) benchmark::DoNotOptimize(period.value(0));
        ++asked;
    }
    const double perVisit = asked ? w.ms() / asked * kVisits : 0;
    state.counters["ours_ms"] = ours / std::max(1, n);
    state.counters["per_visit_ms"] = perVisit;
    state.counters["vs_per_visit"] = perVisit > 0 ? ours / std::max(1, n) / perVisit : 0;
    state.counters["limit_ms"] = 1000;
    state.counters["limit_vs_per_visit"] = 0.1;
}

void freeCondition(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = filledFirm(state, engine);
    if (!f) return;
    vx::Database& db = f->db();
    const vx::FreeConditionBuilder builder(db, QStringLiteral("KART"), QStringLiteral("A"));
    const QString head = QStringLiteral("SELECT A.KODU, A.FIRMA FROM KART A WHERE A.CKP = 'K'");
    const auto oursOnce = [&] {
        vx::QueryFilter filter;
        builder.add(filter, {QStringLiteral("FIRMA"), QStringLiteral("İÇİNDE"), QStringLiteral("99 lt")}, QStringLiteral("DYN1"));
        vx::Query q(db, head + filter.sql);
        q.bind(filter.params);
        q.setStreaming(true);
        q.exec();
        int rows = 0;
        while (q.next()) {
            benchmark::DoNotOptimize(q.value(1));
            ++rows;
        }
        return rows;
    };
    const auto bareOnce = [&] {
        QSqlQuery q(db.handle());
        q.setForwardOnly(true);
        q.prepare(head + QStringLiteral(" AND A.FIRMA LIKE :DYN1 ESCAPE '\\'"));
        q.bindValue(QStringLiteral(":DYN1"), QStringLiteral("%99 lt%"));
        return vx::bench::bareRead(q);
    };
    double ours = 0, anchor = 0;
    int n = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch a;
        const int bare = bareOnce();
        anchor += a.ms();
        vx::bench::Stopwatch w;
        const int rows = oursOnce();
        ours += w.ms();
        ++n;
        if (rows != bare || rows == 0) state.SkipWithError("the two statements found different rows");
    }
    vx::bench::reportAnchor(state, ours / std::max(1, n), anchor / std::max(1, n));
    state.counters["limit"] = 1.2;
}

void setup()
{
    vx::bench::registerAll({{"BM_DueDates", dueDates}, {"BM_FreeCondition", freeCondition}}, benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("sharedrules", setup);

} // namespace
