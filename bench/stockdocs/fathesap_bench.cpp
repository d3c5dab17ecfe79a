// The document totals over a 1,000-line document in three currencies, with line and
// document discounts and expenses, on datasets opened from SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL. The form calls it on every column exit: the limit
// is 10 ms a call. The anchor is the same arithmetic over plain arrays in the same run
// (anchor_ms, vs_anchor).
#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/session.h"
#include "core/u4yazi.h"
#include "stockdocs/fathesap.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "benchmain.h"

#include <QElapsedTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds 1,000 lines twice from the same figures, as STOKHAR rows behind a dataset and as plain
// Line values, then times BelgeToplamHesapla on the first and anchor on the second in each round.
// The position of a currency in the arrays is the line's slot, which also picks its rate. The
// header's expenses and discounts and the session's decimals are repeated as literals in anchor,
// so both sides must be changed together.
constexpr int kLines = 1000;
const char* const kCurrencies[] = {"TL", "USD", "EUR"};
const double kRates[] = {1, 32.15, 35.4};

// The first seven numbers and slot are input; the rest is rewritten by each call of anchor. tutar
// and netd are in the line's own currency, tutartl, indirim and net in TL.
struct Line {
    double miktar, fiyat, kur, isk1, isk2, isk3, kdv;
    int slot;
    double tutar = 0, tutartl = 0, indirim = 0, net = 0, netd = 0;
};

// The totals' two passes over plain arrays: the rounding, discounts, shares and VAT.
double anchor(std::vector<Line>& lines)
{
    auto R = [](double x) { return vx::u4Yuvarla(2, x); };
    double brut = 0, isk = 0;
    for (Line& l : lines) {
        l.tutar = R(vx::u4Yuvarla(2, l.miktar) * vx::u4Yuvarla(4, l.fiyat));
        l.tutartl = R(l.tutar * l.kur);
        const double d1 = R(l.tutartl * l.isk1 / 100), d2 = R(l.isk2 * (l.tutartl - d1) / 100),
                     d3 = R(l.isk3 * (l.tutartl - d1 - d2) / 100);
        l.indirim = d1 + d2 + d3;
        brut += l.tutartl;
        isk += l.indirim;
    }
    // The sum of MASRAF1 and MASRAF2 in the header row, 200 and 50.
    brut += 250;
    const double matrah = brut - isk;
    // FISKONTO as 5 percent plus SISKONTO as a fixed 10: a base of 10,000 gives 510.
    const double fis = R(5 * matrah / 100) + 10;
    double dag = 0, kdv = 0, sums[3] = {};
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& l = lines[i];
        const double pay = R(fis * (l.tutartl - l.indirim) / matrah);
        dag += pay;
        // The last line takes what the shares have not covered, so they add up to fis. That rest
        // is more than rounding, because the base includes the expenses of 250 that no line
        // carries.
        l.indirim += pay + (i + 1 == lines.size() ? fis - dag : 0);
        l.net = l.tutartl - l.indirim;
        // A foreign line's net is its own amount less the discount as a percentage, not the TL net
        // divided by the rate.
        l.netd = l.kur != 1 ? R(l.tutar * (100 - l.indirim * 100 / l.tutartl) / 100) : l.net;
        sums[l.slot] += l.netd;
        kdv += l.net * l.kdv / 100;
    }
    return R(kdv) + sums[0] + sums[1] + sums[2];
}

void totals(benchmark::State& state, const char* engine)
{
    // Set before TempFirm is constructed, so that the environment already names the engine when
    // the firm is made.
    qputenv("VX_TEST_ENGINE", engine);
    std::unique_ptr<vx::testing::TempFirm> firm;
    try {
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({"STKFIS", "STOKHAR", "PARL"});
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = firm->db();
    vx::testing::SessionScope scope(db);
    vx::Session& s = vx::session();
    // These decimals must match the 2, 2 and 4 written into anchor, or the two sides would round
    // differently.
    s.TutarOndalik = 2;
    s.MiktarOndalik = 2;
    s.FiyatOndalik = 4;
    for (int i = 0; i < 3; ++i) s.DovizKodlari[i] = QLatin1String(kCurrencies[i]);
    s.DovizKodlari[3] = QStringLiteral("GBP");
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, DOVKOD, MASRAF1, MASRAF2, FISKONTO, SISKONTO) VALUES (1, 'Sat', 'TL', 200, 50, 5, 10)");
    std::vector<Line> plain;
    for (int i = 0; i < kLines; ++i) {
        const int slot = i % 3;
        const Line l{1.0 + i % 7, 10.125 + i % 13, kRates[slot], double(i % 4), double(i % 3), 0, i % 2 ? 18.0 : 8.0, slot};
        plain.push_back(l);
        db.exec("INSERT INTO STOKHAR (REFNO, FISNO, REFNOK, MIKTAR, FIYAT, DOVKUR, DOVKOD, KDV, ISKONTO, ISKONTO2,"
                " ISKONTO3) VALUES (:R, 1, 0, :M, :F, :K, :D, :V, :I1, :I2, 0)",
                {{"R", i + 1}, {"M", l.miktar}, {"F", l.fiyat}, {"K", l.kur}, {"D", kCurrencies[slot]}, {"V", l.kdv},
                 {"I1", l.isk1}, {"I2", l.isk2}});
    }
    vx::TableDataSet header(&db, QStringLiteral("STKFIS"));
    vx::TableDataSet lines(&db, QStringLiteral("STOKHAR"));
    header.Open();
    lines.Filter = QStringLiteral("FISNO = 1");
    lines.OrderBy = QStringLiteral("REFNO");
    lines.CachedUpdates = true;
    lines.Open();
    double anchorNs = 0, callNs = 0, calls = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        vx::BelgeToplamHesapla(header, lines, 18, QStringLiteral("04"));
        callNs += double(t.nsecsElapsed());
        state.PauseTiming();
        t.restart();
        benchmark::DoNotOptimize(anchor(plain));
        anchorNs += double(t.nsecsElapsed());
        ++calls;
        state.ResumeTiming();
    }
    // Guards against a call that returns quickly without computing a total.
    if (header.FieldByName(QStringLiteral("GENTOP")).asFloat() <= 0) state.SkipWithError("no totals");
    state.counters["anchor_ms"] = benchmark::Counter(anchorNs / 1e6 / calls);
    // Both sums cover the same number of rounds, so their ratio needs no division by calls.
    state.counters["vs_anchor"] = benchmark::Counter(callNs / anchorNs);
    state.counters["lines"] = kLines;
}

void setup()
{
    for (const char* engine : vx::bench::engines())
        vx::bench::registerBenchmark((std::string("totals1000/") + engine).c_str(), totals, engine)
            ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("fathesap", setup);

} // namespace
