// The chart of accounts at size: 10,000 accounts in four levels, 2,000 cost centres and
// 1,000,000 voucher lines and account cards: the whole level view against a bare read of
// its table, the posting-account check of one code, and the delete checks of an unused
// account. On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/hesapplani.h"
#include "core/sistemtablolari.h"
#include "core/dataset/dataset.h"
#include "core/db/transaction.h"
#include "core/deleteguard.h"
#include "core/u4genel.h"
#include "ledger/codetree.h"
#include "ledger/mhhesplan.h"

#include "benchsupport.h"
#include "chartfill.h"

#include <QSqlQuery>

namespace {

using vx::bench::numbers;

// The three benchmarks time an operation of the program beside a plain Qt SQL read of the same
// data, so that one can be held against the other on the same firm. Each gets its database from
// firm, which has the views created and lets fill load the rows. fill hands lines and cards only
// to the first kFourth posting codes, and the rest leans on that: postingCheck stays within that
// range, deleteChecks takes a code outside it. wholeView runs its own timing loop, while the other
// two give vx::bench::run a measured lambda and a bare one.
constexpr int kFourth = vx::bench::kChartFourth;
constexpr int kCentres = 2000;
constexpr int kLines = 1'000'000;
constexpr int kCards = 1'000'000;

// A third-level account never used: it has no sub-account, lines or cards.
const QString kUnused = QStringLiteral("150.09.07");

using vx::bench::postingCode;

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    vx::bench::fillChart(db);
    db.exec("INSERT INTO MHMASRAF (MASMERKOD, MASMERADI, AKTIF, USTMASKODU, ANAMASKODU) " + numbers(kCentres)
            + "SELECT 'M' || CAST(I % 100 AS VARCHAR(5)) || CASE WHEN I > 100 THEN '.' || CAST(I AS VARCHAR(5)) ELSE '' END, "
              "'Masraf', 'E', 'M' || CAST(I % 100 AS VARCHAR(5)), 'M' || CAST(I % 100 AS VARCHAR(5)) FROM N");
    // Lines and cards on the fourth-level accounts.
    db.exec("INSERT INTO MHFISH (REFNO, FISNO, HESAPKODU, MASMERKOD, BORCTL) " + numbers(kLines) + "SELECT I, 1 + I / 10, "
            + postingCode(QStringLiteral("I % %1").arg(kFourth)) + ", 'M' || CAST(I % 100 AS VARCHAR(5)), I % 1000 FROM N");
    db.exec("INSERT INTO KART (KODU, MUHKODU) " + numbers(kCards) + "SELECT 'C' || CAST(I AS VARCHAR(10)), "
            + postingCode(QStringLiteral("I % %1").arg(kFourth)) + " FROM N");
    t.commit();
    // Comes after the commit so that the statistics describe the filled tables.
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "YVIEW", "MHHESAPPLAN", "MHMASRAF", "MHFISH", "KART", "BANKA", "KASAM", "MHENTEGRE",
                            "MHMALIH", "STOK"},
                           [](vx::Database& db) {
                               // The view rows have to be in YVIEW before u4ViewlariOlustur
                               // creates the views, which the benchmarks then query by name.
                               vx::testing::copyDeliveredRows(db, "YVIEW",
                                                              "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
                               vx::u4ViewlariOlustur(db);
                               fill(db);
                           });
}

void wholeView(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = nullptr;
    // A DbError, such as an engine that cannot be reached, skips this benchmark with its message
    // and lets the others run.
    try {
        f = firm(engine);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    QSqlQuery view(f->db().handle()), table(f->db().handle());
    view.prepare("SELECT * FROM MHHESAPPLANVIEW");
    table.prepare("SELECT * FROM MHHESAPPLAN");
    double ours = 0, anchor = 0;
    int rows = 0, iterations = 0;
    for (auto _ : state) {
        // Table and view are read in turn within one iteration, so a change in the machine's load
        // touches both sums alike.
        vx::bench::Stopwatch a;
        benchmark::DoNotOptimize(vx::bench::bareRead(table));
        anchor += a.ms();
        vx::bench::Stopwatch w;
        rows = vx::bench::bareRead(view);
        ours += w.ms();
        ++iterations;
    }
    state.counters["rows"] = rows;
    state.counters["ms"] = ours / iterations;
    vx::bench::reportAnchor(state, ours / iterations, anchor / iterations);
}

void postingCheck(benchmark::State& state, const char* engine)
{
    vx::bench::run(state, [engine] { return firm(engine); }, QDate(2026, 12, 19), [](vx::Database&, int i) {
        // Alternately a posting and an intermediate account.
        const int j = i % kFourth;
        // For i = 93 this gives 100 + 93 / 80 = 101, then 11 % 10 = 1 and 93 % 8 = 5; i is odd, so
        // the code is 101.01.05.99. For i = 92 it is the intermediate account 101.01.04.
        const QString code = QStringLiteral("%1.0%2.0%3").arg(100 + j / 80).arg((j / 8) % 10).arg(j % 8)
                             + (i % 2 ? QStringLiteral(".99") : QString());
        return vx::u4HesapKodKontrol(code, false);
    }, [](vx::Database& db, int i) {
        // Bare: the same code's row of the level view.
        const int j = i % kFourth;
        // Must stay the same formula as in the measured lambda, or the two sides would look up
        // different accounts.
        const QString code = QStringLiteral("%1.0%2.0%3").arg(100 + j / 80).arg((j / 8) % 10).arg(j % 8)
                             + (i % 2 ? QStringLiteral(".99") : QString());
        QSqlQuery q(db.handle());
        q.prepare("SELECT ALT FROM MHHESAPPLANVIEW WHERE HESAPKODU = ?");
        q.addBindValue(code);
        return vx::bench::bareRead(q);
    });
}

void deleteChecks(benchmark::State& state, const char* engine)
{
    // An in-memory record holding just the account code, from which checkDeleteGuards takes its
    // value. It is filled once, outside the timing, and captured by reference.
    vx::DataSet record;
    record.addField("HESAPKODU", u'V', 20);
    record.Open();
    record.Append();
    record.FieldByName("HESAPKODU").setValue(kUnused);
    vx::bench::run(state, [engine] { return firm(engine); }, QDate(2026, 12, 19), [&record](vx::Database& db, int) {
        vx::checkCodeForDelete(db, vx::accountTree(), kUnused);
        vx::checkDeleteGuards(db, record, vx::accountUseGuards());
        return 0;
    }, [](vx::Database& db, int) {
        // Bare: the same EXISTS tests, one statement each, on the tables the firm has.
        QStringList tests{QStringLiteral("SELECT 1 FROM MHFISH WHERE HESAPKODU = ?"),
                          QStringLiteral("SELECT 1 FROM MHHESAPPLANVIEW WHERE USTHESAPKODU = ? AND HESAPKODU <> ?")};
        // A guard's table may be absent from this firm, and a select on it would fail, so such
        // guards get no test.
        for (const vx::DeleteGuard& g : vx::accountUseGuards())
            if (db.tableExists(g.table)) tests << QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(g.table, g.column);
        int found = 0;
        for (const QString& t : tests) {
            QSqlQuery q(db.handle());
            q.prepare(QStringLiteral("SELECT CASE WHEN EXISTS (") + t + QStringLiteral(") THEN 1 ELSE 0 END"));
            // The sub-account test has two placeholders and the others one, and all take the same
            // code. Its second condition keeps an account that is its own parent from counting as
            // its own child.
            for (int k = 0; k < t.count(u'?'); ++k) q.addBindValue(kUnused);
            found += vx::bench::bareRead(q);
        }
        return found;
    });
}

void setup()
{
    vx::bench::registerAll({{"LevelView/whole", wholeView},
                            {"u4HesapKodKontrol", postingCheck},
                            {"DeleteChecks/unused account", deleteChecks}},
                           benchmark::kMillisecond);
}

// Initialising this constant is what hands setup to the bench program; nothing reads the value.
[[maybe_unused]] const bool registered = vx::bench::addFile("ledger", setup);

} // namespace
