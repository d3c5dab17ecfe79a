// The integration of invoices and cheque slips at size, and the sources list of a voucher:
// - posting the 5,000 sales invoices of January 2026 (10 lines each), daily vouchers with
//   merging on, against 5 s on SQLite and 10 s on PostgreSQL;
// - posting the 2,000 cheque slips of January 2026 (5 cheques each), ten-day vouchers,
//   against 3 s;
// - the sources list of one voucher among 1,000,000 invoices (1,000 rows), opened as the list
//   opens it and read row by row, against the bare select on the MHFISNO index (at most 2).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/dataset/dbdataset.h"
#include "core/dataset/field.h"
#include "ledger/integrationrun.h"

#include "benchsupport.h"

namespace {

using vx::bench::numbers;

// Also the count that post expects to be listed for January, as kSlips is for the cheque slips.
constexpr int kInvoices = 5'000;
constexpr int kLines = 10;
constexpr int kSlips = 2'000;
constexpr int kPapers = 5;
constexpr int kVouchers = 1'000;  // of the invoices already posted
// The posted invoices carry the voucher numbers 100000 to 100999, from I % kVouchers. They are
// only numbers in MHFISNO: fill writes no voucher headers or lines for them.
constexpr double kFirstVoucher = 100'000;
constexpr int kAccounts = 500;
constexpr int kItems = 50;

int rows()
{
    // Scales the posted invoices only. January's invoices and slips keep their fixed counts, and
    // their invoice numbers start just above this value.
    return vx::bench::benchRows(1'000'000);
}

void fill(vx::Database& db)
{
    for (const char* t : {"MHFISM", "MHFISH"})
        createTable(db, vx::revisionSchema(vx::readTableSchema(*vx::testing::openSysdef(), t)));
    const vx::Dialect& d = db.dialect();
    // The fragment holds the parameter :D, so a statement built with it must also bind D, the
    // first day of its range.
    const QString day = d.typedParam(QStringLiteral(":D"), u'D');
    const auto n = [](int v) { return QString::number(v); };
    vx::Transaction t(db);
    // Posted invoices of 2024 and 2025, a thousand a voucher.
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, TARIH, KODU, GC, ACIKLAMA, DOVKOD, GENTOP, GENTOPC, EVRAKNO, KDVTOP, "
            "MHFISNO) "
                + numbers(rows()) + "SELECT I, CASE WHEN I % 2 = 0 THEN 'Satış' ELSE 'Alış' END, "
                + d.addDays(day, "(I % 730)") + ", 'C' || CAST(I % " + n(kAccounts)
                + " AS VARCHAR(10)), 'C', 'Fatura', 'TL', 118, 118, 'F' || CAST(I AS VARCHAR(10)), 18, "
                + QString::number(kFirstVoucher, 'f', 0) + " + I % " + n(kVouchers) + " FROM N",
            {{"D", QDateTime(QDate(2024, 1, 1), QTime(10, 30))}});
    // January 2026: the unposted sales with their lines, and the cheque slips with their papers.
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, TARIH, KODU, GC, ACIKLAMA, DOVKOD, GENTOP, GENTOPC, EVRAKNO, KDVTOP) "
                + numbers(kInvoices) + "SELECT " + n(rows()) + " + I, 'Satış', " + d.addDays(day, "(I % 31)")
                + ", 'C' || CAST(I % " + n(kAccounts)
                + " AS VARCHAR(10)), 'C', 'Fatura', 'TL', 1140, 1140, 'S' || CAST(I AS VARCHAR(10)), 140 FROM N",
            {{"D", QDateTime(QDate(2026, 1, 1), QTime(10, 30))}});
    db.exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, DOVKOD, TUTAR, TUTARTL, KDV, NETTUTAR) "
            + numbers(kInvoices * kLines) + "SELECT I, " + n(rows()) + " + 1 + (I - 1) / " + n(kLines)
            + ", 'S' || CAST(I % " + n(kItems)
            + " AS VARCHAR(10)), 'TL', 100, 100, CASE WHEN I % 2 = 0 THEN 18 ELSE 10 END, 100 FROM N");
    // The slip's 500 is the sum of its five papers of 100, so it changes with kPapers.
    db.exec("INSERT INTO CEKB (BOREFNO, ISLEMTUR, TARIH, BKODU, KODU, ACIKLAMA, EVRAK, DOVKOD, TUTAR, TUTARTL) "
                + numbers(kSlips) + "SELECT I, '51', " + d.addDays(day, "(I % 31)") + ", 'B1', 'C' || CAST(I % "
                + n(kAccounts) + " AS VARCHAR(10)), 'Bordro', 'E' || CAST(I AS VARCHAR(10)), 'TL', 500, 500 FROM N",
            {{"D", QDateTime(QDate(2026, 1, 1), QTime(10, 30))}});
    // Papers 1 to 5 go to slip 1, paper 6 starts slip 2, and paper 10,000 ends slip 2,000. EREFNO
    // ties this row to the paper of the same number in CEKM.
    db.exec("INSERT INTO CEKH (EHREFNO, EREFNO, BOREFNO, DURUM) " + numbers(kSlips * kPapers)
            + "SELECT I, I, 1 + (I - 1) / " + n(kPapers) + ", '51' FROM N");
    db.exec("INSERT INTO CEKM (EREFNO, BKODU, FIRCEK, TUTAR, DOVKOD, TUTARTL) " + numbers(kSlips * kPapers)
            + "SELECT I, 'B2', 'H', 100, 'TL', 100 FROM N");
    // Cards and link rules.
    db.exec("INSERT INTO KART (KODU, MUHKODU) " + numbers(kAccounts)
            + "SELECT 'C' || CAST(I - 1 AS VARCHAR(10)), '120.01.' || CAST(I AS VARCHAR(10)) FROM N");
    // I - 1 gives S0 to S49, the codes that I % kItems produces on the invoice lines.
    db.exec("INSERT INTO STOK (STOKKOD, MUHKODUS) " + numbers(kItems)
            + "SELECT 'S' || CAST(I - 1 AS VARCHAR(10)), '600.01.' || CAST(I AS VARCHAR(10)) FROM N");
    // One rule for each of the two tax rates on the lines; another rate there needs a rule of its
    // own.
    db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, KDVORAN, HESAPKODU) VALUES (1, '71', 'E', 18, '391.18')");
    db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, KDVORAN, HESAPKODU) VALUES (2, '71', 'E', 10, '391.10')");
    db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU) VALUES (3, '61', 'E', '101.01')");
    // B1 is the bank named by the slips.
    db.exec("INSERT INTO BANKA (BKODU, MUHKODU) VALUES ('B1', '102.01')");
    t.commit();
    // Comes after the commit, so the statistics are taken from the loaded tables.
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "KART", "KASAM",
                            "BANKA", "STOK", "MHENTEGRE", "STKFIS", "STOKHAR", "CEKB", "CEKH", "CEKM", "MHFISM",
                            "MHFISH"},
                           fill);
}

template <class Body>
void measure(benchmark::State& state, const char* engine, Body body)
{
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, QDate(2026, 2, 10), body);
}

void sources(benchmark::State& state, const char* engine)
{
    measure(state, engine, [](benchmark::State& state, vx::Database& db) {
        QSqlQuery& bare = vx::bench::bare(
            db, "SELECT FISNO, FISNO, TARIH, KODU, FISTURU, GC, ACIKLAMA, DOVKOD, GENTOP, GENTOPC, KAPALIFAT, EVRAKNO, "
                "TAHKDVPAY, TAHKDVPAYDA, KDVTOP, MHFISNO FROM STKFIS WHERE MHFISNO = ?");
        double ours = 0, anchor = 0;
        int n = 0, listed = 0;
        for (auto _ : state) {
            // 37 shares no factor with 1,000, so the rounds visit all the vouchers before one
            // repeats: 100000, 100037, 100074, and after 100999 comes 100036. Within a round the
            // anchor and the list read the same voucher.
            const double voucher = kFirstVoucher + (n * 37) % kVouchers;
            vx::bench::Stopwatch a;
            bare.bindValue(0, voucher);
            benchmark::DoNotOptimize(vx::bench::bareRead(bare));
            anchor += a.ms();
            vx::bench::Stopwatch w;
            // A new dataset each round keeps the cost of opening the list in the measured time.
            vx::QueryDataSet qry(&db);
            vx::entegreFisleriAc(qry, QStringLiteral("F"), voucher);
            // Set back each round, so the counter shows the rows of the last voucher and not a
            // running sum.
            listed = 0;
            // Every field of every row is fetched, so the time includes reading the values and not
            // just stepping through the rows. DoNotOptimize keeps the compiler from dropping
            // values nobody uses.
            for (qry.First(); !qry.Eof(); qry.Next(), ++listed)
                for (int i = 0; i < qry.fieldCount(); ++i) benchmark::DoNotOptimize(qry.fieldValue(i));
            ours += w.ms();
            ++n;
        }
        state.counters["rows"] = listed;
        vx::bench::reportAnchor(state, ours / n, anchor / n);
    });
}

// Lists the month of a source, posts it and takes the posting back for the next round.
template <class Reset>
void post(benchmark::State& state, vx::Database& db, int source, int period, int expected, double targetMs,
          Reset reset)
{
    double ours = 0;
    int n = 0, vouchers = 0, lines = 0;
    for (auto _ : state) {
        // Built anew each round, so no list, messages or lines are carried over from the round
        // before.
        vx::IntegrationRun r(db, source);
        r.Tarih1 = QDate(2026, 1, 1);
        r.Tarih2 = QDate(2026, 1, 31);
        r.Grup = period;
        r.mhListe_Refresh();
        // The count must match exactly: fewer rows would flatter the time, and a reset that missed
        // some would show up here in the next round.
        if (r.qchM.RecordCount() != expected) throw vx::DbError(QStringLiteral("listed %1").arg(r.qchM.RecordCount()));
        vx::bench::Stopwatch w;
        // On failure the run's own messages become the error text, and the exception leaves before
        // the reset, so the round adds nothing to the average.
        if (!r.btnfisolusturClick()) throw vx::DbError(r.tmpMesaj.join(u'\n'));
        ours += w.ms();
        vouchers = r.yazilanFisAdedi();
        // Taken from the run's own lines, so it does not depend on the tables emptied below.
        lines = int(r.tmpFish.size());
        ++n;
        vx::Transaction t(db);
        // Runs inside the transaction, so the sources become unposted and their vouchers vanish in
        // one commit. The callable must therefore write through the same db.
        reset();
        db.exec("DELETE FROM MHFISH");
        db.exec("DELETE FROM MHFISM");
        t.commit();
    }
    state.counters["vouchers"] = vouchers;
    state.counters["lines"] = lines;
    // The sum is divided by the rounds, while the two counters above describe the last round only.
    vx::bench::reportAnchor(state, ours / n, targetMs);
}

void invoices(benchmark::State& state, const char* engine)
{
    // Compared as std::string because == on the bare pointers would compare addresses. Any engine
    // but "pg" gets the 5 s target.
    const double targetMs = std::string(engine) == "pg" ? 10'000 : 5'000;
    measure(state, engine, [targetMs](benchmark::State& state, vx::Database& db) {
        post(state, db, 5, vx::Gunluk, kInvoices, targetMs, [&db] {
            // The bound keeps the voucher numbers of the 2024 and 2025 invoices, which sources
            // looks up. Without it they would also turn unposted.
            db.exec("UPDATE STKFIS SET MHFISNO=0 WHERE TARIH >= :D", {{"D", QDateTime(QDate(2026, 1, 1), QTime(0, 0))}});
        });
    });
}

void cheques(benchmark::State& state, const char* engine)
{
    measure(state, engine, [](benchmark::State& state, vx::Database& db) {
        // No date bound is needed, since all the slips lie in January 2026. The 3 s target holds
        // for both engines.
        post(state, db, 2, vx::OnGunluk, kSlips, 3'000, [&db] { db.exec("UPDATE CEKB SET MHFISNO=0"); });
    });
}

void setup()
{
    vx::bench::registerAll({{"entegreFisler/1000 of 1M invoices", sources},
                            {"mhFatEnt/5000 invoices of 10 lines daily", invoices},
                            {"mhCekEnt/2000 slips of 5 cheques", cheques}},
                           benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("mhentegrasyonbelge", setup);

} // namespace
