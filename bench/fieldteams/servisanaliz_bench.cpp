// The service analyses over 1,000,000 slips of ten years: the repeated calls per customer
// (limit 3 s; at most 0.2x the correlated count per slip) and the monthly analysis (limit 1 s),
// each beside its statement through bare Qt SQL (limit 1.2x).
#include "core/dataset/dataset.h"
#include "core/db/dialect.h"
#include "core/dmderi.h"
#include "fieldteams/arzanalizsorgu.h"

#include "formbench.h"
#include "testing/scripteddialoghost.h"

#include <QSqlQuery>

namespace {

// Fills a firm with generated slips and times two analyses on it, each followed in the same
// iteration by its own statement sent bare. The tekrar and aylik runs share the fill and the bare
// helper, which takes any statement with its named values. tekrar also times the statement made by
// correlated, once and before its loop, as a second yardstick. The limits are published as
// counters beside the medians; the code here does not compare them.
constexpr int kFis = 1000000;
constexpr int kMusteri = 100000;

void fill(vx::Database& db)
{
    const vx::Dialect& d = db.dialect();
    // A slip a year for most customers; every fiftieth customer called ten times within a month.
    const QString gun = d.addDays(d.typedParam(QStringLiteral(":BAS"), u'D'),
                                  QStringLiteral("CASE WHEN (n.i % :M) % 50 = 0 THEN ((n.i % :M) * 7) % 3600 + (n.i / :M) * 3 "
                                                 "ELSE (n.i / :M) * 365 + ((n.i % :M) * 7) % 365 END"));
    db.beginTransaction();
    // With M = 100,000, n.i % M picks the customer and n.i / M the round. Customer 50 gets days
    // 350, 353 and so on to 377, ten slips in 27 days; customer 1 gets days 7, 372, 737 and so on,
    // one in each 365-day step. The latest possible day is 9 * 365 + 364 = 3649, which is
    // 2025-12-28, so no slip falls outside the criteria's dates. M is even, so n.i % 2 gives a
    // customer the same SISNO on all its slips.
    db.exec(QStringLiteral("INSERT INTO ARZ (AFIS, KODU, SISNO, GTARIH, ISLAH, ARZKOD, TEKN) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :N) "
                           "SELECT n.i, 'C' || CAST(n.i % :M AS VARCHAR(10)), CAST(n.i % 2 AS VARCHAR(2)), %1, "
                           "CASE n.i % 5 WHEN 0 THEN 'S' WHEN 1 THEN 'R' WHEN 2 THEN 'A' ELSE 'G' END, 'K1', 'T1' FROM n")
                .arg(gun),
            {{QStringLiteral("N"), kFis}, {QStringLiteral("M"), kMusteri}, {QStringLiteral("BAS"), QDateTime(QDate(2016, 1, 1), QTime(0, 0))}});
    for (const char* k : {"A", "B", "F", "G", "S", "R"})
        db.exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('ISLAH', :K, :K)"), {{QStringLiteral("K"), QLatin1String(k)}});
    db.exec(QStringLiteral("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'ARTKOD', 'A')"));
    db.exec(QStringLiteral("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'BEKKOD', 'B')"));
    db.exec(QStringLiteral("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'BITKOD', 'F')"));
    db.commitTransaction();
    // Refreshed after the commit, so that the planner's figures describe the filled tables.
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "ARZ", "KART", "TEKNIKT", "OKOD", "SIKAYET"},
                           fill);
}

vx::ArzTekrarKriter tekrarKriteri()
{
    // Only the dates are set; the period and the call count keep the defaults of the type, and
    // both statements take them from this one object.
    vx::ArzTekrarKriter k;
    k.gtarih1 = QDate(2016, 1, 1);
    k.gtarih2 = QDate(2025, 12, 31);
    return k;
}

// A statement with its values through bare Qt SQL, every row read.
int bare(vx::Database& db, const vx::AnalizSorgusu& s)
{
    QSqlQuery& q = vx::bench::bare(db, s.sql);
    // The parameter names are stored without the colon that Qt's named placeholders need.
    for (const auto& [ad, deger] : s.params) q.bindValue(u':' + ad, db.dialect().bindValue(deger));
    if (!q.exec()) throw vx::DbError(QStringLiteral("bare"));
    // Adding up text lengths forces the first column of each row to be fetched; the result is not
    // a row count.
    int n = 0;
    while (q.next()) n += q.value(0).toString().size();
    q.finish();
    return n;
}

// The count of the window as a correlated subquery per slip, with the customer's card and the
// system joined inside it, as the statement was first written.
vx::AnalizSorgusu correlated(vx::Database& db, const vx::ArzTekrarKriter& k)
{
    const vx::Dialect& d = db.dialect();
    const vx::QueryFilter dis = vx::arzTekrarKosulYap(db, k, QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("T"));
    // The same criteria are built twice under different aliases, because the inner count has to
    // filter its own slips and not those of the outer query.
    const vx::QueryFilter ic = vx::arzTekrarKosulYap(db, k, QStringLiteral("XA"), QStringLiteral("XK"), QStringLiteral("XT"));
    vx::AnalizSorgusu s;
    // BETWEEN includes its lower end, so a slip that passes the inner filter counts itself. With a
    // period of one month, the first slip of customer 50 counts 10 and its last counts 1, and MAX
    // keeps the 10. The cards are joined with LEFT JOIN since the fill writes no KART or TEKNIKT
    // rows, and an inner join would drop the slips.
    s.sql = QStringLiteral("SELECT Y.KODU, MAX(Y.FIRMA) AS FIRMA, MAX(Y.SONRAKI) AS SERADET FROM (SELECT A.KODU, K.FIRMA, "
                           "(SELECT COUNT(*) FROM ARZ XA LEFT JOIN KART XK ON XK.KODU=XA.KODU LEFT JOIN TEKNIKT XT ON "
                           "XT.KODU=XA.KODU AND XT.SISNO=XA.SISNO WHERE XA.KODU=A.KODU AND XA.GTARIH BETWEEN A.GTARIH AND %1"
                           "%2 AND XA.GTARIH BETWEEN :GTARIH1 AND :GTARIH2) AS SONRAKI FROM ARZ A LEFT JOIN KART K ON "
                           "K.KODU=A.KODU LEFT JOIN TEKNIKT T ON T.KODU=A.KODU AND T.SISNO=A.SISNO WHERE "
                           "A.GTARIH BETWEEN :GTARIH1 AND :GTARIH2%3) Y GROUP BY Y.KODU HAVING MAX(Y.SONRAKI)>:SERADET "
                           "ORDER BY 3 DESC")
                .arg(d.addMonthsClamped(QStringLiteral("A.GTARIH"), QStringLiteral(":PERIYODSONRA")), ic.sql, dis.sql);
    // Only the outer filter's values are passed on, so the inner filter must not use a parameter
    // name that the outer one lacks.
    s.params = dis.params;
    s.params.push_back({QStringLiteral("GTARIH1"), QDateTime(k.gtarih1, QTime(0, 0))});
    s.params.push_back({QStringLiteral("GTARIH2"), QDateTime(k.gtarih2, QTime(0, 0))});
    s.params.push_back({QStringLiteral("SERADET"), k.servisAdedi});
    s.params.push_back({QStringLiteral("PERIYODSONRA"), k.periyod});
    return s;
}

void tekrar(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2025, 12, 31));
    vx::testing::ScriptedDialogHost host;
    const vx::ArzTekrarKriter k = tekrarKriteri();
    std::vector<double> ours, anchors, correlatedMs;
    int groups = 0;
    // The correlated form once: it takes a minute.
    {
        vx::bench::Stopwatch c;
        benchmark::DoNotOptimize(bare(f->db(), correlated(f->db(), k)));
        correlatedMs.push_back(c.ms());
    }
    for (auto _ : state) {
        // A new data set for each iteration, made before the stopwatch starts, so no rows carry
        // over and its construction is not timed.
        vx::DataSet d;
        vx::bench::Stopwatch w;
        groups = vx::arzTekrarOku(d, f->db(), k);
        ours.push_back(w.ms());
        vx::bench::Stopwatch a;
        // Building the statement falls inside the anchor's time as well, not just running it.
        benchmark::DoNotOptimize(bare(f->db(), vx::arzTekrarSorgusu(f->db(), k)));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    const double cm = vx::bench::median(correlatedMs);
    state.counters["correlated_ms"] = cm;
    // A ratio below 1 means the analysis is faster: 3,000 ms against 60,000 ms gives 0.05. The
    // test for zero avoids a division by zero.
    state.counters["vs_correlated"] = cm > 0 ? vx::bench::median(ours) / cm : 0;
    state.counters["groups"] = groups;
    state.counters["limit_ms"] = 3000;
    state.counters["limit_x"] = 1.2;
    state.counters["limit_vs_correlated"] = 0.2;
}

void aylik(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2025, 12, 31));
    vx::testing::ScriptedDialogHost host;
    const vx::ArzAnalizKriter k;
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        vx::DataSet d;
        vx::bench::Stopwatch w;
        // The number of states read doubles as a check on the result, so a fast but wrong read is
        // marked as an error.
        if (vx::arzAnalizOku(d, f->db(), k) != 3) state.SkipWithError("three states expected");
        ours.push_back(w.ms());
        vx::bench::Stopwatch a;
        benchmark::DoNotOptimize(bare(f->db(), vx::arzAnalizSorgusu(f->db(), k)));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 1000;
    state.counters["limit_x"] = 1.2;
}

void setup()
{
    vx::bench::registerForms({{"tekrar_cari", tekrar}, {"aylik", aylik}}, 3);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("servisanaliz", setup);

} // namespace
