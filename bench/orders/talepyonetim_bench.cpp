// The request board over 100,000 requests of 2,000 items, 200,000 order lines (half of them
// made from requests) and 1,000,000 STOKHAR rows:
// - board: the board opened on its open requests to its first screen (the count and the
//   first 40 rows with their balances and ordered quantities, as the grid reads them),
//   limit 1 s; anchor: the same first screen (the count, then the first 40 rows with one
//   correlated sub-select per row for the balance and the two order sums) by a plain
//   statement, so vs_anchor is our time against that form. Beside it: the board's count
//   and its first chunk (40 rows with their sums) timed apart, and the statements the
//   board's opening runs.
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "orders/registerforms.h"
#include "orders/talepyonetim.h"
#include "stockdocs/registerforms.h"
#include "testing/scripteddialoghost.h"
#include "testing/statementcounter.h"

#include "formbench.h"
#include "largefirm.h"

namespace {

using vx::bench::numbers;

constexpr int kProducts = 2000;
constexpr int kRequests = 100000;
constexpr int kOrderLines = 200000;
constexpr int kShown = 40;
constexpr int kRounds = 10;

void fill(vx::Database& db)
{
    const int rows = vx::bench::benchRows();
    const QDateTime tarih(QDate(2024, 1, 1), QTime(0, 0));
    vx::Transaction t(db);
    db.exec("INSERT INTO STOKHAR (REFNO, FISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, BIRIM, TARIH) "
                + numbers(rows)
                + QStringLiteral("SELECT I, 1 + I / 10, 0, 'Alış', 'S' || CAST(I % %1 AS VARCHAR(10)), 'D1', "
                                 "CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END, 1 + I % 4, 1, 'ADET', :TARIH FROM N")
                      .arg(kProducts),
            {{"TARIH", tarih}});
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) " + numbers(kProducts)
            + "SELECT 'S' || CAST(I - 1 AS VARCHAR(10)), 'Ürün ' || CAST(I AS VARCHAR(10)), 'ADET' FROM N");
    // A third of the requests closed; a month's requests per run, over the year.
    constexpr int kPerMonth = kRequests / 10;
    for (int m = 0; m < 10; ++m)
        db.exec(QStringLiteral("INSERT INTO TALEP (REFNO, TAKIPREFNO, TARIH, KODU, TALEPEDEN, STOKKOD, MIKTAR, BIRIM, "
                               "KARSILAMATURU, KARSILANAN, IPTALEDILEN, KAPALI, TALEPONAY, GARANTI, PRJNO) ")
                    + numbers(kPerMonth)
                    + QStringLiteral("SELECT %2 + I, 'C1_' || CAST(I / 3 AS VARCHAR(10)), :T, 'C' || CAST(I % 50 AS VARCHAR(4)), "
                                     "'P99', 'S' || CAST((I * 7) % %1 AS VARCHAR(10)), 10, 'ADET', 'S', 0, 0, "
                                     "CASE WHEN I % 3 = 0 THEN 'E' ELSE 'H' END, 'Onaylandı', 'H', 0 FROM N")
                          .arg(kProducts)
                          .arg(m * kPerMonth),
                {{"T", tarih.addMonths(m)}});
    db.exec(QStringLiteral("INSERT INTO SIPH (SIPHNO, SIRANO, SIPNO, FISTURU, KODU, TARIH, STOKKOD, MIKTAR, BIRIM, "
                           "TESLIMEDILEN, KAPALI, TALEPNO) ")
                + numbers(kOrderLines)
                + QStringLiteral("SELECT I, I, 1 + I / 20, 'Verilen', 'T1', :T, 'S' || CAST(I % %1 AS VARCHAR(10)), 4, "
                                 "'ADET', 1, 'H', CASE WHEN I % 2 = 0 THEN I / 2 ELSE 0 END FROM N")
                      .arg(kProducts),
            {{"T", tarih}});
    for (int i = 0; i < 50; ++i)
        db.exec("INSERT INTO KART (KODU, FIRMA) VALUES (:K, :F)",
                {{"K", QStringLiteral("C%1").arg(i)}, {"F", QStringLiteral("Firma %1").arg(i)}});
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P99', 'Yönetici', '99')");
    t.commit();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU='L_TALEPYONETIM'");
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KART", "STOK", "STOKBIRIM", "PERS", "TALEP", "SIPH", "STOKHAR"}),
                           fill);
}

// The first screen as the grid reads it: the count and the first rows' sums.
double firstScreen(vx::DataSet& d)
{
    double sum = d.RecordCount();
    const vx::Field& b = d.FieldByName(QStringLiteral("XSTOKBAKIYE"));
    const vx::Field& s = d.FieldByName(QStringLiteral("SIPARISEDILEN"));
    const vx::Field& t = d.FieldByName(QStringLiteral("SIPARISTESLIM"));
    for (int r = 0; r < std::min(kShown, d.RecordCount()); ++r)
        sum += d.rowValue(r, b).toDouble() + d.rowValue(r, s).toDouble() + d.rowValue(r, t).toDouble();
    return sum;
}

// The first screen with the sums as one correlated sub-select per row shown.
double perRow(vx::Database& db)
{
    const vx::TalepListeSorgusu q = vx::talepListeSorgusu(true, {}, kShown);
    QString sql = q.sql;
    sql.replace(QStringLiteral("SELECT KA.FIRMA AS XFIRMA,"),
                QStringLiteral("SELECT (SELECT COALESCE(SUM(CASE WHEN S.GC='G' THEN S.MIKTAR*S.BCARPAN WHEN S.GC='C' THEN "
                               "-(S.MIKTAR*S.BCARPAN) ELSE 0 END),0) FROM STOKHAR S WHERE S.STOKKOD=T.STOKKOD) AS XSTOKBAKIYE, "
                               "(SELECT COALESCE(SUM(H.MIKTAR),0) FROM SIPH H WHERE H.TALEPNO=T.REFNO) AS SIPARISEDILEN, "
                               "(SELECT COALESCE(SUM(H.TESLIMEDILEN),0) FROM SIPH H WHERE H.TALEPNO=T.REFNO) AS SIPARISTESLIM, "
                               "KA.FIRMA AS XFIRMA,"));
    double sum = db.scalar("SELECT COUNT(*) FROM TALEP WHERE COALESCE(KAPALI,'')<>'E'").toDouble();
    vx::QueryDataSet d(&db, sql);
    d.Parameters = q.params;
    d.Open();
    const vx::Field& b = d.FieldByName(QStringLiteral("XSTOKBAKIYE"));
    const vx::Field& s = d.FieldByName(QStringLiteral("SIPARISEDILEN"));
    const vx::Field& t = d.FieldByName(QStringLiteral("SIPARISTESLIM"));
    for (int r = 0; r < d.RecordCount(); ++r)
        sum += d.rowValue(r, b).toDouble() + d.rowValue(r, s).toDouble() + d.rowValue(r, t).toDouble();
    return sum;
}

void board(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    vx::testing::ScriptedDialogHost host;
    std::vector<double> ours, anchors, counts, chunks;
    int statements = 0;
    const vx::TalepPanoSorgusu pano0 = vx::talepPanoSorgusu(true, {}, 0);
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        vx::Tftalepyonetim* pano = nullptr;
        if (statements == 0) {
            vx::testing::StatementCounter c;
            pano = vx::talepyonetimAc(QString(), false);
            statements = c.count();
        } else {
            pano = vx::talepyonetimAc(QString(), false);
        }
        const double bizim = firstScreen(*pano->taleplist());
        ours.push_back(w.ms());
        vx::bench::Stopwatch c;
        benchmark::DoNotOptimize(f->db().scalar(QStringLiteral("SELECT COUNT(*) FROM (") + pano0.sayim + QStringLiteral(") vx_q")));
        counts.push_back(c.ms());
        vx::bench::Stopwatch p;
        vx::Query parca(f->db(), pano0.sql);
        parca.bind(pano0.params);
        parca.bind(QStringLiteral("VX_N"), kShown);
        parca.bind(QStringLiteral("VX_O"), 0);
        parca.exec();
        int okunan = 0;
        while (parca.next()) okunan += parca.value(0).isValid();
        if (okunan != kShown) state.SkipWithError("the chunk is short");
        chunks.push_back(p.ms());
        if (pano->taleplist()->RecordCount() < kRequests / 2) state.SkipWithError("rows missing");
        vx::bench::Stopwatch a;
        const double onlarin = perRow(f->db());
        anchors.push_back(a.ms());
        if (bizim != onlarin) state.SkipWithError("the two forms disagree");
        delete pano;
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 1000;
    state.counters["over_limit"] = vx::bench::median(ours) > 1000 ? 1 : 0;
    state.counters["count_ms"] = vx::bench::median(counts);
    state.counters["chunk_ms"] = vx::bench::median(chunks);
    state.counters["statements"] = statements;
}

void setup()
{
    vx::registerStockDocsForms();
    vx::registerOrdersForms();
    vx::bench::registerForms({{"board", board}}, kRounds);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("talepyonetim", setup);

} // namespace
