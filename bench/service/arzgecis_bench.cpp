// The documents of a service slip with 200 used lines, over 20,000 slips: "Fatura Geçiş" from
// the click to the open invoice form (the invoice, its lines and the account row made inside
// the slip's save), against 300 ms, beside the slip's lines read and as many lines written
// bare; "Talep Oluştur" for the 200 lines, against 200 bare inserts of the same rows in one
// transaction (vs_anchor, limit 2). Each run takes a slip of its own. On SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "service/arz_b.h"
#include "service/registerforms.h"
#include "stock/stokfistip.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/uretimhar.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>

namespace {

// Times two actions of the service slip's form on a firm filled with generated rows, each beside
// bare statements doing comparable database work. Both benchmarks go through onFirm, which gets
// the firm, prepares the session, the scripted dialogs and the forms, and then runs the measuring
// body. In each pass openSlip gives a new form, a stopwatch spans just the trigger, and the form
// is deleted before the anchor is timed. The row generator, the choice of slip and the success
// checks share kRuns and kLines, so they move together when either changes.
constexpr int kSlips = 20000;
constexpr int kStocks = 2000;
constexpr int kLines = 200;
constexpr int kRuns = 10;
constexpr double kInvoiceLimitMs = 300;
constexpr double kRequestRatio = 2;

using vx::bench::numbers;

// The measured slips: kRuns for the invoices, then kRuns for the requests.
int slipOf(int run) { return kSlips - 2 * kRuns + 1 + run; }

// Rows are tied together by codes computed from the row number I, such as 'S' plus a number for a
// stock, so a change to one code's form has to be made in each insert that uses it. The three
// tables are created before the transaction opens.
void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML",
                                   "XOBJ IN ('0027','0036','0044','0046','0047','0048','0050','0051','0052','0057','0059')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_ARZ','L_STOKHAR_ARZ','L_STOKHAR_ARZO','L_ARZ_ISLEM','L_STKFIS','L_FATDET')");
    const auto sysdef = vx::testing::openSysdef();
    for (const char* t : {"ARZ", "STKFIS", "STOKHAR"}) vx::createTable(db, vx::revisionSchema(vx::readTableSchema(*sysdef, t)));
    const QDateTime day(QDate(2024, 1, 1), QTime());
    vx::Transaction t(db);
    // Only the first entry names std::pair: the list's element type is deduced from it, and the
    // bare braces after it convert to that type.
    for (const auto& [k, v] : {std::pair{"ARTKOD", "A"}, {"BEKKOD", "B"}, {"BITKOD", "T"}, {"GUNMAXSER", "0"},
                               {"KDV", "18"}, {"STK_DEPO", "SERVIS"}, {"TALEPONAY", "Öneri"}})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)", {{"K", k}, {"V", v}});
    for (const char* islah : {"A", "B", "T", "K"})
        db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('ISLAH', :O, :O)", {{"O", islah}});
    for (const vx::StokFisTipi& f : vx::stokFisTipleri())
        db.exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES (:N, :K)", {{"N", f.kod}, {"K", f.fisTuru}});
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('SERVIS', 'Servis')");
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) " + numbers(1000)
            + "SELECT 'C' || CAST(I AS VARCHAR(10)), 'K', 'Firma ' || CAST(I AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, MARKA, MOD, STOKKOD) " + numbers(1000)
            + "SELECT 'C' || CAST(I AS VARCHAR(10)), '1', 'M', 'MD', 'S1' FROM N");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, OK1, BIRIM, KDV, SATFIYAT, SATPCNS) " + numbers(kStocks)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Parça ' || CAST(I AS VARCHAR(10)), 'P', 'AD', 18, 10 + I % 90, "
              "'TL' FROM N");
    // Every slip starts with FATREFNO 0, which lets the invoice check read a value above 0 as the
    // work of a run.
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, BTARIH, ATARIH, GTARIH, BARIZ, NETICE, FATREFNO, IREFNO, "
            "SIPREFNO, TEKREFNO, EKIPNO) "
                + numbers(kSlips)
                + "SELECT I, 'C' || CAST(I % 1000 AS VARCHAR(10)), '1', 'K', :T1, :T2, :T3, 'Arıza', 'Tamam', 0, 0, 0, 0, 0 "
                  "FROM N",
            {{"T1", day}, {"T2", day}, {"T3", day}});
    // One used line a slip, kLines on each measured slip.
    db.exec("INSERT INTO STOKHAR_ARZ (REFNO, AFIS, KODU, SISNO, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, KDVDAH, KDV, DOVKOD, "
            "DOVKUR, TUTAR, TUTARTL, DEPOKOD, GARANTI, KAYNAK) "
                + numbers(kSlips - 2 * kRuns)
                + QStringLiteral("SELECT I, I, 'C' || CAST(I % 1000 AS VARCHAR(10)), '1', :T, 'S' || CAST(1 + I % %1 AS "
                                 "VARCHAR(10)), 1, 'AD', 10, 'H', 18, 'TL', 0, 10, 10, 'SERVIS', 'H', 'A' FROM N")
                      .arg(kStocks),
            {{"T", day}});
    for (int run = 0; run < 2 * kRuns; ++run)
        db.exec(QStringLiteral("INSERT INTO STOKHAR_ARZ (REFNO, AFIS, KODU, SISNO, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, "
                               "KDVDAH, KDV, DOVKOD, DOVKUR, TUTAR, TUTARTL, DEPOKOD, GARANTI, KAYNAK) ")
                    + numbers(kLines)
                    + QStringLiteral("SELECT %1 + I, %2, 'C%3', '1', :T, 'S' || CAST(1 + I * 7 %  %4 AS VARCHAR(10)), "
                                     "1 + I % 3, 'AD', 12.5, 'H', 18, 'TL', 0, 12.5, 12.5, 'SERVIS', 'H', 'A' FROM N")
                          .arg(kSlips + run * kLines)
                          .arg(slipOf(run))
                          .arg(slipOf(run) % 1000)
                          .arg(kStocks),
                {{"T", day}});
    // The measured lines reach at most 20,000 + 20 * 200 = 24,000, so 24,001 lies above every
    // REFNO written here.
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('STOKHAR_ARZ', :N)", {{"N", kSlips + 2 * kRuns * kLines + 1}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::stockSaveTables({"SEMT", "SEHIR", "OTAKIP", "BTAKIPM", "BTAKIPMGH", "BTAKIPH", "NUMARATORM", "NUMARATORH", "NOTYAZ", "NOTYAZT", "BELGE", "ARZ_T", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM", "ARZ_OH", "STOKARZKOD", "SERPRIMKOD", "SERVIS"}),
                           fill);
}

// Returns a raw pointer that both callers delete. The edit button is pressed here, before their
// stopwatch starts, so that step is not part of the measured time.
vx::Tfarz_b* openSlip(int afis)
{
    vx::Tfarz_b* s = vx::arz_bAc(false, vx::arzKosulu(afis), false, {}, {}, nullptr, 0, {}, QStringLiteral("1"));
    if (s) s->btnedit->click(); // shown as stored
    return s;
}

// The session scope and the dialog host are locals that outlive body, so a body has to delete its
// forms before it returns. The session values are set after the scope is in place and before the
// first form opens.
template <class Body>
void onFirm(benchmark::State& state, const char* engine, Body body)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 6, 1));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    // The period has to hold both the slips' day, 1 January 2024, and the session's day, 1 June
    // 2024.
    vx::session().DonemBaslangic = QDateTime(QDate(2024, 1, 1), QTime());
    vx::session().DonemBitis = QDateTime(QDate(2024, 12, 31), QTime());
    vx::testing::ScriptedDialogHost host;
    vx::registerServiceForms();
    vx::registerStockDocsForms();
    body(f->db(), host);
    state.counters["slips"] = f->db().scalar("SELECT COUNT(*) FROM ARZ").toDouble();
    state.counters["lines"] = kLines;
}

// From the click to the open invoice form with its lines.
void invoice(benchmark::State& state, const char* engine)
{
    onFirm(state, engine, [&](vx::Database& db, vx::testing::ScriptedDialogHost& host) {
        std::vector<double> times, anchors;
        bool made = true;
        int run = 0;
        // The anchor: the slip's lines read and as many invoice lines written bare, rolled back.
        QSqlQuery& read = vx::bench::bare(db, QStringLiteral("SELECT * FROM STOKHAR_ARZ WHERE AFIS=?"));
        QSqlQuery& write = vx::bench::bare(db, QStringLiteral(
            "INSERT INTO STOKHAR (REFNO, FISNO, FISTURU, GC, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, KDV, TUTAR, TUTARTL, "
            "DEPOKOD) VALUES (?, -1, 'Satış', 'C', 'S1', 1, 'AD', 12.5, 'TL', 18, 12.5, 12.5, 'SERVIS')"));
        for (auto _ : state) {
            // Runs 0 to 9 take slips 19,981 to 19,990; the requests add kRuns and take 19,991 to
            // 20,000, so neither action meets a slip used by the other. An eleventh run would
            // return to 19,981.
            const int afis = slipOf(run++ % kRuns);
            vx::Tfarz_b* s = openSlip(afis);
            vx::bench::Stopwatch w;
            s->FaturaGecis1->trigger();
            times.push_back(w.ms());
            // trigger() returns nothing, so the opened form is looked up among the application's
            // top-level widgets. If none is a Turetimhar, form stays null and the run counts as
            // not made.
            vx::Turetimhar* form = nullptr;
            for (QWidget* x : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<vx::Turetimhar*>(x)) form = t;
            // Once false, made stays false, so one bad run fails the benchmark. The null test has
            // to stand before the record count, which is read through form.
            made = made && form && form->stokharu.RecordCount() == kLines
                   && db.scalar("SELECT FATREFNO FROM ARZ WHERE AFIS=:A", {{"A", afis}}).toDouble() > 0;
            // Left open, this form would still be among the top-level widgets in the next run and
            // could be taken for the new one.
            delete form;
            delete s;
            // The inner block ends before a.ms() is read, so the anchor's time includes the
            // rollback. Since no row is kept, REFNO -1 to -200 can be used again in each run.
            vx::bench::Stopwatch a;
            {
                vx::Transaction tx(db);
                read.bindValue(0, afis);
                vx::bench::bareExec(read);
                for (int i = 0; i < kLines; ++i) {
                    write.bindValue(0, -(1 + i));
                    vx::bench::bareExec(write);
                }
            } // rolled back
            anchors.push_back(a.ms());
        }
        if (!made) state.SkipWithError("the invoice was not made with its lines or not opened");
        if (!host.texts().isEmpty()) state.SkipWithError(host.texts().join(" | ").toStdString().c_str());
        vx::bench::reportMedians(state, times, anchors);
        const double m = vx::bench::median(times);
        state.counters["limit_ms"] = kInvoiceLimitMs;
        state.counters["over_limit"] = m > kInvoiceLimitMs ? 1 : 0;
    });
}

// The requests of the 200 lines, against the same rows inserted bare in one transaction.
void requests(benchmark::State& state, const char* engine)
{
    onFirm(state, engine, [&](vx::Database& db, vx::testing::ScriptedDialogHost& host) {
        std::vector<double> times, anchors;
        int run = 0;
        QSqlQuery& bare = vx::bench::bare(db, QStringLiteral(
            "INSERT INTO TALEP (REFNO, TAKIPREFNO, TARIH, ISTENENTARIH, KODU, STOKKOD, MIKTAR, BIRIM, KARSILAMATURU, "
            "YETKIKODU, DEPOKOD, KARSILANAN, IPTALEDILEN, ACIKLAMA, SISNO, GARANTI, AFIS, TALEPEDEN, TALEPONAY, KAPALI) "
            "VALUES (?, 'X', ?, ?, 'C1', 'S1', 1, 'AD', 'T', '', 'SERVIS', 0, 0, 'Arıza', '1', 'H', 0, '', 'Öneri', 'H')"));
        for (auto _ : state) {
            const int afis = slipOf(kRuns + run % kRuns);
            vx::Tfarz_b* s = openSlip(afis);
            // Drops the texts gathered so far; success is judged after the loop by the rows in
            // TALEP.
            host.clear();
            vx::bench::Stopwatch w;
            s->TalepOlustur1->trigger();
            times.push_back(w.ms());
            delete s;
            // The anchor: as many rows, bare, in one transaction.
            vx::bench::Stopwatch a;
            {
                vx::Transaction tx(db);
                for (int i = 0; i < kLines; ++i) {
                    // These anchor rows are committed, so each run needs its own block: run 0
                    // takes -1 to -200, run 1 takes -201 to -400.
                    bare.bindValue(0, -(1 + run * kLines + i)); // clear of the counter
                    bare.bindValue(1, QDateTime(QDate(2024, 6, 1), QTime()));
                    bare.bindValue(2, QDateTime(QDate(2024, 6, 1), QTime()));
                    vx::bench::bareExec(bare);
                }
                tx.commit();
            }
            anchors.push_back(a.ms());
            // Counted up last, because the slip and the anchor's REFNO block of this pass are both
            // worked out from run.
            ++run;
        }
        // The anchor writes its rows with AFIS 0, so the condition keeps them out of the count.
        const int made = db.scalar("SELECT COUNT(*) FROM TALEP WHERE AFIS>0").toInt();
        // Ten runs must give 2,000 rows; std::min allows for further runs, which reuse slips and
        // are expected to add none.
        if (made != kLines * std::min(run, kRuns)) state.SkipWithError("the requests were not made");
        vx::bench::reportMedians(state, times, anchors);
        state.counters["limit_vs_anchor"] = kRequestRatio;
        // Reads vs_anchor back from the counters, so it has to follow reportMedians: a counter not
        // yet set would be created as 0 and pass as within the limit.
        state.counters["over_limit"] = state.counters["vs_anchor"] > kRequestRatio ? 1 : 0;
    });
}

void setup()
{
    vx::bench::registerForms({{"ArzFaturaGecis", invoice}, {"ArzTalepOlustur", requests}}, kRuns);
}

// Initialising this constant is what calls addFile; nothing reads its value, hence maybe_unused.
[[maybe_unused]] const bool registered = vx::bench::addFile("arzgecis", setup);

} // namespace
