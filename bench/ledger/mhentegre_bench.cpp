// The posting lookups at size: 100,000 account cards (every other one without an account of
// its own), 5,000 stock items and 2,000 link rules. 10,000 current-account lookups of cards
// without an account, half found by a range rule and half by a group rule, without and with
// the run cache, against as many bare key reads of KART; 10,000 line descriptions with
// "FIRMA" against 20 ms. On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/transaction.h"
#include "ledger/postingroutines.h"

#include "benchsupport.h"

#include <QSqlQuery>

#include <optional>

namespace {

using vx::bench::numbers;

constexpr int kCards = 100'000;
constexpr int kStock = 5'000;
constexpr int kRanges = 1'000; // set "30": 50 codes each over the first half of the cards
constexpr int kGroups = 50;    // set "30": one rule per card group
constexpr int kOtherRules = 2'000 - kRanges - kGroups;
constexpr int kLookups = 10'000;
constexpr double kDescriptionTargetMs = 20;

QString cardCode(int i)
{
    return QStringLiteral("C%1").arg(100000 + i);
}

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, FIRMA, MUHKODU, MASMERKOD, GRKOD) " + numbers(kCards)
            + "SELECT 'C' || CAST(100000 + I AS VARCHAR(10)), 'Firma ' || CAST(I AS VARCHAR(10)), "
              "CASE WHEN I % 2 = 1 THEN '120.01.' || CAST(I % 900 AS VARCHAR(5)) END, "
              "CASE WHEN I % 2 = 1 THEN 'M1' END, 'G' || CAST(I % 50 AS VARCHAR(5)) FROM N");
    db.exec("INSERT INTO STOK (STOKKOD, SGRUP1, MUHKODUA) " + numbers(kStock)
            + "SELECT 'S' || CAST(10000 + I AS VARCHAR(10)), 'SG' || CAST(I % 20 AS VARCHAR(5)), "
              "CASE WHEN I % 2 = 1 THEN '153.01' END FROM N");
    db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, MASMERKOD, KODU, KODU2) " + numbers(kRanges)
            + "SELECT I, '30', 'E', '120.R.' || CAST(I AS VARCHAR(5)), 'MR', "
              "'C' || CAST(100001 + (I - 1) * 50 AS VARCHAR(10)), 'C' || CAST(100000 + I * 50 AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, MASMERKOD, KODU, KODU2, GRKOD) "
            + numbers(kGroups)
            + QStringLiteral("SELECT %1 + I, '30', 'E', '120.G.' || CAST(I AS VARCHAR(5)), 'MG', '', '', "
                             "'G' || CAST(I - 1 AS VARCHAR(5)) FROM N")
                  .arg(kRanges));
    // The rest over the stock, VAT and bank sets.
    db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, STOKKOD, STOKKOD2, KDVORAN, BKODU, BKODU2) "
            + numbers(kOtherRules)
            + QStringLiteral("SELECT %1 + I, CASE I % 3 WHEN 0 THEN '01' WHEN 1 THEN '71' ELSE '50' END, 'E', "
                             "'600.' || CAST(I AS VARCHAR(5)), 'S' || CAST(10000 + I * 2 AS VARCHAR(10)), "
                             "'S' || CAST(10001 + I * 2 AS VARCHAR(10)), I % 30, 'B' || CAST(I AS VARCHAR(5)), "
                             "'B' || CAST(I AS VARCHAR(5)) FROM N")
                  .arg(kRanges + kGroups));
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"KART", "STOK", "BANKA", "MHENTEGRE"}, fill);
}

// The card of lookup i: every other card has no account; they run over the whole list, so
// half lie in a range and half are found by their group.
QString lookupCard(int i)
{
    return cardCode(2 * (1 + (i * 7) % (kCards / 2)));
}

template <class Body>
void measure(benchmark::State& state, const char* engine, Body body, bool anchorKart, double targetMs = 0)
{
    vx::testing::TempFirm* f = nullptr;
    try {
        f = firm(engine);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    QSqlQuery bare(f->db().handle());
    bare.prepare("SELECT MUHKODU, MASMERKOD, GRKOD FROM KART WHERE KODU = ?");
    double ours = 0, anchor = 0;
    int iterations = 0;
    try {
        for (auto _ : state) {
            if (anchorKart) {
                vx::bench::Stopwatch a;
                for (int i = 0; i < kLookups; ++i) {
                    bare.bindValue(0, lookupCard(i));
                    benchmark::DoNotOptimize(vx::bench::bareRead(bare));
                }
                anchor += a.ms();
            }
            vx::bench::Stopwatch w;
            body(f->db());
            ours += w.ms();
            ++iterations;
        }
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    state.counters["ms"] = ours / iterations;
    vx::bench::reportAnchor(state, ours / iterations, anchorKart ? anchor / iterations : targetMs);
}

void lookups(vx::Database&)
{
    QString account, centre;
    for (int i = 0; i < kLookups; ++i) {
        vx::mhCariHesapBul(QStringLiteral("30"), lookupCard(i), account, centre);
        if (account.isEmpty()) throw vx::DbError(QStringLiteral("nothing found for ") + lookupCard(i));
    }
}

void uncached(benchmark::State& state, const char* engine)
{
    measure(state, engine, lookups, true);
}

void cached(benchmark::State& state, const char* engine)
{
    measure(state, engine, [](vx::Database& db) {
        vx::PostingRunCache run(db);
        lookups(db);
    }, true);
}

// Descriptions of the movements of 500 accounts, the run's way: with its cache.
void descriptions(benchmark::State& state, const char* engine, bool withCache)
{
    measure(state, engine, [withCache](vx::Database& db) {
        std::optional<vx::PostingRunCache> run;
        if (withCache) run.emplace(db);
        QString out;
        const QDateTime date(QDate(2026, 12, 19), QTime(0, 0));
        for (int i = 0; i < kLookups; ++i) {
            vx::mhSatirAciklamasi(QStringLiteral("Ch.Ref:"), QStringLiteral("TARIH"), QStringLiteral("REFNO"),
                                  QStringLiteral("KODU"), QStringLiteral("FIRMA"), QString(), QString(), i, date,
                                  QStringLiteral("Tahsilat"), QStringLiteral("A-1"), cardCode(1 + i % 500), out);
            benchmark::DoNotOptimize(out);
        }
    }, false, kDescriptionTargetMs);
}

void descriptionsCached(benchmark::State& state, const char* engine)
{
    descriptions(state, engine, true);
}

void descriptionsUncached(benchmark::State& state, const char* engine)
{
    descriptions(state, engine, false);
}

void setup()
{
    vx::bench::registerAll({{"mhCariHesapBul/uncached", uncached},
                            {"mhCariHesapBul/run cache", cached},
                            {"mhSatirAciklamasi/FIRMA run cache", descriptionsCached},
                            {"mhSatirAciklamasi/FIRMA uncached", descriptionsUncached}},
                           benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("mhentegre", setup);

} // namespace
