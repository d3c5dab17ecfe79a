// The bulk price update and the product tree on a firm with 50,000 material cards, 5,000
// packages of four components and a tree of 20,000 nodes: on SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL. Limits: a new list < 2 s, applying it < 5 s, the
// tree loaded < 500 ms and saved < 2 s.
#include "core/dataset/dataset.h"
#include "core/db/transaction.h"
#include "core/u4alan.h"
#include "stock/fiyatguncellemeislem.h"
#include "stock/stokagacislem.h"
#include "testing/scripteddialoghost.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kCards = 50'000;
constexpr int kPackages = 5'000;
constexpr int kComponents = 4;
constexpr int kNodes = 20'000;
// Must not exceed kPackages, since the anchor asks for P1 up to this number. The measured time is
// multiplied by 5,000 / 500 = 10.
constexpr int kSample = 500; // packages repriced a statement per row for the anchor

void fill(vx::Database& db)
{
    using vx::bench::numbers;
    vx::Transaction t(db);
    // The remainders spread the prices: S100 sells at 10 + 100 % 97 = 13, is bought at 5 + 100 %
    // 89 = 16 and has 100 % 3 = 1 as MFIYAT.
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, SATFIYAT, GIRFIYAT, MFIYAT, OK1) " + numbers(kCards)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Ürün', 'M', 'ADET', 10 + I % 97, 5 + I % 89, I % 3, 'A' FROM N");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM) " + numbers(kPackages)
            + "SELECT 'P' || CAST(I AS VARCHAR(10)), 'Paket', 'P', 'ADET' FROM N");
    db.exec("INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR) " + numbers(kPackages * kComponents)
            + QStringLiteral("SELECT 'P' || CAST(1 + (I - 1) / %1 AS VARCHAR(10)), 'S' || CAST(I AS VARCHAR(10)), "
                             "1 + I % 3 FROM N")
                  .arg(kComponents));
    // Twenty top headings, then every node under one made before it.
    db.exec("INSERT INTO STOKAGAC (UREFNO, USTUREFNO, SIRANO, STOKKOD, ACIKLAMA) " + numbers(kNodes)
            + "SELECT I, CASE WHEN I <= 20 THEN 0 ELSE I / 3 END, I, CASE WHEN I % 2 = 0 THEN 'S' || CAST(I AS "
              "VARCHAR(10)) ELSE '' END, 'Düğüm ' || CAST(I AS VARCHAR(10)) FROM N");
    // List 1 is the header both list benchmarks work on. It starts with 'H', the value applyList
    // sets again before each pass.
    db.exec("INSERT INTO FGUNCELLEM (REFNO, TARIH, UYGULANDI) VALUES (1, :T, 'H')",
            {{"T", QDateTime(QDate(2026, 12, 1), QTime(0, 0))}});
    t.commit();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "STOK", "STOKPAKET",
                                    "FGUNCELLEM", "FGUNCELLEH", "STOKAGAC"},
                           fill);
}

// Gives one open FGUNCELLEH dataset per database, built on first use and shared by newList and
// applyList. Callers get the same object back with whatever it last held, so each loads the cards
// before using it. The key is the address of the database, so an entry is only meaningful while
// that object lives.
vx::DataSet& lines(vx::Database& db)
{
    static std::map<const vx::Database*, std::unique_ptr<vx::DataSet>> made;
    // The lookup inserts an empty pointer for a new database, which is what the test below
    // detects.
    auto& d = made[&db];
    if (!d) {
        d = std::make_unique<vx::DataSet>();
        // The fields have to be set up and bound to the database before Open.
        vx::u4AlanlariYapBag(QStringLiteral("FGUNCELLEH"), *d, db);
        d->Open();
    }
    return *d;
}

// Turns a failed statement, which Qt only reports through its return value, into a DbError. For a
// select the rows are then stepped through; an update has none, so the loop ends at once.
void bareExec(QSqlQuery& q)
{
    if (!q.exec()) throw vx::DbError(QStringLiteral("bare: ") + q.lastError().text());
    while (q.next()) benchmark::DoNotOptimize(q.value(0));
}

// A new list of every card: the cards read into the lines and the lines stored, rolled back.
void newList(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 19),
        [](vx::Database& db, int) {
            vx::DataSet& d = lines(db);
            // Never committed, so the stored lines are undone when it goes out of scope and the
            // next pass stores the same list into the same table.
            vx::Transaction t(db);
            vx::loadPriceListCards(db, 1, {}, d, true);
            vx::writePriceListLines(db, 1, d);
            return d.RecordCount();
        },
        [](vx::Database& db, int) {
            QSqlQuery q(db.handle());
            // Forward only lets Qt skip caching rows already passed. The anchor covers the read of
            // the cards, not the storing of the lines.
            q.setForwardOnly(true);
            q.prepare("SELECT STOKKOD,CINSI,ACIKLAMA,SGRUP1,SAPKODU,OK1,OK2,MARKA,GIRFIYAT,SATFIYAT,MFIYAT FROM STOK "
                      "WHERE STOKTIPI='M' ORDER BY STOKKOD");
            return vx::bench::bareRead(q);
        });
}

// Applying a list of every card (apply_ms, limit 5 s); its package step (packages_ms) against
// a sample of 500 packages repriced a statement per row, scaled to the 5,000 (anchor_ms).
void applyList(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::testing::TempFirm* f = nullptr;
    try {
        f = firm(engine);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        // Everything below uses the firm, so there is nothing to measure without it.
        return;
    }
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    vx::Database& db = f->db();
    vx::DataSet& d = lines(db);
    // The lines are loaded once, before the loop, so the passes time the applying alone.
    vx::loadPriceListCards(db, 1, {}, d, true);
    double ours = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // applyPriceList returns false for a list marked as applied, so the mark is put back
        // before each pass, outside the timer.
        db.exec("UPDATE FGUNCELLEM SET UYGULANDI='H' WHERE REFNO=1");
        state.ResumeTiming();
        vx::bench::Stopwatch w;
        if (!vx::applyPriceList(db, 1, d, QDateTime(QDate(2026, 12, 19), QTime(0, 0))))
            state.SkipWithError("the list was applied already");
        ours += w.ms();
        ++runs;
    }
    // The package step alone, rolled back, against the anchor: per package row its two
    // prices and two shares, then per package its card, as the old form did.
    double packages = 0;
    {
        // The block matters: the uncommitted transaction must end here, before the anchor starts
        // its own on the same connection.
        vx::Transaction t(db);
        vx::bench::Stopwatch p;
        vx::repricePackages(db);
        packages = p.ms();
    }
    // Started before the statements are prepared, so the anchor's time includes preparing, the
    // transaction and its rollback.
    vx::bench::Stopwatch w;
    QSqlDatabase h = db.handle();
    h.transaction();
    QSqlQuery rowsOf(h), component(h), row(h), card(h);
    rowsOf.prepare("SELECT ALTSTOKKOD, MIKTAR FROM STOKPAKET WHERE STOKKOD=:P");
    component.prepare("SELECT GIRFIYAT, SATFIYAT, MFIYAT FROM STOK WHERE STOKKOD=:K");
    row.prepare("UPDATE STOKPAKET SET FIYAT=:F, ALISFIYAT=:A, ORAN=:O, ALISORAN=:AO WHERE STOKKOD=:P AND ALTSTOKKOD=:K");
    card.prepare("UPDATE STOK SET SATFIYAT=:S, GIRFIYAT=:G, MFIYAT=:M WHERE STOKKOD=:P");
    for (int p = 1; p <= kSample; ++p) {
        const QString paket = QStringLiteral("P%1").arg(p);
        rowsOf.bindValue(":P", paket);
        if (!rowsOf.exec()) throw vx::DbError(rowsOf.lastError().text());
        struct Part {
            QString kod;
            double miktar, alis, satis, montaj;
        };
        // The components are read completely into memory before anything is written, because the
        // updates below change the same STOKPAKET rows.
        std::vector<Part> parts;
        while (rowsOf.next()) parts.push_back({rowsOf.value(0).toString(), rowsOf.value(1).toDouble(), 0, 0, 0});
        double alisSum = 0, satisSum = 0, montajSum = 0;
        for (Part& x : parts) {
            component.bindValue(":K", x.kod);
            // A component without a card is passed over with its prices left at 0; it adds nothing
            // to the sums and is still written, with zero prices and shares.
            if (!component.exec() || !component.next()) continue;
            x.alis = component.value(0).toDouble();
            x.satis = component.value(1).toDouble();
            x.montaj = component.value(2).toDouble();
            // With the seeded prices P1 holds 2 x S1, 3 x S2, 1 x S3 and 2 x S4, so its sale sum
            // is 2*11 + 3*12 + 13 + 2*14 = 99 and its purchase sum 2*6 + 3*7 + 8 + 2*9 = 59.
            alisSum += x.miktar * x.alis;
            satisSum += x.miktar * x.satis;
            montajSum += x.miktar * x.montaj;
        }
        // A second loop, because a share needs the finished sum of the whole package.
        for (const Part& x : parts) {
            row.bindValue(":F", x.satis);
            row.bindValue(":A", x.alis);
            // The part's share of the package price: for S1 in P1, 22 / 99 is about 0.22. A
            // package whose sum is 0 gets 0 and avoids a division by zero.
            row.bindValue(":O", satisSum > 0 ? x.miktar * x.satis / satisSum : 0.0);
            row.bindValue(":AO", alisSum > 0 ? x.miktar * x.alis / alisSum : 0.0);
            row.bindValue(":P", paket);
            row.bindValue(":K", x.kod);
            bareExec(row);
        }
        card.bindValue(":S", satisSum);
        card.bindValue(":G", alisSum);
        card.bindValue(":M", montajSum);
        card.bindValue(":P", paket);
        bareExec(card);
    }
    // The repriced sample is undone, so the anchor leaves the prices as it found them.
    h.rollback();
    const double anchor = w.ms() * (double(kPackages) / kSample);
    // The mean over the passes, or 0 when the loop did not run.
    state.counters["apply_ms"] = runs ? ours / runs : 0;
    state.counters["packages_ms"] = packages;
    vx::bench::reportAnchor(state, packages, anchor);
}

void treeLoad(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 19),
        [](vx::Database& db, int) {
            // A fresh tree for each pass, so every load starts from nothing.
            vx::ProductTree t;
            t.load(db);
            return int(t.nodes.size());
        },
        [](vx::Database& db, int) {
            QSqlQuery q(db.handle());
            q.setForwardOnly(true);
            q.prepare("SELECT * FROM STOKAGAC ORDER BY SIRANO");
            return vx::bench::bareRead(q);
        });
}

void treeSave(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    // Keeps one loaded tree per engine between passes. The key is a std::string, so engines are
    // told apart by text and not by pointer.
    static std::map<std::string, vx::ProductTree> trees;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 19),
        [engine](vx::Database& db, int) {
            vx::ProductTree& t = trees[engine];
            // Only the first call loads; later ones save the tree already in memory, so their time
            // is the save alone.
            if (t.nodes.empty()) t.load(db);
            t.save(db);
            return int(t.nodes.size());
        });
}

void setup()
{
    for (const char* engine : vx::bench::engines()) {
        const std::string e(engine);
        vx::bench::registerBenchmark(("fiyatListesiYeni/" + e).c_str(), newList, engine)->Unit(benchmark::kMillisecond);
        // With a fixed number of passes Google Benchmark does not call the function repeatedly to
        // find one, which would repeat the loading of the cards and the anchor each time.
        vx::bench::registerBenchmark(("StoklaraUygula/" + e).c_str(), applyList, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        vx::bench::registerBenchmark(("AgacYukle/" + e).c_str(), treeLoad, engine)->Unit(benchmark::kMillisecond);
        vx::bench::registerBenchmark(("AgacKaydet/" + e).c_str(), treeSave, engine)->Unit(benchmark::kMillisecond);
    }
}

[[maybe_unused]] const bool registered = vx::bench::addFile("fiyatguncelleme", setup);

} // namespace
