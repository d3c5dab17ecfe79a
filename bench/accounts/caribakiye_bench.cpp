// Account balances over 1,000,000 CARIHAR rows of 1,000 accounts in five currencies.
// OpenItems: the open receivables of 100 accounts with 100,000 movements (the account code
// range A0000-A0099), first in first out, as the collection list computes them in one ordered
// pass (ours, window_ms the same open parts by window sums ordered by HTARIH and CREFNO,
// correlated_ms by the sub-query of the later movements per row); each form's rows are
// counted and must agree. BalanceByCurrency: the balances by account and currency of every
// account through the balance report's rows and decisions, beside the bare GROUP BY of the
// same sums read through Qt; limit 1.5 times ("limit", "vs_anchor"). On SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL; VX_BENCH_ROWS scales the table.
#include "accounts/caritahsilat.h"
#include "accounts/sorcbakiye.h"
#include "core/dataset/dataset.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "testing/scripteddialoghost.h"

#include "benchmain.h"
#include "benchsupport.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

constexpr double kLimit = 1.5;

void fill(vx::Database& db)
{
    const int n = vx::bench::benchRows();
    vx::Transaction t(db);
    // Account A0000-A0999 in turn; every third row a credit; a fifth currency among the four.
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, CVADE, BA, TUTAR, TUTARTL, DOVKOD, KA) " + vx::bench::numbers(n) +
                "SELECT I, 'A' || SUBSTR(CAST(10000 + I % 1000 AS VARCHAR(10)), 2, 4), " +
                db.dialect().addDays(db.dialect().typedParam(QStringLiteral(":D"), u'D'), QStringLiteral("(I / 1000 % 2190)")) +
                ", " + db.dialect().addDays(db.dialect().typedParam(QStringLiteral(":D"), u'D'), QStringLiteral("(I / 1000 % 2190 + 30)")) +
                ", CASE WHEN I % 3 = 0 THEN 'A' ELSE 'B' END, I % 997, (I % 997) * 2, "
                "CASE I % 5 WHEN 0 THEN 'TL' WHEN 1 THEN 'USD' WHEN 2 THEN 'EUR' WHEN 3 THEN 'GBP' ELSE 'CHF' END, 'C' FROM N",
            {{"D", QDateTime(QDate(2021, 1, 1), QTime(0, 0))}});
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, TELEFON) " + vx::bench::numbers(1000) +
            "SELECT 'A' || SUBSTR(CAST(10000 + I - 1 AS VARCHAR(10)), 2, 4), 'K', 'Firma ' || I, '0312 ' || I FROM N");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine, {"PARL", "YSAHA", "KART", "CARIHAR"}, fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

void session()
{
    vx::Session& s = vx::session();
    const char* const codes[] = {"TL", "USD", "EUR", "GBP"};
    for (int i = 0; i < 4; ++i) s.DovizKodlari[i] = QLatin1String(codes[i]);
    s.TutarOndalik = 2;
}

// The open parts of the accounts' debits by a statement of the `later` form; the rows read.
int openBySql(vx::Database& db, const QString& later)
{
    const QString sql = QStringLiteral(
        "WITH P AS (SELECT KODU, SUM(CASE WHEN BA='B' THEN TUTARTL ELSE 0 END)-SUM(CASE WHEN BA='A' THEN TUTARTL ELSE 0 END) "
        "AS BAL FROM CARIHAR WHERE KODU BETWEEN 'A0000' AND 'A0099' GROUP BY KODU "
        "HAVING SUM(CASE WHEN BA='B' THEN TUTARTL ELSE 0 END)-SUM(CASE WHEN BA='A' THEN TUTARTL ELSE 0 END) >= 0.01), "
        "W AS (SELECT H.KODU, H.CREFNO, H.HTARIH, H.CVADE, H.TUTARTL, P.BAL, %1 AS LATER FROM CARIHAR H, P "
        "WHERE H.KODU = P.KODU AND H.BA = 'B') "
        "SELECT KODU, CREFNO, HTARIH, CVADE, CASE WHEN BAL - LATER > TUTARTL THEN TUTARTL ELSE BAL - LATER END AS ACIK "
        "FROM W WHERE BAL - LATER > 0 AND TUTARTL > 0 ORDER BY KODU, HTARIH, CREFNO").arg(later);
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    if (!q.exec(sql)) return -1;
    int rows = 0;
    while (q.next()) {
        benchmark::DoNotOptimize(q.value(4));
        ++rows;
    }
    return rows;
}

void openItems(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    session();
    vx::OpenItemOptions o;
    o.kind = QStringLiteral("T");
    o.reportDate = QDate(2026, 12, 19);
    o.koduFrom = QStringLiteral("A0000");
    o.koduTo = QStringLiteral("A0099");
    const QString window = QStringLiteral(
        "COALESCE(SUM(H.TUTARTL) OVER (PARTITION BY H.KODU ORDER BY H.HTARIH DESC, H.CREFNO DESC "
        "ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)");
    const QString correlated = QStringLiteral(
        "COALESCE((SELECT SUM(X.TUTARTL) FROM CARIHAR X WHERE X.KODU = H.KODU AND X.BA = H.BA AND "
        "(X.HTARIH > H.HTARIH OR (X.CREFNO > H.CREFNO AND X.HTARIH = H.HTARIH))), 0)");
    std::vector<double> ours, win, cor;
    int rows = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        const vx::OpenItems items(db, o);
        rows = items.rows().RecordCount();
        const double ms = w.ms();
        vx::bench::Stopwatch a;
        const int windowRows = openBySql(db, window);
        win.push_back(a.ms());
        vx::bench::Stopwatch c;
        const int correlatedRows = openBySql(db, correlated);
        cor.push_back(c.ms());
        if (windowRows != rows || correlatedRows != rows) {
            state.SkipWithError(QStringLiteral("open items differ: %1 / %2 / %3").arg(rows).arg(windowRows).arg(correlatedRows)
                                    .toStdString().c_str());
            break;
        }
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(win));
    state.counters["window_ms"] = vx::bench::median(win);
    state.counters["correlated_ms"] = vx::bench::median(cor);
    state.counters["open_items"] = rows;
    state.counters["movements"] =
        db.scalar("SELECT COUNT(*) FROM CARIHAR WHERE KODU BETWEEN 'A0000' AND 'A0099'").toDouble();
}

void balanceByCurrency(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    session();
    vx::BalanceQuery q;
    q.bakiyesiz = QStringLiteral("E");
    QSqlQuery bare(db.handle());
    bare.setForwardOnly(true);
    bare.prepare("SELECT KODU, DOVKOD, SUM(CASE WHEN BA='A' THEN TUTAR ELSE 0 END)-SUM(CASE WHEN BA='B' THEN TUTAR ELSE 0 END), "
                 "SUM(CASE WHEN BA='A' THEN TUTARTL ELSE 0 END), SUM(CASE WHEN BA='B' THEN TUTARTL ELSE 0 END) "
                 "FROM CARIHAR GROUP BY KODU, DOVKOD ORDER BY KODU, DOVKOD");
    std::vector<double> ours, anchor;
    int rows = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        const vx::CurrencyBalances b(db, q);
        rows = b.rows().RecordCount();
        const double ms = w.ms();
        vx::bench::Stopwatch a;
        const int bareRows = vx::bench::bareRead(bare);
        anchor.push_back(a.ms());
        if (bareRows != rows) {
            state.SkipWithError("the bare query read other rows");
            break;
        }
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["limit"] = kLimit;
    state.counters["rows"] = rows;
}

void setup()
{
    vx::bench::registerRuns({{"OpenItems", openItems, 3}, {"BalanceByCurrency", balanceByCurrency, 5}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("caribakiye", setup);

} // namespace
