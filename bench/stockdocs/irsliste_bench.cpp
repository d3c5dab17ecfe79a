// The consignment balances and the waybill list at size, on SQLite and (when VX_TEST_PG_PORT
// is set) PostgreSQL:
// - the consignment balances of every item and account over 1,000,000 movements, a third of
//   them on consignment kinds (limit 500 ms), anchored on a bare read of a plain grouped sum
//   over the same table;
// - the waybill list of 20,000 waybills with their lines, up to the request handed to the
//   report engine (limit 1 s), anchored on a bare read of the waybills' headers.
#include "core/raporyazdir.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "stockdocs/irsanaliz.h"
#include "stockdocs/stokkonsinye.h"
#include "testing/testfirm.h"

#include "benchsupport.h"

namespace {

using vx::bench::numbers;

constexpr int kItems = 5000;
constexpr int kAccounts = 1000;
constexpr int kWaybills = 20000;

void fill(vx::Database& db)
{
    const int rows = vx::bench::benchRows();
    vx::Transaction t(db);
    // Every third line is consignment (out or back), the rest sales and purchases; lines of
    // the first 20,000 * 5 rows belong to the waybills.
    db.exec("INSERT INTO STOKHAR (REFNO, IFISNO, FISNO, FISTURU, GC, STOKKOD, KODU, MIKTAR, BCARPAN, BIRIM, FIYAT, "
            "TUTARTL, TARIH, ACIKLAMA) "
                + numbers(rows)
                + QStringLiteral("SELECT I, CASE WHEN I <= %1 THEN 1 + (I - 1) / 5 ELSE 0 END, 0,"
                                 " CASE I % 6 WHEN 0 THEN 'Konsinye çıkış' WHEN 3 THEN 'Konsinye giriş'"
                                 " WHEN 1 THEN 'Satış' ELSE 'Alış' END,"
                                 " CASE I % 6 WHEN 0 THEN 'C' WHEN 1 THEN 'C' ELSE 'G' END,"
                                 " 'S' || CAST(I % %2 AS VARCHAR(10)), 'C' || CAST(I % %3 AS VARCHAR(10)),"
                                 " 1 + I % 4, CASE WHEN I % 10 = 0 THEN 12 ELSE 1 END, 'ADET', 10, 10, :T, 'satır' FROM N")
                      .arg(kWaybills * 5)
                      .arg(kItems)
                      .arg(kAccounts),
            {{"T", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
    db.exec("INSERT INTO IRSM (FISNO, FISTURU, GC, KODU, EVRAKNO, TARIH, ARATUTAR, KDVTOP, GENTOP, FKDV, DOVKOD) "
                + numbers(kWaybills)
                + QStringLiteral("SELECT I, CASE WHEN I % 2 = 0 THEN 'Satış' ELSE 'Alış' END,"
                                 " CASE WHEN I % 2 = 0 THEN 'C' ELSE 'G' END, 'C' || CAST(I % %1 AS VARCHAR(10)),"
                                 " 'IRS-' || CAST(I AS VARCHAR(10)), :T, 100, 18, 118, 18, 'TL' FROM N")
                      .arg(kAccounts),
            {{"T", QDateTime(QDate(2024, 3, 1), QTime(0, 0)).addSecs(3600)}});
    db.exec("INSERT INTO KART (KODU, FIRMA) " + numbers(kAccounts)
            + "SELECT 'C' || CAST(I - 1 AS VARCHAR(10)), 'Firma ' || CAST(I AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, SGRUP1) " + numbers(kItems)
            + "SELECT 'S' || CAST(I - 1 AS VARCHAR(10)), 'Ürün ' || CAST(I AS VARCHAR(10)), 'G1' FROM N");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "STOKHAR", "IRSM", "KART", "STOK", "OKOD"}, fill);
}

int readAll(vx::Database& db, const vx::KonsinyeSorgusu& s)
{
    vx::Query q(db, s.sql);
    q.bind(s.params);
    q.exec();
    int n = 0;
    while (q.next()) ++n;
    return n;
}

void balances(benchmark::State& state, const char* engine)
{
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2024, 3, 15),
        [](vx::Database& db, int) { return readAll(db, vx::konsinyeBakiyeSorgusu(db, {})); },
        [](vx::Database& db, int) {
            vx::bench::bareExec(vx::bench::bare(
                db, "SELECT STOKKOD, KODU, SUM(MIKTAR) FROM STOKHAR GROUP BY STOKKOD, KODU"));
            return 0;
        });
}

void waybillList(benchmark::State& state, const char* engine)
{
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2024, 3, 15),
        [](vx::Database& db, int) {
            vx::IrsAnalizVerisi v(db);
            const vx::IrsAnalizFiltre f{QDate(2024, 3, 1), QDate(2024, 3, 31), QString(), QString(), true};
            v.doldur(f);
            const vx::RaporYazdirIstegi r = v.istek(f, nullptr);
            if (v.hesaplar.RecordCount() != kAccounts) throw vx::DbError(QStringLiteral("accounts missing"));
            return r.Veriler.size();
        },
        [](vx::Database& db, int) {
            vx::bench::bareExec(vx::bench::bare(db, "SELECT KODU, FISNO, TARIH, ARATUTAR FROM IRSM ORDER BY KODU, TARIH"));
            return 0;
        });
}

void setup()
{
    vx::bench::registerRuns(
        {{"consignmentBalances1M", balances, 5, false}, {"waybillList20000", waybillList, 5, false}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("irsliste", setup);

} // namespace
