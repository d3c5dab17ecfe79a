// "Görev Detay" at size: 1,000,000 tasks, a user with two authority codes. Measured, headless,
// beside its bare form in the same run:
// - Detail: the task form opened by its number with the list hidden (the authority filter
//   joined to the condition, the dictionary, the screen design, the record read by its key)
//   and closed; "limit_ms" 50 and "limit_vs_anchor" 3. Anchor: the same keyed read of the task
//   by bare Qt SQL, every value read.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL; VX_BENCH_ROWS scales ISTAKIP.
#include "core/db/transaction.h"
#include "organiser/istakip.h"
#include "organiser/registerforms.h"
#include "testing/scripteddialoghost.h"
#include "testing/statementcounter.h"

#include "formbench.h"

#include <QSqlQuery>

namespace {

int taskRows()
{
    return vx::bench::benchRows();
}

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '0650'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_ISTAKIP'");
    vx::Transaction t(db);
    db.exec("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_TEKLIF_PROJE', 'E')");
    for (const char* k : {"ANK", "IST"}) {
        db.exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', :K)", {{"K", QString::fromLatin1(k)}});
        db.exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('YETKIKODU', :K)", {{"K", QString::fromLatin1(k)}});
    }
    db.exec("INSERT INTO PERS (PKODU, KNO) VALUES ('P7', '7')");
    const vx::Params day{{"D", QDateTime(QDate(2026, 6, 1), QTime(9, 0))}};
    const QString d = db.dialect().typedParam(QStringLiteral(":D"), u'D');
    // A quarter of the tasks under each code, the rest under none or a code the user lacks.
    db.exec("INSERT INTO ISTAKIP (REFNO, GOREV, KODU, GVEREN, GALAN, ISLAH, BASTAR, ALARMGVEREN, ALARMGALAN, YETKIKODU) "
                + vx::bench::numbers(taskRows()) + "SELECT I, 'Görev ' || CAST(I AS VARCHAR(10)), 'C' || CAST(I % 9000 AS "
                "VARCHAR(5)), 'P7', 'P' || CAST(I % 50 AS VARCHAR(3)), 'A', " + d
                + ", 'H', 'H', CASE I % 4 WHEN 0 THEN 'ANK' WHEN 1 THEN 'IST' WHEN 2 THEN 'ADN' ELSE NULL END FROM N",
            day);
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                                "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART",
                                "PERS", "ISTAKIP"},
                               [](vx::Database& db) {
                                   vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
                                   fill(db);
                               });
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

// A task the user may see: its number is a multiple of four (code "ANK").
int visibleTask(int i)
{
    return 4 * (1 + (i * 7919) % (taskRows() / 4 - 1));
}

void detail(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::testing::SessionScope scope(f->db(), QStringLiteral("7"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    vx::registerOrganiserForms();
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery keyed(bareDb->handle());
    keyed.prepare("SELECT * FROM ISTAKIP WHERE REFNO = ?");
    std::vector<double> ours, anchors;
    int i = 0;
    for (auto _ : state) {
        const int refno = visibleTask(++i);
        vx::bench::Stopwatch w;
        vx::Tfistakip* form = vx::istakipAc(false, QStringLiteral("REFNO=%1").arg(refno), QStringLiteral("1"), 0, nullptr);
        const bool shown = form && form->istakip.FieldByName(QStringLiteral("REFNO")).asInteger() == refno;
        delete form;
        ours.push_back(w.ms());
        if (!shown) {
            state.SkipWithError(("the task was not shown: " + host.texts().join(" | ").toStdString()).c_str());
            return;
        }
        vx::bench::Stopwatch a;
        keyed.addBindValue(refno);
        if (vx::bench::bareRead(keyed) != 1) state.SkipWithError("the anchor found no task");
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    {
        // The statements one more opening sends, once the session's caches are warm.
        vx::testing::StatementCounter counter;
        delete vx::istakipAc(false, QStringLiteral("REFNO=%1").arg(visibleTask(++i)), QStringLiteral("1"), 0, nullptr);
        state.counters["statements"] = counter.count();
        if (qEnvironmentVariableIsSet("VX_BENCH_TRACE"))
            for (const QString& s : counter.statements()) fprintf(stderr, "%s\n", qPrintable(s));
    }
    state.counters["limit_ms"] = 50;
    state.counters["limit_vs_anchor"] = 3;
}

} // namespace

int main(int argc, char** argv)
{
    return vx::bench::runForms(argc, argv, {{"Istakip/Detail", detail}}, 30);
}
