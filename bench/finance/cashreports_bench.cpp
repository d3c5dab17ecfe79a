// The manager dashboard for "Bu Ay" (its nine grids and the chart), the overall cash report
// and the cost-centre balances, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL, each
// against 1 s ("limit_ms"): 1,000,000 account, 1,000,000 bank and 1,000,000 cash movements
// (VX_BENCH_ROWS scales them), 200,000 documents (invoices, orders and quotations), and 2,000
// expense codes in six levels. Anchor: one bare Qt SQL sum over each table the run scans.
#include "finance/masrafbaksor.h"
#include "finance/sorgkasa.h"
#include "finance/yonetici_konsolu.h"
#include "core/dataset/dataset.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "testing/testfirm.h"

#include "benchmain.h"
#include "benchsupport.h"
#include "formbench.h"

#include <QSqlQuery>

namespace {

// Times three cash reports over one generated firm and sets each beside plain sums over the tables
// named for it. Each benchmark hands timed its table list and a function that runs the report and
// returns a row count. timed gets the firm, prepares the session the reports run in, then measures
// report and anchor in turn. The data is worked out from row numbers with remainders, so each fill
// of the same size gives the same rows.
constexpr double kLimitMs = 1000;
const QDateTime kStart(QDate(2023, 1, 1), QTime(0, 0));
// Lies inside the filled dates, which run from 2023-01-01 to 2024-12-30 (day 729), so there are
// movements both before and after it.
const QDate kToday(2024, 3, 15);

int movements()
{
    return vx::bench::benchRows(1'000'000);
}

int documents()
{
    // Split further in fill: half become invoices, a quarter orders and a quarter quotations, so
    // 200,000 gives 100,000, 50,000 and 50,000.
    return movements() / 5;
}

void fill(vx::Database& db)
{
    const int m = movements(), d = documents();
    const bool pg = db.engine() == vx::Engine::PostgreSQL;
    // Two years of dates from the start, as the engine adds days to a timestamp.
    const auto date = [pg](const QString& days) {
        // The two engines share no syntax for adding a computed number of days. Row 731 gives 731
        // % 730 = 1 and so 2023-01-02 on both. Any statement that uses this text must also be
        // given p, which holds the value of :D.
        return pg ? QStringLiteral("(CAST(:D AS TIMESTAMP) + (%1) * INTERVAL '1 day')").arg(days)
                  : QStringLiteral("datetime(:D, '+' || (%1) || ' days')").arg(days);
    };
    const vx::Params p{{"D", kStart}};
    const auto n = [](int k) { return vx::bench::numbers(k); };
    // One transaction around all the inserts spares the engine a commit for each statement.
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP, RECINSTAR) " + n(2000) +
                "SELECT 'C' || I, 'Firma ' || I, CASE I % 4 WHEN 0 THEN 'K' WHEN 1 THEN 'P' WHEN 2 THEN 'B' ELSE 'Y' END, " +
                date("I % 730") + " FROM N",
            p);
    // Ten top-level codes, each other code under the code of a third of its number: six levels.
    db.exec("INSERT INTO KASAMASRAF (MASKOD, MASADI, USTMASKOD) " + n(2000) +
            "SELECT 'M' || I, 'Masraf ' || I, CASE WHEN I <= 10 THEN '' ELSE 'M' || (I / 3) END FROM N");
    db.exec("INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) " + n(20) +
            "SELECT 'B' || I, 'Banka ' || I, CASE WHEN I > 15 THEN 'K' ELSE 'B' END, 'TL' FROM N");
    // Every fourth row carries an expense code, and the remainder differs by table: 0 here, 1 in
    // BANKAH, 2 in KASAH. Row 4 here gets M5, row 1 of BANKAH gets M2 and row 2 of KASAH gets M3,
    // so the three tables feed separate sets of 500 codes. M4, M8 and the other multiples of four
    // get no movement of their own.
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, KA, ICINSI, TUTAR, TUTARTL, DOVKOD, MASKOD) " + n(m) +
                "SELECT I, 'C' || (1 + I % 2000), " + date("I % 730") +
                ", CASE WHEN I % 2 = 0 THEN 'B' ELSE 'A' END, 'C', 'F', 10 + I % 90, 10 + I % 90, 'TL', "
                "CASE WHEN I % 4 = 0 THEN 'M' || (1 + I % 2000) ELSE '' END FROM N",
            p);
    // Since 20 is even, a bank's rows all share one BA side. USD goes to rows divisible by 10,
    // which are those of B1 and B11, so currencies do not mix within a bank.
    db.exec("INSERT INTO BANKAH (BREFNO, BKODU, TARIH, BA, KA, HESTUR, ISLEMTUR, TUTAR, TUTARTL, DOVKOD, MASKOD) " + n(m) +
                "SELECT I, 'B' || (1 + I % 20), " + date("I % 730") +
                ", CASE WHEN I % 2 = 0 THEN 'B' ELSE 'A' END, 'B', CASE WHEN I % 2 = 0 THEN 'BCHS' ELSE 'ACHS' END, '39', "
                "10 + I % 90, 10 + I % 90, CASE WHEN I % 10 = 0 THEN 'USD' ELSE 'TL' END, "
                "CASE WHEN I % 4 = 1 THEN 'M' || (1 + I % 2000) ELSE '' END FROM N",
            p);
    db.exec("INSERT INTO KASAH (KREFNO, KASAKOD, HTARIH, BA, KA, ICINSI, TUTAR, TUTARTL, DOVKOD, MASKOD) " + n(m) +
                "SELECT I, 'K' || (1 + I % 10), " + date("I % 730") +
                ", CASE WHEN I % 2 = 0 THEN 'B' ELSE 'A' END, 'K', 'N', 10 + I % 90, 10 + I % 90, "
                "CASE WHEN I % 10 = 0 THEN 'USD' ELSE 'TL' END, CASE WHEN I % 4 = 2 THEN 'M' || (1 + I % 2000) ELSE '' END FROM N",
            p);
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, KODU, TARIH, ARATUTAR, DOVKOD) " + n(d / 2) +
                "SELECT I, CASE WHEN I % 2 = 0 THEN 'Satış' ELSE 'Alış' END, 'C' || (1 + I % 2000), " + date("I % 730") +
                ", 100 + I % 900 + 0.5, 'TL' FROM N",
            p);
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, KODU, TARIH, ARATUTAR) " + n(d / 4) +
                "SELECT I, CASE WHEN I % 2 = 0 THEN 'Alınan' ELSE 'Verilen' END, 'C' || (1 + I % 2000), " + date("I % 730") +
                ", 100 + I % 900 FROM N",
            p);
    // The two flags use remainders of 3 and 5, so all four combinations occur; both are 'E' on
    // every fifteenth row.
    db.exec("INSERT INTO TEKLIF (FISNO, FISTURU, KODU, TARIH, ARATUTAR, TAKIPTE, TEKKABUL) " + n(d / 4) +
                "SELECT I, 'Verilen', 'C' || (1 + I % 2000), " + date("I % 730") +
                ", 100 + I % 900, CASE WHEN I % 3 = 0 THEN 'E' ELSE 'H' END, CASE WHEN I % 5 = 0 THEN 'E' ELSE 'H' END FROM N",
            p);
    db.exec("INSERT INTO CEKB (BOREFNO, TARIH) " + n(2000) + "SELECT I, " + date("I % 730") + " FROM N", p);
    db.exec("INSERT INTO CEKM (EREFNO, TUTAR, TUTARTL, DOVKOD, FIRCEK) " + n(20000) +
            "SELECT I, 100 + I % 50, 100 + I % 50, 'TL', CASE WHEN I % 7 = 0 THEN 'E' ELSE 'H' END FROM N");
    db.exec("INSERT INTO CEKH (EHREFNO, EREFNO, BOREFNO, DURUM) " + n(40000) +
            "SELECT I, 1 + I % 20000, 1 + I % 2000, CASE I % 5 WHEN 0 THEN 'PO' WHEN 1 THEN 'TK' WHEN 2 THEN 'CI' "
            "WHEN 3 THEN 'MP' ELSE 'BK' END FROM N");
    db.exec("INSERT INTO KKM (REFNO, TARIH, ISLEMTUR, TUTAR, TUTARTL, DOVKOD) " + n(10000) + "SELECT I, " + date("I % 730") +
                ", CASE WHEN I % 2 = 0 THEN '42' ELSE '43' END, 50, 50, 'TL' FROM N",
            p);
    // The remainder of 15 keeps to B1 to B15, the banks filled with BK 'B'; B16 to B20 have 'K'.
    db.exec("INSERT INTO KRM (KREDIKODU, BKODUTIC) " + n(50) + "SELECT 'L' || I, 'B' || (1 + I % 15) FROM N");
    db.exec("INSERT INTO KRH (REFNO, KREDIKODU, TAKSITNO, TAKSITTUTARI, ODENDI, DOVKOD) " + n(1200) +
            "SELECT I, 'L' || (1 + I % 50), I, 1000, CASE WHEN I % 3 = 0 THEN 'E' ELSE 'H' END, 'TL' FROM N");
    // Closed rows are those divisible by 4, and these are even, so only 'Satış' plans are ever
    // closed and every 'Alış' plan stays open.
    db.exec("INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, FISTURU, TUTAR, DOVKOD, KAPALI) " + n(20000) + "SELECT I, I, " +
                date("I % 730") + ", CASE WHEN I % 2 = 0 THEN 'Satış' ELSE 'Alış' END, 75, 'TL', CASE WHEN I % 4 = 0 THEN 'E' ELSE 'H' END FROM N",
            p);
    db.exec("INSERT INTO GORUSMELER (GORUSNO, TARIH, ISLAH) " + n(20000) + "SELECT I, " + date("I % 730") +
                ", CASE WHEN I % 5 = 0 THEN 'A' ELSE 'T' END FROM N",
            p);
    db.exec("INSERT INTO ARZ (AFIS, GTARIH, ISLAH) " + n(20000) + "SELECT I, " + date("I % 730") +
                ", CASE WHEN I % 5 = 0 THEN 'B' ELSE 'K' END FROM N",
            p);
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               {"PARL", "NOLAR", "KART", "BANKA", "BANKAH", "CARIHAR", "KASAH", "KASAMASRAF", "CEKB", "CEKM",
                                "CEKH", "STKFIS", "SIPM", "TEKLIF", "KKM", "KRM", "KRH", "ODEMEPLNH", "GORUSMELER", "ARZ",
                                "KUR", "DOVIZ"},
                               fill);
    } catch (const vx::DbError& e) {
        // The error becomes a skipped benchmark instead of ending the program; the caller has to
        // test for the null result.
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

// The least the engine does for a run: one sum over each table it scans, by bare Qt SQL.
double anchor(vx::Database& db, const QStringList& tables)
{
    vx::bench::Stopwatch w;
    for (const QString& t : tables) {
        QSqlQuery q(db.handle());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT COUNT(*), SUM(TUTARTL) FROM ") + t);
        vx::bench::bareRead(q);
    }
    // One time for the whole list, not one for each table.
    return w.ms();
}

// work takes the database and returns the number of rows it produced as an int. It runs once per
// iteration on the same data, so it must leave the tables as it found them.
template <class Work>
void timed(benchmark::State& state, const char* engine, const QStringList& scanned, Work work)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), kToday);
    const char* const codes[] = {"TL", "USD", "EUR", "GBP"};
    // Fills the first four currency slots of the session, with TL at index 0. This comes after the
    // scope is set up and before the first report runs.
    for (int i = 0; i < 4; ++i) vx::session().DovizKodlari[i] = QString::fromLatin1(codes[i]);
    vx::session().TutarOndalik = 2;
    std::vector<double> ours, anchors;
    int rows = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        rows = work(db);
        // Read before the anchor runs, so the anchor's time does not count towards the report.
        const double ms = w.ms();
        anchors.push_back(anchor(db, scanned));
        ours.push_back(ms);
        // The library expects seconds: 250 ms is passed as 0.25.
        state.SetIterationTime(ms / 1000.0);
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchors));
    state.counters["median_ms"] = vx::bench::median(ours);
    state.counters["limit_ms"] = kLimitMs;
    // Three tables hold this many rows each, so the default is 3,000,000.
    state.counters["movements"] = 3.0 * movements();
    state.counters["documents"] = documents();
    state.counters["rows_shown"] = rows;
}

void dashboardMonth(benchmark::State& state, const char* engine)
{
    timed(state, engine, {"CARIHAR", "KASAH", "BANKAH", "STKFIS", "SIPM", "CEKM", "KKM"}, [](vx::Database& db) {
        // The last day is found as the first of the next month less one day, which suits months of
        // any length: here 2024-03-01 to 2024-03-31.
        const QDate bas(kToday.year(), kToday.month(), 1), bit = bas.addMonths(1).addDays(-1);
        // The sizes of all the lists are added up so that each result is used and the total can be
        // shown; the sales list takes the whole year, the dated ones only the month.
        qsizetype n = vx::konsolAylikSatislar(db, kToday.year()).size();
        n += vx::konsolKasaBanka(db).size();
        n += vx::konsolTahsilatOdeme(db, bas, bit, true).size() + vx::konsolTahsilatOdeme(db, bas, bit, false).size();
        n += vx::konsolBelgeToplamlari(db, "STKFIS", bas, bit).size() + vx::konsolBelgeToplamlari(db, "SIPM", bas, bit).size();
        n += vx::konsolTeklifDurumlari(db, bas, bit).size() + vx::konsolYeniKartlar(db, bas, bit).size();
        n += vx::konsolIsler(db, "GORUSMELER", bas, bit).size() + vx::konsolIsler(db, "ARZ", bas, bit).size();
        return int(n);
    });
}

void overallCash(benchmark::State& state, const char* engine)
{
    timed(state, engine, {"KASAH", "BANKAH", "CEKM"}, [](vx::Database& db) {
        return vx::genelKasaHazirla(db, QDateTime(kToday, QTime(0, 0)))->RecordCount();
    });
}

void costCentres(benchmark::State& state, const char* engine)
{
    timed(state, engine, {"KASAH", "CARIHAR", "BANKAH"}, [](vx::Database& db) {
        vx::MasrafSorgusu s;
        // Covers the second half of the fill, days 365 to 729; the movements of 2023 lie before
        // the range.
        s.Tarih1 = QDate(2024, 1, 1);
        s.Tarih2 = QDate(2024, 12, 31);
        vx::DataSet d;
        vx::masrafBakiyeleriHazirla(db, s, d);
        return d.RecordCount();
    });
}

void setup()
{
    vx::bench::registerRuns(
        {{"DashboardThisMonth", dashboardMonth, 3}, {"OverallCash", overallCash, 3}, {"CostCentres", costCentres, 3}});
}

// The initialiser does the registering as the program starts, so nothing has to call setup by
// name; the constant itself is not read.
[[maybe_unused]] const bool registered = vx::bench::addFile("cashreports", setup);

} // namespace
