// The cash-flow list's daily result with the open parts of invoices, on SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL: 200,000 sales and purchase invoices due from the report
// date on and 1,000,000 account movements over 2,000 accounts (VX_BENCH_ROWS scales the
// movements, the invoices are a fifth of them), against 3 s ("limit_ms"). Its anchor: the same
// invoices and movements read by bare Qt SQL. Beside it, the open part as a correlated query
// per invoice (the account's balance, the invoice's movement and the sum of the later ones),
// timed on the first 1,000 invoices and scaled to all ("correlated_ms", "correlated_ratio").
#include "finance/nakitakis.h"
#include "core/dataset/dataset.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "testing/testfirm.h"

#include "benchmain.h"
#include "benchsupport.h"
#include "formbench.h"

#include <QSqlQuery>

namespace {

constexpr double kLimitMs = 3000;
constexpr int kAccounts = 2000;
constexpr int kSample = 1000;
const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0));

int movements()
{
    return vx::bench::benchRows(1'000'000);
}

int invoices()
{
    return movements() / 5;
}

void fill(vx::Database& db)
{
    const int n = invoices(), m = movements();
    const bool pg = db.engine() == vx::Engine::PostgreSQL;
    // Day offsets as the engine adds them to a timestamp.
    const auto dayPlus = [pg](const QString& days) {
        return pg ? QStringLiteral("(CAST(:D AS TIMESTAMP) + (%1) * INTERVAL '1 day')").arg(days)
                  : QStringLiteral("datetime(:D, '+' || (%1) || ' days')").arg(days);
    };
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, FIRMA) " + vx::bench::numbers(kAccounts) + "SELECT 'C' || I, 'Firma ' || I FROM N");
    // Invoice i belongs to account i % 2000, half sales, half purchases, due over the year.
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, KODU, TARIH, FVADE, GENTOPC, DOVKOD, ACIKLAMA) " + vx::bench::numbers(n)
                + "SELECT I, CASE WHEN I % 2 = 0 THEN 'Satış' ELSE 'Alış' END, 'C' || (1 + I % " + QString::number(kAccounts)
                + "), :D, " + dayPlus("I % 360") + ", 100 + I % 900, 'TL', 'Fatura ' || I FROM N",
            {{"D", kStart}});
    // Each invoice's own movement, then payments and other movements on the same accounts.
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, FISNO) " + vx::bench::numbers(n)
                + "SELECT I, 'C' || (1 + I % " + QString::number(kAccounts) + "), " + dayPlus("I % 300")
                + ", CASE WHEN I % 2 = 0 THEN 'B' ELSE 'A' END, 100 + I % 900, 100 + I % 900, 'TL', I FROM N",
            {{"D", kStart}});
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, FISNO) " + vx::bench::numbers(m - n)
                + "SELECT " + QString::number(n) + " + I, 'C' || (1 + I % " + QString::number(kAccounts) + "), "
                + dayPlus("I % 330") + ", CASE WHEN I % 3 = 0 THEN 'B' ELSE 'A' END, 20 + I % 200, 20 + I % 200, 'TL', 0 FROM N",
            {{"D", kStart}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               {"PARL", "NOLAR", "KART", "BANKA", "BANKAH", "CARIHAR", "KASAH", "CARIHARGG", "CEKM", "CEKH",
                                "STKFIS", "KKM", "KKH", "KRM", "KRH", "KUR", "DOVIZ"},
                               fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

vx::NakitAkisSorgusu query()
{
    vx::NakitAkisSorgusu s;
    s.raporTarihi = kStart.date();
    s.oturumTarihi = kStart.date();
    s.yerelDoviz = QStringLiteral("TL");
    return s;
}

// The rows the list reads, by bare Qt SQL.
double bareRead(vx::Database& db)
{
    vx::bench::Stopwatch w;
    QSqlQuery f(db.handle()), c(db.handle());
    f.setForwardOnly(true);
    c.setForwardOnly(true);
    f.prepare("SELECT F.FISNO, F.FISTURU, F.FVADE, F.DOVKOD, F.GENTOPC, F.KODU, F.ACIKLAMA, K.FIRMA FROM STKFIS F "
              "LEFT JOIN KART K ON K.KODU=F.KODU WHERE F.FISTURU IN (?, ?) AND F.FVADE>=?");
    c.prepare("SELECT KODU, HTARIH, CREFNO, BA, TUTARTL, FISNO FROM CARIHAR");
    f.addBindValue(QStringLiteral("Satış"));
    f.addBindValue(QStringLiteral("Alış"));
    f.addBindValue(db.dialect().bindValue(kStart));
    for (QSqlQuery* q : {&f, &c}) vx::bench::bareRead(*q);
    return w.ms();
}

// The open part per invoice as correlated subqueries, over the first invoices.
double correlated(vx::Database& db)
{
    vx::bench::Stopwatch w;
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.prepare("SELECT F.FISNO, "
              "(SELECT SUM(CASE WHEN C.BA='A' THEN C.TUTARTL ELSE 0 END)-SUM(CASE WHEN C.BA='B' THEN C.TUTARTL ELSE 0 END) "
              "FROM CARIHAR C WHERE C.KODU=F.KODU), "
              "(SELECT MAX(H.TUTARTL) FROM CARIHAR H WHERE H.KODU=F.KODU AND H.FISNO=F.FISNO), "
              "(SELECT SUM(L.TUTARTL) FROM CARIHAR H JOIN CARIHAR L ON L.KODU=H.KODU AND (L.HTARIH>H.HTARIH OR "
              "(L.HTARIH=H.HTARIH AND L.CREFNO>H.CREFNO)) WHERE H.KODU=F.KODU AND H.FISNO=F.FISNO) "
              "FROM STKFIS F WHERE F.FISTURU IN (?, ?) AND F.FVADE>=? AND F.FISNO<=?");
    q.addBindValue(QStringLiteral("Satış"));
    q.addBindValue(QStringLiteral("Alış"));
    q.addBindValue(db.dialect().bindValue(kStart));
    q.addBindValue(kSample);
    vx::bench::bareRead(q);
    return w.ms();
}

void dailyList(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), kStart.date());
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::session().TutarOndalik = 2;
    std::vector<double> ours, anchor;
    int shown = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        const std::vector<vx::NakitSatiri> rows = vx::nakitAkisi(db, query());
        vx::DataSet daily;
        vx::gunlukSonucYaz(rows, daily);
        shown = daily.RecordCount();
        const double ms = w.ms();
        anchor.push_back(bareRead(db));
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    const double corrFull = correlated(db) * double(invoices()) / kSample;
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["median_ms"] = vx::bench::median(ours);
    state.counters["limit_ms"] = kLimitMs;
    state.counters["invoices"] = invoices();
    state.counters["movements"] = db.scalar("SELECT COUNT(*) FROM CARIHAR").toDouble();
    state.counters["rows_shown"] = shown;
    state.counters["correlated_ms"] = corrFull;
    state.counters["correlated_ratio"] = corrFull / std::max(1.0, vx::bench::median(ours));
}

void setup()
{
    vx::bench::registerRuns({{"DailyWithOpenParts", dailyList, 3}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("nakitakis", setup);

} // namespace
