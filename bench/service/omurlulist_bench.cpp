// The life-limited parts control list ("K") over 100,000 parts of 50,000 systems of 10,000
// customers and 1,000,000 STOKHAR rows (three quarters sales, two thirds of the items life
// parts): the list as it opens (count and first screen of 200 rows with the computed
// columns), and every row of it read with its computed columns (what the send buttons and
// the print walk). Each against 1 s and as vs_anchor (limit 3) against the bare three-table
// join of the same rows through Qt SQL: its first 200 rows and count, or all its rows. Every
// row also reports the floor of the list: the bare join and the bare grouped read of the same
// parts' sales, each alone (floor_ms: the two added).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "service/arz_omurlu_sor.h"

#include "benchsupport.h"

#include <QCoreApplication>

namespace {

constexpr int kCustomers = 10'000;
constexpr int kSystems = 50'000;
constexpr int kParts = 100'000;
constexpr int kMoves = 1'000'000;
constexpr double kLimitMs = 1'000;
constexpr double kLimitVsAnchor = 3;

using vx::bench::numbers;

const QDate kToday(2024, 6, 1);

void fill(vx::Database& db)
{
    const vx::Dialect& d = db.dialect();
    const QDateTime day(QDate(2023, 1, 1), QTime());
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, CEPTEL, EMAIL, FAX, SEHIR, DURUM) " + numbers(kCustomers)
            + "SELECT 'C' || CAST(I - 1 AS VARCHAR(10)), 'K', 'Firma ' || CAST(I AS VARCHAR(10)), "
              "'0532' || CAST(I AS VARCHAR(10)), 'c' || CAST(I AS VARCHAR(10)) || '@ornek.com', "
              "'0212' || CAST(I AS VARCHAR(10)), CASE WHEN I % 3 = 0 THEN 'ANKARA' ELSE 'ISTANBUL' END, 'CARI' FROM N");
    // System J is number J / 10000 of customer J % 10000.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, MOD, SISTEM, DURUM, GBITTAR) " + numbers(kSystems)
            + QStringLiteral("SELECT 'C' || CAST((I - 1) % %1 AS VARCHAR(10)), CAST((I - 1) / %1 AS VARCHAR(10)), "
                             "'M' || CAST(I % 20 AS VARCHAR(10)), 'S1', 'AKTIF', %2 FROM N")
                  .arg(kCustomers)
                  .arg(d.addDays(d.typedParam(QStringLiteral(":T"), u'D'), QStringLiteral("I % 700"))),
            {{"T", day}});
    // Two life codes a system; about half due by reading, a tenth with a change date today.
    db.exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD, ORTOMUR, DEVIRNO, DEGISIMNO, NUMSON2, DEGISIMTAR) "
            + numbers(kParts)
            + QStringLiteral("SELECT 'C' || CAST(((I - 1) % %1) % %2 AS VARCHAR(10)), "
                             "CAST(((I - 1) % %1) / %2 AS VARCHAR(10)), 'O' || CAST((I - 1) / %1 AS VARCHAR(10)), "
                             "1000, (I % 4) * 100, 1 + (I * 13) % 20000, (I * 7) % 20000, "
                             "CASE WHEN I % 10 = 0 THEN %3 END FROM N")
                  .arg(kSystems)
                  .arg(kCustomers)
                  .arg(d.typedParam(QStringLiteral(":H"), u'D')),
            {{"H", QDateTime(kToday, QTime(9, 0))}});
    db.exec("INSERT INTO STOK (STOKKOD, OMURKOD, SATFIYAT) " + numbers(60)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), CASE WHEN I > 40 THEN NULL ELSE 'O' || CAST(I % 2 AS VARCHAR(10)) END, "
              "I * 1.5 FROM N");
    db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('OMURKOD', 'O0', 'Toner'), ('OMURKOD', 'O1', 'Drum')");
    db.exec("INSERT INTO STOKHAR (REFNO, KODU, SISNO, STOKKOD, FISTURU, MIKTAR, BCARPAN, TARIH) " + numbers(kMoves)
            + QStringLiteral("SELECT I, 'C' || CAST((I % %1) % %2 AS VARCHAR(10)), CAST((I % %1) / %2 AS VARCHAR(10)), "
                             "'S' || CAST(I % 60 AS VARCHAR(10)), CASE I % 4 WHEN 0 THEN 'Alış' ELSE 'Satış' END, "
                             "1 + I % 3, 1, %3 FROM N")
                  .arg(kSystems)
                  .arg(kCustomers)
                  .arg(d.addDays(d.typedParam(QStringLiteral(":T"), u'D'), QStringLiteral("I % 365"))),
            {{"T", day}});
    t.commit();
    db.refreshStatistics();
    // The movements as autovacuum leaves a firm's tables: their index-only reads skip the rows.
    if (db.engine() == vx::Engine::PostgreSQL) db.exec("VACUUM STOKHAR");
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "PARL", "KART", "TEKNIKT", "OTAKIP", "STOK", "STOKHAR", "OKOD", "ARZ"}, fill);
}

vx::OmurluSorguFiltre kontrolListesi()
{
    vx::OmurluSorguFiltre f;
    f.Tur = QStringLiteral("K");
    f.Oturum = kToday;
    return f;
}

// The bare join of the same rows: the due condition of a window of today.
QString bareJoin(const QString& tail)
{
    return QStringLiteral("SELECT O.*, K.*, T.* FROM OTAKIP O, KART K, TEKNIKT T WHERE O.KODU=K.KODU AND O.KODU=T.KODU "
                          "AND O.SISNO=T.SISNO AND ((O.DEGISIMNO>0 AND O.DEGISIMNO<O.NUMSON2) OR (O.DEGISIMTAR IS NOT "
                          "NULL AND O.DEGISIMTAR>=:D1 AND O.DEGISIMTAR<:D2)) ORDER BY O.KODU, O.SISNO, O.OMURKOD")
           + tail;
}

// The bare grouped read of the same parts' sales: units sold of the part's life code and the
// price of its latest sale, one row a part that has sales. The keys compare as the engine's
// large grouped reads compare them (PostgreSQL: the exact text, a cheap hash), the least a
// read of every sale can cost.
QString bareSales(vx::Database& db)
{
    const vx::Dialect& d = db.dialect();
    const auto eq = [&d](const char* a, const char* b) {
        return d.bulkGroupKey(QLatin1String(a)) + u'=' + d.bulkGroupKey(QLatin1String(b));
    };
    const QString key = d.bulkGroupKey(QStringLiteral("O.KODU")) + u',' + d.bulkGroupKey(QStringLiteral("O.SISNO")) + u','
                        + d.bulkGroupKey(QStringLiteral("O.OMURKOD"));
    return QStringLiteral("SELECT %1, SUM(A.MIKTAR), %2 FROM OTAKIP O JOIN STOKHAR A ON %3 AND %4 JOIN STOK B ON %5 "
                          "WHERE A.FISTURU='Satış' AND %6 AND ((O.DEGISIMNO>0 AND O.DEGISIMNO<O.NUMSON2) OR "
                          "(O.DEGISIMTAR IS NOT NULL AND O.DEGISIMTAR>=:D1 AND O.DEGISIMTAR<:D2)) GROUP BY %1")
        .arg(key, d.latestInGroup(QStringLiteral("B.SATFIYAT"), QStringLiteral("A.TARIH"), QStringLiteral("A.REFNO")),
             eq("A.KODU", "O.KODU"), eq("A.SISNO", "O.SISNO"), eq("B.STOKKOD", "A.STOKKOD"), eq("B.OMURKOD", "O.OMURKOD"));
}

void bindWindow(vx::Database& db, QSqlQuery& q)
{
    const vx::Dialect& d = db.dialect();
    q.bindValue(QStringLiteral(":D1"), d.bindValue(QDateTime(kToday, QTime(0, 0))));
    q.bindValue(QStringLiteral(":D2"), d.bindValue(QDateTime(kToday.addDays(1), QTime(0, 0))));
}

const char* const kComputed[] = {"XOMURKODACIK", "TDURUM", "FLG_GBITTAR", "NUMSON2", "SATADET",
                                 "FARKNUM",      "IHTIYAC", "BAKIYE",     "SATFIYAT2"};

// Every value of rows [0, n) of the set.
double readRows(const vx::DataSet& d, int n)
{
    double sum = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < d.fieldCount(); ++c) benchmark::DoNotOptimize(d.rowValue(r, c));
    for (const char* a : kComputed) {
        const vx::Field& f = d.FieldByName(QLatin1String(a));
        if (n > 0) sum += d.rowValue(n - 1, f).toDouble();
    }
    return sum;
}

void firstScreen(benchmark::State& state, const char* engine)
{
    int rows = 0;
    vx::bench::run(
        state, [engine] { return firm(engine); }, kToday,
        [&rows](vx::Database& db, int) {
            vx::OmurluSonuc d(&db);
            d.ac(vx::omurluSorgusu(db, kontrolListesi()));
            rows = d.RecordCount();
            readRows(d, std::min(rows, 200));
            return rows;
        },
        [](vx::Database& db, int) {
            QSqlQuery& page = vx::bench::bare(db, bareJoin(QStringLiteral(" LIMIT 200")));
            bindWindow(db, page);
            const int n = vx::bench::bareRead(page);
            QSqlQuery& count = vx::bench::bare(db, QStringLiteral("SELECT COUNT(*) FROM (%1) C").arg(bareJoin(QString())));
            bindWindow(db, count);
            vx::bench::bareExec(count);
            return n;
        });
    state.counters["rows"] = rows;
    state.counters["limit_ms"] = kLimitMs;
    state.counters["limit_vs_anchor"] = kLimitVsAnchor;
}

void everyRow(benchmark::State& state, const char* engine)
{
    int rows = 0;
    vx::bench::run(
        state, [engine] { return firm(engine); }, kToday,
        [&rows](vx::Database& db, int) {
            vx::OmurluSonuc d(&db);
            d.ac(vx::omurluSorgusu(db, kontrolListesi()));
            rows = d.RecordCount();
            return readRows(d, rows);
        },
        [](vx::Database& db, int) {
            QSqlQuery& all = vx::bench::bare(db, bareJoin(QString()));
            bindWindow(db, all);
            return vx::bench::bareRead(all);
        });
    state.counters["rows"] = rows;
    state.counters["limit_ms"] = kLimitMs;
    state.counters["limit_vs_anchor"] = kLimitVsAnchor;
    if (vx::testing::TempFirm* f = firm(engine)) {
        // The floor of the list: the bare join (anchor_ms) and the bare sales read, each alone.
        if (state.counters.count("anchor_ms") > 0) {
            vx::Database& db = f->db();
            const double sales = vx::bench::meanMs(int(std::max<benchmark::IterationCount>(1, state.iterations())), [&db] {
                QSqlQuery& q = vx::bench::bare(db, bareSales(db));
                bindWindow(db, q);
                benchmark::DoNotOptimize(vx::bench::bareRead(q));
            });
            state.counters["sales_floor_ms"] = sales;
            state.counters["floor_ms"] = state.counters["anchor_ms"] + sales;
        }
        state.counters["parts"] = f->db().scalar("SELECT COUNT(*) FROM OTAKIP").toDouble();
        state.counters["moves"] = f->db().scalar("SELECT COUNT(*) FROM STOKHAR").toDouble();
    }
}

void setup()
{
    vx::bench::registerAll({{"OmurluListFirstScreen", firstScreen}, {"OmurluListEveryRow", everyRow}},
                           benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("omurlulist", setup);

} // namespace
