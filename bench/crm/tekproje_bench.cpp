// The project planning grid and the project card on SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL: the grid of 300 open projects over 121 days opened (limit 500 ms), beside the plan
// statement read through bare Qt SQL in the same run (limit 2×); 50 changed cells saved (limit
// 100 ms); a new project with 100 steps saved (limit 50 ms).
#include "core/db/transaction.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "crm/registerforms.h"
#include "crm/tekprjpln.h"
#include "crm/tekproje.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QToolButton>

namespace {

// Each benchmark takes a filled database from firm, sets up a session with Oturum, opens its form,
// times one action per pass and hands the collected times to limits. The form is deleted before
// Oturum goes out of scope. openGrid reloads the same window each pass, while saveCells and
// saveProject keep what they saved, so later passes meet data left by earlier ones. openGrid and
// saveProject also check what came out and skip the run with an error if it is wrong.
constexpr int kProjects = 300;
constexpr int kDays = 121;
constexpr int kRuns = 20;
const QDate kStart(2024, 3, 1);

using vx::bench::numbers;

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0661', '0662')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_TEKPROJE', 'L_TEKPROJEH', 'L_TEKPROJEPLN', 'L_GORUSMELER', 'L_SIPDET', "
                                   "'L_TEKLIF')");
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('C1', 'K', 'Firma')");
    // 300 open projects and 30 closed ones; every other day of each open project planned.
    db.exec("INSERT INTO TEKPROJE (PRJNO, PRJKOD, KODU, ISYUZDE, ACIL, KAPALI, TAHSAAT) " + numbers(kProjects + 30)
                + QStringLiteral("SELECT I, 'Proje ' || CAST(I AS VARCHAR(10)), 'C1', 10, 'H', CASE WHEN I > %1 THEN 'E' "
                                 "ELSE 'H' END, 100 FROM N")
                      .arg(kProjects),
            {});
    // d runs 0, 2, 4 up to 120, so 61 days are planned for each of the 300 open projects, 18,300
    // rows in all.
    for (int d = 0; d < kDays; d += 2)
        db.exec("INSERT INTO TEKPRJPLN (PRJNO, TARIH, MIKTAR) " + numbers(kProjects) + "SELECT I, :T, 2 FROM N",
                {{"T", QDateTime(kStart.addDays(d), QTime())}});
    // The remainder deals 1,200 rows round the 300 open projects, four to each: I = 301 lands on
    // project 1 again.
    db.exec("INSERT INTO TEKPRJSH (PRJSHNO, PRJSMNO, PRJNO, SURE) " + numbers(kProjects * 4)
                + QStringLiteral("SELECT I, 1, (I - 1) % %1 + 1, 2 FROM N").arg(kProjects),
            {});
    for (int d : {5, 6, 12, 13})
        db.exec("INSERT INTO CALGUN (TARIH, ISGUN) VALUES (:T, 'E')", {{"T", QDateTime(kStart.addDays(d), QTime())}});
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('TEKPRJNO', 1000)");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KART", "PERS", "STOK", "BELGE", "TEKPROJE", "TEKPROJEH", "TEKPRJSH", "TEKPRJPLN", "TEKLIF", "TEKHAR", "SIPH", "GORUSMELER", "CALGUN"}),
                           fill);
}

// scope is built before the constructor body registers the forms, and is destroyed last, after
// host.
struct Oturum {
    explicit Oturum(vx::testing::TempFirm* f) : scope(f->db(), QStringLiteral("99"), kStart) { vx::registerCrmForms(); }
    vx::testing::SessionScope scope;
    vx::testing::ScriptedDialogHost host;
};

// Opens the planning form unattended: the replaced query screen answers true until this function
// returns. The end date is itself part of the window, so 121 days from 1 March 2024 end on 29
// June.
vx::TfTekprjpln* grid()
{
    auto ekran = vx::queryScreenSeam().scoped([](const QString&, const QString&, QString&, QString&) { return true; });
    vx::TfTekprjpln* f = vx::TekprjplnAc();
    f->aDateEdit1->setDate(kStart);
    f->aDateEdit2->setDate(kStart.addDays(kDays - 1));
    return f;
}

// Empty anchors leave only the millisecond limit. With anchors, either breach sets over_limit: 400
// ms against an anchor of 150 ms is 2.67 times, which counts as over even below 500 ms.
void limits(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& anchors,
            double limitMs)
{
    vx::bench::reportMedians(state, ours, anchors);
    const double m = vx::bench::median(ours), am = vx::bench::median(anchors);
    state.counters["limit_ms"] = limitMs;
    state.counters["over_limit"] = (m > limitMs || (!anchors.empty() && am > 0 && m / am > 2.0)) ? 1 : 0;
}

void openGrid(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    Oturum o(f);
    vx::TfTekprjpln* g = grid();
    QSqlDatabase bare = QSqlDatabase::database(f->db().connectionName());
    std::vector<double> ours, anchors;
    bool ok = true;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        // sorgula stands left of && so that it still runs, and is timed, after an earlier pass
        // returned false.
        ok = g->sorgula() && ok;
        ours.push_back(w.ms());
        vx::bench::Stopwatch a;
        QSqlQuery q(bare);
        q.setForwardOnly(true);
        // The marks become positional, so the values must be bound in the order they stand in the
        // text, start first. The end value is the day after the grid's last one: 30 June, not 29
        // June.
        q.prepare(vx::planSatirSorgusu(f->db().dialect(), QString(), kStart).replace(":BAS", "?").replace(":SON", "?"));
        q.addBindValue(QDateTime(kStart, QTime()));
        q.addBindValue(QDateTime(kStart.addDays(kDays), QTime()));
        if (!q.exec()) throw vx::DbError(q.lastError().text());
        int n = 0;
        while (q.next()) n += q.value(2).toInt();
        benchmark::DoNotOptimize(n);
        anchors.push_back(a.ms());
    }
    // Looks at the last pass's result and must come before the delete. 300 rows mean the 30 closed
    // projects stayed out.
    ok = ok && g->veri()->RecordCount() == kProjects && g->cxGrid2->gridDef().columns.size() == kDays;
    delete g;
    if (!ok) state.SkipWithError("the grid did not show the open projects over the window");
    limits(state, ours, anchors, 500);
}

void saveCells(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    Oturum o(f);
    vx::TfTekprjpln* g = grid();
    g->sorgula();
    std::vector<double> ours;
    int round = 0;
    for (auto _ : state) {
        ++round;
        vx::DataSet& v = *g->veri();
        // 50 cells: new rows, changed rows and cleared rows
        for (int i = 0; i < 50; ++i) {
            // Rows 1, 6, 11 up to 246, all within the 300 loaded, so the 50 cells lie in 50
            // different rows.
            v.setRecNo(i * 5 + 1);
            v.Edit();
            // Adding round moves each cell's value on by one, modulo 4, so no pass saves the
            // values of the pass before: row 1 gets 1 in pass 1 and 2 in pass 2.
            v.FieldByName(vx::planGunAlani(kStart.addDays(i % 10))).setValue((round + i) % 4);
            v.Post();
        }
        vx::bench::Stopwatch w;
        g->kaydet();
        ours.push_back(w.ms());
    }
    delete g;
    limits(state, ours, {}, 100);
}

void saveProject(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    Oturum o(f);
    vx::Tftekproje* k = vx::tekprojeAc(false, true, QString(), nullptr, QString());
    std::vector<double> ours;
    bool ok = true;
    for (auto _ : state) {
        // A form already in Insert is used as it is; the button is pressed just when the dataset
        // is in another state.
        if (k->tekproje.State() != vx::DataSetState::Insert) k->btnyeni->click();
        k->tekproje.FieldByName(QStringLiteral("PRJKOD")).setValue(QStringLiteral("Yeni proje"));
        for (int i = 0; i < 100; ++i) {
            k->adimlar.Append();
            k->adimlar.FieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Adım %1").arg(i));
            k->adimlar.FieldByName(QStringLiteral("TAHBITTAR")).setValue(QDateTime(kStart.addDays(i), QTime()));
            k->adimlar.Post();
        }
        vx::bench::Stopwatch w;
        k->btnpost->click();
        ours.push_back(w.ms());
        ok = ok && k->lastSave() == vx::RecordCycle::Result::Done;
    }
    const double prj = k->prjNo();
    // Counts the steps of the last project only; earlier passes are covered by lastSave in the
    // loop.
    ok = ok && f->db().scalar("SELECT COUNT(*) FROM TEKPROJEH WHERE PRJNO=:P", {{"P", prj}}).toInt() == 100;
    delete k;
    if (!ok) state.SkipWithError("the project was not saved with its steps");
    if (!o.host.texts().isEmpty()) state.SkipWithError(o.host.texts().join(" | ").toStdString().c_str());
    limits(state, ours, {}, 50);
}

void setup()
{
    vx::bench::registerForms(
        {{"PlanGridOpen300x121", openGrid}, {"PlanSave50Cells", saveCells}, {"ProjectSave100Steps", saveProject}},
        kRuns);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("tekproje", setup);

} // namespace
