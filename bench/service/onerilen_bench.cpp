// The suggested materials of a customer with 5,000 lines (suggestions and used materials) over
// 1,000,000 STOKHAR rows of 20,000 items (the customer's lines on 500 of them): the list read as the
// form reads it, to its last row, with the
// item balances, system cards, slips and readings (limit 300 ms), against the bare union of the
// two line tables without the computed columns through Qt SQL (vs_anchor within 3).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/transaction.h"
#include "service/arz_onerilen.h"

#include "benchsupport.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

constexpr int kItems = 20'000;       // 50 movements an item
constexpr int kOwnItems = 500;       // the parts of the measured customer's devices
constexpr int kMoves = 1'000'000;
constexpr int kCustomers = 1'000;
constexpr int kLinesPerTable = 50'000; // of every customer, in each line table
constexpr int kOwnLines = 2'500;       // of the measured customer, in each line table
constexpr double kLimitMs = 300;
constexpr double kLimit = 3.0;

using vx::bench::numbers;

const QString kKodu = QStringLiteral("CX"); // a customer of its own beside C0..C999

void fill(vx::Database& db)
{
    const QDateTime day(QDate(2024, 1, 1), QTime());
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES (:K, 'K', 'Ölçülen Firma')", {{"K", kKodu}});
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) " + numbers(kCustomers)
            + "SELECT 'C' || CAST(I AS VARCHAR(10)), 'K', 'Firma ' || CAST(I AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI) " + numbers(kItems)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Malzeme ' || CAST(I AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, MIKTAR, BCARPAN, TARIH) " + numbers(kMoves)
            + QStringLiteral("SELECT I, 'S' || CAST(I % %1 AS VARCHAR(10)), CASE I % 3 WHEN 0 THEN 'C' ELSE 'G' END, 2, 1, :T "
                             "FROM N")
                  .arg(kItems),
            {{"T", day}});
    // Five systems a customer; a slip per 10 lines, on a visit day with a meter reading.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, SISTEM, UKODU, MARKA, MOD) " + numbers(kCustomers * 5)
            + "SELECT 'C' || CAST(I / 5 AS VARCHAR(10)), CAST(I % 5 AS VARCHAR(10)), 'KOMBI', 'U', 'M', 'MD' FROM N");
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, SISTEM, UKODU, MARKA, MOD) " + numbers(5)
                + "SELECT :K, CAST(I % 5 AS VARCHAR(10)), 'KOMBI', 'U', 'M', 'MD' FROM N",
            {{"K", kKodu}});
    const int slips = kLinesPerTable / 10;
    // Slips 1..slips of every customer; the measured customer owns the first kOwnLines / 10 of them.
    const QString owner = QStringLiteral("CASE WHEN I <= %1 THEN '%2' ELSE 'C' || CAST(I % %3 AS VARCHAR(10)) END")
                              .arg(kOwnLines / 10)
                              .arg(kKodu)
                              .arg(kCustomers);
    // A visit a day, each with its meter reading on that day.
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, NUM1) " + numbers(slips) + "SELECT I, " + owner
                + ", CAST(I % 5 AS VARCHAR(10)), I FROM N");
    db.exec("INSERT INTO NUMARATORM (FISNO, KODU, AFIS) " + numbers(slips) + "SELECT I, " + owner + ", I FROM N");
    {
        vx::Query gun(db, "UPDATE ARZ SET BTARIH=:T, GTARIH=:T WHERE AFIS=:A");
        vx::Query okuma(db, "UPDATE NUMARATORM SET TARIH=:T WHERE FISNO=:A");
        for (int i = 1; i <= slips; ++i) {
            const QDateTime t = day.addDays(i % 2000);
            gun.bind({{"T", t}, {"A", i}});
            gun.exec();
            okuma.bind({{"T", t}, {"A", i}});
            okuma.exec();
        }
    }
    db.exec("INSERT INTO NUMARATORH (REFNO, FISNO, SISNO, NUM1) " + numbers(slips)
                + "SELECT I, I, CAST(I % 5 AS VARCHAR(10)), 100 * I FROM N");
    for (const char* table : {"STOKHAR_ARZO", "STOKHAR_ARZ"})
        db.exec(QStringLiteral("INSERT INTO %1 (REFNO, AFIS, KODU, SISNO, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, TUTAR) ")
                        .arg(QLatin1String(table))
                    + numbers(kLinesPerTable)
                    + QStringLiteral("SELECT I, (I - 1) / 10 + 1, CASE WHEN I <= %1 THEN '%2' ELSE 'C' || CAST(((I - 1) / 10 + 1) "
                                     "% %3 AS VARCHAR(10)) END, CAST(((I - 1) / 10 + 1) % 5 AS VARCHAR(10)), :T, "
                                     "'S' || CAST(CASE WHEN I <= %1 THEN I % %5 ELSE I % %4 END AS VARCHAR(10)), 1, 'ADET', 10, 10 "
                                     "FROM N")
                          .arg(kOwnLines)
                          .arg(kKodu)
                          .arg(kCustomers)
                          .arg(kItems)
                          .arg(kOwnItems),
                {{"T", day}});
    for (const char* table : {"STOKHAR_ARZO", "STOKHAR_ARZ"})
        db.exec(QStringLiteral("UPDATE %1 SET TARIH=(SELECT GTARIH FROM ARZ WHERE ARZ.AFIS=%1.AFIS)").arg(QLatin1String(table)));
    t.commit();
    db.refreshStatistics();
    // The movements as autovacuum leaves a firm's tables: their index-only reads skip the rows.
    if (db.engine() == vx::Engine::PostgreSQL) db.exec("VACUUM STOKHAR");
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "KART", "STOK", "STOKHAR", "TEKNIKT",
                            "ARZ", "STOKHAR_ARZ", "STOKHAR_ARZO", "NUMARATORM", "NUMARATORH"},
                           fill);
}

void suggestions(benchmark::State& state, const char* engine)
{
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2024, 6, 1),
        [](vx::Database& db, int) {
            // As the form reads it: the dataset opened and every row's every field read.
            const auto liste = vx::arz_onerilenListesi(db, kKodu, QString(), nullptr);
            const int n = liste->RecordCount();
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < liste->fieldCount(); ++c) benchmark::DoNotOptimize(liste->rowValue(r, c));
            return n;
        },
        [](vx::Database& db, int) {
            QSqlQuery q(db.handle());
            q.prepare("SELECT 'Öneri' AS HTIP, REFNO, AFIS, KODU, SISNO, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, TUTAR "
                      "FROM STOKHAR_ARZO WHERE KODU=? UNION ALL SELECT 'Kullanım' AS HTIP, REFNO, AFIS, KODU, SISNO, "
                      "TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, TUTAR FROM STOKHAR_ARZ WHERE KODU=? "
                      "ORDER BY TARIH DESC, REFNO DESC");
            q.addBindValue(kKodu);
            q.addBindValue(kKodu);
            return vx::bench::bareRead(q);
        });
    // The lines' statement alone (the list's other reads left out), read to its last row through
    // the program's query class.
    if (vx::testing::TempFirm* f = firm(engine)) {
        const vx::OnerilenSorgu q = vx::arz_onerilenSorgusu(kKodu, QString());
        state.counters["statement_ms"] = vx::bench::meanMs(3, [&] {
            vx::Query x(f->db(), q.sql);
            x.bind(q.params);
            x.exec();
            while (x.next())
                for (int c = 0; c < x.columnCount(); ++c) benchmark::DoNotOptimize(x.value(c));
        });
    }
    state.counters["limit_ms"] = kLimitMs;
    state.counters["limit"] = kLimit;
    if (vx::testing::TempFirm* f = firm(engine)) {
        state.counters["moves"] = f->db().scalar("SELECT COUNT(*) FROM STOKHAR").toDouble();
        state.counters["lines"] = f->db()
                                      .scalar("SELECT (SELECT COUNT(*) FROM STOKHAR_ARZO WHERE KODU=:K) + "
                                              "(SELECT COUNT(*) FROM STOKHAR_ARZ WHERE KODU=:K)",
                                              {{"K", kKodu}})
                                      .toDouble();
    }
}

void setup()
{
    vx::bench::registerAll({{"OnerilenList", suggestions}}, benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("onerilen", setup);

} // namespace
