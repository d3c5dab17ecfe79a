// The stock card's delete checks and a package card's save, on a firm with 50,000 STOK,
// 1,000,000 STOKHAR and 300,000 SIPH rows: on SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL.
#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "stock/stokkart.h"
#include "testing/scripteddialoghost.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Each benchmark gives vx::bench::run a firm, the call to be measured and an anchor that sends
// comparable statements straight through Qt SQL. The firm is loaded by fill, whose key arithmetic
// decides what the calls meet: the last cards have order lines but no movements, so the delete
// checks get as far as the order lines. The save benchmark works on component rows that stay in
// memory between calls, while its database writes are undone each time. setup registers both
// benchmarks for each engine, and the last initialiser hands setup to the benchmark support.
constexpr int kCards = 50'000;
constexpr int kMoves = 1'000'000;
constexpr int kOrderLines = 300'000;
constexpr int kComponents = 20;

const QDateTime kDate(QDate(2024, 1, 1), QTime(0, 0));

void fill(vx::Database& db)
{
    using vx::bench::numbers;
    vx::Transaction t(db);
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, SATFIYAT, GIRFIYAT) " + numbers(kCards)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Ürün', 'M', 'ADET', 10, 5 FROM N");
    // Every card but the last 1,000 has movements; those are ordered only.
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, TARIH) " + numbers(kMoves)
                + QStringLiteral("SELECT I, 'S' || CAST(1 + I % %1 AS VARCHAR(10)), 'D1', 'G', 1, 1, :T FROM N")
                      .arg(kCards - 1000),
            {{"T", kDate}});
    db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR) " + numbers(kOrderLines)
            + QStringLiteral("SELECT I, 1 + I / 5, 'S' || CAST(1 + I % %1 AS VARCHAR(10)), 1 FROM N").arg(kCards));
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM) VALUES ('PAKET', 'Paket', 'P', 'ADET')");
    db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('PAKET', 'ADET', 1)");
    // B1, B2 and B3 get the factors 6, 12 and 18 and name ADET in MBIRIM. The row before them
    // leaves MBIRIM unset, which is how the anchor in packageSave picks it out.
    for (int i = 1; i <= 3; ++i)
        db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN, MBIRIM) VALUES ('PAKET', :B, :C, 'ADET')",
                {{"B", QStringLiteral("B%1").arg(i)}, {"C", 6.0 * i}});
    t.commit();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "STOK",
                                    "STOKHAR", "SIPH", "TEKHAR", "SAYIM", "STOKPAKET", "STOKBIRIM"},
                           fill);
}

using vx::bench::bare;
using vx::bench::bareExec;

// A card ordered but never moved: the four checks before the order lines run, and refuse there.
QString orderedOnly(int i)
{
    // Runs from S49001 (i = 0) to S49999 (i = 998) and starts over at i = 999. The range has to
    // stay inside the cards that fill keeps out of STOKHAR, so it changes together with the 1,000
    // subtracted there.
    return QStringLiteral("S%1").arg(kCards - 999 + i % 999);
}

void deleteChecks(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 19),
        [](vx::Database& db, int i) {
            // A refusal is the expected outcome and arrives as SilentAbort. It is caught here so
            // that the run can go on, and 1 tells it from a pass; other exceptions leave the
            // lambda.
            try {
                vx::stokSilmeKontrol(db, orderedOnly(i));
            } catch (const vx::SilentAbort&) {
                return 1;
            }
            return 0;
        },
        [](vx::Database& db, int i) {
            const QString kod = orderedOnly(i);
            // For a card such as S49001, fill loads no STOKHAR, STOKPAKET or TEKHAR row but six
            // order lines, so the first three statements yield 0 and the last yields 1.
            for (const char* sql : {"SELECT CASE WHEN EXISTS (SELECT 1 FROM STOKHAR WHERE STOKKOD=:V) THEN 1 ELSE 0 END",
                                    "SELECT CASE WHEN EXISTS (SELECT 1 FROM STOKPAKET WHERE ALTSTOKKOD=:V) THEN 1 ELSE 0 END",
                                    "SELECT CASE WHEN EXISTS (SELECT 1 FROM TEKHAR WHERE STOKKOD=:V) THEN 1 ELSE 0 END",
                                    "SELECT CASE WHEN EXISTS (SELECT 1 FROM SIPH WHERE STOKKOD=:V) THEN 1 ELSE 0 END"}) {
                QSqlQuery& q = bare(db, QString::fromUtf8(sql));
                q.bindValue(QStringLiteral(":V"), kod);
                bareExec(q);
            }
            return 0;
        });
}

// The package's 20 components in memory, as the card holds them.
vx::DataSet& components(vx::Database& db)
{
    // One set per database, built on the first call and reused, so later calls don't pay for
    // building it. The key is the object's address, so a set belongs to its database only as long
    // as that object lives.
    static std::map<const vx::Database*, std::unique_ptr<vx::DataSet>> made;
    auto& d = made[&db];
    if (!d) {
        d = std::make_unique<vx::DataSet>();
        vx::u4AlanlariYapBag(QStringLiteral("STOKPAKET"), *d, db);
        d->Open();
        for (int i = 1; i <= kComponents; ++i) {
            d->Append();
            d->FieldByName("STOKKOD").setValue("PAKET");
            // Row 3 is S3 with quantity 3 and prices 13 and 8. The anchor in packageSave binds the
            // same figures, so a change here has to be made there too.
            d->FieldByName("ALTSTOKKOD").setValue(QStringLiteral("S%1").arg(i));
            d->FieldByName("MIKTAR").setValue(i);
            d->FieldByName("FIYAT").setValue(10.0 + i);
            d->FieldByName("ALISFIYAT").setValue(5.0 + i);
            d->Post();
        }
    }
    return *d;
}

void packageSave(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 19),
        [](vx::Database& db, int i) {
            // The checks before the save's transaction, then its writes, rolled back so every
            // call finds the same rows.
            vx::DataSet& rows = components(db);
            // A refused package would skip the writes and look fast, so it ends the benchmark
            // instead.
            if (!vx::paketKontrol(db, rows)) throw vx::DbError(QStringLiteral("package refused"));
            // Never committed: the rollback comes when t goes out of scope, after the record count
            // has been taken.
            vx::Transaction t(db);
            db.exec("UPDATE STOK SET CINSI=:C, AKTAR2='' WHERE STOKKOD='PAKET'", {{"C", QStringLiteral("Paket %1").arg(i)}});
            vx::stokBirimDefteri(db, QStringLiteral("PAKET"), QStringLiteral("ADET"));
            vx::paketYaz(db, QStringLiteral("PAKET"), rows);
            vx::paketOku(db, QStringLiteral("PAKET"), rows);
            return rows.RecordCount();
        },
        [](vx::Database& db, int i) {
            QSqlDatabase h = db.handle();
            // One card lookup per component, placed before the transaction just as paketKontrol is
            // on the measured side.
            for (int r = 1; r <= kComponents; ++r) {
                QSqlQuery& q = bare(db, "SELECT STOKKOD, STOKTIPI FROM STOK WHERE STOKKOD=:K");
                q.bindValue(":K", QStringLiteral("S%1").arg(r));
                bareExec(q);
            }
            h.transaction();
            QSqlQuery& u = bare(db, "UPDATE STOK SET CINSI=:C, AKTAR2='' WHERE STOKKOD='PAKET'");
            u.bindValue(":C", QStringLiteral("Paket %1").arg(i));
            bareExec(u);
            bareExec(bare(db, "SELECT CASE WHEN EXISTS (SELECT 1 FROM STOKBIRIM WHERE STOKKOD='PAKET') THEN 1 ELSE 0 END"));
            bareExec(bare(db, "SELECT BIRIM FROM STOKBIRIM WHERE STOKKOD='PAKET' AND COALESCE(MBIRIM,'')=''"));
            bareExec(bare(db, "DELETE FROM STOKPAKET WHERE STOKKOD='PAKET'"));
            for (int r = 1; r <= kComponents; ++r) {
                QSqlQuery& q = bare(db, "INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, FIYAT, ORAN, ALISFIYAT, "
                                        "ALISORAN) VALUES ('PAKET', :A, :M, :F, :O, :AF, :AO)");
                q.bindValue(":A", QStringLiteral("S%1").arg(r));
                q.bindValue(":M", double(r));
                q.bindValue(":F", 10.0 + r);
                q.bindValue(":O", 0.05);
                q.bindValue(":AF", 5.0 + r);
                q.bindValue(":AO", 0.05);
                bareExec(q);
            }
            // Run by hand because the rows are read here. The loop fetches seven columns, as many
            // as the insert above fills, and DoNotOptimize keeps those reads from being dropped.
            QSqlQuery& back = bare(db, "SELECT * FROM STOKPAKET WHERE STOKKOD='PAKET'");
            if (!back.exec()) throw vx::DbError(back.lastError().text());
            int n = 0;
            while (back.next()) {
                for (int c = 0; c < 7; ++c) benchmark::DoNotOptimize(back.value(c));
                ++n;
            }
            // Releases the result before the transaction it was read in is rolled back.
            back.finish();
            h.rollback();
            return n;
        });
}

void setup()
{
    const std::vector<const char*> engines = vx::bench::engines();
    for (const char* engine : engines) {
        // The joined name is a temporary that ends with this statement, so its pointer is valid
        // only during the call. The engine pointer is passed on to the benchmark and must stay
        // valid until that has run.
        vx::bench::registerBenchmark((std::string("stokSilmeKontrol/") + engine).c_str(), deleteChecks, engine)
            ->Unit(benchmark::kMillisecond);
        vx::bench::registerBenchmark((std::string("paketKaydet/") + engine).c_str(), packageSave, engine)
            ->Unit(benchmark::kMillisecond);
    }
}

// Nothing reads the variable; it exists so that its initialiser calls addFile at program start.
[[maybe_unused]] const bool registered = vx::bench::addFile("stokkart", setup);

} // namespace
