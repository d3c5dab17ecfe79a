// Account movements against 1,000,000 CARIHAR rows, 100,000 of them on the measured account.
// MovementList: the movement list of that account opened for a year and its first screen of
// 200 rows read (the grid reads pages through the windowed store; the count comes after it,
// count_after_ms), beside the bare query's first 200 rows in the same run. TransferSave: a transfer saved with its mirror in the
// movement form, beside the bare single-table cycle's save of one CARIHAR row (what
// recordcycle_bench.cpp measures). Each should stay under 3 times its anchor ("limit",
// "vs_anchor"). On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL; VX_BENCH_ROWS scales
// the table.
#include "accounts/carikart2_carihar2.h"
#include "accounts/cariharekr.h"
#include "accounts/registerforms.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/recordcycle.h"
#include "core/u4alan.h"
#include "core/u4log.h"
#include "testing/scripteddialoghost.h"

#include "benchmain.h"
#include "largefirm.h"
#include "benchsupport.h"

#include <QApplication>
#include <QSqlQuery>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr double kLimit = 3.0;

int rows()
{
    return vx::bench::benchRows();
}

void fill(vx::Database& db)
{
    createTable(db, vx::revisionSchema(vx::readTableSchema(*vx::testing::openSysdef(), "CARIHAR")));
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '0061'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_CARIHAR', 'L_CARIHAR2')");
    vx::Transaction t(db);
    // Every tenth movement is the measured account's, spread over 2021 to 2026.
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, CEVRAK, CACIKLAMA) "
            + vx::bench::numbers(rows())
            + "SELECT I, CASE WHEN I % 10 = 0 THEN 'C1' ELSE 'A' || (I % 9000) END, "
              + db.dialect().addDays(db.dialect().typedParam(QStringLiteral(":D"), u'D'), QStringLiteral("(I % 2190)")) + ", "
              "CASE WHEN I % 2 = 0 THEN 'B' ELSE 'A' END, I % 1000, I % 1000, 'TL', 'F', 'F', 'E-' || I, 'Hareket ' || I "
              "FROM N",
            {{"D", QDateTime(QDate(2021, 1, 1), QTime(0, 0))}});
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('C1', 'K', 'Ölçüm'), ('C2', 'K', 'Karşı')");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               vx::bench::formTables({"KART", "CARIHAR", "KASAH", "KASAM", "TEKPROJE", "KASAMASRAF", "MHFISM", "DOVIZ"}),
                               fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

void movementList(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 6, 1));
    vx::testing::ScriptedDialogHost host;
    vx::registerAccountsForms();
    QSqlQuery bare(db.handle());
    bare.prepare("SELECT * FROM CARIHAR WHERE HTARIH >= ? AND HTARIH < ? AND KODU = ? ORDER BY HTARIH, CREFNO LIMIT 200");
    std::vector<double> ours, anchor, opening, counting;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        auto* form = vx::carikart2_carihar2Ac(QStringLiteral("C1"));
        opening.push_back(w.ms());
        form->tbListe->click();
        vx::DataSet& d = *form->carihar;
        // The first screen is the rows at hand; the list's count comes after it.
        const int shown = std::min(200, d.rowsAtHand());
        for (int r = 0; r < shown; ++r)
            for (int c = 0; c < d.fieldCount(); ++c) benchmark::DoNotOptimize(d.rowValue(r, c));
        const double ms = w.ms();
        vx::bench::Stopwatch counted;
        benchmark::DoNotOptimize(d.RecordCount());
        counting.push_back(counted.ms());
        delete form;
        vx::bench::Stopwatch a;
        bare.bindValue(0, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        bare.bindValue(1, QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
        bare.bindValue(2, QStringLiteral("C1"));
        if (vx::bench::bareRead(bare) != 200) {
            state.SkipWithError("the bare query did not read 200 rows");
            break;
        }
        anchor.push_back(a.ms());
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["limit"] = kLimit;
    state.counters["open_ms"] = vx::bench::median(opening); // the window alone, before its query
    state.counters["count_after_ms"] = vx::bench::median(counting);
    state.counters["account_rows"] = db.scalar("SELECT COUNT(*) FROM CARIHAR WHERE KODU='C1'").toDouble();
}

void transferSave(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 6, 1));
    vx::testing::ScriptedDialogHost host;
    vx::registerAccountsForms();
    auto* form = vx::cariharAc(vx::byField(QStringLiteral("CREFNO"), 0));
    form->btnyeniClick();
    for (const auto& [field, v] : {std::pair<const char*, QVariant>{"KODU", "C1"}, {"ICINSI", "D"}, {"KHKODU", "C2"},
                                   {"TUTAR", 100}, {"CACIKLAMA", "Virman"}})
        form->carihar.FieldByName(QLatin1String(field)).setValue(v);
    try {
        form->btnpostClick();
    } catch (const vx::SilentAbort&) {
    }
    if (form->carihar.FieldByName("KHREFNO").asFloat() == 0) {
        state.SkipWithError(("the transfer was not saved: " + host.texts().join(" | ")).toStdString().c_str());
        delete form;
        return;
    }

    // The anchor: the bare cycle over the same table with its revision copy.
    vx::DataSet record;
    vx::u4AlanlariYapBag("CARIHAR", record, db);
    vx::RecordCycle cycle(record, db, vx::singleTablePolicy("CARIHAR", {"CREFNO"}));
    cycle.bindEvents();
    record.BeforePost = [&db](vx::DataSet&) {
        vx::writeRevisionCopies(db, "CARIHAR", "CREFNO=10", QString(), "U", 0, QString());
    };
    cycle.load({10});

    std::vector<double> ours, anchor;
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (form->carihar.State() == vx::DataSetState::Browse) form->carihar.Edit();
        form->carihar.FieldByName("TUTAR").setValue(100 + n);
        vx::bench::Stopwatch w;
        bool refused = false;
        try {
            form->btnpostClick();
        } catch (const vx::SilentAbort&) {
            refused = true;
        }
        const double ms = w.ms();
        if (refused || form->lastSave() != vx::RecordCycle::Result::Done || !host.texts().isEmpty()) {
            state.SkipWithError(("transfer save failed: " + host.texts().join(" | ")).toStdString().c_str());
            break;
        }
        record.Edit();
        record.FieldByName("TUTAR").setValue(100 + n);
        vx::bench::Stopwatch a;
        if (cycle.save() != vx::RecordCycle::Result::Done) {
            state.SkipWithError("anchor save failed");
            break;
        }
        anchor.push_back(a.ms());
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["limit"] = kLimit;
    delete form;
}

void setup()
{
    vx::bench::registerRuns({{"MovementList", movementList, 30}, {"TransferSave", transferSave, 100}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("carihar", setup);

} // namespace
