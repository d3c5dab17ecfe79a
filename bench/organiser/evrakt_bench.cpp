// The document number completed from a typed prefix, over 100,000 EVRAKT numbers under 100
// prefixes ("P0-1" .. "P99-1000"). Measured, headless, beside its bare form in the same run:
// - Prefix: "P42-" typed into EVRAKNO of a new log entry on the open "Evrak Takibi" form, the
//   number completed ("P42-1001"); "limit_ms" 20 and "limit_vs_anchor" 1.5. Anchor: the bare
//   "EVRAKNO LIKE 'P42-%'" statement through Qt SQL, every number read.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL; VX_BENCH_ROWS scales EVRAKT.
#include "core/db/transaction.h"
#include "organiser/evrakt.h"
#include "organiser/registerforms.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlQuery>

namespace {

int logRows()
{
    return vx::bench::benchRows(100'000);
}

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0958','0959')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_EVRAKT'");
    vx::Transaction t(db);
    db.exec("INSERT INTO EVRAKT (REFNO, TARIH, KODU, KONU, EVRAKNO) " + vx::bench::numbers(logRows())
            + "SELECT I, NULL, 'C1', 'Gelen evrak', 'P' || CAST(I % 100 AS VARCHAR(3)) || '-' || CAST((I + 99) / 100 AS "
              "VARCHAR(10)) FROM N");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               vx::bench::formTables({"KART", "EVRAKT"}),
                               [](vx::Database& db) {
                                   vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
                                   fill(db);
                               });
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

void prefix(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    vx::registerOrganiserForms();
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery like(bareDb->handle());
    like.prepare("SELECT EVRAKNO FROM EVRAKT WHERE EVRAKNO LIKE ?");
    vx::Tfevrakt* form = vx::evraktAc();
    form->btnyeniClick();
    vx::Field& evrakno = form->dSet.FieldByName(QStringLiteral("EVRAKNO"));
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        evrakno.setValue(QStringLiteral("P42-"));
        ours.push_back(w.ms());
        if (!evrakno.asString().startsWith(QLatin1String("P42-")) || evrakno.asString() == QLatin1String("P42-")) {
            state.SkipWithError(("the number was not completed: " + evrakno.asString().toStdString()).c_str());
            break;
        }
        vx::bench::Stopwatch a;
        like.addBindValue(QStringLiteral("P42-%"));
        if (vx::bench::bareRead(like) == 0) state.SkipWithError("the anchor found no number");
        anchors.push_back(a.ms());
    }
    state.SetLabel(evrakno.asString().toStdString());
    delete form;
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 20;
    state.counters["limit_vs_anchor"] = 1.5;
}

void setup()
{
    vx::bench::registerForms({{"Evrakt/Prefix", prefix}}, 30);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("evrakt", setup);

} // namespace
