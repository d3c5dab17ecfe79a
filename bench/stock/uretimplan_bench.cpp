// Production planning on a firm with 10,000 material cards, 1,000,000 movements, a three-level
// tree of 2,000 recipes (100 products of 4 semi-finished parts each, 400 of those of 3 more,
// 1,500 of materials only), 500 open work orders and 20,000 open customer-order lines. On
// SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
// - planlama: the planning run of all 500 work orders with the open purchase orders counted;
//   its anchor fills the shared planning table and costs two statements per component and
//   level, on a sample of 20 work orders.
// - takipListesi: the tracking list of the 20,000 open lines; its anchor reads the lines bare.
#include "core/db/transaction.h"
#include "core/dataset/dataset.h"
#include "stock/malzemeihtiyac.h"
#include "stock/siph2uret.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace {

// Times the planning run and the tracking list, each against an anchor of bare statements on the
// same generated firm. fill computes its keys from row numbers, so movements, order lines, recipes
// and work orders refer to each other by formula, and those formulas have to change together. In
// planning, the measured side keeps the work orders it read on the first call, while the anchor
// rebuilds STOKMPLN in a transaction that is rolled back and lets TableWay walk the recipes. The
// measured sides check the size of their result, so an empty or short one fails instead of passing
// as fast.
constexpr int kMaterials = 10'000;
constexpr int kMoves = 1'000'000;
constexpr int kProducts = 100, kSemis2 = 400, kSemis3 = 1'500;
constexpr int kOrders = 500;
constexpr int kLines = 20'000;
constexpr int kSample = 20;

const QDateTime kDate(QDate(2024, 1, 1), QTime(0, 0));

// Builds an SQL expression, not a value: code("M", "I") gives 'M' || CAST(I AS VARCHAR(10)). Both
// parts go in unquoted and unescaped, so they must be constants of this code. The two-argument arg
// replaces both places in one pass, so a percent sign in expr is left alone.
QString code(const QString& prefix, const QString& expr)
{
    return QStringLiteral("'%1' || CAST(%2 AS VARCHAR(10))").arg(prefix, expr);
}

void fill(vx::Database& db)
{
    using vx::bench::numbers;
    vx::Transaction t(db);
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI, SATICIKOD, URETICIKOD) " + numbers(kMaterials) + "SELECT "
            + code("M", "I") + ", 'Malzeme', 'ADET', 'M', " + code("T", "I % 50") + ", 'U' FROM N");
    // All three groups get STOKTIPI 'Y', so the anchor's planning table, which takes only 'M'
    // cards, has no row for them.
    for (const auto& [p, n] : {std::pair{"A", kProducts}, std::pair{"B", kSemis2}, std::pair{"C", kSemis3}})
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI) " + numbers(n) + "SELECT " + code(p, "I")
                + ", 'Yarı mamul', 'ADET', 'Y' FROM N");
    // Every tenth movement is a delivery of a customer-order line.
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, TARIH, FISTURU, SIPHNO, REFNOK, UREFNO, FISNO) "
                + numbers(kMoves) + "SELECT I, CASE WHEN I % 10 = 0 THEN "
                + code("A", QStringLiteral("1 + (1 + (I / 10) % %1) % %2").arg(kLines).arg(kProducts)) + " ELSE "
                + code("M", QStringLiteral("1 + I % %1").arg(kMaterials))
                + " END, CASE WHEN I % 3 = 0 THEN 'ANA' ELSE 'URT' END,"
                  " CASE WHEN I % 10 = 0 OR I % 7 = 0 THEN 'C' ELSE 'G' END, 1, 1, :T,"
                  " CASE WHEN I % 10 = 0 THEN 'Satış' ELSE 'Alış' END,"
                  " CASE WHEN I % 10 = 0 THEN 1 + (I / 10) % "
                + QString::number(kLines) + " END, 0, 0, 1 FROM N",
            {{"T", kDate}});
    for (const char* d : {"URT", "ANA"})
        db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES (:D, :D)", {{"D", QString::fromLatin1(d)}});

    // Recipes: A<k> = 1..100, B<j> = 100 + j, C<m> = 500 + m.
    db.exec("INSERT INTO RECM (RREFNOM, RECETEKOD, STOKKOD, BIRIM, AKTIF, ADET) " + numbers(kProducts) + "SELECT I, "
            + code("RA", "I") + ", " + code("A", "I") + ", 'ADET', 'E', 0 FROM N");
    db.exec("INSERT INTO RECM (RREFNOM, RECETEKOD, STOKKOD, BIRIM, AKTIF, ADET) " + numbers(kSemis2) + "SELECT 100 + I, "
            + code("RB", "I") + ", " + code("B", "I") + ", 'ADET', 'E', 2 FROM N");
    db.exec("INSERT INTO RECM (RREFNOM, RECETEKOD, STOKKOD, BIRIM, AKTIF, ADET) " + numbers(kSemis3) + "SELECT 500 + I, "
            + code("RC", "I") + ", " + code("C", "I") + ", 'ADET', 'E', 0 FROM N");
    // Each entry describes one group of recipe lines: count rows numbered from base + 1, per of
    // them to an owner. The bases leave room for the counts, so RREFNO never repeats; the third
    // group, for instance, takes 2,001 to 3,200 and the fourth starts at 4,001. The multipliers
    // 37, 7, 53 and 101 share no factor with their modulus, so no component comes twice within a
    // group.
    const struct {
        int count, base, per;
        const char *owner, *ownerRef, *component;
        QString componentNo;
        double adet;
    } lines[] = {{4 * kProducts, 0, 4, "A", "0", "B", QStringLiteral("I"), 1},
                 {2 * kProducts, 1'000, 2, "A", "0", "M", QStringLiteral("1 + (I * 37) % %1").arg(kMaterials), 2},
                 {3 * kSemis2, 2'000, 3, "B", "100", "C", QStringLiteral("1 + (I * 7) % %1").arg(kSemis3), 1},
                 {2 * kSemis2, 4'000, 2, "B", "100", "M", QStringLiteral("1 + (I * 53) % %1").arg(kMaterials), 1},
                 {4 * kSemis3, 10'000, 4, "C", "500", "M", QStringLiteral("1 + (I * 101) % %1").arg(kMaterials), 1}};
    for (const auto& l : lines) {
        const QString owner = QStringLiteral("(1 + (I - 1) / %1)").arg(l.per);
        db.exec("INSERT INTO RECH (RREFNO, RREFNOM, RECETEKOD, STOKKOD, AKTIF, RSTOKKOD, ADET, BIRIM, BCARPAN) "
                    + numbers(l.count)
                    + QStringLiteral("SELECT %1 + I, %2 + %3, ").arg(l.base).arg(QLatin1String(l.ownerRef), owner)
                    + code(QStringLiteral("R") + QLatin1String(l.owner), owner) + ", "
                    + code(QLatin1String(l.owner), owner) + ", 'E', " + code(QLatin1String(l.component), l.componentNo) + ", :A, 'ADET', 1 FROM N",
                {{"A", l.adet}});
    }

    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('K1', 'Müşteri')");
    db.exec("INSERT INTO SIPM (SIPNO, KODU, EVRAKNO, ACIKLAMA) " + numbers(kLines / 10)
            + "SELECT I, 'K1', " + code("S", "I") + ", 'Sipariş' FROM N");
    db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, KODU, STOKKOD, MIKTAR, BIRIM, KAPALI, MD, TARIH) " + numbers(kLines)
                + "SELECT I, 1 + (I - 1) / 10, 'Alınan', 'K1', " + code("A", QStringLiteral("1 + I % %1").arg(kProducts))
                + ", 10, 'ADET', 'H', 'M', :T FROM N",
            {{"T", kDate}});
    // Purchase lines of materials, partly delivered.
    db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, KODU, STOKKOD, MIKTAR, BIRIM, KAPALI, MD, TESLIMEDILEN, TARIH) "
                + numbers(2'000) + QStringLiteral("SELECT %1 + I, 1, 'Verilen', 'K1', ").arg(kLines)
                + code("M", QStringLiteral("1 + (I * 13) % %1").arg(kMaterials)) + ", 50, 'ADET', 'K', 'M', 10, :T FROM N",
            {{"T", kDate}});
    db.exec("INSERT INTO EMIR (UREFNO, TARIH, BITTARIH, RECETEKOD, STOKKOD, MIKTAR, BIRIM, KAPALI, SIPHNO) " + numbers(kOrders)
                + "SELECT I, :T, :T, " + code("RA", QStringLiteral("1 + I % %1").arg(kProducts)) + ", "
                + code("A", QStringLiteral("1 + I % %1").arg(kProducts)) + ", 1 + I % 5, 'ADET', 'H', I * 40 FROM N",
            {{"T", kDate}});
    t.commit();
    // Comes after the commit so that the statistics are taken with all the loaded rows in place.
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "STOK", "STOKBIRIM", "STOKHAR", "RECM",
                                    "RECH", "EMIR", "SIPM", "SIPH", "KART", "DEPO", "STOKMPLN"},
                           fill);
}

// Reads up to limit open work orders, lowest UREFNO first, so the anchor's 20 are the first 20 of
// the 500 that the measured side plans. The date is left null in every entry.
std::vector<vx::IhtiyacIsEmri> workOrders(vx::Database& db, int limit)
{
    std::vector<vx::IhtiyacIsEmri> out;
    QSqlQuery q(db.handle());
    q.exec(QStringLiteral("SELECT RECETEKOD, STOKKOD, MIKTAR, UREFNO FROM EMIR WHERE KAPALI='H' ORDER BY UREFNO LIMIT %1").arg(limit));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), QDateTime(), q.value(2).toDouble(), q.value(3).toDouble()});
    return out;
}

using vx::bench::bare;
using vx::bench::bareExec;

// The one-table way: a row per component found by a scan from the first, two statements
// per component and level.
struct TableWay {
    vx::Database& db;
    struct Row {
        QString code;
        double adet, bakiye;
    };
    // One row per component code, in the order of first discovery. adet adds up over all work
    // orders walked, while bakiye is set once when the row is made.
    std::vector<Row> result;
    // Adds the needs of one product for quantity x and goes down into components that are short
    // and have a recipe. Work order 1 is for 2 of A2: B5 gets adet 1 * 2 = 2 against a balance of
    // 0, so f is -2 and B5 is exploded at depth 1. Materials have no recipe and end the descent.
    // The depth limit stops recipes that contain themselves; the tree loaded here doesn't reach
    // it.
    void explode(const QString& product, double x, int depth)
    {
        QSqlQuery& lines = bare(db, "SELECT H.RSTOKKOD, SUM(H.ADET), M.BAKIYE, M.YOLDAMIK FROM RECH H LEFT JOIN STOKMPLN M"
                                    " ON M.STOKKOD=H.RSTOKKOD WHERE H.STOKKOD=:P AND H.AKTIF='E'"
                                    " GROUP BY H.RSTOKKOD, M.BAKIYE, M.YOLDAMIK ORDER BY H.RSTOKKOD DESC");
        lines.bindValue(":P", product);
        if (!lines.exec()) throw vx::DbError(QStringLiteral("bare: ") + lines.lastError().text());
        // The lines are copied out and the query finished before any descent, because the inner
        // call asks bare for the same statement text and may be given this same query object.
        std::vector<std::pair<QString, std::pair<double, double>>> comps;
        while (lines.next())
            comps.push_back({lines.value(0).toString(), {lines.value(1).toDouble(), lines.value(2).toDouble() + lines.value(3).toDouble()}});
        lines.finish();
        for (const auto& [c, v] : comps) {
            Row* r = nullptr;
            for (Row& x : result)
                if (x.code == c) r = &x;
            if (!r) {
                // A negative starting balance counts as zero, so an existing deficit isn't added
                // to the need.
                result.push_back({c, 0, std::max(0.0, v.second)});
                // The pointer holds only until result grows again. The descent below may add rows,
                // so r is not used after it and the next component searches afresh.
                r = &result.back();
            }
            r->adet += v.first * x;
            const double f = r->bakiye - r->adet;
            QSqlQuery& recipe = bare(db, "SELECT COUNT(*) FROM RECM WHERE STOKKOD=:C");
            recipe.bindValue(":C", c);
            if (!recipe.exec() || !recipe.next()) throw vx::DbError(QStringLiteral("bare: recipe"));
            const bool semi = recipe.value(0).toInt() > 0;
            recipe.finish();
            if (f < 0 && semi && depth < 10) explode(c, x, depth + 1);
        }
    }
};

void planning(benchmark::State& state, const char* engine)
{
    std::vector<vx::IhtiyacIsEmri> all;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 20),
        [&all](vx::Database& db, int) {
            // Filled by the first call and captured by reference, so later calls measure the
            // planning without reading the orders again.
            if (all.empty()) all = workOrders(db, kOrders);
            vx::MalzemeIhtiyacPlani plan(db);
            vx::IhtiyacSecenekleri s;
            s.acikSiparisEkle = true;
            s.sifirIhtiyacListele = true;
            const auto r = plan.hesapla(all, s);
            if (r.empty()) throw vx::DbError(QStringLiteral("no needs"));
            return r.size();
        },
        [](vx::Database& db, int) {
            // Never committed, so the rebuilt STOKMPLN is gone after each call.
            vx::Transaction outer(db);
            bareExec(bare(db, "DELETE FROM STOKMPLN"));
            // The balance is summed by a subquery for each material. Where a material has no
            // movements the sum is null, which explode reads as 0.
            bareExec(bare(db, "INSERT INTO STOKMPLN (STOKKOD, CINSI, URETICIKOD, SATICIKOD, GUNLUK, NGUNLUK, BAKIYE)"
                              " SELECT S.STOKKOD, S.CINSI, S.URETICIKOD, S.SATICIKOD, S.GUNLUK, S.GUNLUK,"
                              " (SELECT SUM(CASE WHEN H.GC='G' THEN H.MIKTAR*H.BCARPAN WHEN H.GC='C' THEN -H.MIKTAR*H.BCARPAN END)"
                              " FROM STOKHAR H WHERE H.STOKKOD=S.STOKKOD) FROM STOK S WHERE S.STOKTIPI='M'"));
            TableWay way{db, {}};
            for (const vx::IhtiyacIsEmri& e : workOrders(db, kSample)) way.explode(e.STOKKOD, e.MIKTAR, 0);
            return way.result.size();
        });
}

void trackingList(benchmark::State& state, const char* engine)
{
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 20),
        [](vx::Database& db, int) {
            vx::DataSet d;
            vx::siparisUretimListesiDoldur(db, d, false);
            // fill loads exactly kLines customer lines and none of them is closed, so any other
            // count means that the list lost or repeated some.
            if (d.RecordCount() != kLines) throw vx::DbError(QStringLiteral("lines missing"));
            return d.RecordCount();
        },
        [](vx::Database& db, int) {
            // The FISTURU condition leaves out the purchase lines, and COALESCE treats a line with
            // no KAPALI as open.
            bareExec(bare(db, "SELECT SIPHNO, KODU, STOKKOD, MIKTAR, KAPALI, TARIH FROM SIPH WHERE FISTURU='Alınan'"
                              " AND COALESCE(KAPALI,'H')<>'E' ORDER BY SIPHNO"));
            return 0;
        });
}

void setup()
{
    vx::bench::registerAll({{"planlama", planning}, {"takipListesi", trackingList}}, benchmark::kMillisecond);
}

// Runs at program start, after kDate, because variables within one source file are initialised in
// the order they are declared.
[[maybe_unused]] const bool registered = vx::bench::addFile("uretimplan", setup);

} // namespace
