// The report-query list over 1,000,000 CARIHAR rows: R_CARI_HAREKET_MRS with its delivered
// layout (a KART column joined, a footer sum) from "Liste" to its first screen of 200 rows and
// its footers, beside the same statement's first 200 rows and its aggregate through bare Qt SQL
// in the same run. Limit: 2 times the anchor ("limit", "vs_anchor"). On SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL; VX_BENCH_ROWS scales the table.
#include "core/dataset/dbdataset.h"
#include "core/db/transaction.h"
#include "reporting/mrs.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"

#include "benchmain.h"
#include "benchsupport.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Reported beside the measured ratio as a counter; exceeding it does not stop the run here.
constexpr double kLimit = 2.0;

// Loads the layout and both tables. The rows are made inside the database by INSERT ... SELECT, so
// even a million of them need no round trip per row.
void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'R_CARI_HAREKET_MRS'");
    vx::Transaction t(db);
    // All values derive from the row number: I = 5001 gives KODU 'C1', a date 621 days after
    // 2021-01-01 (5001 - 2 * 2190), BA 'A' because it is odd, and amounts of 1.
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, CEVRAK, CACIKLAMA) "
            + vx::bench::numbers(vx::bench::benchRows())
            + "SELECT I, 'C' || (I % 5000), "
              + db.dialect().addDays(db.dialect().typedParam(QStringLiteral(":D"), u'D'), QStringLiteral("(I % 2190)")) + ", "
              "CASE WHEN I % 2 = 0 THEN 'B' ELSE 'A' END, I % 1000, I % 1000, 'TL', 'F', 'F', 'E-' || I, 'Hareket ' || I "
              "FROM N",
            {{"D", QDateTime(QDate(2021, 1, 1), QTime(0, 0))}});
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) " + vx::bench::numbers(5000) + "SELECT 'C' || I, 'K', 'Firma ' || I FROM N");
    t.commit();
    // Comes after the commit so that the planner's statistics describe the filled tables; the
    // form's query and the bare one are planned from the same figures.
    db.refreshStatistics();
}

void list(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = nullptr;
    try {
        // The firm stays owned by the bench support, so it is not deleted here. If the engine
        // cannot be reached or filled, the DbError turns into a skipped benchmark and the rest of
        // the run goes on.
        f = vx::bench::firm(engine,
                            {"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLANH",
                             "KART", "CARIHAR", "TEKPROJE", "PARL"},
                            fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db);
    vx::testing::ScriptedDialogHost host;
    std::vector<double> ours, anchor;
    QString sql;
    for (auto _ : state) {
        // The clock covers opening the form, running the list, reading every column of the first
        // 200 rows and the footer texts; it is read before the form is deleted.
        vx::bench::Stopwatch w;
        vx::Tfmrs* form = vx::mrsshwAc(QStringLiteral("R_CARI_HAREKET_MRS"), QStringLiteral("M_CARI_HAREKET_MRS"));
        form->tbListeClick();
        vx::DataSet& d = *form->qSorgu;
        for (int r = 0; r < 200; ++r)
            for (int c = 0; c < d.fieldCount(); ++c) benchmark::DoNotOptimize(d.rowValue(r, c));
        benchmark::DoNotOptimize(form->altToplamMetinleri());
        const double ms = w.ms();
        // The statement is taken while the form still exists, and the anchor then runs exactly
        // this text. After the delete, the reference d is no longer valid either.
        sql = form->SorguSQL;
        delete form;

        vx::bench::Stopwatch a;
        QSqlQuery page(db.handle());
        page.prepare(sql + QStringLiteral(" LIMIT 200"));
        // With fewer than 200 rows the two sides would not do the same work, so the run stops.
        // VX_BENCH_ROWS therefore has to leave the list at least 200 rows.
        if (vx::bench::bareRead(page) != 200) {
            state.SkipWithError(("the bare query did not read 200 rows: " + page.lastError().text()).toStdString().c_str());
            break;
        }
        // The footer's counterpart: the same statement is wrapped as a subquery and summed over
        // all its rows, not over the 200 read above.
        QSqlQuery total(db.handle());
        total.exec(QStringLiteral("select COUNT(*), SUM(Q.") + db.dialect().quoteIdent(QStringLiteral("TUTARTL"))
                   + QStringLiteral(") from (") + sql + QStringLiteral(") Q"));
        total.next();
        benchmark::DoNotOptimize(total.value(1));
        // Both times are stored once the pass has succeeded, so a pass that breaks off leaves
        // neither list with an extra entry.
        anchor.push_back(a.ms());
        ours.push_back(ms);
        // The library expects seconds, so 250 ms is passed as 0.25. Only the form's part is
        // reported; the anchor and the delete stay out of it.
        state.SetIterationTime(ms / 1000.0);
    }
    // Medians keep one slow pass, such as the first with cold caches, from shifting the ratio.
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["limit"] = kLimit;
    state.counters["rows"] = vx::bench::benchRows();
}

void setup()
{
    vx::bench::registerRuns({{"ReportList", list, 10}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("mrs", setup);

} // namespace
