// Survey projects at size: 1,000,000 slips (100,000 of them in the project's month) of 100,000
// customers and 50 technicians. Measured, headless, on SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL:
// - Create: "  Proje Oluştur  " for January 2010 (the match counted, the sample settled, the
//   lines written and drawn per technician, one transaction; each run rebuilds the same
//   project); "limit_ms" 3000 and "limit_vs_anchor" 2 against the counting statement of the
//   match through bare Qt SQL. Beside it the floor: the same INSERT ... SELECT of the lines
//   alone through bare Qt SQL, the old lines deleted first untimed, rolled back
//   ("insert_floor_ms", "floor_vs_anchor").
// - CustomerList: the customer list of a project of 10,000 selected lines re-read on the
//   screen (the statement, the counters, the grid); "limit_ms" 200.
// VX_BENCH_ROWS scales ARZ.
#include "core/db/highestrow.h"
#include "core/db/transaction.h"
#include "crm/anketproje.h"
#include "crm/anketyonet.h"
#include "crm/registerforms.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kCustomers = 100'000;
constexpr int kTechnicians = 50;
constexpr int kListLines = 10'000;
constexpr double kListProject = 500;

// The size of ARZ, from which monthSlips() and the expected counts follow.
int slipRows()
{
    return vx::bench::benchRows();
}

// The slips of the project's month, and so its customers (each once).
int monthSlips()
{
    // Customer numbers repeat after 100,000 slips, so the month is capped there to keep one slip
    // per customer: 500,000 slips give 50,000, but 2,000,000 still give 100,000.
    return std::min(slipRows() / 10, kCustomers);
}

// Writes everything in one transaction. The keys used here, user 7, form F1 and status 1, are the
// ones january2010() asks for and must change together with it.
void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO KULLAN (KNO, ADI) VALUES ('7', 'Anketör')");
    db.exec("INSERT INTO SORUFORM (FORMNO, ACIKLAMA, ANKETMI, ANKETADET) VALUES ('F1', 'Memnuniyet', 'E', 0)");
    db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('ISLAH', '1', 'Tamamlandı')");
    for (auto [k, v] : {std::pair{"ANKETDEGERP", "0.5"}, {"ANKETDEGERQ", "0.5"}, {"ANKETDEGERT", "1.96"}, {"ANKETDEGERD", "0.05"}})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)",
                {{"K", QString::fromLatin1(k)}, {"V", QString::fromLatin1(v)}});
    // I - 1 gives T0 to T49, the same codes that I % 50 yields in the slips.
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD) " + vx::bench::numbers(kTechnicians)
            + "SELECT 'T' || CAST(I - 1 AS VARCHAR(3)), 'Teknisyen ' || CAST(I AS VARCHAR(3)) FROM N");
    // Customers are M1 to M100000. The slips use 1 + I % 100000, so slip 1 belongs to M2 and slip
    // 100,000 to M1.
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) " + vx::bench::numbers(kCustomers)
            + "SELECT 'M' || CAST(I AS VARCHAR(7)), 'Müşteri ' || CAST(I AS VARCHAR(7)), 'A' FROM N");
    // The first tenth of the slips in December 2009 (the month before the project's), the rest earlier.
    const QString d = db.dialect().typedParam(QStringLiteral(":D"), u'D');
    // One statement for both parts of the slips: the operator compares the slip number with
    // monthSlips(), so "<=" and ">" split the numbers without overlap or gap.
    const auto slips = [&](const char* op) {
        return "INSERT INTO ARZ (AFIS, KODU, TEKN, ISLAH, GTARIH) " + vx::bench::numbers(slipRows())
               + QStringLiteral("SELECT I, 'M' || CAST(1 + I % %1 AS VARCHAR(7)), 'T' || CAST(I % %2 AS VARCHAR(3)), '1', %3 "
                                "FROM N WHERE I %4 %5")
                     .arg(kCustomers)
                     .arg(kTechnicians)
                     .arg(d, QLatin1String(op))
                     .arg(monthSlips());
    };
    db.exec(slips("<="), {{"D", QDateTime(QDate(2009, 12, 10), QTime(10, 0))}});
    db.exec(slips(">"), {{"D", QDateTime(QDate(2009, 6, 10), QTime(10, 0))}});
    // A project of 10,000 selected lines for the customer list.
    db.exec("INSERT INTO ANKETPRJM (ANKPRJMNO, PROJEADI, FORMNO, KNO, TAMAMLANDI) VALUES (500, '2009 ARALIK', 'F1', '7', '')");
    db.exec("INSERT INTO ANKETPRJH (ANKPRJMNO, KODU, ANKETYAP, AFIS, TEKN) " + vx::bench::numbers(kListLines)
            + QStringLiteral("SELECT 500, 'M' || CAST(1 + I % %1 AS VARCHAR(7)), 'E', I, 'T' || CAST(I % %2 AS VARCHAR(3)) FROM N")
                  .arg(kCustomers)
                  .arg(kTechnicians));
    t.commit();
    // Run after the commit, so the planner's figures describe the filled tables and not empty
    // ones.
    db.refreshStatistics();
}

// Returns null when the engine's firm cannot be had because of a database error; the benchmark is
// then already marked as skipped, and the caller just returns.
vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               vx::bench::formTables({"KART", "PERS", "ARZ", "TEKNIKT", "SORUFORM", "SORUFORH", "SORUFORMM", "SORUFORMH", "ANKETPRJM", "ANKETPRJH", "ANKETPRJKLIST"}),
                               [](vx::Database& db) {
                                   // This session lasts for the fill only; each benchmark opens
                                   // its own as user 7.
                                   vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2010, 1, 15));
                                   fill(db);
                               });
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

vx::AnketKriter january2010()
{
    vx::AnketKriter k;
    k.kno = QStringLiteral("7");
    k.formNo = QStringLiteral("F1");
    k.yil = 2010;
    k.ayAdi = QStringLiteral("OCAK");
    // tarih2 is the last day included, which is why the bare statements add a day and compare with
    // "<".
    std::tie(k.tarih1, k.tarih2) = vx::anketDonemTarihleri(2010, 1);
    k.durumlar = {QStringLiteral("1")};
    return k;
}

// Each iteration times three things in turn: the project built by the program, the bare counting
// of the match, and the bare insert of the lines. The order matters, as the floor replaces the
// lines the first step has just written.
void create(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::testing::SessionScope scope(f->db(), QStringLiteral("7"), QDate(2010, 1, 15));
    vx::testing::ScriptedDialogHost host;
    const vx::AnketKriter k = january2010();
    // A connection of its own, so the floor's transaction and rollback stay apart from the one the
    // program works on.
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery count(bareDb->handle());
    // Prepared once outside the loop; only binding, running and fetching count toward the anchor.
    count.prepare("SELECT COUNT(*) FROM (SELECT K.KODU FROM KART K, ARZ A WHERE A.KODU=K.KODU AND A.TEKN IS NOT NULL "
                  "AND TRIM(A.TEKN)<>'' AND A.ISLAH IN (?) AND A.GTARIH>=? AND A.GTARIH<? GROUP BY K.KODU) X");
    const QString from = QStringLiteral(" FROM KART K, ARZ A WHERE A.KODU=K.KODU AND A.TEKN IS NOT NULL AND TRIM(A.TEKN)<>'' "
                                        "AND A.ISLAH IN (?) AND A.GTARIH>=? AND A.GTARIH<?");
    // Gives one row per customer, that of the highest slip number, with its technician; the
    // floor's insert selects from it.
    const QString highestSlips = vx::rowOfHighest(f->db().dialect(), "K.KODU", "A.AFIS", {"A.TEKN"}, from);
    std::vector<double> ours, anchors, floors;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        // The callback answers yes to every question, so the run does not wait for a user.
        const double no = vx::anketProjeOlustur(f->db(), k, [](const QString&) { return true; });
        // Read before the lines are counted, so the check below is not part of the time.
        ours.push_back(w.ms());
        const int lines = f->db().scalar("SELECT COUNT(*) FROM ANKETPRJH WHERE ANKPRJMNO=:NO", {{"NO", no}}).toInt();
        // A customer has one slip in the month, so the lines must equal the month's slips. The
        // host's texts tell what the program reported if they do not.
        if (no <= 0 || lines != monthSlips()) {
            state.SkipWithError(("the project was not built: " + host.texts().join(" | ").toStdString()).c_str());
            return;
        }
        vx::bench::Stopwatch a;
        count.addBindValue(QStringLiteral("1"));
        count.addBindValue(QDateTime(k.tarih1, QTime(0, 0)));
        // Midnight after the last day as an open upper bound, so a slip at 10:00 on that day is
        // still inside.
        count.addBindValue(QDateTime(k.tarih2.addDays(1), QTime(0, 0)));
        if (!count.exec() || !count.next() || count.value(0).toInt() != monthSlips())
            state.SkipWithError("the anchor counted another number");
        anchors.push_back(a.ms());

        QSqlDatabase h = bareDb->handle();
        h.transaction();
        QSqlQuery floor(h);
        // Removes the lines just built, so that the insert writes into the same state as a rebuild
        // does. It runs before the watch starts.
        floor.exec("DELETE FROM ANKETPRJH WHERE ANKPRJMNO=" + QString::number(qint64(no)));
        floor.prepare("INSERT INTO ANKETPRJH (ANKPRJMNO, KODU, ANKETYAP, AFIS, TEKN) SELECT " + QString::number(qint64(no))
                      + ", X.KODU, 'H', X.AFIS, X.TEKN FROM (" + highestSlips + ") X");
        floor.addBindValue(QStringLiteral("1"));
        floor.addBindValue(QDateTime(k.tarih1, QTime(0, 0)));
        floor.addBindValue(QDateTime(k.tarih2.addDays(1), QTime(0, 0)));
        // Starts after preparing and binding, so the floor is the execution alone.
        vx::bench::Stopwatch fl;
        const bool written = floor.exec() && floor.numRowsAffected() == monthSlips();
        floors.push_back(fl.ms());
        // The text is kept before finish() and the rollback, which could replace it.
        const QString error = floor.lastError().text();
        // Ends the statement first, so that it is no longer active when the transaction is rolled
        // back.
        floor.finish();
        h.rollback();
        if (!written) {
            state.SkipWithError(("the floor wrote another number: " + error.toStdString()).c_str());
            return;
        }
    }
    vx::bench::reportMedians(state, ours, anchors);
    const double floorMs = vx::bench::median(floors);
    state.counters["insert_floor_ms"] = floorMs;
    // Uses the counter that reportMedians() has just set, so it must come after that call. A zero
    // anchor gives 0 instead of a division by zero.
    state.counters["floor_vs_anchor"] = state.counters["anchor_median_ms"] > 0 ? floorMs / state.counters["anchor_median_ms"] : 0;
    // The limits are published beside the results; nothing here compares them.
    state.counters["limit_ms"] = 3000;
    state.counters["limit_vs_anchor"] = 2;
}

void customerList(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::testing::SessionScope scope(f->db(), QStringLiteral("7"), QDate(2010, 1, 15));
    vx::testing::ScriptedDialogHost host;
    vx::registerCrmForms();
    std::unique_ptr<vx::Tfanketyonet> screen(vx::anketyonetAc(false));
    // The project is chosen once, outside the loop; an iteration measures the re-read only.
    screen->aktifProje(kListProject);
    std::vector<double> ours;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        screen->grid_refresh();
        ours.push_back(w.ms());
        // The screen's own label must show 10,000, otherwise a fast but wrong list would pass as a
        // good time.
        if (screen->lblListelenen->text() != QString::number(kListLines)) {
            state.SkipWithError(("the list is not the project's: " + screen->lblListelenen->text().toStdString()).c_str());
            return;
        }
    }
    // No anchor is measured for this one, hence the empty list.
    vx::bench::reportMedians(state, ours, {});
    state.counters["limit_ms"] = 200;
}

void setup()
{
    // Each function receives the engine's name and builds or fetches the firm for it.
    vx::bench::registerForms({{"AnketProje/Create", create}, {"AnketProje/CustomerList", customerList}}, 5);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("anketproje", setup);

} // namespace
