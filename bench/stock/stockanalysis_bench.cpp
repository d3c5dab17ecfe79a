// The stock analyses over 1,000,000 STOKHAR rows of 30,000 cards, on SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL:
// - the general warehouse status of every card (limit 2 s), anchored on a bare read of its
//   statement;
// - the average time to sell of 10,000 cards for a year in one ordered pass (limit 3 s),
//   against one movement query per card as the anchor (timed on 500 cards, scaled to all);
// - the monthly sales distribution of every card for a year (limit 2 s), anchored on a bare
//   read of its statement;
// - the movement analysis handing 200,000 lines to the cube (limit 3 s), anchored on a bare
//   read of its statement.
#include "core/db/dberror.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dataset/dataset.h"
#include "reporting/pivotcube.h"
#include "stock/aylikdagilim.h"
#include "stock/rapstokortsatsure.h"
#include "stock/sorgugenelderidurum.h"
#include "stock/stokanalizsor.h"
#include "testing/testfirm.h"

#include "benchsupport.h"

#include <QSqlQuery>

#include <string>

namespace {

constexpr int kDays = 730; // 2023 and 2024
constexpr int kCards = 30000;

// Cards S00000 .. S29999; card I % 30000 gets line I. Half the lines are purchases, a third
// sales and the rest returns received; the lines spread over four warehouse kinds, 1,000
// accounts and two years.
void fill(vx::Database& db, int rows)
{
    vx::Transaction t(db);
    db.exec("CREATE TABLE BENCHGUN (IDX INTEGER, TARIH TIMESTAMP)");
    for (int d = 0; d < kDays; ++d)
        db.exec("INSERT INTO BENCHGUN (IDX, TARIH) VALUES (:I, :T)",
                {{"I", d}, {"T", QDateTime(QDate(2023, 1, 1).addDays(d), QTime(10, 0))}});
    const char* const depolar[][2] = {{"D0", "D"}, {"D1", "U"}, {"D2", "F"}, {"D3", "I"}};
    for (const auto& d : depolar) db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI, YER) VALUES (:K, :K, :Y)", {{"K", d[0]}, {"Y", d[1]}});
    db.exec("INSERT INTO KART (KODU, FIRMA, GRKOD) " + vx::bench::numbers(1000)
            + "SELECT 'C' || CAST(I-1 AS VARCHAR(10)), 'Firma ' || CAST(I-1 AS VARCHAR(10)), 'G' || CAST(I % 20 AS VARCHAR(10)) FROM N");
    const QString kod = QStringLiteral("'S' || SUBSTR(CAST(100000 + %1 AS VARCHAR(10)), 2, 5)");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI, SGRUP1) " + vx::bench::numbers(kCards) + "SELECT " + kod.arg("I-1")
            + ", 'Ürün ' || CAST(I-1 AS VARCHAR(10)), 'ADET', 'M', 'G' || CAST(I % 10 AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, FISTURU, FISNO, MIKTAR, BCARPAN, NETTUTAR, TUTARTL, INDIRIM, "
            "KDV, KAYNAK, DOVKOD, KODU, TARIH) "
            + vx::bench::numbers(rows) + "SELECT I, " + kod.arg("I % " + QString::number(kCards))
            + ", 'D' || CAST(I % 4 AS VARCHAR(10)), CASE WHEN I % 6 < 3 THEN 'G' WHEN I % 6 < 5 THEN 'C' ELSE 'G' END,"
              " CASE WHEN I % 6 < 3 THEN 'Alış' WHEN I % 6 < 5 THEN 'Satış' ELSE 'İade alınan' END, I, 1 + I % 7, 1,"
              " (10 + I % 5) * (1 + I % 7), (10 + I % 5) * (1 + I % 7), I % 3, 18, 'F', 'TL',"
              " 'C' || CAST(I % 1000 AS VARCHAR(10)), G.TARIH FROM N JOIN BENCHGUN G ON G.IDX = "
            + QString::number(kDays) + " - 1 - (I % " + QString::number(kDays) + ")");
    t.commit();
    db.exec("ANALYZE");
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"STOK", "STOKHAR", "DEPO", "KART", "STKFIS"},
                           [](vx::Database& db) { fill(db, vx::bench::benchRows()); });
}

int readAll(vx::Database& db, const vx::StockReportSql& q)
{
    vx::DataSet d;
    vx::loadRows(d, db, q);
    return d.RecordCount();
}

double bareMs(vx::Database& db, const vx::StockReportSql& q, int* rows = nullptr)
{
    QSqlQuery bare(db.handle());
    bare.setForwardOnly(true);
    bare.prepare(q.sql);
    for (const auto& [k, v] : q.params) bare.bindValue(u':' + k, v);
    return vx::bench::meanMs(1, [&] {
        const int n = vx::bench::bareRead(bare);
        if (rows) *rows = n;
    });
}

template <class Body>
void timed(benchmark::State& state, const char* engine, const vx::StockReportSql& anchor, Body body)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        int rows = 0;
        double ours = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            rows = body(f->db());
            ours += w.ms();
        }
        state.counters["rows"] = rows;
        int bareRows = 0;
        vx::bench::reportAnchor(state, ours / double(state.iterations()), bareMs(f->db(), anchor, &bareRows));
        if (bareRows != rows) state.SkipWithError("bare: another row count");
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void generalStatus(benchmark::State& state, const char* engine)
{
    const vx::StockReportSql q = vx::genelDepoDurumSorgusu({});
    timed(state, engine, q, [&](vx::Database& db) { return readAll(db, q); });
}

void monthly(benchmark::State& state, const char* engine)
{
    vx::AylikDagilimIstegi r;
    r.tur = QStringLiteral("S");
    r.yil = 2024;
    const vx::StockReportSql q = vx::aylikDagilimSorgusu(r);
    timed(state, engine, q, [&](vx::Database& db) { return readAll(db, q); });
}

// The lines of one warehouse of the cards S00000 .. S23999: 200,000 of them.
vx::StokAnalizSuzgeci analysisFilter()
{
    vx::StokAnalizSuzgeci s;
    s.depo = QStringLiteral("D0");
    s.stokKod1 = QStringLiteral("S00000");
    s.stokKod2 = QStringLiteral("S23999");
    return s;
}

void analysis(benchmark::State& state, const char* engine)
{
    const vx::StockReportSql q = vx::stokAnalizSorgusu(analysisFilter());
    timed(state, engine, q, [&](vx::Database& db) {
        vx::DataSet d;
        vx::stokAnalizOku(d, db, analysisFilter());
        QList<vx::PivotDimension> dims;
        QList<vx::PivotSummary> sums;
        for (const vx::StokAnalizAlani& a : vx::kStokAnalizAlanlari) {
            if (a.rol == 1) dims << vx::PivotDimension{QLatin1String(a.alan), QString::fromUtf8(a.baslik), vx::TDimGroup(a.yer), QString()};
            else sums << vx::PivotSummary{QLatin1String(a.alan), QString::fromUtf8(a.baslik)};
        }
        vx::PivotCube cube;
        cube.load(d, dims, sums);
        return d.RecordCount();
    });
}

// The 10,000 cards S10000 .. S19999 for 2024.
vx::OrtSatisSuresiIstegi timeToSellRequest()
{
    vx::OrtSatisSuresiIstegi r;
    r.tarih1 = QDate(2024, 1, 1);
    r.tarih2 = QDate(2024, 12, 31);
    r.stokKod1 = QStringLiteral("S10000");
    r.stokKod2 = QStringLiteral("S19999");
    return r;
}

void timeToSell(benchmark::State& state, const char* engine)
{
    try {
        vx::testing::TempFirm* f = firm(engine);
        const vx::OrtSatisSuresiIstegi r = timeToSellRequest();
        size_t cards = 0;
        double ours = 0;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            cards = vx::ortalamaSatisSuresi(f->db(), r).size();
            ours += w.ms();
        }
        state.counters["cards"] = double(cards);
        // The anchor: the cards' list, then one movement query per card, on 500 cards.
        constexpr int kSample = 500;
        const double sample = vx::bench::meanMs(1, [&] {
            vx::Query k(f->db(), "SELECT STOKKOD FROM STOK WHERE STOKKOD >= :A AND STOKKOD <= :B ORDER BY STOKKOD");
            k.bind({{"A", r.stokKod1}, {"B", r.stokKod2}});
            k.exec();
            QStringList kodlar;
            while (k.next() && kodlar.size() < kSample) kodlar << k.value(0).toString();
            for (const QString& kod : kodlar) {
                vx::Query q(f->db(), "SELECT TARIH, MIKTAR * BCARPAN, GC FROM STOKHAR WHERE STOKKOD = :S AND TARIH >= :T1 "
                                     "AND TARIH < :T2 ORDER BY TARIH");
                q.bind({{"S", kod}, {"T1", QDateTime(r.tarih1, QTime(0, 0))}, {"T2", QDateTime(r.tarih2.addDays(1), QTime(0, 0))}});
                q.exec();
                vx::SatisSuresiHesabi h(r.tarih1, r.tarih2);
                while (q.next()) {
                    const QVariant t = q.value(0);
                    const QDate d = (t.typeId() == QMetaType::QString ? vx::parseDateText(t.toString()) : t.toDateTime()).date();
                    h.hareket(d, q.value(1).toDouble(), q.value(2).toString() == QLatin1String("C"));
                }
                benchmark::DoNotOptimize(h.sure());
            }
        });
        vx::bench::reportAnchor(state, ours / double(state.iterations()), sample * double(cards) / kSample);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

void setup()
{
    vx::bench::registerRuns({{"generalStatus", generalStatus, 3, false},
                             {"timeToSell10000", timeToSell, 3, false},
                             {"monthlyDistribution", monthly, 3, false},
                             {"movementAnalysis", analysis, 3, false}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("stockanalysis", setup);

} // namespace
