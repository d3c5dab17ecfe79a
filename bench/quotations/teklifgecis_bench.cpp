// The quotation's conversions and the stock comparison at scale, on SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL:
// - invoice: a 500-line quotation with 50 packages (4 components each) converted into an
//   invoice with its account posting, the prospect check and the period check, inside a
//   save rolled back after each run; limit 300 ms on SQLite and 3× the SQLite median of the
//   same run on PostgreSQL; statements counted, at most 3 a line and a fixed few; anchor:
//   the same header and 500 lines copied by bare Qt SQL.
// - comparison: the stock comparison of every sales quotation (50,000 lines) over 1,000,000
//   movements and 20,000 order lines of 2,000 items, listed into memory through the form;
//   limit 1 s; anchor: the lines alone read by bare Qt SQL.
#include "core/db/transaction.h"
#include "core/session.h"
#include "quotations/stokteklist.h"
#include "quotations/teklifgecis.h"
#include "testing/scripteddialoghost.h"
#include "testing/statementcounter.h"

#include "formbench.h"

#include <QSqlQuery>

namespace {

using vx::bench::numbers;

// The fill and the bounds below are built on these sizes; quotation 1 carries kLines main rows
// plus kPackages × kComponents = 200 component rows, 700 in all.
constexpr int kLines = 500;
constexpr int kPackages = 50;
constexpr int kComponents = 4;
constexpr int kItems = 2000;
constexpr int kMovements = 1'000'000;
constexpr int kComparedLines = 50'000;
// Must divide kComparedLines without remainder: 50,000 / 50 gives the 1,000 headers that the line
// insert in fill() numbers its rows against.
constexpr int kPerQuotation = 50;
constexpr int kOrderLines = 20'000;
constexpr double kInvoiceLimitMs = 300;
constexpr double kPgFactor = 3;
constexpr double kComparisonLimitMs = 1000;

// Has to lie inside the period that donem() sets, because the quotations carry this date and the
// firm is opened on it.
const QDateTime kDay(QDate(2024, 6, 3), QTime(0, 0));

// The SQLite median of the invoice run, for the PostgreSQL limit of the same run.
double& sqliteInvoiceMs()
{
    // Stays 0 until the SQLite run of invoice() stores its median, so that run has to come before
    // the PostgreSQL one, whose limit is a multiple of this value.
    static double ms = 0;
    return ms;
}

// Seeds the firm in one transaction with generated INSERT ... SELECT statements. The key ranges
// are chosen by hand so that the rows of quotation 1, its components and the compared quotations
// never meet in TEKHAR: 1 to 500, 1001 to 1200 and 10001 to 60000.
void fill(vx::Database& db)
{
    vx::Transaction t(db);
    for (const auto& [k, v] : {std::pair{"DOVKOD1", "TL"}, std::pair{"STK_DEPO", "D1"}})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)", {{"K", k}, {"V", v}});
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP, VALOR) VALUES ('C1', 'Deneme', 'K', 30)");
    // Codes run from S0 to S1999. The literal 50 has to follow kPackages: rows 1 to 50 make S0 to
    // S49 type 'P', the very codes that the first 50 lines of quotation 1 use.
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI) " + numbers(kItems)
            + "SELECT 'S' || CAST(I - 1 AS VARCHAR(10)), 'Ürün ' || CAST(I AS VARCHAR(10)), 'ADET', "
              "CASE WHEN I <= 50 THEN 'P' ELSE 'M' END FROM N");
    // The modulo spreads the movements evenly, 500 to an item. As 2000 is a multiple of 4, an item
    // has one quantity throughout, while the direction varies because 2000 is not a multiple of 3:
    // S6 has quantity 3, as 'C' for I = 6 and as 'G' for I = 2006.
    db.exec("INSERT INTO STOKHAR (REFNO, FISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, BIRIM, TARIH) "
                + numbers(kMovements)
                + QStringLiteral("SELECT I, 1 + I / 10, 0, 'Alış', 'S' || CAST(I % %1 AS VARCHAR(10)), 'D1', "
                                 "CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END, 1 + I % 4, 1, 'ADET', :T FROM N")
                      .arg(kItems),
            {{"T", kDay.addDays(-100)}});
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, KODU) VALUES (1, 'Alınan', 'C1')");
    // Ten open lines fall to an item, with 0 to 2 of the 5 ordered already delivered. Reservation
    // follows the parity of the item number, since 2000 is even: S4 has reserved lines throughout,
    // S5 none.
    db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, STOKKOD, MIKTAR, TESLIMEDILEN, REZERVE, KAPALI, TARIH) "
                + numbers(kOrderLines)
                + QStringLiteral("SELECT I, 1, 'Alınan', 'S' || CAST(I % %1 AS VARCHAR(10)), 5, I % 3, "
                                 "CASE WHEN I % 2 = 0 THEN 'E' ELSE 'H' END, 'H', :T FROM N")
                      .arg(kItems),
            {{"T", kDay}});

    // Quotation 1: 500 lines, the first 50 packages, each with its 4 components below it.
    db.exec("INSERT INTO TEKLIF (FISNO, KODU, FISTURU, TARIH, EVRAKNO, GENTOP, GENTOPC, DOVKOD, TAKIPREFNO) "
            "VALUES (1, 'C1', 'Verilen', :T, 'TK-1', 59000, 59000, 'TL', 'C1_1')",
            {{"T", kDay}});
    db.exec("INSERT INTO TEKHAR (REFNO, FISNO, REFNOK, STOKKOD, MIKTAR, BIRIM, FIYAT, TUTAR, TUTARTL, DOVKOD, KDV, "
            "TARIH, FISTURU) "
                + numbers(kLines)
                + QStringLiteral("SELECT I, 1, 0, 'S' || CAST(CASE WHEN I <= %1 THEN I - 1 ELSE 100 + I END AS VARCHAR(10)), "
                                 "1 + I % 4, 'ADET', 40, 40 * (1 + I % 4), 40 * (1 + I % 4), 'TL', 18, :T, 'Verilen' FROM N")
                      .arg(kPackages),
            {{"T", kDay}});
    // REFNOK ties a component to its package by integer division: I = 1 to 4 give 1, I = 5 gives 2
    // and I = 200 gives 50. Their amounts are not part of the header's 59,000.
    db.exec("INSERT INTO TEKHAR (REFNO, FISNO, REFNOK, STOKKOD, MIKTAR, BIRIM, FIYAT, TUTAR, TUTARTL, DOVKOD, KDV, "
            "TARIH, FISTURU) "
                + numbers(kPackages * kComponents)
                + QStringLiteral("SELECT 1000 + I, 1, 1 + (I - 1) / %1, 'S' || CAST(1000 + I AS VARCHAR(10)), 2, 'ADET', "
                                 "10, 20, 20, 'TL', 18, :T, 'Verilen' FROM N")
                      .arg(kComponents),
            {{"T", kDay}});

    // The compared quotations: 1,000 of 50 lines each.
    db.exec("INSERT INTO TEKLIF (FISNO, KODU, FISTURU, TARIH, EVRAKNO, DOVKOD) " + numbers(kComparedLines / kPerQuotation)
                + "SELECT 1 + I, 'C1', 'Verilen', :T, 'K-' || CAST(I AS VARCHAR(10)), 'TL' FROM N",
            {{"T", kDay}});
    db.exec("INSERT INTO TEKHAR (REFNO, FISNO, REFNOK, STOKKOD, MIKTAR, BIRIM, FIYAT, TUTAR, DOVKOD, TARIH, FISTURU) "
                + numbers(kComparedLines)
                + QStringLiteral("SELECT 10000 + I, 2 + (I - 1) / %1, 0, 'S' || CAST(I % %2 AS VARCHAR(10)), 1 + I % 3, "
                                 "'ADET', 5, 5, 'TL', :T, 'Verilen' FROM N")
                      .arg(kPerQuotation)
                      .arg(kItems),
            {{"T", kDay}});
    t.commit();
    // The comparison's list layout and print design, as delivered.
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_STOKTEKLIST','R_STOKTEKLIF_KARSILASTIR')");
    // Comes after the last insert, so that the planner works from the sizes of the filled tables.
    db.refreshStatistics();
}

vx::testing::TempFirm* makeFirm(const char* engine)
{
    return vx::bench::firm(engine,
                           {"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "PARL", "NOLAR", "KART", "STOK", "STOKPAKET", "STOKHAR",
                            "TEKLIF", "TEKHAR", "STKFIS", "CARIHAR", "SIPM", "SIPH", "YRAPHARM", "YRAPHAR"},
                           fill);
}

// Sets the session values that the runs rely on. The year covers kDay and also the movements,
// which are dated 100 days earlier, on 24 February 2024. The currency matches the DOVKOD of the
// seeded rows.
void donem()
{
    vx::session().DonemBaslangic = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    vx::session().DonemBitis = QDateTime(QDate(2024, 12, 31), QTime(0, 0));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
}

void invoice(benchmark::State& state, const char* engine)
{
    vx::bench::onFirm(state, [engine] { return makeFirm(engine); }, kDay.date(), [&](benchmark::State& st, vx::Database& db) {
        donem();
        vx::testing::ScriptedDialogHost host;
        std::vector<double> ours, anchors;
        int statements = 0, lines = 0;
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            double no = 0;
            {
                // Each run inside a save rolled back, so every one starts alike.
                vx::Transaction t(db);
                // Statements are counted in the first run alone, so the later samples carry no
                // counting cost. The count is taken before the COUNT query, which therefore stays
                // out of it, and that query has to run here because the rows are gone once t is
                // rolled back.
                if (statements == 0) {
                    vx::testing::StatementCounter c;
                    no = vx::teklifBelgeyeGec(vx::tgFatura, 1).BelgeNo;
                    statements = c.count();
                    lines = db.scalar("SELECT COUNT(*) FROM STOKHAR WHERE FISNO=:F", {{"F", no}}).toInt();
                } else {
                    no = vx::teklifBelgeyeGec(vx::tgFatura, 1).BelgeNo;
                }
            }
            // Read after the block has closed, so the rollback by t's destructor is part of the
            // measured time.
            const double ms = w.ms();
            st.SetIterationTime(ms / 1000);
            ours.push_back(ms);
            if (no <= 0) st.SkipWithError("no invoice");
            // The anchor: the header and the 500 main lines copied by bare Qt SQL, rolled back.
            QSqlDatabase h = db.handle();
            // The anchor opens its own transaction on the same connection, which requires that t
            // has already ended.
            vx::bench::Stopwatch a;
            h.transaction();
            QSqlQuery q(h);
            q.exec("INSERT INTO STKFIS (FISNO, KODU, FISTURU, TARIH, GENTOP, GENTOPC, DOVKOD) "
                   "SELECT 900000 + FISNO, KODU, 'Satış', TARIH, GENTOP, GENTOPC, DOVKOD FROM TEKLIF WHERE FISNO = 1");
            q.exec("INSERT INTO CARIHAR (CREFNO, FISNO, KODU, BA, TUTAR, TUTARTL) "
                   "SELECT 900000 + FISNO, 900001, KODU, 'B', GENTOPC, GENTOP FROM TEKLIF WHERE FISNO = 1");
            // The offset gives keys 2000001 to 2000500, above the 1,000,000 seeded movements.
            // REFNOK = 0 leaves out the 200 components.
            q.exec("INSERT INTO STOKHAR (REFNO, FISNO, REFNOK, STOKKOD, MIKTAR, FIYAT, TUTAR, DOVKOD, TARIH, GC, FISTURU) "
                   "SELECT 2000000 + REFNO, 900001, 0, STOKKOD, MIKTAR, FIYAT, TUTAR, DOVKOD, TARIH, 'C', 'Satış' "
                   "FROM TEKHAR WHERE FISNO = 1 AND REFNOK = 0");
            h.rollback();
            anchors.push_back(a.ms());
        }
        vx::bench::reportMedians(st, ours, anchors);
        const double m = vx::bench::median(ours);
        const bool pg = QLatin1String(engine) == QLatin1String("pg");
        if (!pg) sqliteInvoiceMs() = m;
        // PostgreSQL is held to a multiple of the SQLite median instead of a fixed time: a median
        // of 80 ms would allow 240 ms.
        const double limit = pg ? kPgFactor * sqliteInvoiceMs() : kInvoiceLimitMs;
        st.counters["limit_ms"] = limit;
        st.counters["over_limit"] = m > limit ? 1 : 0;
        st.counters["lines"] = lines;
        st.counters["statements"] = statements;
        st.counters["statements_per_line"] = lines > 0 ? double(statements) / lines : 0;
        // The 20 is the fixed share that does not grow with the document; 500 lines would allow
        // 1,520 statements.
        st.counters["over_statements"] = statements > 3 * lines + 20 ? 1 : 0;
    });
}

void comparison(benchmark::State& state, const char* engine)
{
    vx::bench::onFirm(state, [engine] { return makeFirm(engine); }, kDay.date(), [&](benchmark::State& st, vx::Database& db) {
        donem();
        vx::testing::ScriptedDialogHost host;
        std::vector<double> ours, anchors;
        int rows = 0;
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            auto* f = vx::stokteklistAc(QStringLiteral("T"), QStringLiteral("Verilen"), 0);
            f->tbListeClick();
            // Taken before the row count and the delete, so that neither weighs on the result. The
            // form belongs to the caller and is freed in each run, which makes the next run open
            // and list afresh.
            const double ms = w.ms();
            rows = f->temp.RecordCount();
            delete f;
            st.SetIterationTime(ms / 1000);
            ours.push_back(ms);
            vx::bench::Stopwatch a;
            QSqlQuery q(db.handle());
            // Must be set before the query is executed; it spares the driver from caching rows
            // that are read once.
            q.setForwardOnly(true);
            q.prepare("SELECT H.* FROM TEKHAR H LEFT JOIN TEKLIF M ON M.FISNO=H.FISNO WHERE H.FISTURU=:T ORDER BY H.TARIH");
            q.bindValue(":T", QStringLiteral("Verilen"));
            benchmark::DoNotOptimize(vx::bench::bareRead(q));
            anchors.push_back(a.ms());
        }
        vx::bench::reportMedians(st, ours, anchors);
        st.counters["limit_ms"] = kComparisonLimitMs;
        st.counters["over_limit"] = vx::bench::median(ours) > kComparisonLimitMs ? 1 : 0;
        st.counters["rows"] = rows;
        st.counters["movements"] = db.scalar("SELECT COUNT(*) FROM STOKHAR").toDouble();
    });
}

void setup()
{
    vx::bench::registerRuns({{"quotation 500 lines 50 packages into invoice", invoice, 10},
                             {"stock comparison 50000 lines 1000000 movements", comparison, 5}});
}

// Initialising this constant hands setup() to the bench program before main() starts; nothing
// reads the value, hence the attribute.
[[maybe_unused]] const bool registered = vx::bench::addFile("teklifgecis", setup);

} // namespace
