// The ticket lists and the call centre's phone search at size.
// - Lists: the three lists of the ticket warning window over 100,000 complaints with 300,000
//   escalations and 20,000 reminders, read to the end as the window reads them; "limit_ms"
//   100; anchor: ticketCounts, the main window's count of the same lists, "limit_vs_anchor" 2.
// - PhoneSearch: a phone typed with blanks searched over 200,000 account cards, the card and
//   ticket lists read to the end; "limit_ms" 1000; anchor: the same statements and values
//   through bare Qt SQL, "limit_vs_anchor" 1.5.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "crm/callcenterara.h"
#include "framework/menutimers.h"
#include "organiser/ticketuyari.h"

#include "benchsupport.h"

namespace {

// The data's dates, the day given to onFirm and simdi() all hang on this fixed day, so the age of
// each row, and with it what counts as overdue, is the same whenever the benchmark runs.
const QDate kBugun(2026, 3, 10);

QDateTime gece(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Every row is computed from its number I, so the lists' sizes are fixed. For the escalations, I =
// 10 gives (10 - 1) / 3 = 3: complaint 4, first of its three rows, addressed to P1 as 3 % 100 = 3.
// That first row is the newest, rows 11 and 12 lying one and two days further back. Likewise I =
// 22 is complaint 8, sent by P1. This makes 1,000 rows to P1 and 500 from P1. Their remainders by
// 10 are 3 and 7, and CLOSE needs 9, so all of them stay open.
void fill(vx::Database& db)
{
    vx::Transaction t(db);
    const vx::Dialect& d = db.dialect();
    // Gives the placeholder the type 'D', since addDays does arithmetic on it and a bare parameter
    // would leave the engine to infer its type.
    const auto p = [&](const char* ad) { return d.typedParam(QString::fromLatin1(":") + QLatin1String(ad), u'D'); };
    db.exec("INSERT INTO KULLAN (KNO) VALUES ('99')");
    // Ties user 99 to person P1: the reminders are seeded by user number, the escalations by
    // person code, and the list queries are given both.
    db.exec("INSERT INTO PERS (PKODU, KNO) VALUES ('P1', '99')");
    // The blank after the area code is part of the stored number. Card 123456 gets CEPTEL '0532
    // 2123456' (2000000 + 123456), the number phoneSearch looks for with its blanks placed
    // differently.
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, TELEFON, CEPTEL, FAX, ADRES, SEHIR) " + vx::bench::numbers(200'000)
            + "SELECT 'C' || CAST(I AS VARCHAR(8)), 'K', 'Firma ' || CAST(I AS VARCHAR(8)), "
              "'0312 ' || CAST(1000000 + I AS VARCHAR(8)), '0532 ' || CAST(2000000 + I AS VARCHAR(8)), "
              "'0312 ' || CAST(3000000 + I AS VARCHAR(8)), 'Cadde ' || CAST(I % 500 AS VARCHAR(8)), 'ANKARA' FROM N");
    db.exec("INSERT INTO SIKAYET (REFNO, KODU, TARIH, EVRAKNO, SIKAYET, KAPALI) " + vx::bench::numbers(100'000)
                + "SELECT I, 'C' || CAST(1 + I % 200000 AS VARCHAR(8)), " + d.addDays(p("T"), "-(I % 400)")
                + ", 'T' || CAST(I AS VARCHAR(8)), 'Şikayet', 'H' FROM N",
            {{"T", gece(kBugun)}});
    // Three steps a complaint; the last of one in a hundred goes to P1, of one in two hundred
    // came from P1 with 4 hours; a tenth are closed.
    db.exec("INSERT INTO SIKAYETESK (ESKNO, SKREFNO, TARIH, KODU, ESKYAPAN, ESKEDILEN, DURUM, ESKSURE) "
                + vx::bench::numbers(300'000) + "SELECT I, 1 + (I - 1) / 3, " + d.addDays(p("T"), "-((I - 1) % 3) - ((I - 1) / 3) % 400")
                + ", 'C1', CASE WHEN (I - 1) % 3 = 0 AND ((I - 1) / 3) % 200 = 7 THEN 'P1' ELSE 'Q' || CAST(I % 40 AS VARCHAR(4)) END, "
                  "CASE WHEN (I - 1) % 3 = 0 AND ((I - 1) / 3) % 100 = 3 THEN 'P1' ELSE 'Q' || CAST(I % 41 AS VARCHAR(4)) END, "
                  "CASE WHEN ((I - 1) / 3) % 10 = 9 THEN 'CLOSE' ELSE 'OPEN' END, 4 FROM N",
            {{"T", gece(kBugun)}});
    // User 99 gets every fiftieth reminder, 400 in all. Of these, 133 have a number divisible by 3
    // and are marked 'E', which leaves 267 with 'H', dated 10 or 20 days back. SKREFNO is the
    // reminder's own number, so each points at an existing complaint.
    db.exec("INSERT INTO UYARI (REFNO, KNO, TARIH, SAAT, OKUNDU, SKREFNO, GRUP) " + vx::bench::numbers(20'000)
                + "SELECT I, CASE WHEN I % 50 = 0 THEN '99' ELSE 'U' || CAST(I % 30 AS VARCHAR(4)) END, "
                + d.addDays(p("T"), "-(I % 30)") + ", " + p("S") + ", CASE WHEN I % 3 = 0 THEN 'E' ELSE 'H' END, I, 'Kalite' FROM N",
            {{"T", gece(kBugun)}, {"S", QDateTime(QDate(1899, 12, 30), QTime(9, 0))}});
    t.commit();
    // Comes after the commit, so that the planner's figures cover the rows just inserted.
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    vx::testing::TempFirm* f = vx::bench::firm(engine, {"PARL", "KULLAN", "PERS", "KART", "TEKNIKT", "SIKAYET", "SIKAYETESK",
                                                        "UYARI", "YSAHA", "YDOSYAL", "YRAPHAR", "YRAPHARM"},
                                               [](vx::Database& db) {
                                                   // The view's text comes from the delivered
                                                   // definitions, so the lists run over the same view
                                                   // as a delivered firm. The L_SIKAYET and L_UYARI
                                                   // rows copied next belong to the two list codes that
                                                   // lists() hands to ticketListeSql.
                                                   const auto sys = vx::testing::openSysdef();
                                                   db.exec("CREATE VIEW SIKESKDURUMVIEW AS "
                                                           + sys->scalar("SELECT VIEWKOMUT FROM YVIEW WHERE "
                                                                         "VIEWADI = 'SIKESKDURUMVIEW'")
                                                                 .toString());
                                                   vx::testing::copyDeliveredRows(
                                                       db, "YRAPHARM", "RKODU IN ('L_SIKAYET', 'L_UYARI')");
                                                   fill(db);
                                               });
    return f;
}

// Noon, so that a 4-hour step dated midnight of the same day has already run out (at 04:00) and a
// reminder set for 09:00 is past.
QDateTime simdi()
{
    return QDateTime(kBugun, QTime(12, 0));
}

int readAll(vx::Database& db, const QString& sql, const vx::Params& p, int chunk = 200)
{
    vx::QueryDataSet q(&db, sql);
    q.ChunkSize = chunk;
    q.Parameters = p;
    q.Open();
    return q.RecordCount();
}

// Binding is by position: the outer loop follows the order of the names in the prepared statement,
// and the values may hold names the statement lacks. A name missing from the values binds nothing
// and would shift every later value by one place.
int bareRun(vx::Database& db, const QString& sql, const vx::Params& values)
{
    const auto& hazir = db.prepared(sql);
    QSqlQuery& q = vx::bench::bare(db, hazir.sql);
    for (const QString& name : hazir.names)
        for (const auto& [n, v] : values)
            if (n.compare(name, Qt::CaseInsensitive) == 0) q.addBindValue(db.dialect().bindValue(v));
    const int rows = vx::bench::bareRead(q);
    // A negative count means the statement failed. The error text is taken before finish() is
    // called on the query.
    if (rows < 0) throw vx::DbError(QStringLiteral("bare: ") + q.lastError().text());
    q.finish();
    return rows;
}

void lists(benchmark::State& state, const char* engine)
{
    int rows = 0;
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, kBugun, [&](benchmark::State& st, vx::Database& db) {
        int n = 0;
        double ours = 0;
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            // Reset on each pass, so the counter shows the rows of one pass and not their sum.
            rows = 0;
            for (vx::TicketList l : {vx::TicketList::EscalatedToMe, vx::TicketList::OverdueByMe, vx::TicketList::Reminders}) {
                // Building the statement is inside the timed span, as is reading its rows.
                const vx::TicketListQuery q = vx::ticketListQuery(db, l, "99", "P1", simdi());
                rows += readAll(db, vx::ticketListeSql(db, q, l == vx::TicketList::Reminders ? "L_UYARI" : "L_SIKAYET"),
                                q.params, 2000); // as the window reads them
            }
            ours += w.ms();
            ++n;
        }
        // Runs after the loop, as many times as the loop did, so both sides are means over equal
        // runs. The max keeps the divisor and the run count at 1 or more if the loop never ran.
        const double anchor =
            vx::bench::meanMs(std::max(1, n), [&] { benchmark::DoNotOptimize(vx::ticketCounts(db, "99", "P1", simdi()).total()); });
        vx::bench::reportAnchor(st, ours / std::max(1, n), anchor);
    });
    state.counters["rows"] = rows;
    state.counters["limit_ms"] = 100;
    state.counters["limit_vs_anchor"] = 2;
}

void phoneSearch(benchmark::State& state, const char* engine)
{
    int rows = 0;
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, kBugun, [&](benchmark::State& st, vx::Database& db) {
        vx::CagriArama a;
        a.telefon = "0532 2123 456";
        // Built once and untimed; the passes below measure only the reading and the step from
        // cards to tickets.
        const vx::CagriAramaSorgusu s = vx::cagriAramaSorgusu(db, a);
        int n = 0;
        double ours = 0;
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            // As the search dialog: the cards, then the tickets of their codes.
            vx::QueryDataSet kart(&db, s.kartSql);
            kart.Parameters = s.params;
            kart.Open();
            QStringList kodlar;
            for (int r = 0; r < kart.RecordCount(); ++r) kodlar << kart.rowValue(r, kart.FieldByName("KODU")).toString();
            // Works on a copy, because cagriKartSikayetleri changes the query it is given and the
            // next pass must start from the unchanged s.
            vx::CagriAramaSorgusu t = s;
            vx::cagriKartSikayetleri(t, kodlar);
            rows = kart.RecordCount() + readAll(db, t.sikayetSql, t.params);
            ours += w.ms();
            ++n;
        }
        // The bare run gets the code C123456 ready-made, the card whose number is searched, so it
        // does not pay for collecting codes from the card rows.
        const double anchor = vx::bench::meanMs(std::max(1, n), [&] {
            vx::CagriAramaSorgusu t = s;
            vx::cagriKartSikayetleri(t, {QStringLiteral("C123456")});
            benchmark::DoNotOptimize(bareRun(db, s.kartSql, s.params) + bareRun(db, t.sikayetSql, t.params));
        });
        vx::bench::reportAnchor(st, ours / std::max(1, n), anchor);
    });
    state.counters["rows"] = rows;
    state.counters["limit_ms"] = 1000;
    state.counters["limit_vs_anchor"] = 1.5;
}

void setup()
{
    vx::bench::registerAll({{"Ticket/Lists", lists}, {"Ticket/PhoneSearch", phoneSearch}}, benchmark::kMillisecond);
}

// The initialiser runs before main and hands setup over; nothing reads the variable afterwards,
// hence maybe_unused.
[[maybe_unused]] const bool registered = vx::bench::addFile("ticket", setup);

} // namespace
