// The stock valuation reports over 1,000,000 STOKHAR rows of 30,000 cards, on SQLite and
// (when VX_TEST_PG_PORT is set) PostgreSQL:
// - the balance list of every card, valued by the lines (limit 2 s), anchored on a bare read
//   of its ordered statement;
// - the FIFO inventory of every card (limit 10 s), against the same values priced by
//   FIFO_OrtFiyat card by card (value and exit cost), timed on 100 cards and scaled to all;
// - the periodic FIFO inventory of 10,000 cards for a year (limit 10 s), anchored on a bare
//   read of the same ordered statement;
// - the profit and loss of every card for a year, by the average of all purchases (limit
//   2 s), anchored on a bare read of its grouped statement.
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/scanrow.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "stock/stok_karzarar.h"
#include "stock/stokbakiye_fifo.h"
#include "stock/stokbakiyesor.h"
#include "testing/testfirm.h"

#include "largefirm.h"

#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <memory>
#include <string>

namespace {

// Loads generated purchase and sales lines into a test firm and times four valuation reports over
// them. Each benchmark fills in a request, runs the report in a stopwatch loop and keeps only the
// number of cards returned, which becomes a counter. Afterwards it runs its anchor on the same
// data: a plain read of a comparable statement, or for the FIFO inventory a priced sample scaled
// by that card count. The session's currency and quantity decimals are shared state, set whenever
// a benchmark asks for its firm. A database error skips the benchmark concerned with its message.
constexpr int kDays = 730; // 2023 and 2024
// Used both for the cards created and as the modulus that spreads the lines, so each line finds
// its card. The codes have five digits, which limits this to 100,000 before they repeat.
constexpr int kCards = 30000;

using vx::bench::numbers;

// Cards S00000 .. S29999; card I % 30000 gets line I. Two thirds of the lines are purchase
// invoice lines, a third sales; a quarter in dollars.
void fill(vx::Database& db, int rows)
{
    vx::Transaction t(db);
    vx::bench::fillDays(db, QDate(2023, 1, 1), kDays);
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    // Pads the number with zeros: 42 becomes 100042, and its last five digits give S00042. Equal
    // lengths make text order follow number order, which the code ranges further down rely on.
    const QString kod = QStringLiteral("'S' || SUBSTR(CAST(100000 + %1 AS VARCHAR(10)), 2, 5)");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, MALPCNS, GIRFIYAT, GIRPCNS, STOKTIPI) " + numbers(kCards) + "SELECT "
            + kod.arg("I-1") + ", 'Ürün ' || CAST(I-1 AS VARCHAR(10)), 'ADET', 'TL', 10, 'TL', 'M' FROM N");
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, FISTURU, FISNO, MIKTAR, BCARPAN, NETFIYATD, NETTUTARD, "
            "NETTUTAR, TUTARTL, KDV, KAYNAK, DOVKOD, TARIH) "
            + numbers(rows) + "SELECT I, " + kod.arg("I % " + QString::number(kCards))
            + ", 'D' || CAST(I % 4 AS VARCHAR(10)), CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END,"
              " CASE WHEN I % 3 = 0 THEN 'Satış' ELSE 'Alış' END, I, 1 + I % 7, 1, 10 + I % 5, (10 + I % 5) * (1 + I % 7),"
              " (10 + I % 5) * (1 + I % 7), (10 + I % 5) * (1 + I % 7), 18, 'F',"
              " CASE WHEN I % 4 = 0 THEN 'USD' ELSE 'TL' END, G.TARIH FROM N JOIN BENCHGUN G ON G.IDX = "
            + QString::number(kDays) + " - 1 - (I % " + QString::number(kDays) + ")");
    t.commit();
    // Run after the commit, so the statistics cover the rows just loaded.
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    vx::testing::TempFirm* f = vx::bench::firm(engine, {"STOK", "STOKHAR", "KUR", "DEPO", "DOVIZ"},
                                               [](vx::Database& db) { fill(db, vx::bench::benchRows()); });
    // Set on each call and not in the fill callback, since these values belong to the session and
    // not to the tables.
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::session().MiktarOndalik = 2;
    return f;
}

// The inner join leaves out lines whose card is not in STOK. The CASE treats a null DEPOKODK like
// an empty one and gives 1 for both.
const char* const kScan = "SELECT A.STOKKOD, B.TARIH, B.REFNO, B.GC, B.FISTURU, B.FISNO, B.MIKTAR, B.BCARPAN, B.DOVKOD, "
                         "B.NETFIYATD, B.NETTUTARD, CASE WHEN COALESCE(B.DEPOKODK, '') = '' THEN 1 ELSE 0 END, B.TUTAR, "
                         "B.KDV FROM STOKHAR B JOIN STOK A ON A.STOKKOD = B.STOKKOD ORDER BY B.STOKKOD, B.TARIH, B.REFNO";

void balance(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        vx::StokBakiyeIstegi r;
        r.suzgec.arasinda = true;
        r.maliyet = vx::BakiyeMaliyet::Hareket;
        r.doviz = QStringLiteral("TL");
        size_t cards = 0;
        double ours = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            // The generated days run from 1 January 2023 for 730 days and end on 30 December 2024,
            // so midnight at the start of the 31st lies after the last line.
            cards = vx::stokBakiyeHesapla(f->db(), r, QDateTime(QDate(2024, 12, 31), QTime(0, 0)), 2).size();
            ours += w.ms();
        }
        state.counters["cards"] = double(cards);
        QSqlQuery bare(f->db().handle());
        bare.setForwardOnly(true);
        bare.prepare(kScan);
        vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(1, [&] { vx::bench::bareRead(bare); }));
        // The floor of the pass: its own ordered statement read through Database::scan, no work per line.
        state.counters["scan_bare_ms"] = vx::bench::meanMs(1, [&] {
            // A null or non-positive NETTUTARD falls through to TUTAR, and a null TUTAR to 0. The
            // generated lines have at least 10 in NETTUTARD, so they take the first branch. The
            // callback touches only the card code, which keeps the work per line close to nothing.
            f->db().scan("SELECT B.STOKKOD, B.TARIH, B.GC, B.DOVKOD, CASE WHEN COALESCE(B.DEPOKODK, '') = '' THEN 1 ELSE 0 END, "
                         "COALESCE(B.MIKTAR * B.BCARPAN, 0), CASE WHEN B.NETTUTARD > 0 THEN B.NETTUTARD ELSE COALESCE(B.TUTAR, 0) END "
                         "FROM STOKHAR B ORDER BY B.STOKKOD, B.TARIH, B.REFNO",
                         {}, [](const vx::ScanRow& r) { benchmark::DoNotOptimize(r.utf8(0)); });
        });
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void fifoInventory(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        vx::StokBakiyeIstegi r;
        r.suzgec.arasinda = true;
        r.envanter = true;
        r.maliyet = vx::BakiyeMaliyet::Fifo;
        r.tarih1 = QDate(2023, 1, 1);
        r.tarih2 = QDate(2024, 12, 31);
        r.doviz = QStringLiteral("TL");
        size_t cards = 0;
        double ours = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            cards = vx::stokBakiyeHesapla(f->db(), r, QDateTime(QDate(2024, 12, 31), QTime(0, 0)), 2).size();
            ours += w.ms();
        }
        state.counters["cards"] = double(cards);
        // The anchor: each card's value and exit cost by the database function.
        QSqlQuery bare(f->db().handle());
        // Both figures of a card come from one execution. The first call gets :Z for both of its
        // period dates, the second the real period from :B to :E.
        bare.prepare("SELECT FIFO_OrtFiyat(:S, :E, 'F', '', 0, 'D', :Z, :Z, '', '', 'TL'), "
                     "FIFO_OrtFiyat(:S, :E, 'F', '', 0, 'C', :B, :E, '', '', 'TL')");
        const int sample = 100;
        // Started after the prepare, so the time covers binding, executing and fetching for the
        // sampled cards.
        vx::bench::Stopwatch w;
        for (int i = 0; i < sample; ++i) {
            // Steps of 300 spread the sample over the whole code range, from S00000 to S29700.
            // Step times sample size must not exceed the number of cards, or the last codes would
            // name no card.
            bare.bindValue(":S", QStringLiteral("S%1").arg(i * 300, 5, 10, QLatin1Char('0')));
            // The last second of the day, so that lines from any hour of 31 December would count.
            bare.bindValue(":E", f->db().dialect().bindValue(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))));
            bare.bindValue(":B", f->db().dialect().bindValue(QDateTime(QDate(2023, 1, 1), QTime(0, 0))));
            bare.bindValue(":Z", f->db().dialect().bindValue(QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
            if (!bare.exec()) throw vx::DbError(bare.lastError().text(), bare.lastQuery());
            while (bare.next()) benchmark::DoNotOptimize(bare.value(0));
        }
        state.counters["anchor_cards_timed"] = sample;
        // If 100 cards take 50 ms, one takes 0.5 ms and 30,000 cards make 15,000 ms. The factor is
        // the number of cards the report returned, not the constant.
        vx::bench::reportAnchor(state, ours / double(state.iterations()), w.ms() / sample * double(cards));
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void periodic(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        vx::FifoEnvanterIstegi r;
        // Both ends are included, which gives 10,000 cards.
        r.suzgec.stokKod1 = QStringLiteral("S10000");
        r.suzgec.stokKod2 = QStringLiteral("S19999");
        r.tarih1 = QDate(2024, 1, 1);
        r.tarih2 = QDate(2024, 12, 31);
        r.doviz = QStringLiteral("TL");
        size_t cards = 0;
        double ours = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            cards = vx::stokFifoEnvanter(f->db(), r, 2).size();
            ours += w.ms();
        }
        state.counters["cards"] = double(cards);
        QSqlQuery bare(f->db().handle());
        bare.setForwardOnly(true);
        // There is no date condition, although the request covers only 2024: FIFO needs the
        // earlier purchases to know what stock the year opened with.
        bare.prepare("SELECT A.STOKKOD, B.TARIH, B.REFNO, B.GC, B.FISTURU, B.FISNO, B.MIKTAR, B.BCARPAN, B.DOVKOD, "
                     "B.NETFIYATD, B.NETTUTARD, CASE WHEN COALESCE(B.DEPOKODK, '') = '' THEN 1 ELSE 0 END "
                     "FROM STOKHAR B JOIN STOK A ON A.STOKKOD = B.STOKKOD WHERE A.STOKKOD >= :A AND A.STOKKOD <= :B "
                     "ORDER BY B.STOKKOD, B.TARIH, B.REFNO");
        bare.bindValue(":A", r.suzgec.stokKod1);
        bare.bindValue(":B", r.suzgec.stokKod2);
        // This read only counts the lines; the anchor's time comes from the second read below.
        state.counters["lines"] = vx::bench::bareRead(bare);
        vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(1, [&] { vx::bench::bareRead(bare); }));
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void profit(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        vx::KarZararIstegi r;
        r.tarih1 = QDate(2024, 1, 1);
        r.tarih2 = QDate(2024, 12, 31);
        size_t cards = 0;
        double ours = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            cards = vx::stokKarZarar(f->db(), r).size();
            ours += w.ms();
        }
        state.counters["cards"] = double(cards);
        QSqlQuery bare(f->db().handle());
        bare.setForwardOnly(true);
        // The conditional sums give purchases and sales side by side in one pass, one row per
        // card. CINSI and SGRUP1 are selected without an aggregate, so they must be in the GROUP
        // BY for PostgreSQL. The last sum is the tax on sales: an amount of 50 at 18 percent adds
        // 9.
        bare.prepare("SELECT B.STOKKOD, A.CINSI, A.SGRUP1, SUM(CASE WHEN B.GC = 'G' THEN B.NETTUTAR ELSE 0 END), "
                     "SUM(CASE WHEN B.GC = 'C' THEN B.NETTUTAR ELSE 0 END), "
                     "SUM(CASE WHEN B.GC = 'G' THEN B.MIKTAR * B.BCARPAN ELSE 0 END), "
                     "SUM(CASE WHEN B.GC = 'C' THEN B.MIKTAR * B.BCARPAN ELSE 0 END), "
                     "SUM(CASE WHEN B.GC = 'C' THEN B.NETTUTAR / 100 * B.KDV ELSE 0 END) "
                     "FROM STOKHAR B LEFT JOIN STOK A ON A.STOKKOD = B.STOKKOD WHERE B.KAYNAK = 'F' "
                     "AND B.TARIH >= :A AND B.TARIH < :B GROUP BY B.STOKKOD, A.CINSI, A.SGRUP1 ORDER BY B.STOKKOD");
        bare.bindValue(":A", f->db().dialect().bindValue(QDateTime(r.tarih1, QTime(0, 0))));
        // The upper end is the first moment of the following day and is excluded, so the whole of
        // 31 December counts, whatever the time on a line.
        bare.bindValue(":B", f->db().dialect().bindValue(QDateTime(r.tarih2.addDays(1), QTime(0, 0))));
        vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(1, [&] { vx::bench::bareRead(bare); }));
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void setup()
{
    vx::bench::registerRuns({{"balanceList", balance, 1, false},
                             {"fifoInventory", fifoInventory, 1, false},
                             {"periodicFifo10000", periodic, 1, false},
                             {"profitAndLoss", profit, 3, false}});
}

// Passes the setup function on without calling it here; the variable exists only so that its
// initializer runs during static initialization.
[[maybe_unused]] const bool registered = vx::bench::addFile("stockvaluation", setup);

} // namespace
