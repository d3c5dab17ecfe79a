// Barcodes at scale: numbering 50,000 stock cards, and 1,000 picked barcodes × 3 copies
// printed into a PDF; on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "reporting/reportengine.h"
#include "stock/barkodetiket.h"
#include "stock/barkodolustur.h"
#include "testing/testfirm.h"

#include "benchsupport.h"
#include "formbench.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

namespace {

// Card codes hold six digits, so this has to stay below 1,000,000 for the codes in fill and in
// cards() to agree.
constexpr int kCards = 50'000;
constexpr int kLabels = 1000;
constexpr int kCopies = 3;

using vx::bench::numbers;

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    // Adding 1,000,000 and cutting off the first character pads with zeros in plain SQL on both
    // engines: I = 42 becomes 1000042, then 000042, and the code is S000042.
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATPCNS) " + numbers(kCards)
            + "SELECT 'S' || SUBSTR(CAST(1000000 + I AS VARCHAR(10)), 2), 'Ürün ' || CAST(I AS VARCHAR(10)), 'ADET', 'TL' "
              "FROM N");
    // Every card above is priced in TL, so the currency needs its own row here.
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    t.commit();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU='stok_barkod'");
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "STOK", "STOKBARKOD", "DOVIZ", "YRAPHARM", "YDOSYAL", "YSAHA"}, fill);
}

// Rebuilds in memory the codes that fill wrote, with i = 42 giving S000042 again. The two paddings
// must change together, or the list would name cards that STOK does not hold.
QList<vx::BarkodListeSatiri> cards()
{
    QList<vx::BarkodListeSatiri> l;
    for (int i = 1; i <= kCards; ++i) l << vx::BarkodListeSatiri{QStringLiteral("S%1").arg(i, 6, 10, QChar(u'0')), "ADET", {}};
    return l;
}

// "1.Yenileri Aktar" over every card without a barcode, from 1 with the check digit.
void generate(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 20));
        // Built once before the loop, so making 50,000 strings is not part of the measured time.
        const QList<vx::BarkodListeSatiri> liste = cards();
        int made = 0;
        double ours = 0;
        for (auto _ : state) {
            // Only cards without a barcode are numbered, so the codes of the previous pass must go
            // first or there would be nothing left to do. The clearing is kept out of the
            // benchmark's own timer.
            state.PauseTiming();
            f->db().exec("DELETE FROM STOKBARKOD");
            state.ResumeTiming();
            // A second clock beside the benchmark's timer, because the comparison with the anchor
            // needs the sum in milliseconds. It starts after the clearing and covers the numbering
            // call alone.
            vx::bench::Stopwatch w;
            made = vx::barkodOlustur(f->db(), liste, {});
            ours += w.ms();
        }
        state.counters["codes"] = made;
        // A run that numbered fewer or more cards did different work, so its time is reported as
        // an error instead of a result.
        if (made != kCards) state.SkipWithError("not every card got a code");
        // The anchor: the same 50,000 rows through one prepared bare Qt SQL insert in a transaction.
        auto bare = [&] {
            f->db().exec("DELETE FROM STOKBARKOD");
            QSqlDatabase h = f->db().handle();
            // One transaction around all the inserts; otherwise each of the 50,000 rows would be
            // committed on its own and the anchor would mostly measure commits.
            h.transaction();
            QSqlQuery q(h);
            q.prepare("INSERT INTO STOKBARKOD (STBARKOD, STOKKOD, BIRIM) VALUES (:B, :S, 'ADET')");
            for (int i = 1; i <= kCards; ++i) {
                // Twelve digits padded with zeros, to which the check digit is added: i = 42 gives
                // the body 000000000042.
                const QString body = QStringLiteral("%1").arg(i, 12, 10, QChar(u'0'));
                q.bindValue(":B", body + vx::BarkodKontrolHanesi(body));
                // The numbers start at 1 and the list at 0, hence i - 1.
                q.bindValue(":S", liste.at(i - 1).StokKod);
                q.exec();
            }
            h.commit();
        };
        vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(1, bare));
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

// 1,000 picked barcodes, three copies each, laid out and written as a PDF.
void labels(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 20));
        // Codes already in the table are used when there are at least 1,000. With fewer, say 300,
        // the table is emptied and the first 1,000 cards are numbered, so old and new codes do not
        // mix.
        if (f->db().scalar("SELECT COUNT(*) FROM STOKBARKOD").toInt() < kLabels) {
            f->db().exec("DELETE FROM STOKBARKOD");
            vx::barkodOlustur(f->db(), cards().mid(0, kLabels), {});
        }
        QList<vx::BarkodSecimi> secim;
        {
            // The order makes the choice repeatable: the lowest card codes are picked each time.
            // The block ends the query, which may be only partly read, before the timed loop
            // begins.
            vx::Query q(f->db(), "SELECT STOKKOD, STBARKOD FROM STOKBARKOD ORDER BY STOKKOD");
            q.exec();
            while (q.next() && secim.size() < kLabels) secim << vx::BarkodSecimi{q.value(0).toString(), q.value(1).toString()};
        }
        QTemporaryDir dir;
        vx::BarkodEtiketAyarlari a;
        // Fits the codes made by the numbering: twelve digits and a check digit.
        a.Degerler[vx::BarkodEtiketAyarlari::BarTipi] = QStringLiteral("bcCodeEAN13");
        int pages = 0;
        double ours = 0;
        // Each pass times the whole path: label rows, design, page layout and the written PDF. The
        // 1,000 codes with three copies each make 3,000 labels.
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            // Declared before the engine because the engine is given its address. Locals are
            // destroyed in reverse order, so the rows outlive the engine.
            vx::DataSet rows;
            vx::barkodEtiketVerisi(f->db(), secim, kCopies, rows);
            vx::ReportEngine e(vx::barkodEtiketDizayni(f->db(), a, rows), {{QStringLiteral("frxDB1"), &rows}});
            e.build();
            e.writePdf(dir.filePath("etiket.pdf"));
            pages = int(e.pages().size());
            ours += w.ms();
        }
        state.counters["pages"] = pages;
        // The anchor: the same rows and pages with the barcodes left out of the design.
        auto bare = [&] {
            vx::DataSet rows;
            vx::barkodEtiketVerisi(f->db(), secim, kCopies, rows);
            vx::RaporDizayni d = vx::barkodEtiketDizayni(f->db(), a, rows);
            // The bands are taken by reference so that the objects are removed from d itself.
            // remove_if only moves the kept objects forward; erase then cuts off the rest.
            for (vx::RaporBant& b : d.Bantlar)
                b.Nesneler.erase(std::remove_if(b.Nesneler.begin(), b.Nesneler.end(),
                                                [](const vx::RaporNesne& n) { return n.Tur == QLatin1String("Barcode"); }),
                                 b.Nesneler.end());
            vx::ReportEngine e(d, {{QStringLiteral("frxDB1"), &rows}});
            e.build();
            // A different name from the measured file, so the anchor does not overwrite it. Both
            // disappear with the temporary directory.
            e.writePdf(dir.filePath("duz.pdf"));
        };
        vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(1, bare));
    } catch (const vx::DbError& e) {
        // The temporary std::string lives until the end of the full expression, so the pointer is
        // valid during the call.
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void setup()
{
    vx::bench::registerRuns({{"generate50000", generate, 2, false}, {"labels1000x3Pdf", labels, 2, false}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("barkod", setup);

} // namespace
