// Time per call of the checks and follow-ups a document save runs for each line, on a firm
// with 1,000,000 STOKHAR and 1,000,000 CARIHAR rows: on SQLite and (when VX_TEST_PG_PORT
// is set) PostgreSQL.
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/u4kontrol.h"
#include "core/u4takip.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "benchsupport.h"

#include <QByteArray>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace {

// Measures four checks beside the same work sent as plain SQL, so a slow result can be told from a
// slow statement. setup registers each routine once per engine; a routine passes its call and its
// bare form to run, which fetches the engine's firm and leaves the timing to vx::bench::run. Both
// forms compute their codes from the counter with the same lambdas and so read the same rows. The
// firm is filled once and shared by the routines, which is why the one that updates rows rolls
// back.
constexpr int kRows = 1'000'000;
constexpr int kProducts = 2000;  // 500 lines each, in one of 4 depots
// Must remain a multiple of kProducts, or the rows of one lot would spread over several products
// and batchBalance would ask for the wrong one.
constexpr int kLots = 50'000;    // 20 lines each
constexpr int kAccounts = 10'000; // 100 movements each
constexpr int kLinesPerDocument = 10;
constexpr int kOrderLines = kRows / kLinesPerDocument; // the first line of each document serves one
constexpr int kLinesPerOrder = 5;

// Every movement carries this one moment, so a condition TARIH<=kDate leaves no row out.
const QDateTime kDate(QDate(2024, 1, 1), QTime(0, 0));

// Numbers 1..n as a recursive common table expression, for bulk rows in one statement.
QString numbers(int n)
{
    // The first row exists before I<n is tested, so n = 0 still gives one row. The trailing space
    // lets the caller append its SELECT directly.
    return QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<%1) ").arg(n);
}

// Fills all tables in one transaction, with codes that the routines can compute again from a row
// number. It runs before the session is put on the firm, as onFirm makes the firm first.
void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'STK_BAKIYE_KONT', 'E')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'STK_LOTKNT', 'Lot bakiye')");
    db.exec("INSERT INTO STOK (STOKKOD, KRTSTOK) " + numbers(kProducts)
            + "SELECT 'S' || CAST(I-1 AS VARCHAR(10)), 0 FROM N");
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, LOTNO, GC, FISTURU, MIKTAR, BCARPAN, TARIH, FISNO, IFISNO,"
            " REFNOK, SIPHNO) "
                + numbers(kRows)
                + QStringLiteral("SELECT I, 'S' || CAST(I % %1 AS VARCHAR(10)), 'D' || CAST((I / %1) % 4 AS VARCHAR(10)),"
                                 " 'L' || CAST(I % %2 AS VARCHAR(10)),"
                                 " CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END,"
                                 " CASE WHEN I % 3 = 0 THEN 'Satış' ELSE 'Alış' END,"
                                 " 1 + I % 7, 1, :TARIH, 1 + I / %3, 0, 0,"
                                 " CASE WHEN I % %3 = 0 THEN 1 + I / %3 ELSE 0 END FROM N")
                      .arg(kProducts)
                      .arg(kLots)
                      .arg(kLinesPerDocument),
            {{"TARIH", kDate}});
    // Each line orders 10 while the one movement serving it brings at most 7, so a follow-up finds
    // it partly delivered.
    db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR, KAPALI) " + numbers(kOrderLines)
                + QStringLiteral("SELECT I, 1 + I / %1, 'S1', 10, 'H' FROM N").arg(kLinesPerOrder),
            {});
    // One order more than 100000 / 5, because the last line, 100000, falls in order 1 + 100000 / 5
    // = 20001.
    db.exec("INSERT INTO SIPM (SIPNO, KODU, KAPALI) " + numbers(kOrderLines / kLinesPerOrder + 1)
            + "SELECT I, 'C1', 'H' FROM N");
    // As kAccounts is even and a multiple of 1000, an account has rows on one side only, all of
    // one amount: C1 has 100 'B' rows of 1, C1234 has 100 'A' rows of 234.
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, BA, TUTARTL, HTARIH) " + numbers(kRows)
                + QStringLiteral("SELECT I, 'C' || CAST(I % %1 AS VARCHAR(10)), CASE WHEN I % 2 = 0 THEN 'A' ELSE 'B' END,"
                                 " I % 1000, :TARIH FROM N")
                      .arg(kAccounts),
            {{"TARIH", kDate}});
    t.commit();
}

// Makes and fills the engine's firm on the first request and returns the same one afterwards, so
// later benchmarks skip the million-row fill. The pointer stays owned by the map.
vx::testing::TempFirm* firm(const char* engine)
{
    static std::map<std::string, std::unique_ptr<vx::testing::TempFirm>> firms;
    auto& f = firms[engine];
    if (!f) {
        // Set ahead of the constructor, since the variable selects the engine the new firm is made
        // on.
        qputenv("VX_TEST_ENGINE", engine);
        f = std::make_unique<vx::testing::TempFirm>();
        f->createTables({"PARL", "STOK", "STOKHAR", "SIPH", "SIPM", "CARIHAR"});
        fill(f->db());
    }
    return f.get();
}

// `call(db, i)` for i = 1, 2 ...; with `bare(db, i)`, the check's statement through bare Qt
// SQL, run as many times after it: anchor_ms and vs_anchor.
template <class Call, class Bare = vx::bench::detail::NoBare>
void run(benchmark::State& state, const char* engine, Call call, Bare bare = {})
{
    // The calls all come first, then the bare ones count from 1 again, so both sides go through
    // the same values of i. Without a `bare` no anchor is reported.
    vx::bench::run(state, [engine] { return firm(engine); }, QDate(2026, 12, 19), call, bare);
}

// One statement and its values through bare Qt SQL (prepared once per text): its first value.
double bareValue(vx::Database& db, const char* sql, const vx::Params& params)
{
    // The key holds the address of the text, not its content, so `sql` must be a string literal or
    // other text that stays in place unchanged; a reused buffer would find the statement prepared
    // for its earlier text.
    static std::map<std::pair<const vx::Database*, const char*>, std::unique_ptr<QSqlQuery>> prepared;
    auto& q = prepared[{&db, sql}];
    if (!q) {
        q = std::make_unique<QSqlQuery>(db.handle());
        // Has to come before prepare to take effect; the result is read once, front to back.
        q->setForwardOnly(true);
        q->prepare(QString::fromUtf8(sql));
    }
    for (const auto& [k, v] : params) q->bindValue(u':' + k, v);
    // onFirm catches this error and ends the benchmark with its message.
    if (!q->exec()) throw vx::DbError(QStringLiteral("bare: ") + q->lastError().text());
    // A result without rows counts as 0, and so does a NULL.
    const double v = q->next() ? q->value(0).toDouble() : 0;
    // Only the first row was fetched, so the statement could still be open; finish releases the
    // result and keeps the prepared query for the next call.
    q->finish();
    return v;
}

void stockBalance(benchmark::State& state, const char* engine)
{
    auto stok = [](int i) { return QStringLiteral("S%1").arg(i % kProducts); };
    auto depot = [](int i) { return QStringLiteral("D%1").arg((i / kProducts) % 4); };
    run(
        state, engine,
        [&](vx::Database&, int i) { return vx::u4StokBakiyeKontrol(stok(i), depot(i), QString(), i, 0, 1, QStringLiteral("C"), false); },
        [&](vx::Database& db, int i) {
            // The movement conditions stand in the join, not in WHERE, so a product without
            // matching movements still gives a row, with balance 0. REFNO<>i drops row i, which is
            // of this very product and depot, leaving 124 of its 125 rows to sum.
            return bareValue(db,
                             "SELECT COALESCE(SUM(CASE H.GC WHEN 'G' THEN H.MIKTAR*H.BCARPAN WHEN 'C' THEN -H.MIKTAR*H.BCARPAN END),0)"
                             " AS BAKIYE, S.KRTSTOK, S.STOKTIPI FROM STOK S LEFT JOIN STOKHAR H ON H.STOKKOD=S.STOKKOD"
                             " AND H.DEPOKOD=:DEPOKOD AND COALESCE(H.RAFKODU,'')=:RAFKODU AND H.REFNO<>:REFNO"
                             " WHERE S.STOKKOD=:STOKKOD GROUP BY S.KRTSTOK, S.STOKTIPI",
                             {{"DEPOKOD", depot(i)}, {"RAFKODU", QString("")}, {"REFNO", double(i)}, {"STOKKOD", stok(i)}});
        });
}

void accountBalance(benchmark::State& state, const char* engine)
{
    auto kodu = [](int i) { return QStringLiteral("C%1").arg(i % kAccounts); };
    run(
        state, engine, [&](vx::Database&, int i) { return vx::u4CariBakiye(kodu(i)); },
        [&](vx::Database& db, int i) {
            // A side without rows sums to NULL, and COALESCE turns it into 0 so that the
            // difference is not NULL. For C1 that is 0 - 100 = -100.
            return bareValue(db,
                             "SELECT (COALESCE(SUM(CASE BA WHEN 'A' THEN TUTARTL END),0)"
                             " -COALESCE(SUM(CASE BA WHEN 'B' THEN TUTARTL END),0)) AS XBAKIYE FROM CARIHAR WHERE KODU=:KODU",
                             {{"KODU", kodu(i)}});
        });
}

void batchBalance(benchmark::State& state, const char* engine)
{
    auto lot = [](int i) { return QStringLiteral("L%1").arg(i % kLots); };
    // Reduces to the lot number first, then to the product that lot holds.
    auto stok = [](int i) { return QStringLiteral("S%1").arg((i % kLots) % kProducts); };
    run(
        state, engine,
        [&](vx::Database&, int i) { return vx::u4LotKontrol(QStringLiteral("Satış"), lot(i), stok(i), kDate, 0, kRows / 2); },
        [&](vx::Database& db, int i) {
            // The REFNO limit of 500000 halves the lot: L1 has rows 1, 50001 and so on, and the
            // ten up to 450001 are summed.
            return bareValue(db,
                             "SELECT COALESCE(SUM(CASE GC WHEN 'G' THEN MIKTAR*BCARPAN WHEN 'C' THEN -MIKTAR*BCARPAN END),0)"
                             " AS BAKIYE FROM STOKHAR WHERE LOTNO=:LOTNO AND STOKKOD=:STOKKOD AND TARIH<=:TARIH AND REFNO<:REFNO",
                             {{"LOTNO", lot(i)}, {"STOKKOD", stok(i)}, {"TARIH", kDate}, {"REFNO", double(kRows / 2)}});
        });
}

// One statement through bare Qt SQL with its values, nothing read.
void bareExec(vx::Database& db, const char* sql, const vx::Params& params)
{
    // Keyed by the address of the text, as in bareValue, so the same rule for `sql` holds.
    static std::map<std::pair<const vx::Database*, const char*>, std::unique_ptr<QSqlQuery>> prepared;
    auto& q = prepared[{&db, sql}];
    if (!q) {
        q = std::make_unique<QSqlQuery>(db.handle());
        q->prepare(QString::fromUtf8(sql));
    }
    for (const auto& [k, v] : params) q->bindValue(u':' + k, v);
    if (!q->exec()) throw vx::DbError(QStringLiteral("bare: ") + q->lastError().text());
    q->finish();
}

void orderFollowUp(benchmark::State& state, const char* engine)
{
    auto document = [](int i) { return double(1 + (i * 7919) % (kRows / kLinesPerDocument)); };
    run(
        state, engine,
        [&](vx::Database& db, int i) {
            // Each call in a save of its own, rolled back, so every call finds the same rows.
            vx::Transaction t(db);
            vx::u4SiparisTeslimGuncelle(QStringLiteral("FISNO"), false, document(i));
            // The call itself yields nothing to time against; run needs some value for
            // DoNotOptimize.
            return 0;
        },
        [&](vx::Database& db, int i) {
            // The three updates of a document's order lines and orders, rolled back the same way.
            QSqlDatabase h = db.handle();
            // `h` is another handle to the same connection that bareExec prepares on, so this
            // transaction covers its three updates.
            h.transaction();
            const vx::Params fis{{"FISNO", document(i)}};
            // Must run first, as the next update compares TESLIMEDILEN. It sums every movement of
            // the order line, not just this document's: for document 7920 that is the single row
            // 79190, quantity 7.
            bareExec(db,
                     "UPDATE SIPH SET TESLIMEDILEN=(SELECT SUM(S.MIKTAR*S.BCARPAN) FROM STOKHAR S"
                     " WHERE S.SIPHNO=SIPH.SIPHNO AND COALESCE(S.REFNOK,0)=0 AND (S.FISTURU=:FALIS OR S.FISTURU=:FSATIS))"
                     " WHERE SIPHNO IN (SELECT SIPHNO FROM STOKHAR WHERE FISNO=:FISNO AND COALESCE(IFISNO,0)=0)",
                     {{"FALIS", QStringLiteral("Alış")}, {"FSATIS", QStringLiteral("Satış")}, {"FISNO", document(i)}});
            // Sets the line's state from the sum just written: 7 of 10 delivered gives 'K', 10 or
            // more would give 'E', and nothing or NULL 'H'.
            bareExec(db,
                     "UPDATE SIPH SET KAPALI=(CASE WHEN TESLIMEDILEN>=MIKTAR THEN 'E'"
                     " WHEN TESLIMEDILEN>0 AND TESLIMEDILEN<MIKTAR THEN 'K' ELSE 'H' END)"
                     " WHERE SIPHNO IN (SELECT SIPHNO FROM STOKHAR WHERE FISNO=:FISNO)",
                     fis);
            bareExec(db,
                     "UPDATE SIPM SET KAPALI=(CASE WHEN EXISTS (SELECT 1 FROM SIPH WHERE SIPH.SIPNO=SIPM.SIPNO AND SIPH.KAPALI='K')"
                     " THEN 'K' WHEN EXISTS (SELECT 1 FROM SIPH WHERE SIPH.SIPNO=SIPM.SIPNO AND SIPH.KAPALI='E')"
                     " AND EXISTS (SELECT 1 FROM SIPH WHERE SIPH.SIPNO=SIPM.SIPNO AND SIPH.KAPALI='H') THEN 'K'"
                     " WHEN EXISTS (SELECT 1 FROM SIPH WHERE SIPH.SIPNO=SIPM.SIPNO AND SIPH.KAPALI='E')"
                     " AND NOT EXISTS (SELECT 1 FROM SIPH WHERE SIPH.SIPNO=SIPM.SIPNO AND SIPH.KAPALI='H') THEN 'E' ELSE 'H' END)"
                     " WHERE SIPNO IN (SELECT SIPNO FROM SIPH WHERE SIPHNO IN (SELECT SIPHNO FROM STOKHAR WHERE FISNO=:FISNO))",
                     fis);
            // Puts the filled state back, so the next call again has rows to change from 'H'.
            h.rollback();
            return 0;
        });
}

void setup()
{
    const std::vector<const char*> engines = vx::bench::engines();
    const std::pair<const char*, void (*)(benchmark::State&, const char*)> routines[] = {
        {"u4StokBakiyeKontrol", stockBalance},
        {"u4CariBakiye", accountBalance},
        {"u4LotKontrol", batchBalance},
        {"u4SiparisTeslimGuncelle", orderFollowUp},
    };
    // The engine text is used again when a benchmark runs, after this vector is gone, so the
    // pointers from engines() must outlive setup.
    for (const char* engine : engines)
        for (const auto& [name, fn] : routines)
            vx::bench::registerBenchmark((std::string(name) + "/" + engine).c_str(), fn, engine)
                ->Unit(benchmark::kMicrosecond);
}

// Initialising this constant hands setup to addFile, so the file needs no main of its own; nothing
// reads the value, hence the attribute.
[[maybe_unused]] const bool registered = vx::bench::addFile("checks", setup);

} // namespace
