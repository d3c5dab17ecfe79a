// The integration screen at size: 1,000,000 current-account movements over 2024 and 2025,
// three of four posted, and a month of 10,000 unposted ones (January 2026).
// - listing a month's unposted movements (June 2025, about 10,000 of 41,000) against the
//   bare statement on the date index that reads the same rows (vs_anchor, at most 2);
// - posting the 10,000 movements of January 2026, ten-day vouchers with merging on, against
//   5 s on SQLite and 10 s on PostgreSQL (vs_anchor at most 1).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "ledger/integrationrun.h"

#include "benchsupport.h"

#include <QSqlQuery>

namespace {

using vx::bench::numbers;

// Both the number of January rows that fill inserts and the count posting demands after listing.
// fill takes it off rows(), so the total must stay above 10,000.
constexpr int kPosted = 10'000;
// Gives the codes C0 to C499. The KHKODU expressions in fill write 500 out, so the two change
// together.
constexpr int kAccounts = 500;

int rows()
{
    return vx::bench::benchRows(1'000'000);
}

void fill(vx::Database& db)
{
    for (const char* t : {"MHFISM", "MHFISH"})
        createTable(db, vx::revisionSchema(vx::readTableSchema(*vx::testing::openSysdef(), t)));
    const vx::Dialect& d = db.dialect();
    vx::Transaction t(db);
    const int spread = rows() - kPosted;
    // Cash movements (N) and transfers (D) of 500 accounts, every fourth unposted.
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, KHKODU, KASAKOD, "
            "CACIKLAMA, MHFISNO) "
                + numbers(spread) + "SELECT I, 'C' || CAST(I % " + QString::number(kAccounts) + " AS VARCHAR(10)), "
                + d.addDays(d.typedParam(QStringLiteral(":D"), u'D'), QStringLiteral("(I % 730)"))
                + ", CASE WHEN I % 2 = 0 THEN 'B' ELSE 'A' END, I % 1000, I % 1000, 'TL', "
                  "CASE WHEN I % 3 = 0 THEN 'D' ELSE 'N' END, 'C', 'C' || CAST((I + 7) % 500 AS VARCHAR(10)), 'K1', "
                  "'Hareket ' || CAST(I AS VARCHAR(10)), CASE WHEN I % 4 = 0 THEN 0 ELSE 1 END FROM N",
            {{"D", QDateTime(QDate(2024, 1, 1), QTime(10, 30))}});
    // CREFNO goes on from the last row above, so the keys do not collide. MHFISNO is left out
    // here, so these rows count as unposted through NULL, where the older ones carry 0.
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, KHKODU, KASAKOD, "
            "CACIKLAMA) "
                + numbers(kPosted) + "SELECT " + QString::number(spread) + " + I, 'C' || CAST(I % "
                + QString::number(kAccounts) + " AS VARCHAR(10)), "
                + d.addDays(d.typedParam(QStringLiteral(":D"), u'D'), QStringLiteral("(I % 31)"))
                + ", CASE WHEN I % 2 = 0 THEN 'B' ELSE 'A' END, I % 1000, I % 1000, 'TL', "
                  "CASE WHEN I % 3 = 0 THEN 'D' ELSE 'N' END, 'C', 'C' || CAST((I + 7) % 500 AS VARCHAR(10)), 'K1', "
                  "'Hareket ' || CAST(I AS VARCHAR(10)) FROM N",
            {{"D", QDateTime(QDate(2026, 1, 1), QTime(10, 30))}});
    db.exec("INSERT INTO KART (KODU, MUHKODU) " + numbers(kAccounts)
            + "SELECT 'C' || CAST(I - 1 AS VARCHAR(10)), '120.01.' || CAST(I AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO KASAM (KASAKOD, MUHKODU) VALUES ('K1', '100.01')");
    t.commit();
    // Run after the commit, so that the planner's statistics describe the loaded rows.
    db.exec("ANALYZE");
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "KART", "KASAM",
                            "MHENTEGRE", "CARIHAR", "MHFISM", "MHFISH"},
                           fill);
}

template <class Body>
void measure(benchmark::State& state, const char* engine, Body body)
{
    // The firm is passed as a callable, so it is made inside onFirm and not before the call.
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, QDate(2026, 2, 10), body);
}

void listing(benchmark::State& state, const char* engine)
{
    measure(state, engine, [](benchmark::State& state, vx::Database& db) {
        QSqlQuery bare(db.handle());
        // The end of the range is exclusive because the movements carry the time 10:30: a bound of
        // 30 June at midnight would lose that day's rows. COALESCE takes in both forms of
        // unposted, NULL and 0.
        bare.prepare("SELECT H.CREFNO, H.HTARIH, H.KODU, H.ICINSI, H.BA, H.KA, H.KHKODU, H.CACIKLAMA, H.DOVKOD, "
                     "H.TUTAR, H.TUTARTL, H.KASAKOD FROM CARIHAR H WHERE H.HTARIH >= ? AND H.HTARIH < ? "
                     "AND H.KA = 'C' AND (H.ICINSI = 'N' OR H.ICINSI = 'D') AND COALESCE(H.MHFISNO, 0) = 0 "
                     "ORDER BY H.HTARIH");
        double ours = 0, anchor = 0;
        int n = 0, listed = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch a;
            bare.bindValue(0, QDateTime(QDate(2025, 6, 1), QTime(0, 0)));
            bare.bindValue(1, QDateTime(QDate(2025, 7, 1), QTime(0, 0)));
            benchmark::DoNotOptimize(vx::bench::bareRead(bare));
            anchor += a.ms();
            // Building the run and setting its dates is timed along with the refresh.
            vx::bench::Stopwatch w;
            vx::IntegrationRun r(db, 0);
            r.Tarih1 = QDate(2025, 6, 1);
            // The last day itself, where the bare statement binds the day after it.
            r.Tarih2 = QDate(2025, 6, 30);
            r.mhListe_Refresh();
            ours += w.ms();
            listed = r.qchM.RecordCount();
            ++n;
        }
        state.counters["rows"] = listed;
        vx::bench::reportAnchor(state, ours / n, anchor / n);
    });
}

void posting(benchmark::State& state, const char* engine)
{
    const double targetMs = std::string(engine) == "pg" ? 10'000 : 5'000;
    measure(state, engine, [targetMs](benchmark::State& state, vx::Database& db) {
        double ours = 0;
        int n = 0, vouchers = 0;
        for (auto _ : state) {
            // Neither the voucher period nor merging is set here, so the run's defaults are what
            // is timed; changing a default changes this case.
            vx::IntegrationRun r(db, 0);
            r.Tarih1 = QDate(2026, 1, 1);
            r.Tarih2 = QDate(2026, 1, 31);
            r.mhListe_Refresh();
            // A short list would make the posting look fast, so a wrong fill or an incomplete
            // reset of the previous round ends the case here.
            if (r.qchM.RecordCount() != kPosted) throw vx::DbError(QStringLiteral("listed %1").arg(r.qchM.RecordCount()));
            // Started after the listing, so the target covers the posting alone.
            vx::bench::Stopwatch w;
            if (!r.btnfisolusturClick()) throw vx::DbError(r.tmpMesaj.join(u'\n'));
            ours += w.ms();
            vouchers = r.yazilanFisAdedi();
            ++n;
            // The month unposted again for the next round.
            vx::Transaction t(db);
            // The older movements end on 30 December 2025, so the date bound leaves their posting
            // marks alone.
            db.exec("UPDATE CARIHAR SET MHFISNO=0 WHERE HTARIH >= :D", {{"D", QDateTime(QDate(2026, 1, 1), QTime(0, 0))}});
            // Both tables can be emptied whole, since fill puts no vouchers in them.
            db.exec("DELETE FROM MHFISH");
            db.exec("DELETE FROM MHFISM");
            t.commit();
        }
        state.counters["vouchers"] = vouchers;
        // The target takes the anchor's place, so a ratio of 1 means exactly on target.
        vx::bench::reportAnchor(state, ours / n, targetMs);
    });
}

void setup()
{
    vx::bench::registerAll(
        {{"mhListe_Refresh/month of 1M", listing}, {"btnfisolusturClick/10000 ten-day merged", posting}},
        benchmark::kMillisecond);
}

// Initialised at program start, which registers the benchmarks without a call from elsewhere.
[[maybe_unused]] const bool registered = vx::bench::addFile("mhentegrasyon", setup);

} // namespace
