// The daily work centre at size: the user has 20,000 reminders (a tenth today), the calendar
// holds 50,000 notes of 20 users over two years, every user ticked; nothing is due for the
// reminder run.
// - Open: the work centre opened (the reminder run, the tree, today's list, the calendar of
//   the day); "limit_ms" 500; anchor: its statements through bare Qt SQL, "limit_vs_anchor" 2.
// - NextWeek: the week view moved on by a week; "limit_ms" 100; anchor as above.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "framework/scheduler.h"
#include "framework/vxapplication.h"
#include "organiser/amyworkday.h"
#include "organiser/animsatici3.h"
#include "organiser/registerforms.h"

#include "formbench.h"

namespace {

// The fixed "today" of the data and of the runs. Rows are dated relative to it, so the counts do
// not depend on the day the bench is run.
const QDate kBugun(2024, 8, 15);

QDateTime gece(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    const vx::Dialect& d = db.dialect();
    // Writes the placeholder with a date type, because in a select list or in day arithmetic the
    // server has no column to take the type from.
    const auto p = [&](const char* ad) { return d.typedParam(QString::fromLatin1(":") + QLatin1String(ad), u'D'); };
    db.exec("INSERT INTO KULLAN (KNO) VALUES ('99')");
    // U1 to U19 make 20 users together with '99'. takvimSecimi builds the same names, so the two
    // must stay in step.
    db.exec("INSERT INTO KULLAN (KNO) " + vx::bench::numbers(19) + "SELECT 'U' || CAST(I AS VARCHAR(4)) FROM N");
    db.exec("INSERT INTO PERS (PKODU, KNO) VALUES ('P99', '99')");
    // Copies one ticked row per user out of KULLAN, so it has to come after both inserts into that
    // table.
    db.exec("INSERT INTO PARL2 (KNO, PARGRP, PARKOD, PARDATA) SELECT '99', 'GIT_CHKBX', KNO, KNO FROM KULLAN");
    // The user's reminders: 2,000 a day for ten days around today, unread and read.
    db.exec("INSERT INTO UYARI (REFNO, KNO, TARIH, SAAT, GRUP, ACIKLAMA, OKUNDU) " + vx::bench::numbers(20'000)
                + "SELECT I, '99', " + d.addDays(p("T"), "(I % 10) - 5")
                + ", " + p("S") + ", CASE I % 3 WHEN 0 THEN 'Pazarlama' WHEN 1 THEN 'Kalite' ELSE 'Bakım' END, "
                  "'Uyarı', CASE WHEN I % 2 = 0 THEN 'E' ELSE 'H' END FROM N",
            {{"T", gece(kBugun)}, {"S", QDateTime(QDate(1899, 12, 30), QTime(9, 0))}});
    // Calendar notes of 20 users over two years.
    db.exec("INSERT INTO UYARI (REFNO, KNO, TARIH, SAAT, SAAT2, GRUP, ACIKLAMA, OKUNDU) " + vx::bench::numbers(50'000)
                + "SELECT 100000 + I, CASE WHEN I % 20 = 0 THEN '99' ELSE 'U' || CAST(I % 20 AS VARCHAR(4)) END, "
                + d.addDays(p("T"), "(I % 730) - 365") + ", " + p("S") + ", " + p("S2")
                + ", 'Takvim', 'Ziyaret', 'H' FROM N",
            {{"T", gece(kBugun)}, {"S", QDateTime(QDate(1899, 12, 30), QTime(10, 0))},
             {"S2", QDateTime(QDate(1899, 12, 30), QTime(11, 0))}});
    // I % 30 leaves 30 different GALAN values, P0 to P29, for the DISTINCT select of the opening
    // to find among 2,000 rows.
    db.exec("INSERT INTO ISTAKIP (REFNO, GALAN, GOREV, BASTAR) " + vx::bench::numbers(2000)
                + "SELECT I, 'P' || CAST(I % 30 AS VARCHAR(4)), 'Görev', " + p("T") + " FROM N",
            {{"T", gece(kBugun)}});
    t.commit();
    db.refreshStatistics();
}

// fill puts rows in five of these tables: KULLAN, PERS, PARL2, UYARI and ISTAKIP.
vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "PARL2", "NOLAR", "UYARI", "KULLAN", "KULLANH", "YETKI", "YETKIH", "PERS", "KART",
                            "OKOD", "ISTAKIP", "ISTAKIPTEL", "TEKNIKT", "CEKM", "CEKH", "TEKLIF", "STKFIS", "GORUSMELER",
                            "ROOT_BOLGE", "SIKAYET", "KYSDOF", "KRH", "EGITIMKH", "EGITIMK", "BTAKIPM", "BTAKIPH", "YKILIT",
                            "YRAPHAR", "YRAPHARM", "YSAHA", "YDOSYAL"},
                           fill);
}

struct Secim {
    QString sql;
    vx::Params degerler;
};

// Runs one statement through bare Qt SQL and returns the number of rows read. A negative count
// from bareRead means failure and is thrown as DbError, so a broken anchor cannot pass for a fast
// one.
int bareRun(vx::Database& db, const Secim& s)
{
    const auto& hazir = db.prepared(s.sql);
    QSqlQuery& q = vx::bench::bare(db, hazir.sql);
    // Binding is by position, in the order db.prepared lists the names, so degerler may hold its
    // values in another order. A name listed twice gets its value twice; one without a value binds
    // nothing and shifts those after it.
    for (const QString& name : hazir.names)
        for (const auto& [n, v] : s.degerler)
            if (n.compare(name, Qt::CaseInsensitive) == 0) q.addBindValue(db.dialect().bindValue(v));
    const int rows = vx::bench::bareRead(q);
    if (rows < 0) throw vx::DbError(QStringLiteral("bare: ") + q.lastError().text());
    q.finish();
    return rows;
}

// The calendar's statement for the days shown, with every user's column.
Secim takvimSecimi(const QDate& ilk, const QDate& son)
{
    Secim s;
    QStringList adlar;
    // The range is half open: for 15 August alone it runs from that midnight up to, but not
    // including, midnight of the 16th. On the filled data that day holds 68 notes.
    s.degerler = {{"D1", gece(ilk)}, {"D2", gece(son.addDays(1))}};
    for (int i = 0; i < 20; ++i) {
        adlar << QStringLiteral(":K%1").arg(i);
        s.degerler.push_back({QStringLiteral("K%1").arg(i), i == 0 ? QStringLiteral("99") : QStringLiteral("U%1").arg(i)});
    }
    s.sql = "SELECT REFNO, KNO, TARIH, SAAT, SAAT2, ACIKLAMA FROM UYARI WHERE GRUP='Takvim' AND TARIH>=:D1 AND TARIH<:D2 "
            "AND KNO IN (" + adlar.join(',') + ") ORDER BY TARIH, SAAT";
    return s;
}

QList<Secim> acilisSecimleri()
{
    const QVariant g1 = gece(kBugun), g2 = gece(kBugun.addDays(1));
    const QString say = "SELECT COUNT(*) FROM UYARI WHERE KNO=:KNO AND COALESCE(OKUNDU,'')<>'E' AND ";
    QList<Secim> r{
        {say + "TARIH>=:G1 AND TARIH<:G2", {{"KNO", "99"}, {"G1", g1}, {"G2", g2}}},
        {say + "TARIH<:G1", {{"KNO", "99"}, {"G1", g1}}},
        {say + "TARIH>=:G2", {{"KNO", "99"}, {"G2", g2}}},
        {"SELECT COUNT(*) FROM ISTAKIPTEL WHERE PKODU=:P AND COALESCE(OKUNDU,'')<>'E'", {{"P", "P99"}}},
        {"SELECT DISTINCT GALAN FROM ISTAKIP WHERE COALESCE(GALAN,'')<>'' ORDER BY GALAN", {}},
        {"SELECT DISTINCT GRUP FROM UYARI WHERE KNO=:KNO AND COALESCE(GRUP,'')<>'' ORDER BY GRUP", {{"KNO", "99"}}},
        {"SELECT KNO FROM KULLAN ORDER BY KNO", {}},
        {"SELECT PARKOD FROM PARL2 WHERE KNO=:KNO AND PARGRP='GIT_CHKBX'", {{"KNO", "99"}}},
        {"SELECT U.* FROM UYARI U WHERE U.KNO=:KNO AND U.TARIH>=:G1 AND U.TARIH<:G2 AND U.GRUP IN (:A,:B,:C,:D) "
         "AND (COALESCE(U.OKUNDU,'')='' OR U.OKUNDU='H') ORDER BY U.TARIH, U.SAAT",
         {{"KNO", "99"}, {"G1", g1}, {"G2", g2}, {"A", "Bakım"}, {"B", "Kalite"}, {"C", "Pazarlama"}, {"D", "Takvim"}}},
        takvimSecimi(kBugun, kBugun)};
    return r;
}

void open(benchmark::State& state, const char* engine)
{
    std::vector<double> ours, anchors;
    int listed = 0, events = 0;
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, kBugun, [&](benchmark::State& st, vx::Database& db) {
        vx::registerOrganiserForms();
        QList<Secim> secimler = acilisSecimleri();
        // Records the reminder run's statements by running it once outside the timing. The
        // recorder holds a reference to secimler, so it is cleared again before the loop;
        // otherwise each opening could add to the list that the anchor replays.
        vx::uyariSecimKaydi([&](const QString& sql, const vx::Params& p) { secimler.push_back({sql, p}); });
        vx::uyariCalistir(db, "99", kBugun);
        vx::uyariSecimKaydi({});
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            vx::Tfamyworkday* f = vx::amyworkdayAc();
            const double ms = w.ms();
            // Google Benchmark takes this time in seconds, hence the division by 1000.
            st.SetIterationTime(ms / 1000);
            ours.push_back(ms);
            // -1 tells a work centre without a list query apart from one whose list is empty.
            listed = f->qry ? f->qry->RecordCount() : -1;
            events = int(f->takvim->events().size());
            delete f;
            vx::bench::Stopwatch a;
            for (const Secim& s : secimler) benchmark::DoNotOptimize(bareRun(db, s));
            anchors.push_back(a.ms());
        }
    });
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["listed"] = listed;
    state.counters["events"] = events;
    state.counters["limit_ms"] = 500;
    state.counters["limit_vs_anchor"] = 2;
}

// One work centre serves all iterations, each a week further on. Twenty such steps from 15 August
// 2024 reach 2 January 2025, still inside the notes, which run to 364 days after kBugun.
void nextWeek(benchmark::State& state, const char* engine)
{
    std::vector<double> ours, anchors;
    int events = 0;
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, kBugun, [&](benchmark::State& st, vx::Database& db) {
        vx::registerOrganiserForms();
        vx::Tfamyworkday* f = vx::amyworkdayAc();
        f->dugumSec(vx::Tfamyworkday::dTakvim, int(vx::Scheduler::View::Week));
        for (auto _ : st) {
            const QDate d = f->takvim->date().addDays(7);
            vx::bench::Stopwatch w;
            f->takvim->setDate(d);
            const double ms = w.ms();
            st.SetIterationTime(ms / 1000);
            ours.push_back(ms);
            events = int(f->takvim->events().size());
            vx::bench::Stopwatch a;
            // Asks the calendar for its first and last day after the move, so the anchor reads the
            // same week that was just shown.
            benchmark::DoNotOptimize(bareRun(db, takvimSecimi(f->takvim->firstDay(), f->takvim->lastDay())));
            anchors.push_back(a.ms());
        }
        // Deleted inside the callback, while the database it was opened on is still at hand.
        delete f;
    });
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["events"] = events;
    state.counters["limit_ms"] = 100;
    state.counters["limit_vs_anchor"] = 2;
}

void setup()
{
    vx::pinLocalTimeZone(); // as the application does at its start
    vx::bench::registerRuns({{"Amyworkday/Open", open, 10}, {"Amyworkday/NextWeek", nextWeek, 20}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("amyworkday", setup);

} // namespace
