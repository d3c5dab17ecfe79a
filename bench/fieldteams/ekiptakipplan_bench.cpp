// The technician planner at size: 1,000,000 service slips over three years, 2,000 of them
// planned in the week shown, 20 technicians ticked.
// - Week: the week's appointments loaded again; "limit_ms" 300; anchor: its statement through
//   bare Qt SQL, "limit_vs_anchor" 2.
// - Move: one appointment moved to another time and written back (record lock, update,
//   release); "limit_ms" 30; anchor: the bare update.
// Each shown (the scheduler draws the week) and hidden (the planner's own work alone).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/u4yetki.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/ekiptakipplan.h"
#include "fieldteams/registerforms.h"
#include "framework/scheduler.h"

#include "formbench.h"

#include <QTimer>

namespace {

// A Monday, so adding I % 5 days gives Monday to Friday.
const QDate kPazartesi(2024, 8, 12);
constexpr int kFis = 1'000'000;
// Divided by the five working days this is 400 slips a day. The remaining kFis - kHafta slips are
// numbered from 2001 on, so the two inserts never share an AFIS.
constexpr int kHafta = 2'000;

// Dates are bound as midnight of their day, in the filled rows as in the week's bounds, so the
// comparisons on RTARIH meet equal values.
QDateTime gece(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// Builds the week and the bulk around it. In the week, slip 7 falls on Wednesday (7 % 5 = 2) with
// state B (7 % 3 = 1) and technician T8. In the bulk, even numbers lie 7 to 505 days after the
// Monday and odd ones 2 to 600 days before it. Days 0 to 6 are never hit, so the week keeps
// exactly its 2,000 slips.
void fill(vx::Database& db)
{
    vx::Transaction t(db);
    const vx::Dialect& d = db.dialect();
    // Makes a placeholder with its date type stated by the dialect, since these parameters stand
    // in select lists rather than beside a column.
    const auto p = [&](const char* ad) { return d.typedParam(QString::fromLatin1(":") + QLatin1String(ad), u'D'); };
    for (const char* k : {"ARTKOD=A", "BEKKOD=B", "BITKOD=*"}) {
        const QStringList kv = QString::fromLatin1(k).split(u'=');
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', :K, :V)", {{"K", kv[0]}, {"V", kv[1]}});
    }
    db.exec("INSERT INTO PERS (PKODU, SELEMAN) " + vx::bench::numbers(20) + "SELECT 'T' || CAST(I AS VARCHAR(4)), 'E' FROM N");
    // Ticks all 20 technicians for user 99 by copying PERS, so it has to come after the
    // technicians are inserted.
    db.exec("INSERT INTO PARL2 (KNO, PARGRP, PARKOD, PARDATA) SELECT '99', 'ETP_CHKBX', PKODU, PKODU FROM PERS");
    db.exec("INSERT INTO EKIPM (EKIPNO, EKIPADI, TEKN, TEKN2) " + vx::bench::numbers(10)
            + "SELECT I, 'Ekip', 'T' || CAST(I AS VARCHAR(4)), 'T' || CAST(I + 10 AS VARCHAR(4)) FROM N");
    db.exec("INSERT INTO KART (KODU, FIRMA) " + vx::bench::numbers(1000)
            + "SELECT 'C' || CAST(I AS VARCHAR(6)), 'Firma ' || CAST(I AS VARCHAR(6)) FROM N");
    // The week's planned slips: 400 a working day, each with one technician, in the three states.
    db.exec("INSERT INTO ARZ (AFIS, KODU, ISLAH, RTARIH, RSAAT, RSAAT2, TEKN, BARIZ) " + vx::bench::numbers(kHafta)
                + "SELECT I, 'C' || CAST(I % 1000 AS VARCHAR(6)), CASE I % 3 WHEN 0 THEN 'A' WHEN 1 THEN 'B' ELSE '*' END, "
                + d.addDays(p("T"), "I % 5") + ", " + p("S1") + ", " + p("S2")
                + ", 'T' || CAST(I % 20 + 1 AS VARCHAR(4)), 'Arıza' FROM N",
            {{"T", gece(kPazartesi)}, {"S1", vx::timeValue(QTime(10, 0))}, {"S2", vx::timeValue(QTime(11, 0))}});
    // The rest over three years around it, outside the week.
    db.exec("INSERT INTO ARZ (AFIS, KODU, ISLAH, RTARIH, RSAAT, RSAAT2, TEKN, BARIZ) " + vx::bench::numbers(kFis - kHafta)
                + "SELECT " + QString::number(kHafta) + " + I, 'C' || CAST(I % 1000 AS VARCHAR(6)), "
                  "CASE I % 4 WHEN 0 THEN 'A' WHEN 1 THEN 'B' WHEN 2 THEN '*' ELSE 'K' END, "
                + d.addDays(p("T"), "CASE WHEN I % 2 = 0 THEN 7 + I % 500 ELSE -1 - I % 600 END") + ", " + p("S1") + ", "
                + p("S2") + ", 'T' || CAST(I % 20 + 1 AS VARCHAR(4)), 'Arıza' FROM N",
            {{"T", gece(kPazartesi)}, {"S1", vx::timeValue(QTime(10, 0))}, {"S2", vx::timeValue(QTime(11, 0))}});
    t.commit();
    // After the commit, so the statistics count the million slips.
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "PARL2", "NOLAR", "YKILIT", "KULLAN", "KULLANH", "YETKI", "YETKIH", "PERS", "KART",
                            "OKOD", "ARZ", "EKIPM", "AKTSTEP", "GORUSMELER", "YRAPHAR", "YRAPHARM", "YSAHA", "YDOSYAL"},
                           fill);
}

// Runs a statement with named parameters through bare Qt SQL. The database turns it into
// positional form with a list of names, and the values are bound in that order. Names match
// without regard to case. A name without a value in degerler binds nothing and would shift those
// after it, so callers must supply them all. With okunur the rows are read and counted; a failure
// throws DbError on both paths.
int bareRun(vx::Database& db, const QString& sql, const vx::Params& degerler, bool okunur)
{
    const auto& hazir = db.prepared(sql);
    QSqlQuery& q = vx::bench::bare(db, hazir.sql);
    // Follows the statement's names and not the order of the given values, so a name listed more
    // than once is bound each time.
    for (const QString& name : hazir.names)
        for (const auto& [n, v] : degerler)
            if (n.compare(name, Qt::CaseInsensitive) == 0) q.addBindValue(db.dialect().bindValue(v));
    if (!okunur) {
        if (!q.exec()) throw vx::DbError(QStringLiteral("bare: ") + q.lastError().text());
        q.finish();
        return q.numRowsAffected();
    }
    // A negative count means the read failed, as distinct from zero rows.
    const int rows = vx::bench::bareRead(q);
    if (rows < 0) throw vx::DbError(QStringLiteral("bare: ") + q.lastError().text());
    q.finish();
    return rows;
}

// The planner's statement for the week, as it reads it.
QString haftaSql()
{
    // Sixteen technician columns are read: TEKN, TEKN2 and TEKN10 to TEKN23. The upper date bound
    // is exclusive, so callers pass the following Monday. The user's permission filter is appended
    // only when it is not blank, because a bare " and " would break the statement.
    QStringList tekn{"TEKN", "TEKN2"};
    for (int i = 10; i <= 23; ++i) tekn << QStringLiteral("TEKN%1").arg(i);
    return "SELECT AFIS, RTARIH, RSAAT, RSAAT2, KODU, BARIZ, (SELECT FIRMA FROM KART WHERE KART.KODU=ARZ.KODU) AS FIRMA, "
           + tekn.join(", ") + " FROM ARZ WHERE RTARIH>=:D1 AND RTARIH<:D2 AND ISLAH IN (:S0,:S1,:S2)"
           + (vx::u4YetkiFiltre(QString()).trimmed().isEmpty() ? QString() : " and " + vx::u4YetkiFiltre(QString()).trimmed());
}

// Shown, each change is drawn by the scheduler; hidden, only the planner's own work counts.
vx::TfEkipTakipPlan* haftaPlani(bool gorunur)
{
    // The form is opened without a parent, so the caller deletes it. View and date are set before
    // hiding, so shown and hidden runs hold the same week.
    vx::registerFieldteamsForms();
    vx::TfEkipTakipPlan* f = vx::EkipTakipPlanAc(nullptr, QStringLiteral("E"));
    f->cxScheduler1->setView(vx::Scheduler::View::Week);
    f->cxScheduler1->setDate(kPazartesi);
    if (!gorunur) f->hide();
    return f;
}

template <bool Gorunur>
void week(benchmark::State& state, const char* engine)
{
    std::vector<double> ours, anchors;
    int events = 0;
    // The sample lists and the event count live outside this function, so they are still there for
    // the report once the firm's part has ended.
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, kPazartesi, [&](benchmark::State& st, vx::Database& db) {
        vx::TfEkipTakipPlan* f = haftaPlani(Gorunur);
        // From 12 August up to but not including 19 August, with the three states fill gives the
        // week's slips.
        const vx::Params p{{"D1", gece(kPazartesi)}, {"D2", gece(kPazartesi.addDays(7))}, {"S0", "A"}, {"S1", "B"}, {"S2", "*"}};
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            f->gecDoldur();
            const double ms = w.ms();
            // The iteration time is set by hand, in seconds, so that the anchor's run in the same
            // loop is left out of it.
            st.SetIterationTime(ms / 1000);
            ours.push_back(ms);
            events = int(f->cxScheduler1->events().size());
            vx::bench::Stopwatch a;
            benchmark::DoNotOptimize(bareRun(db, haftaSql(), p, true));
            anchors.push_back(a.ms());
        }
        // Deleted inside the function, while the database it works on is still at hand.
        delete f;
    });
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["events"] = events;
    state.counters["limit_ms"] = 300;
    state.counters["limit_vs_anchor"] = 2;
}

template <bool Gorunur>
void move(benchmark::State& state, const char* engine)
{
    std::vector<double> ours, anchors;
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, kPazartesi, [&](benchmark::State& st, vx::Database& db) {
        vx::TfEkipTakipPlan* f = haftaPlani(Gorunur);
        // Only the id and the slip number are kept for the whole run; the same appointment is
        // moved each time.
        const int id = f->cxScheduler1->events().front().id;
        const double no = f->cxScheduler1->events().front().field("AFIS").toDouble();
        // Sets the team along with the technician: for T1 the subquery gives team 1, and a
        // technician in no team would give 0.
        const QString sql = "UPDATE ARZ SET RSAAT=:RSAAT, RSAAT2=:RSAAT2, RTARIH=:RTARIH, TEKN=:TEKN, EKIPNO=COALESCE((SELECT "
                            "MIN(EKIPNO) FROM EKIPM WHERE TEKN=:TEKN OR TEKN2=:TEKN),0) WHERE AFIS=:NO";
        int i = 0;
        for (auto _ : st) {
            // Looked up by id each round, since a pointer kept from before a move might no longer
            // be valid.
            const vx::SchedulerEvent* e = f->cxScheduler1->event(id);
            // The hour runs from 8 to 15: round 1 gives 9:00, round 7 gives 15:00, round 8 gives
            // 8:00. Neighbouring rounds differ, and the first differs from the filled 10:00, so
            // each move is a real change. The day stays the same.
            const QDateTime yeni(e->start.date(), QTime(8 + ++i % 8, 0));
            vx::bench::Stopwatch w;
            // The technician's row is kept; only the time changes. A refused move ends the run
            // with an error instead of timing a move that did not happen.
            if (!f->cxScheduler1->moveEventTo(id, yeni, e->resource)) st.SkipWithError("move refused");
            const double ms = w.ms();
            // Stopped once the time is taken, so that its tick does not fall into the anchor or a
            // later round.
            f->Timer1->stop();
            st.SetIterationTime(ms / 1000);
            ours.push_back(ms);
            vx::bench::Stopwatch a;
            // The transaction opens and commits within the anchor's stopwatch, so the cost of the
            // commit is part of it.
            vx::Transaction t(db);
            benchmark::DoNotOptimize(bareRun(db, sql,
                                             {{"RSAAT", vx::timeValue(yeni.time())}, {"RSAAT2", vx::timeValue(yeni.time())},
                                              {"RTARIH", gece(yeni.date())}, {"TEKN", "T1"}, {"NO", no}},
                                             false));
            t.commit();
            anchors.push_back(a.ms());
        }
        delete f;
    });
    vx::bench::reportMedians(state, ours, anchors);
    // Only the absolute limit is set here; the anchor is reported without a ratio limit of its
    // own.
    state.counters["limit_ms"] = 30;
}

// The template argument picks the shown or hidden form, so the difference between a pair of runs
// is the cost of drawing.
void setup()
{
    vx::bench::registerRuns({{"EkipTakipPlan/Week/Shown", week<true>, 10},
                             {"EkipTakipPlan/Week/Hidden", week<false>, 10},
                             {"EkipTakipPlan/Move/Shown", move<true>, 20},
                             {"EkipTakipPlan/Move/Hidden", move<false>, 20}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("ekiptakipplan", setup);

} // namespace
