// The customer service card over 1,000,000 slips and 200,000 systems: the card of a customer with
// 200 systems and 2,000 slips opened (its five lists and the account), against 300 ms; and the
// slip list's statement with its three sub-selects read to its last row, with the bare select of
// the customer's slips through Qt SQL as its anchor (vs_anchor within 3).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "accounts/sublist.h"
#include "core/sistembakim.h"
#include "core/db/transaction.h"
#include "service/carikartser.h"
#include "service/carikartserliste.h"
#include "service/registerforms.h"
#include "testing/scripteddialoghost.h"

#include "benchsupport.h"
#include "largefirm.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

// The total, with the 200 of the measured customer included; kSlips likewise includes that
// customer's 2,000. The inserts subtract these shares to get the number of rows for the others.
constexpr int kSystems = 200'000;
constexpr int kSlips = 1'000'000;
constexpr int kCustomerSystems = 200;
constexpr int kCustomerSlips = 2'000;
constexpr int kPerCustomer = 20; // the other customers' systems each
constexpr int kReadings = 100'000;
constexpr double kOpenLimitMs = 300;
constexpr double kQueryLimit = 3.0;

using vx::bench::numbers;

// The measured customer.
const QString kKodu = QStringLiteral("C0");

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_TEKNIKT','L_OTAKIP2','L_ARZ','L_SIKAYET','L_KART')");
    const QDateTime day(QDate(2024, 1, 1), QTime());
    // (200,000 - 200) / 20 = 9,990 other customers. One more card is inserted for the measured
    // customer, so the codes run from C0 to C9990.
    const int others = (kSystems - kCustomerSystems) / kPerCustomer;
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, EMAIL) " + numbers(others + 1)
            + "SELECT 'C' || CAST(I - 1 AS VARCHAR(10)), 'K', 'Firma ' || CAST(I AS VARCHAR(10)), 'a@b.c' FROM N");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, MARKA, UKODU) " + numbers(50)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Malzeme', 'Marka', 'U' || CAST(I AS VARCHAR(10)) FROM N");
    // C0 has systems 0..199; system I of the others belongs to customer 1 + I / 20.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, MARKA, MOD, SERINO, STOKKOD, GBITTAR) " + numbers(kCustomerSystems)
                + "SELECT 'C0', CAST(I - 1 AS VARCHAR(10)), 'M', 'MD', 'SN' || CAST(I AS VARCHAR(10)),"
                  " 'S' || CAST(I % 50 AS VARCHAR(10)), :T FROM N",
            {{"T", day}});
    // Integer division picks the customer and the remainder the system: I = 45 gives customer C3
    // and system 5. The slips and readings below repeat this arithmetic and must change along with
    // it.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, MARKA, MOD, SERINO, STOKKOD, GBITTAR) "
                + numbers(kSystems - kCustomerSystems)
                + QStringLiteral("SELECT 'C' || CAST(1 + I / %1 AS VARCHAR(10)), CAST(I % %1 AS VARCHAR(10)), 'M', 'MD',"
                                 " 'SX' || CAST(I AS VARCHAR(10)), 'S' || CAST(I % 50 AS VARCHAR(10)), :T FROM N")
                      .arg(kPerCustomer),
            {{"T", day}});
    // C0's slips: ten a system, a day apart; the others' spread over their systems.
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, GTARIH, BARIZ, ISLAH) " + numbers(kCustomerSlips)
                + QStringLiteral("SELECT I, 'C0', CAST(I % %1 AS VARCHAR(10)), :T, 'Arıza ' || CAST(I AS VARCHAR(10)),"
                                 " 'A' FROM N")
                      .arg(kCustomerSystems),
            {{"T", day}});
    // All of C0's slips were inserted with the same day; this spreads them over 365 dates, so that
    // sorting by GTARIH has work to do. Slip 400 moves by 400 % 365 = 35 days, to 2024-02-05. Date
    // arithmetic differs between the engines, so the dialect writes the expression.
    db.exec("UPDATE ARZ SET GTARIH = " + db.dialect().addDays("GTARIH", "CAST(AFIS AS INTEGER) % 365") + " WHERE KODU='C0'");
    // Slip numbers go on after C0's, from 2001. The remainder by 199,800 chooses the system, so
    // the slips go round the others' systems about five times: I = 45 and I = 199,845 both land on
    // C3, system 5.
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, GTARIH, BARIZ, ISLAH) " + numbers(kSlips - kCustomerSlips)
                + QStringLiteral("SELECT %1 + I, 'C' || CAST(1 + (I % %2) / %3 AS VARCHAR(10)),"
                                 " CAST((I % %2) % %3 AS VARCHAR(10)), :T, 'Arıza', 'K' FROM N")
                      .arg(kCustomerSlips)
                      .arg(kSystems - kCustomerSystems)
                      .arg(kPerCustomer),
            {{"T", day}});
    // Readings: one for every tenth slip of the others, and one on the day of each of C0's slips.
    db.exec("INSERT INTO NUMARATORM (FISNO, KODU, TARIH) " + numbers(kReadings)
                + QStringLiteral("SELECT I, 'C' || CAST(1 + (I * 10 % %1) / %2 AS VARCHAR(10)), :T FROM N")
                      .arg(kSystems - kCustomerSystems)
                      .arg(kPerCustomer),
            {{"T", day}});
    // One line for each reading header, with the same I * 10 arithmetic, so that header and line
    // speak of the same system. Reading 7 takes index 70: customer C4, system 10, as the slip with
    // I = 70 does.
    db.exec("INSERT INTO NUMARATORH (REFNO, FISNO, SISNO, NUM1) " + numbers(kReadings)
            + QStringLiteral("SELECT I, I, CAST((I * 10 % %1) % %2 AS VARCHAR(10)), 100 + I FROM N")
                  .arg(kSystems - kCustomerSystems)
                  .arg(kPerCustomer));
    // Copies the slips' dates, so it has to run after the UPDATE that spreads them. Adding 100,000
    // to the slip number gives readings 100001 to 102000, clear of those inserted above.
    db.exec("INSERT INTO NUMARATORM (FISNO, KODU, TARIH) SELECT " + QString::number(kReadings)
            + " + AFIS, KODU, GTARIH FROM ARZ WHERE KODU='C0'");
    db.exec("INSERT INTO NUMARATORH (REFNO, FISNO, SISNO, NUM1) SELECT " + QString::number(kReadings)
            + " + AFIS, " + QString::number(kReadings) + " + AFIS, SISNO, AFIS FROM ARZ WHERE KODU='C0'");
    // One row for each of the systems 0 to 49. NUMSON2 climbs by 40 from 11,000 to 12,960 and
    // reaches the DEGISIMNO of 12,000 at i = 25, so there are rows on both sides of it.
    for (int i = 0; i < 50; ++i)
        db.exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD, ORTOMUR, DEGISIMNO, NUMSON2) VALUES ('C0', :S, :O, 1000, 12000, :N)",
                {{"S", QString::number(i)}, {"O", QStringLiteral("O%1").arg(i % 5)}, {"N", 11000 + i * 40}});
    for (int i = 0; i < 30; ++i)
        db.exec("INSERT INTO SIKAYET (REFNO, KODU, SIKAYET) VALUES (:R, 'C0', 'Şikayet')", {{"R", i + 1}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    // STOKHAR, NOTYAZ and NOTYAZT are created too, although fill puts no rows in them.
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KART", "STOK", "STOKHAR", "TEKNIKT", "OTAKIP", "NUMARATORM", "NUMARATORH", "ARZ", "SIKAYET", "NOTYAZ", "NOTYAZT"}),
                           fill);
}

void openCard(benchmark::State& state, const char* engine)
{
    // Lives outside the run, so that it is in place for every opening of the card.
    vx::testing::ScriptedDialogHost host;
    vx::bench::run(state, [engine] { return firm(engine); }, QDate(2024, 6, 1), [](vx::Database&, int) {
        vx::registerServiceForms();
        vx::Tfcarikartser* f = vx::carikartserAc(kKodu, QStringLiteral("150"), QString());
        // Adds up three of the card's lists. A missing form or list gives -1, which cannot be
        // mistaken for the 0 of a card with empty lists.
        const int rows = f && f->teknikt->data && f->arz->data && f->otakipt->data
                             ? f->teknikt->data->RecordCount() + f->arz->data->RecordCount()
                                   + f->otakipt->data->RecordCount()
                             : -1;
        // The form is deleted only after its lists have been counted, and in every run, so that
        // each opening starts with a new one.
        delete f;
        return rows;
    });
    state.counters["limit_ms"] = kOpenLimitMs;
    // Reports the real volume next to the time: 200,000 systems and 1,000,000 slips when fill has
    // done its work. Without a firm the counters are left out.
    if (vx::testing::TempFirm* f = firm(engine)) {
        state.counters["systems"] = f->db().scalar("SELECT COUNT(*) FROM TEKNIKT").toDouble();
        state.counters["slips"] = f->db().scalar("SELECT COUNT(*) FROM ARZ").toDouble();
    }
}

void slipStatement(benchmark::State& state, const char* engine)
{
    const vx::ArzSiralama order;
    // Built once, before the run, so building the text is not part of reading the rows. The
    // statement uses the card's own builder and default order, so a change there is measured here
    // too.
    const QString sql = vx::carikartserArzSQL(order.orderBy(QString()), false);
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2024, 6, 1),
        [&sql](vx::Database& db, int) {
            vx::Query q(db, sql);
            q.bind({{"KODU", kKodu}});
            q.exec();
            int rows = 0;
            while (q.next()) {
                // Every column of every row is fetched, so the sub-selects are paid for down to
                // the last row and not only for the first ones. DoNotOptimize keeps the compiler
                // from dropping values that nobody uses.
                for (int c = 0; c < q.columnCount(); ++c) benchmark::DoNotOptimize(q.value(c));
                ++rows;
            }
            return rows;
        },
        [](vx::Database& db, int) {
            // The same customer and the same descending date order, but no sub-selects, so the
            // ratio shows what the card's statement costs on top of the plain read.
            QSqlQuery& q = vx::bench::bare(db, "select * from ARZ where KODU=? ORDER BY GTARIH desc");
            q.addBindValue(kKodu);
            return vx::bench::bareRead(q);
        });
    // A ratio to the anchor, not a time, and therefore named differently from the limit_ms of the
    // other benchmark.
    state.counters["limit"] = kQueryLimit;
}

void setup()
{
    // Both benchmarks only read the filled rows, so they can share a firm and run in either order.
    vx::bench::registerAll({{"CarikartserOpen", openCard}, {"CarikartserSlipStatement", slipStatement}},
                           benchmark::kMillisecond);
}

// Runs at program start and registers setup under the file's name; the value itself is not used.
[[maybe_unused]] const bool registered = vx::bench::addFile("carikartser", setup);

} // namespace
