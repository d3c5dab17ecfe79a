// The reminder run at size: 100,000 account cards (10,000 with periodic reminders, half of
// them the user's group and already reminded for their period), 20,000 contacts, 50,000
// open maintenance visits and 300,000 reminder rows; every switch on.
// - NothingDue: the run of a user for whom nothing is due; "limit_ms" 300; anchor: the run's
//   selecting statements through bare Qt SQL in the same run, "limit_vs_anchor" 1.5.
// - FirstRun: the run of a new user of the group, who gets 5,000 reminders; "limit_ms" 5000.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "organiser/animsatici3.h"

#include "benchsupport.h"

namespace {

// The fixed day both benchmarks run on. The dates that fill computes back from it keep their
// distance if it moves, but the maintenance dates are absolute and must stay well after it.
const QDate kBugun(2024, 8, 15);

QDateTime gece(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Loads the firm so that user 99 has nothing left to be told. Periodic cards start 30 days before
// kBugun and repeat every 7: 16 July plus four periods is 13 August, two days before kBugun. The
// user's own reminders carry exactly that date, so moving the start, the period or the reminder
// date alone would make reminders due in NothingDue.
void fill(vx::Database& db)
{
    vx::Transaction t(db);
    const vx::Dialect& d = db.dialect();
    // Turns a short name into a parameter with the dialect's date type, "S" giving ":S". The type
    // is spelled out because a parameter in a SELECT list has no column beside it to take one
    // from.
    const auto p = [&](const char* ad) { return d.typedParam(QString::fromLatin1(":") + QLatin1String(ad), u'D'); };
    db.exec("INSERT INTO KULLAN (KNO, GRUPKOD) VALUES ('99', 'SAT')");
    db.exec("INSERT INTO PERS (PKODU, KNO, DTARIH) VALUES ('P99', '99', :D)", {{"D", gece(QDate(1980, 1, 1))}});
    // Accounts; the first 10,000 remind every 7 days from 30 days ago, odd ones in the user's group.
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, UYARI, PERIYOD, PERADET, PERBASTAR, GRUPKOD) " + vx::bench::numbers(80'000)
                + "SELECT 'C' || CAST(I AS VARCHAR(8)), 'K', 'Firma ' || CAST(I AS VARCHAR(8)), "
                  "CASE WHEN I <= 10000 THEN 'Ara' END, CASE WHEN I <= 10000 THEN 'G' END, "
                  "CASE WHEN I <= 10000 THEN 7 END, CASE WHEN I <= 10000 THEN " + p("S") + " END, "
                  "CASE WHEN I % 2 = 1 THEN 'SAT' ELSE 'SRV' END FROM N",
            {{"S", gece(kBugun.addDays(-30))}});
    // Contacts whose special days lie between January and May.
    db.exec("INSERT INTO KART (KODU, CKP, USTKODU, DOGTAR, ESDOGTAR, EVLENMETAR) " + vx::bench::numbers(20'000)
                + "SELECT 'K' || CAST(I AS VARCHAR(8)), 'K', 'C' || CAST(1 + I % 80000 AS VARCHAR(8)), "
                + d.addDays(p("D"), "I % 150") + ", " + d.addDays(p("D"), "I % 140") + ", " + d.addDays(p("D"), "I % 130")
                + " FROM N",
            {{"D", gece(QDate(1980, 1, 1))}});
    // Cards C1 to C5000 get one header each, ending in 2031, so none of them is near its end on
    // kBugun.
    db.exec("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, OTELE, BITTAR) " + vx::bench::numbers(5000)
                + "SELECT I, 'C' || CAST(I AS VARCHAR(8)), 'H', " + p("B") + " FROM N",
            {{"B", gece(QDate(2031, 1, 1))}});
    // Ten open visits for each header, spread from 1 January to 31 December 2030: many rows to
    // search, none near kBugun.
    db.exec("INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, BAKTAR, KAPALI) " + vx::bench::numbers(50'000)
                + "SELECT I, 1 + I % 5000, " + d.addDays(p("B"), "I % 365") + ", 'H' FROM N",
            {{"B", gece(QDate(2030, 1, 1))}});
    // The user's reminders of the current period of his 5,000 cards, and 295,000 of others.
    db.exec("INSERT INTO UYARI (REFNO, KNO, TARIH, GRUP, ACIKLAMA, KODU, OKUNDU) " + vx::bench::numbers(5000)
                + "SELECT I, '99', " + p("T") + ", 'Pazarlama', 'Ara', 'C' || CAST(2 * I - 1 AS VARCHAR(8)), 'E' FROM N",
            {{"T", gece(kBugun.addDays(-2))}});
    // REFNO goes on from 5001, after the user's own 5,000 rows. The owners are U0 to U49, so none
    // of these rows belongs to user 99 or to the F users of firstRun; the dates reach back 699
    // days from kBugun.
    db.exec("INSERT INTO UYARI (REFNO, KNO, TARIH, GRUP, ACIKLAMA, REFFTUR, REFFNO, KODU, OKUNDU) "
                + vx::bench::numbers(295'000) + "SELECT 5000 + I, 'U' || CAST(I % 50 AS VARCHAR(4)), "
                + d.addDays(p("T"), "-(I % 700)")
                + ", CASE I % 4 WHEN 0 THEN 'Pazarlama' WHEN 1 THEN 'Görev' WHEN 2 THEN 'Kalite' ELSE 'Bakım' END, "
                  "'Eski', 'ISTAKIPREFNO', I, 'C' || CAST(I % 80000 AS VARCHAR(8)), 'E' FROM N",
            {{"T", gece(kBugun)}});
    for (const char* k : {"GARANTIMSG", "BAKIMMSG", "BAKIMSOZMSG", "PDOGHATIRLAT", "KISIDOGMSG", "ESDOGMSG", "EVLILIKMSG",
                          "COCUKDOGMSG", "CEKMSG", "FVADEMSG"})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('UYARI', :K, 'E')", {{"K", QString::fromLatin1(k)}});
    // SAT is the group of user 99 and of the users that firstRun adds, so the group settings name
    // their group.
    for (const char* k : {"GARANTIMSG_GRP", "BAKIMMSG_GRP", "BAKIMSOZ_GRP", "KISIMSG_GRP", "CEKMSG_GRP", "TEKGECMSG_GRP",
                          "FVADEGUN_GRP", "ROOT_GRP", "KREGECMSG_GRP", "EGTGECGUMSG_GRP"})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('UYARI', :K, 'SAT')", {{"K", QString::fromLatin1(k)}});
    for (const char* k : {"GARANTIGUN", "BAKIMGUN", "BAKIMSOZGUN", "CEKGUN", "TEKGECGUN", "TEKTESGUN", "FVADEGUN",
                          "KISIMSG_GUN", "PKISIMSG_GUN", "ROOT_GUN", "KREGECGUN", "EGTGECGUN"})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('UYARI', :K, '7')", {{"K", QString::fromLatin1(k)}});
    t.commit();
    // Comes after the commit, so that the statistics describe the loaded rows.
    db.refreshStatistics();
}

// The tables the firm is made with. fill puts rows in seven of them and leaves the others as they
// come, so a table that fill starts to use must be added here.
vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "NOLAR", "UYARI", "KULLAN", "PERS", "KART", "TEKNIKT", "CEKM", "CEKH", "TEKLIF",
                            "STKFIS", "GORUSMELER", "ROOT_BOLGE", "SIKAYET", "KYSDOF", "ISTAKIP", "KRH", "EGITIMKH",
                            "EGITIMK", "BTAKIPM", "BTAKIPH"},
                           fill);
}

// One statement as the run handed it to the recorder, its parameters still named; bareRun turns
// them into positions.
struct Secim {
    QString sql;
    vx::Params degerler;
};

// A selecting statement with its values through bare Qt SQL; the rows read.
int bareRun(vx::Database& db, const Secim& s)
{
    const auto& hazir = db.prepared(s.sql);
    QSqlQuery& q = vx::bench::bare(db, hazir.sql);
    // Values are bound by position, one for each entry of hazir.names in its order. The search
    // ignores letter case, and a name with no value would bind nothing and shift those after it.
    for (const QString& name : hazir.names)
        for (const auto& [n, v] : s.degerler)
            if (n.compare(name, Qt::CaseInsensitive) == 0) q.addBindValue(db.dialect().bindValue(v));
    const int rows = vx::bench::bareRead(q);
    if (rows < 0) throw vx::DbError(QStringLiteral("bare: ") + q.lastError().text());
    // Gives up the result set, so the query holds no open cursor when the next statement runs.
    q.finish();
    return rows;
}

void nothingDue(benchmark::State& state, const char* engine)
{
    QList<Secim> secimler;
    // Stays -1 if the run is never reached, which the "written" counter then shows apart from a
    // true 0.
    int yazilan = -1;
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, kBugun, [&](benchmark::State& st, vx::Database& db) {
        // The first run is outside the timing and records the selecting statements with their
        // values; the anchor replays this list.
        vx::uyariSecimKaydi([&](const QString& sql, const vx::Params& p) { secimler.push_back({sql, p}); });
        yazilan = vx::uyariCalistir(db, "99", kBugun).Yazilan;
        // The recorder holds a reference to secimler, so it is taken off before the timed loop:
        // otherwise the list would grow with each run and the hook would outlive it.
        vx::uyariSecimKaydi({});
        int n = 0;
        double ours = 0;
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            benchmark::DoNotOptimize(vx::uyariCalistir(db, "99", kBugun).Yazilan);
            ours += w.ms();
            ++n;
        }
        // The anchor replays the whole list as often as the run was timed, and both sides are
        // compared as means. The max keeps the count and the divisor at 1 or more if the loop
        // never ran.
        const double anchor = vx::bench::meanMs(std::max(1, n), [&] {
            for (const Secim& s : secimler) benchmark::DoNotOptimize(bareRun(db, s));
        });
        vx::bench::reportAnchor(st, ours / std::max(1, n), anchor);
    });
    state.counters["written"] = yazilan;
    state.counters["statements"] = secimler.size();
    state.counters["limit_ms"] = 300;
    state.counters["limit_vs_anchor"] = 1.5;
}

// Times the run for a user who has no reminders yet. Each pass adds its own user, F1, F2 and so
// on, in group SAT, who matches the 5,000 odd cards among the first 10,000.
void firstRun(benchmark::State& state, const char* engine)
{
    int yazilan = 0;
    static int kullanici = 0; // the function runs more than once on one firm
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, kBugun, [&](benchmark::State& st, vx::Database& db) {
        for (auto _ : st) {
            st.PauseTiming();
            // The KULLAN rows are not removed, so the number must not repeat; the static counter
            // goes on across calls.
            const QString kno = QStringLiteral("F%1").arg(++kullanici);
            db.exec("INSERT INTO KULLAN (KNO, GRUPKOD) VALUES (:K, 'SAT')", {{"K", kno}});
            st.ResumeTiming();
            yazilan = vx::uyariCalistir(db, kno, kBugun).Yazilan;
            st.PauseTiming();
            // Takes the new reminders out again outside the timing, so UYARI is back at 300,000
            // rows for the next pass.
            db.exec("DELETE FROM UYARI WHERE KNO = :K", {{"K", kno}});
            st.ResumeTiming();
        }
    });
    state.counters["written"] = yazilan;
    state.counters["limit_ms"] = 5000;
}

void setup()
{
    vx::bench::registerAll({{"Animsatici/NothingDue", nothingDue}, {"Animsatici/FirstRun", firstRun}},
                           benchmark::kMillisecond);
}

// Initialising this constant is what registers the file's benchmarks at program start; its value
// is not read.
[[maybe_unused]] const bool registered = vx::bench::addFile("animsatici", setup);

} // namespace
