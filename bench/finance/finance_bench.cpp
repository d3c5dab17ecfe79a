// The cash and bank side at scale, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
// AccountSummary: the summary figures of one bank account over 1,000,000 BANKAH rows (a
// tenth of them its own) and 500,000 cheque movements, beside the bare grouped statements
// through Qt SQL in the same run; it should stay under 1.3 times them ("limit",
// "vs_anchor"). CashList: the cash movement list over 1,000,000 KASAH rows opened by a user
// with cash-box and authority filters and its first screen of 200 rows read, against the
// windowed store's 50 ms ("limit_ms"). VX_BENCH_ROWS scales the tables.
#include "finance/bankaozet.h"
#include "finance/kasah01.h"
#include "finance/registerforms.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "testing/scripteddialoghost.h"

#include "benchmain.h"
#include "largefirm.h"
#include "benchsupport.h"
#include "formbench.h"

#include <QApplication>
#include <QSqlQuery>

#include <algorithm>

namespace {

constexpr double kLimit = 1.3;
constexpr double kListLimitMs = 50;

int rows()
{
    return vx::bench::benchRows();
}

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '0077'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_KASAH'");
    const int n = rows();
    vx::Transaction t(db);
    // Every tenth bank movement is B1's, on both sides of its checking and card books.
    db.exec("INSERT INTO BANKAH (BREFNO, BKODU, TARIH, BA, TUTAR, TUTARTL, DOVKOD, HESTUR, ISLEMTUR, KA) "
            + vx::bench::numbers(n)
            + "SELECT I, CASE WHEN I % 10 = 0 THEN 'B1' ELSE 'BX' || (I % 500) END, :D, 'B', I % 1000, I % 1000, "
              "CASE WHEN I % 20 = 0 THEN 'D' ELSE 'TL' END, "
              "CASE I % 4 WHEN 0 THEN 'BCHS' WHEN 1 THEN 'ACHS' WHEN 2 THEN 'BKRK' ELSE 'AKRK' END, '37', 'B' FROM N",
            {{"D", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
    // Cheques with two movements each; a slip of every hundredth is B1's.
    const int cheques = n / 4;
    db.exec("INSERT INTO CEKB (BOREFNO, BKODU) " + vx::bench::numbers(cheques / 10)
            + "SELECT I, CASE WHEN I % 100 = 0 THEN 'B1' ELSE 'BX' || (I % 500) END FROM N");
    db.exec("INSERT INTO CEKM (EREFNO, TUTAR, DOVKOD, BKODU, FIRCEK) " + vx::bench::numbers(cheques)
            + "SELECT I, I % 700, 'TL', CASE WHEN I % 50 = 0 THEN 'B1' ELSE 'BX' || (I % 500) END, "
              "CASE WHEN I % 3 = 0 THEN 'E' ELSE 'H' END FROM N");
    db.exec("INSERT INTO CEKH (EHREFNO, EREFNO, BOREFNO, DURUM) " + vx::bench::numbers(2 * cheques)
            + "SELECT I, (I + 1) / 2, 1 + ((I + 1) / 2) % " + QString::number(cheques / 10)
            + ", CASE WHEN I % 2 = 1 THEN 'PO' WHEN I % 8 = 0 THEN 'TK' WHEN I % 8 = 2 THEN 'FT' ELSE 'BK' END FROM N");
    // Cash movements over twenty boxes and four authority codes.
    db.exec("INSERT INTO KASAH (KREFNO, KASAKOD, KA, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, ISLEMTUR, CACIKLAMA, "
            "YETKIKODU) "
            + vx::bench::numbers(n)
            + "SELECT I, 'K' || (I % 20), 'K', :D, CASE WHEN I % 2 = 0 THEN 'A' ELSE 'B' END, I % 900, I % 900, 'TL', 'N', "
              "'01', 'Hareket ' || I, CASE I % 5 WHEN 0 THEN '' ELSE 'Y' || (I % 4) END FROM N",
            {{"D", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
    db.exec("INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'K1'), ('7', 'K2')");
    db.exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1'), ('7', 'Y2')");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               vx::bench::formTables({"KASAH", "KASAM", "TEKPROJE", "KASAMASRAF", "BANKA", "BANKAH", "CEKB", "CEKM", "CEKH"}),
                               fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

// The statements of the summary as they stand, through Qt SQL: the grouped movements and
// the three cheque sums.
double bareSummary(vx::Database& db)
{
    const char* const sql[] = {
        "SELECT HESTUR, SUM(TUTAR) FROM BANKAH WHERE BKODU = ? AND DOVKOD = ? GROUP BY HESTUR",
        "SELECT SUM(M.TUTAR) FROM CEKB B JOIN CEKH H ON H.BOREFNO = B.BOREFNO JOIN CEKM M ON M.EREFNO = H.EREFNO "
        "WHERE B.BKODU = ? AND M.DOVKOD = ? AND H.DURUM IN ('TK','BK') AND H.EHREFNO = (select EHREFNO from CEKH "
        "where CEKH.EREFNO=M.EREFNO order by EHREFNO desc LIMIT 1)",
        "SELECT SUM(M.TUTAR) FROM CEKM M WHERE M.BKODU = ? AND M.FIRCEK = 'E'",
        "SELECT SUM(M.TUTAR) FROM CEKM M WHERE M.BKODU = ? AND M.FIRCEK = 'E' AND (select DURUM from CEKH where "
        "CEKH.EREFNO=M.EREFNO order by EHREFNO desc LIMIT 1) IN ('FT','FI')"};
    double total = 0;
    for (const char* s : sql) {
        QSqlQuery q(db.handle());
        q.prepare(QString::fromLatin1(s));
        q.addBindValue(QStringLiteral("B1"));
        if (QString::fromLatin1(s).count(u'?') > 1) q.addBindValue(QStringLiteral("TL"));
        q.exec();
        while (q.next()) total += q.value(q.record().count() - 1).toDouble();
    }
    return total;
}

void accountSummary(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 6, 1));
    std::vector<double> ours, anchor;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        const vx::BankaOzeti o = vx::bankaOzetiHesapla(db, QStringLiteral("B1"), QStringLiteral("TL"));
        benchmark::DoNotOptimize(o);
        const double ms = w.ms();
        vx::bench::Stopwatch a;
        benchmark::DoNotOptimize(bareSummary(db));
        anchor.push_back(a.ms());
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["limit"] = kLimit;
    state.counters["account_rows"] = db.scalar("SELECT COUNT(*) FROM BANKAH WHERE BKODU='B1'").toDouble();
    state.counters["cheque_moves"] = db.scalar("SELECT COUNT(*) FROM CEKH").toDouble();
}

void cashList(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("7"), QDate(2024, 6, 1));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    vx::registerFinanceForms();
    std::vector<double> ours;
    int listed = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        vx::Tfkasah01* form = vx::kasah01Ac(false, QString());
        vx::DataSet& d = *form->qry;
        listed = std::min(200, d.rowsAtHand());
        for (int r = 0; r < listed; ++r)
            for (int c = 0; c < d.fieldCount(); ++c) benchmark::DoNotOptimize(d.rowValue(r, c));
        const double ms = w.ms();
        delete form;
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    if (listed != 200) state.SkipWithError("the first screen did not hold 200 rows");
    state.counters["first_screen_ms"] = vx::bench::median(ours);
    state.counters["limit_ms"] = kListLimitMs;
    state.counters["user_rows"] =
        db.scalar("SELECT COUNT(*) FROM KASAH WHERE KASAKOD IN ('K1','K2') AND YETKIKODU IN ('', 'Y1', 'Y2')").toDouble();
}

void setup()
{
    vx::bench::registerRuns({{"AccountSummary", accountSummary, 20}, {"CashList", cashList, 30}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("finance", setup);

} // namespace
