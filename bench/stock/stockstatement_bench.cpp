// The stock reports over 1,000,000 STOKHAR rows of 10,000 items, on SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL:
// - the stock status of an item with 20,000 movements (limit 100 ms), anchored on a bare
//   read of its movements;
// - a financial FIFO statement of about 5,000 rows to the request handed to the report
//   (limit 1 s), against the same rows priced by FIFO_OrtFiyat one row at a time (cost and
//   opening value), timed on the first 50 rows and scaled to all;
// - the FIFO valuator over every movement in one ordered pass (limit 5 s), anchored on a
//   bare read of the same statement.
#include "core/raporyazdir.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "stock/currencyconverter.h"
#include "stock/fifovaluator.h"
#include "stock/stex1s.h"
#include "stock/stokbilgi.h"
#include "testing/testfirm.h"

#include "largefirm.h"

#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <memory>
#include <string>

namespace {

// Fills a test firm with generated stock lines and times three ways of reading them, each next to
// an anchor that does comparable database work more directly. A benchmark first gets its firm,
// which also sets the session's currency and decimals, then sums its stopwatch readings and
// reports their mean beside the anchor. The anchors run after the timed loop, so their cost stays
// out of the measured time; the statement's anchor also needs the rows the last iteration left. A
// database error marks the benchmark as skipped with its message.
constexpr int kDays = 730; // 2023 and 2024

using vx::bench::numbers;

// S0 has 20,000 movements, S1 10,000 (about 5,000 in 2024); the rest share the others.
QString itemOf()
{
    return QStringLiteral("CASE WHEN I <= 20000 THEN 'S0' WHEN I <= 30000 THEN 'S1' "
                          "ELSE 'S' || CAST(2 + I % 9998 AS VARCHAR(10)) END");
}

void fill(vx::Database& db, int rows)
{
    vx::Transaction t(db);
    vx::bench::fillDays(db, QDate(2023, 1, 1), kDays);
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, MALPCNS) " + numbers(10000)
            + "SELECT 'S' || CAST(I-1 AS VARCHAR(10)), 'Ürün ' || CAST(I-1 AS VARCHAR(10)), 'TL' FROM N");
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, FISTURU, FISNO, MIKTAR, BCARPAN, NETFIYATD, NETTUTARD, "
            "DOVKOD, TARIH) "
            + numbers(rows) + "SELECT I, " + itemOf()
            + ", 'D' || CAST(I % 4 AS VARCHAR(10)), CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END,"
              " CASE WHEN I % 3 = 0 THEN 'Satış' ELSE 'Alış' END, I, 1 + I % 7, 1, 10 + I % 5, (10 + I % 5) * (1 + I % 7),"
              " CASE WHEN I % 4 = 0 THEN 'USD' ELSE 'TL' END, G.TARIH FROM N JOIN BENCHGUN G ON G.IDX = "
            + QString::number(kDays) + " - 1 - (I % " + QString::number(kDays) + ")");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    vx::testing::TempFirm* f = vx::bench::firm(engine, {"STOK", "STOKHAR", "KUR", "DEPO", "SIPH", "KART", "STKFIS", "IRSM", "DOVIZ"},
                                               [](vx::Database& db) { fill(db, vx::bench::benchRows()); });
    // Session settings live outside the database, so they are set on every call and not in the
    // fill callback.
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::session().TutarOndalik = 2;
    return f;
}

void status(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        double ours = 0, balance = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            balance = vx::stokDurumHesapla(f->db(), QStringLiteral("S0"), QDateTime(QDate(2024, 6, 1), QTime(0, 0))).bakiye;
            ours += w.ms();
        }
        benchmark::DoNotOptimize(balance);
        QSqlQuery bare(f->db().handle());
        bare.setForwardOnly(true);
        bare.prepare("SELECT A.DEPOKOD, A.RAFKODU, A.GC, A.MIKTAR, A.BCARPAN, A.MIKTAR2, A.FISTURU, A.FISNO, A.TARIH, "
                     "A.NETFIYATD, A.NETTUTARD, A.DOVKOD, A.ACIKLAMA, B.DEPOADI FROM STOKHAR A LEFT JOIN DEPO B ON "
                     "B.DEPOKOD = A.DEPOKOD WHERE A.STOKKOD = :S ORDER BY A.TARIH, A.REFNO");
        bare.bindValue(":S", "S0");
        // Counted in a read of its own, outside the three timed ones below.
        state.counters["movements"] = vx::bench::bareRead(bare);
        vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(3, [&] { vx::bench::bareRead(bare); }));
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void statement(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        vx::StokEkstreIstegi r;
        r.stokKod1 = r.stokKod2 = QStringLiteral("S1");
        r.tarih1 = QDate(2024, 1, 1);
        r.tarih2 = QDate(2024, 12, 31);
        r.doviz = QStringLiteral("TL");
        r.finansal = r.fifo = true;
        int handed = 0;
        // Takes the report's place, so the timed part ends when the request is handed over. It
        // counts data sets, not rows, and each request carries one.
        auto report = vx::raporYazdirSeam().scoped([&](const vx::RaporYazdirIstegi& q) { handed += q.Veriler.size(); });
        vx::DataSet rows;
        double ours = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            vx::stokEkstreSatirlari(f->db(), r, rows);
            vx::RaporYazdirIstegi q;
            q.DizaynKodu = vx::stokEkstreDizaynKodu(r);
            // The request holds a pointer to the rows, so the data set must stay alive until the
            // seam call returns.
            q.Veriler = {{QStringLiteral("frxDBDataset1"), &rows}};
            vx::raporYazdirSeam()(q);
            ours += w.ms();
        }
        state.counters["rows"] = rows.RecordCount();
        // The anchor: each listed row priced by the database function, cost and opening value.
        QSqlQuery bare(f->db().handle());
        // One execution prices both figures of a listed row: at its own date through :T and at the
        // start of the period through :B.
        bare.prepare("SELECT FIFO_OrtFiyat(:S, :T, 'F', :GC, :R, '', :Z, :Z, '', '', 'TL'), "
                     "FIFO_OrtFiyat(:S, :B, 'F', :GC, :R, 'D', :Z, :Z, '', '', 'TL')");
        const int sample = std::min(50, rows.RecordCount());
        vx::bench::Stopwatch w;
        for (int i = 0; i < sample; ++i) {
            bare.bindValue(":S", "S1");
            bare.bindValue(":T", f->db().dialect().bindValue(rows.rowValue(i, rows.FieldByName("TARIH"))));
            bare.bindValue(":B", f->db().dialect().bindValue(QDateTime(r.tarih1, QTime(0, 0))));
            bare.bindValue(":GC", rows.rowValue(i, rows.FieldByName("GC")));
            bare.bindValue(":R", rows.rowValue(i, rows.FieldByName("REFNO")));
            bare.bindValue(":Z", f->db().dialect().bindValue(QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
            if (!bare.exec()) throw vx::DbError(bare.lastError().text(), bare.lastQuery());
            while (bare.next()) benchmark::DoNotOptimize(bare.value(0));
        }
        // With 50 rows in 100 ms, a row takes 2 ms and 5,000 rows make 10,000 ms. An empty list
        // gives 0 instead of a division by zero.
        const double anchor = sample > 0 ? w.ms() / sample * rows.RecordCount() : 0;
        state.counters["anchor_rows_timed"] = sample;
        vx::bench::reportAnchor(state, ours / double(state.iterations()), anchor);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void valuator(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        // The loop keeps one valuator for the current item, so an item's lines must be adjacent,
        // and FIFO needs them oldest first; REFNO settles equal dates.
        const QString sql = QStringLiteral("SELECT TARIH, REFNO, GC, FISTURU, FISNO, MIKTAR, BCARPAN, DOVKOD, NETFIYATD, "
                                           "NETTUTARD, STOKKOD FROM STOKHAR ORDER BY STOKKOD, TARIH, REFNO");
        double ours = 0, total = 0;
        int lines = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            vx::Query q(f->db(), sql);
            q.setStreaming(true);
            vx::CurrencyConverter kur(f->db());
            kur.tumKurlariOku();
            q.exec();
            std::unique_ptr<vx::FifoValuator> v;
            QString item;
            total = 0;
            lines = 0;
            while (q.next()) {
                const QString s = q.value(10).toString();
                // A new item starts with a fresh valuator, so no purchases carry over from the
                // item before. The converter and its rates are shared by all of them.
                if (!v || s != item) {
                    v = std::make_unique<vx::FifoValuator>(kur, QStringLiteral("TL"));
                    item = s;
                }
                total += v->add(vx::fifoHareketOku(q));
                ++lines;
            }
            ours += w.ms();
        }
        benchmark::DoNotOptimize(total);
        state.counters["lines"] = lines;
        QSqlQuery bare(f->db().handle());
        bare.setForwardOnly(true);
        bare.prepare(sql);
        vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(1, [&] { vx::bench::bareRead(bare); }));
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void setup()
{
    vx::bench::registerRuns({{"status20000", status, 5, false},
                             {"fifoStatement", statement, 3, false},
                             {"fifoValuator", valuator, 1, false}});
}

// Nothing reads this variable; its initializer registers the group during static initialization,
// without a call from elsewhere in the file.
[[maybe_unused]] const bool registered = vx::bench::addFile("stockstatement", setup);

} // namespace
