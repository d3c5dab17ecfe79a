// The lookup dialog over KART with 1,000,000 accounts (the delivered layout, with its
// computed balance column): from the call to the first screen of the list painted, on the
// engine VX_TEST_ENGINE selects.
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/fu4list.h"
#include "framework/u4listac.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "benchmain.h"
#include "gridfloor.h"
#include "listlayout.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableView>

#include <memory>

namespace {

constexpr int kAccounts = 1'000'000;

// Dropped in main before the application goes: a firm left to the exit handlers would close
// its connection after Qt SQL's own connection list is gone.
std::unique_ptr<vx::testing::TempFirm> g_firm;

vx::testing::TempFirm& firm()
{
    std::unique_ptr<vx::testing::TempFirm>& f = g_firm;
    if (f) return *f;
    f = std::make_unique<vx::testing::TempFirm>();
    f->createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "PARL", "YRAPHAR", "YRAPHARM", "KART", "CARIHAR", "KULLANH",
        "KULLANHK"});
    vx::Database& db = f->db();
    {
        vx::Transaction tx(db);
        vx::bench::copyDeliveredLayout(db, QStringLiteral("L_KART"));
        db.exec("INSERT INTO KART (KODU, FIRMA, SEHIR, SEMT, TELEFON, CKP, YETKIKODU) "
                "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " + QString::number(kAccounts) + ") "
                "SELECT '120.' || (1000000 + I), "
                "CASE I % 5 WHEN 0 THEN 'Anadolu Gıda Ltd. Şti.' WHEN 1 THEN 'Boğaziçi Tekstil A.Ş.' WHEN 2 THEN 'Çağlar Yapı' "
                "WHEN 3 THEN 'Ege Otomotiv' ELSE 'İzmir Kırtasiye' END || ' ' || I, "
                "CASE I % 4 WHEN 0 THEN 'ANKARA' WHEN 1 THEN 'İSTANBUL' WHEN 2 THEN 'İZMİR' ELSE 'BURSA' END, "
                "'Merkez', '0312 555 ' || (1000 + I % 9000), 'K', CASE I % 10 WHEN 0 THEN 'B' ELSE '' END FROM N");
        db.exec("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR) "
                "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 200000) "
                "SELECT I, '2026-12-01', '120.' || (1000000 + I % 5000 + 1), CASE I % 2 WHEN 0 THEN 'B' ELSE 'A' END, I % 1000 FROM N");
        db.exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('5', 'A')");
        tx.commit();
    }
    db.refreshStatistics();
    return *f;
}

// The anchor: one bare keyset page of 200 accounts under the condition, through Qt SQL.
double barePageMs(const QString& condition)
{
    QSqlQuery q(firm().db().handle());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT KODU, FIRMA, SEHIR, SEMT, TELEFON, CKP FROM KART WHERE ") + condition
              + QStringLiteral(" ORDER BY KODU LIMIT 200"));
    vx::bench::bareRead(q);
    return vx::bench::meanMs(10, [&] { vx::bench::bareRead(q); });
}

// Turns of the event loop until the grid's count has come; their milliseconds.
double waitForCount(vx::DataGrid& grid)
{
    vx::bench::Stopwatch w;
    while (!grid.model()->countExact()) QApplication::processEvents();
    return w.ms();
}

// u4listAc until the dialog's first screen is painted; then the count comes and the
// dialog is closed.
void openLookup(benchmark::State& state, const char* user)
{
    vx::Database& db = firm().db();
    vx::testing::SessionScope scope(db, QString::fromLatin1(user));
    vx::testing::ScriptedDialogHost host;
    int rows = 0;
    double ours = 0, counted = 0;
    vx::bench::ScreenTexts texts;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        double t = 0;
        host.onModal("Tfu4list", [&] {
            vx::fu4list->show();
            QTableView* v = vx::fu4list->TmpGrid->view();
            benchmark::DoNotOptimize(v->viewport()->grab());
            t = w.ms();
            // The count comes on the next turns of the event loop, after the first screen.
            counted += waitForCount(*vx::fu4list->TmpGrid);
            rows = v->model()->rowCount();
            if (texts.rows.isEmpty()) texts = vx::bench::screenTexts(*v, vx::fu4list->size());
            vx::fu4list->hide();
            return int(vx::mrCancel);
        });
        QString result;
        vx::u4listAc("KART", "CKP='K' or CKP='B'", "", "KODU", "", "", nullptr, "", "", "", result);
        ours += t;
        state.SetIterationTime(t / 1000);
    }
    state.counters["rows"] = rows;
    state.counters["count_after_ms"] = counted / state.iterations();
    const double anchor = barePageMs(vx::listac::yetkiliFiltre(db, "KART", "CKP='K' or CKP='B'"));
    vx::bench::reportAnchor(state, ours / state.iterations(), anchor);
    vx::bench::reportFloor(state, vx::bench::floorMs(texts, true), anchor);
}

void BM_LookupKartAdmin(benchmark::State& state)
{
    openLookup(state, "99");
}

void BM_LookupKartWithAuthority(benchmark::State& state)
{
    openLookup(state, "5");
}

// The same with a start text: positioned on the account typed.
void BM_LookupKartStartText(benchmark::State& state)
{
    vx::Database& db = firm().db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"));
    vx::testing::ScriptedDialogHost host;
    QString focused;
    double ours = 0;
    vx::bench::ScreenTexts texts;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        double t = 0;
        host.onModal("Tfu4list", [&] {
            vx::fu4list->show();
            benchmark::DoNotOptimize(vx::fu4list->TmpGrid->view()->viewport()->grab());
            t = w.ms();
            focused = vx::fu4list->qry().FieldByName("KODU").asString();
            waitForCount(*vx::fu4list->TmpGrid);
            if (texts.rows.isEmpty()) texts = vx::bench::screenTexts(*vx::fu4list->TmpGrid->view(), vx::fu4list->size());
            vx::fu4list->hide();
            return int(vx::mrCancel);
        });
        QString result;
        vx::u4listAc("KART", "", "", "KODU", "", "", nullptr, "120.1750", "", "", result);
        ours += t;
        state.SetIterationTime(t / 1000);
    }
    if (!focused.startsWith("120.1750")) state.SkipWithError("not positioned");
    const double anchor = barePageMs(QStringLiteral("KODU >= '120.1750'"));
    vx::bench::reportAnchor(state, ours / state.iterations(), anchor);
    vx::bench::reportFloor(state, vx::bench::floorMs(texts, true), anchor);
}

// What the list's count costs alone (the store takes it once per open).
void BM_CountOnly(benchmark::State& state)
{
    vx::Database& db = firm().db();
    vx::testing::SessionScope scope(db, QString::fromLatin1(state.range(0) ? "5" : "99"));
    const QString filter = vx::listac::yetkiliFiltre(db, "KART", "CKP='K' or CKP='B'");
    const QString sql = "SELECT COUNT(*) FROM KART WHERE 1=1 and " + filter;
    double ours = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        benchmark::DoNotOptimize(db.scalar(sql));
        ours += w.ms();
    }
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.prepare(sql);
    vx::bench::reportAnchor(state, ours / state.iterations(), vx::bench::meanMs(5, [&] { vx::bench::bareRead(q); }));
}


// The firm is filled before a benchmark starts, outside its time.
void makeFirm(const benchmark::State&)
{
    firm();
}

void setup()
{
    vx::bench::registerBenchmark("BM_CountOnly", BM_CountOnly)
        ->Setup(makeFirm)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    vx::bench::registerBenchmark("BM_LookupKartAdmin", BM_LookupKartAdmin)
        ->Setup(makeFirm)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseManualTime();
    vx::bench::registerBenchmark("BM_LookupKartWithAuthority", BM_LookupKartWithAuthority)
        ->Setup(makeFirm)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseManualTime();
    vx::bench::registerBenchmark("BM_LookupKartStartText", BM_LookupKartStartText)
        ->Setup(makeFirm)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseManualTime();
    vx::bench::atFileEnd([] { g_firm.reset(); });
}

[[maybe_unused]] const bool registered = vx::bench::addFile("lookup", setup);

} // namespace
