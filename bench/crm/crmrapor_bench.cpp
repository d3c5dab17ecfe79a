// The firm statistics and the contacts' special days over 500,000 cards and 2,000,000
// activities: the twelve tables with the prospects' total (limit 2 s) and the special-days list
// of the working month's birthdays (limit 500 ms), each as the window runs it, beside the same
// statements through bare Qt SQL in the same run (limit 1.2×). On SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/transaction.h"
#include "core/params.h"
#include "core/session.h"
#include "crm/kartyetkili_ogun_list.h"
#include "crm/pazdurum.h"
#include "crm/registerforms.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QToolButton>

namespace {

// Kept at a quarter of the activities whatever the row setting is, so there are four activities
// per card on average.
const int kCards = vx::bench::benchRows(1'000'000) / 2;   // 500,000 when VX_BENCH_ROWS is unset
const int kActivities = vx::bench::benchRows(1'000'000) * 2; // 2,000,000
constexpr int kRuns = 5;
// The highest allowed ratio of the window's median to the bare one.
constexpr double kLimit = 1.2;
// The session's date in both benchmarks, fixed so that the rows found do not depend on the day of
// the run.
const QDate kToday(2024, 3, 15);

using vx::bench::numbers;

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_KARTYETKILI2' OR RKODU LIKE 'L_PAZDURUM%'");
    // These three codes are the ones the activities below carry in ISLAH; the bare statements read
    // them back through u4ParamOku().
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'AKTYENIKOD', 'Y')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'AKTBEKKOD', 'B')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'AKTBITKOD', 'T')");
    const vx::Dialect& d = db.dialect();
    vx::Transaction t(db);
    // Of every 20 cards 8 are customers, 6 prospects, 5 contacts and 1 a dealer; a customer
    // became one in one of 36 months; a contact has its dates spread over the year.
    const QString gun = d.addDays(d.typedParam(QStringLiteral(":T"), u'D'), QStringLiteral("I % 1000"));
    // Card 7 is a customer who became one on 8 August 2021, 7 * 30 days after 10 January. Card 15
    // is a contact with a birthday and, as 15 % 40 is 15, a wedding day; card 35 has the birthday
    // only. Keep the blank in "I % 20": without it QString::arg() would take %20 for a place
    // marker.
    db.exec(QStringLiteral("INSERT INTO KART (KODU, CKP, FIRMA, TEMSILCI, PAZDURUM, DURUM, RECINSTAR, RECGECTAR, DOGTAR, "
                           "EVLENMETAR, CEPTEL, EMAIL) ")
                + numbers(kCards)
                + QStringLiteral("SELECT 'C' || CAST(I AS VARCHAR(10)), "
                                 "CASE WHEN I % 20 < 8 THEN 'K' WHEN I % 20 < 14 THEN 'P' WHEN I % 20 < 19 THEN 'Y' ELSE 'B' END, "
                                 "'Firma ' || CAST(I AS VARCHAR(10)), 'T' || CAST(I % 20 AS VARCHAR(3)), "
                                 "'PD' || CAST(I % 6 AS VARCHAR(3)), 'S' || CAST(I % 5 AS VARCHAR(3)), %1, "
                                 "CASE WHEN I % 20 < 8 THEN %2 END, CASE WHEN I % 20 BETWEEN 14 AND 18 THEN %3 END, "
                                 "CASE WHEN I % 40 = 15 THEN %3 END, '532' || CAST(I AS VARCHAR(10)), "
                                 "'k' || CAST(I AS VARCHAR(10)) || '@ornek.com' FROM N")
                      .arg(gun, d.addDays(d.typedParam(QStringLiteral(":G"), u'D'), QStringLiteral("(I % 36) * 30")),
                           d.addDays(d.typedParam(QStringLiteral(":D"), u'D'), QStringLiteral("I % 365"))),
            {{"T", QDateTime(QDate(2021, 1, 1), QTime())},
             {"G", QDateTime(QDate(2021, 1, 10), QTime())},
             {"D", QDateTime(QDate(1970, 1, 1), QTime())}});
    // I * 2 gives a sector to the even card numbers only, one each, up to the last card.
    db.exec("INSERT INTO KARTSEKTOR (KODU, SEKTORKOD) " + numbers(kCards / 2)
            + "SELECT 'C' || CAST(I * 2 AS VARCHAR(10)), 'SK' || CAST(I % 12 AS VARCHAR(3)) FROM N");
    // The activities belong to the customers and to four prospects in six; a prospect whose
    // number ends in 13 has none.
    db.exec(QStringLiteral("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, AKTIVITE, GORUSEN, PAZDURUM, ISLAH) ")
                + numbers(kActivities)
                + QStringLiteral("SELECT I, 'C' || CAST(CASE WHEN (I % %1) % 20 = 13 THEN I % %1 + 1 ELSE I % %1 END AS VARCHAR(10)), "
                                 "%2, 'AK' || CAST(I % 10 AS VARCHAR(3)), 'P' || CAST(I % 20 AS VARCHAR(3)), "
                                 "'PD' || CAST(I % 6 AS VARCHAR(3)), CASE I % 5 WHEN 0 THEN 'Y' WHEN 1 THEN 'B' "
                                 "WHEN 2 THEN 'T' ELSE 'K' END FROM N")
                      .arg(kCards)
                      .arg(gun),
            {{"T", QDateTime(QDate(2021, 1, 1), QTime())}});
    t.commit();
    // The statements measured depend on the planner's choice, so its statistics are renewed once
    // the rows are committed.
    db.refreshStatistics();
}

// Only the three large tables are named here; fill() writes the smaller needed rows itself.
vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, vx::bench::formTables({"KART", "KARTSEKTOR", "GORUSMELER"}), fill);
}

// A statement through bare Qt SQL with its named values, every value of every row read.
int bareRows(vx::Database& db, const vx::StockReportSql& s)
{
    // Uses the same connection as the program, so both sides read under the same settings.
    QSqlQuery q(QSqlDatabase::database(db.connectionName()));
    q.setForwardOnly(true);
    // A failure is thrown instead of returned, so it cannot pass for a count of rows.
    if (!q.prepare(s.sql)) throw vx::DbError(QStringLiteral("bare: ") + q.lastError().text());
    for (const auto& [name, value] : s.params) q.bindValue(QLatin1Char(':') + name, value);
    const int n = vx::bench::bareRead(q);
    // bareRead() reports a failed run by a negative number; zero rows are a valid result.
    if (n < 0) throw vx::DbError(QStringLiteral("bare: ") + q.lastError().text());
    return n;
}

// Runs ours and then bare in every iteration, so both medians come from the same stretch of the
// run. The callables share results with their caller by reference, and the caller compares them
// after this returns.
template <class Ours, class Bare>
void measure(benchmark::State& state, const char* engine, double limitMs, Ours ours, Bare bare)
{
    vx::testing::TempFirm* f = firm(engine);
    // Sets the user and the working date for the window as well as for the bare statements.
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), kToday);
    vx::testing::ScriptedDialogHost host;
    vx::registerCrmForms();
    std::vector<double> o, a;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        ours(f->db());
        o.push_back(w.ms());
        vx::bench::Stopwatch b;
        bare(f->db());
        a.push_back(b.ms());
    }
    // Neither window should show a message in a normal run, so any text the host collected fails
    // the benchmark.
    if (!host.texts().isEmpty()) state.SkipWithError(host.texts().join(" | ").toStdString().c_str());
    vx::bench::reportMedians(state, o, a);
    const double m = vx::bench::median(o), am = vx::bench::median(a);
    state.counters["limit_ms"] = limitMs;
    state.counters["limit"] = kLimit;
    // Either limit is enough to set it: with a 2,000 ms limit, 2,100 ms does, and so does 1,300 ms
    // against a bare 1,000, a ratio of 1.3. Without a bare time only the milliseconds count.
    state.counters["over_limit"] = (m > limitMs || (am > 0 && m / am > kLimit)) ? 1 : 0;
}

void firmStatistics(benchmark::State& state, const char* engine)
{
    // Declared outside the measured callables, so the window survives from one iteration to the
    // next and its tables can be checked at the end.
    std::unique_ptr<vx::Tfpazdurum> form;
    int rows = 0;
    measure(
        state, engine, 2000,
        [&](vx::Database&) {
            // The first iteration pays for building and showing the window; the later ones only
            // repeat the query. The median keeps that first one from deciding the result.
            if (!form) {
                form.reset(new vx::Tfpazdurum);
                // The unique_ptr owns the window; if closing deleted it too, it would be freed
                // twice.
                form->setAttribute(Qt::WA_DeleteOnClose, false);
                form->mastershow(); // the layouts, then the first read
            } else {
                form->sorgula();
            }
        },
        [&](vx::Database& db) {
            const vx::AcikDurumlar acik{vx::u4ParamOku(QStringLiteral("AKTYENIKOD")), vx::u4ParamOku(QStringLiteral("AKTBEKKOD")),
                                        vx::u4ParamOku(QStringLiteral("AKTBITKOD"))};
            // Reset in each iteration, so it holds the total of one round and not of all.
            rows = 0;
            for (int n = 1; n <= 12; ++n) {
                vx::bench::Stopwatch t;
                rows += bareRows(db, vx::pazDurumSorgusu(db.dialect(), n, acik));
                // Overwritten in each iteration, so t1_ms to t12_ms show the last round.
                state.counters["t" + std::to_string(n) + "_ms"] = t.ms();
            }
        });
    int ours = 0;
    for (const auto& t : form->Tablolar) ours += t.Veri.RecordCount();
    // Compares the totals over all twelve tables, so the times are only taken as good if both
    // sides read equally many rows.
    if (ours != rows) state.SkipWithError("the window's tables and the bare statements differ");
    state.counters["rows"] = rows;
    // Index 11 is the twelfth table.
    state.counters["prospects_without"] = form->Tablolar[11].Veri.RecordCount();
}

void specialDays(benchmark::State& state, const char* engine)
{
    std::unique_ptr<vx::TfKartYetkili_Ogun_List> form;
    int rows = 0;
    measure(
        state, engine, 500,
        [&](vx::Database&) {
            if (!form) {
                form.reset(new vx::TfKartYetkili_Ogun_List);
                form->setAttribute(Qt::WA_DeleteOnClose, false);
                form->mastershow();
            }
            // Both clicks are timed: the list is run, then the window returns to where the next
            // iteration can start again.
            form->tbListe->click();
            form->tbCikis->click(); // back to the query page
        },
        [&](vx::Database& db) {
            // Asks for birthdays only, with the first of the month and the session's date, the
            // working month the window lists.
            rows = bareRows(db, vx::ozelGunSorgusu(db, {vx::OzelGun::DogumGunu}, QDate(2024, 3, 1), kToday));
        });
    // Zero rows fail as well, since two empty lists would otherwise agree and measure nothing.
    if (form->sonuc.RecordCount() != rows || rows == 0) state.SkipWithError("the list and the bare statement differ");
    state.counters["rows"] = rows;
}

void setup()
{
    // Registers both for the engines with the same number of runs.
    vx::bench::registerForms({{"FirmStatistics", firmStatistics}, {"SpecialDays", specialDays}}, kRuns);
}

// Initialized at program start, which registers the group under this name.
[[maybe_unused]] const bool registered = vx::bench::addFile("crmrapor", setup);

} // namespace
