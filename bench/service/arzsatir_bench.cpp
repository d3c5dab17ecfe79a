// The service slip's lines over 1,000,000 slips and 3,000,000 line rows (a used, a suggested
// and an operation line a slip): one slip with 30 used lines shown with its lines, their
// stock and currency names and its totals, against 100 ms; its median save, against 50 ms on
// SQLite and 120 ms on PostgreSQL; a column exit with the totals of the 30 lines, against
// 15 ms. The anchor of each is a bare statement of the same run: the lines' read by slip.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "service/arz_b.h"
#include "service/registerforms.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QToolButton>

#include <cstring>
#include <functional>

namespace {

// Opens, saves and edits one slip in a very large firm and sets the times beside a bare read of
// that slip's lines. The three benchmarks run inside onSlip, which prepares the firm, the session,
// the dialog host and the forms, and they finish in report. showSlip opens a new form in each
// pass, while saveSlip and columnExit keep one form through all passes, so each pass starts from
// what the last one left. The anchor reads are timed after the measured loop, not within it.
const int kSlips = vx::bench::benchRows();
constexpr int kStocks = 2000;
constexpr int kLines = 30;
constexpr double kShowLimitMs = 100;
constexpr double kExitLimitMs = 15;
constexpr int kRuns = 30;

using vx::bench::numbers;

// Depends on kSlips being initialised above it. With 1,000,000 slips, 1,000,000 / 9 gives 111,111
// and times 7 gives slip 777,777, whose customer is C777; the division comes first and drops the
// remainder.
const int kAfis = kSlips / 9 * 7;

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0027','0036')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_ARZ','L_STOKHAR_ARZ','L_STOKHAR_ARZO','L_ARZ_ISLEM')");
    // The object returned by openSysdef is a temporary that lives to the end of this statement,
    // long enough for the schema to be read from it.
    vx::createTable(db, vx::revisionSchema(vx::readTableSchema(*vx::testing::openSysdef(), "ARZ")));
    const QDateTime day(QDate(2024, 1, 1), QTime());
    vx::Transaction t(db);
    for (const auto& [k, v] : {std::pair{"ARTKOD", "A"}, {"BEKKOD", "B"}, {"BITKOD", "T"}, {"GUNMAXSER", "0"},
                               {"KDV", "18"}, {"STK_DEPO", "SERVIS"}})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)", {{"K", k}, {"V", v}});
    for (const char* islah : {"A", "B", "T", "K"})
        db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('ISLAH', :O, :O)", {{"O", islah}});
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('E', 'Euro')");
    db.exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('E', :T, 36.5)", {{"T", day}});
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) " + numbers(1000)
            + "SELECT 'C' || CAST(I AS VARCHAR(10)), 'K', 'Firma ' || CAST(I AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, MARKA, MOD, STOKKOD) " + numbers(1000)
            + "SELECT 'C' || CAST(I AS VARCHAR(10)), '1', 'M', 'MD', 'S1' FROM N");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, OK1, BIRIM, KDV, SATFIYAT, SATPCNS) " + numbers(kStocks)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Parça ' || CAST(I AS VARCHAR(10)), 'P', 'AD', 18, 10 + I % 90, "
              "'TL' FROM N");
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, BTARIH, ATARIH, GTARIH, BARIZ, NETICE, FATREFNO, EKIPNO) "
                + numbers(kSlips)
                + "SELECT I, 'C' || CAST(I % 1000 AS VARCHAR(10)), '1', 'K', :T1, :T2, :T3, 'Arıza', 'Tamam', 0, 0 FROM N",
            {{"T1", day}, {"T2", day}, {"T3", day}});
    // Line I of each table belongs to slip I; the measured slip gets its 30 used lines below.
    for (const char* tablo : {"STOKHAR_ARZ", "STOKHAR_ARZO"})
        db.exec(QStringLiteral("INSERT INTO %1 (REFNO, AFIS, KODU, SISNO, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, KDVDAH, "
                               "KDV, DOVKOD, DOVKUR, TUTAR, TUTARTL, DEPOKOD, GARANTI, KAYNAK) ")
                        .arg(QLatin1String(tablo))
                    + numbers(kSlips)
                    + QStringLiteral("SELECT I, I, 'C' || CAST(I % 1000 AS VARCHAR(10)), '1', :T, 'S' || CAST(1 + I % %1 AS "
                                     "VARCHAR(10)), 1, 'AD', 10, 'H', 18, 'TL', 0, 10, 10, 'SERVIS', 'H', 'A' FROM N")
                          .arg(kStocks),
                {{"T", day}});
    db.exec("INSERT INTO ARZ_ISLEM (REFNO, AFIS, TARIH, TEKN, SAAT1, SAAT2) " + numbers(kSlips)
                + "SELECT I, I, :T, 'T1', '10:00', '11:00' FROM N",
            {{"T", day}});
    // Removes the generated used line of the measured slip, so that it ends with exactly kLines of
    // them. Its one suggested line and one operation line stay, and showSlip checks for both.
    db.exec("DELETE FROM STOKHAR_ARZ WHERE AFIS=:A", {{"A", kAfis}});
    for (int i = 0; i < kLines; ++i)
        db.exec("INSERT INTO STOKHAR_ARZ (REFNO, AFIS, KODU, SISNO, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, KDVDAH, KDV, "
                "DOVKOD, DOVKUR, TUTAR, TUTARTL, DEPOKOD, GARANTI, KAYNAK) VALUES (:R, :A, :K, '1', :T, :S, :M, 'AD', :F, "
                "'H', 18, :D, :U, 0, 0, 'SERVIS', 'H', 'A')",
                {{"R", kSlips + 1 + i},
                 {"A", kAfis},
                 {"K", QStringLiteral("C%1").arg(kAfis % 1000)},
                 {"T", day},
                 {"S", QStringLiteral("S%1").arg(1 + i * 37 % kStocks)},
                 {"M", 1 + i % 3},
                 {"F", 15.5 + i},
                 {"D", i % 5 == 0 ? "E" : "TL"},
                 {"U", i % 5 == 0 ? 36.5 : 0}});
    // All four counters start at 1,000,031 for 1,000,000 slips, one above the highest REFNO
    // inserted by the loop before.
    for (const char* flag : {"AFIS", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM"})
        db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES (:F, :N)", {{"F", flag}, {"N", kSlips + kLines + 1}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KART", "SEMT", "SEHIR", "STOK", "STOKHAR", "TEKNIKT", "OTAKIP", "BTAKIPM", "BTAKIPMGH", "BTAKIPH", "NUMARATORM", "NUMARATORH", "NOTYAZ", "NOTYAZT", "BELGE", "ARZ", "DOVIZ", "KUR", "STOKF", "STOKBIRIM", "STOKRAF", "PERS", "ARZ_T", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM", "ARZ_OH", "STKFIS", "IRSM", "STOKARZKOD", "SERPRIMKOD"}),
                           fill);
}

// The slip comes back without the edit button pressed, and the caller deletes it. saveSlip presses
// the button itself before each change.
vx::Tfarz_b* openSlip()
{
    return vx::arz_bAc(false, vx::arzKosulu(kAfis), false, {}, {}, nullptr, 0, {}, QStringLiteral("1"));
}

// The lines of the measured slip read by a bare statement, as many times.
std::vector<double> anchorReads(vx::Database& db, int runs)
{
    // kAfis is written into the text, so there is nothing to bind and the same query object is
    // executed again for each read.
    QSqlQuery& q = vx::bench::bare(db, QStringLiteral("SELECT * FROM STOKHAR_ARZ WHERE AFIS=%1").arg(kAfis));
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        vx::bench::Stopwatch w;
        vx::bench::bareExec(q);
        t.push_back(w.ms());
    }
    return t;
}

// The limit is compared with the median of times, so a single slow pass does not set over_limit. A
// median equal to the limit still counts as within it, and going over it only sets the counter
// without failing the benchmark.
void report(benchmark::State& state, const std::vector<double>& times, const std::vector<double>& anchors,
            double limit)
{
    vx::bench::reportMedians(state, times, anchors);
    const double m = vx::bench::median(times);
    state.counters["limit_ms"] = limit;
    state.counters["over_limit"] = m > limit ? 1 : 0;
}

// The scope and the host live until body has returned, so the forms a body opens must be deleted
// inside it. The counters are read after body and describe the tables as the benchmark left them.
template <class Body>
void onSlip(benchmark::State& state, const char* engine, Body body)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 6, 1));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    vx::registerServiceForms();
    body(f->db(), host);
    state.counters["slips"] = f->db().scalar("SELECT COUNT(*) FROM ARZ").toDouble();
    // With 1,000,000 slips the used lines come to 999,999 + 30, and the other two tables hold
    // 1,000,000 each: 3,000,029 rows in all.
    state.counters["line_rows"] = f->db().scalar("SELECT COUNT(*) FROM STOKHAR_ARZ").toDouble()
                                  + f->db().scalar("SELECT COUNT(*) FROM STOKHAR_ARZO").toDouble()
                                  + f->db().scalar("SELECT COUNT(*) FROM ARZ_ISLEM").toDouble();
}

// Opened by its key: the record, its 30 lines with their names, and the totals of the lines.
void showSlip(benchmark::State& state, const char* engine)
{
    onSlip(state, engine, [&](vx::Database& db, vx::testing::ScriptedDialogHost&) {
        std::vector<double> times;
        bool shown = true;
        for (auto _ : state) {
            vx::bench::Stopwatch w;
            vx::Tfarz_b* s = openSlip();
            // Called inside the timed span, so the figure covers working out the totals as well as
            // opening the slip.
            s->grdColExit(s->stokhar, QStringLiteral("MIKTAR"));
            times.push_back(w.ms());
            // One incomplete pass leaves shown false for good. The stock name is checked on the
            // current line only, the line counts on all three sets.
            shown = shown && s->stokhar.RecordCount() == kLines && !s->stokhar.FieldByName("STOKADI").asString().isEmpty()
                    && s->stokhararzo.RecordCount() == 1 && s->islemler.RecordCount() == 1
                    && s->dSet.FieldByName("GENTOP").asFloat() > 0;
            delete s;
        }
        if (!shown) state.SkipWithError("the slip came without its lines, names or totals");
        report(state, times, anchorReads(db, kRuns), kShowLimitMs);
    });
}

// The slip edited and saved: the line checks, the lines prepared and totalled, deleted and
// inserted again with fresh numbers, the reload.
void saveSlip(benchmark::State& state, const char* engine)
{
    onSlip(state, engine, [&](vx::Database& db, vx::testing::ScriptedDialogHost& host) {
        vx::Tfarz_b* s = openSlip();
        std::vector<double> times;
        int n = 0;
        for (auto _ : state) {
            // The form is reused, so the button is pressed only when the record is not already in
            // edit.
            if (s->dSet.State() != vx::DataSetState::Edit) s->btnedit->click();
            // The growing number gives each save a changed record and lets the check after the
            // loop recognise the last one: after 30 passes the table must hold the text ending in
            // 30.
            s->dSet.FieldByName("NETICE").setValue(QStringLiteral("Bakıldı %1").arg(++n));
            vx::bench::Stopwatch w;
            s->btnpost->click();
            times.push_back(w.ms());
        }
        // The line count is checked too, since the save deletes and inserts the lines again: a
        // lost or doubled line would make it differ from 30.
        const bool saved = db.scalar("SELECT NETICE FROM ARZ WHERE AFIS=:A", {{"A", kAfis}}).toString()
                               == QStringLiteral("Bakıldı %1").arg(n)
                           && db.scalar("SELECT COUNT(*) FROM STOKHAR_ARZ WHERE AFIS=:A", {{"A", kAfis}}).toInt() == kLines;
        if (!saved) state.SkipWithError("the slip was not saved with its lines");
        if (!host.texts().isEmpty()) state.SkipWithError(host.texts().join(" | ").toStdString().c_str());
        delete s;
        // strcmp compares the characters of the engine's name; comparing the pointers would not be
        // reliable.
        report(state, times, anchorReads(db, kRuns), std::strcmp(engine, "pg") == 0 ? 120 : 50);
    });
}

// A quantity changed and its column left: the line posted and the totals of the 30 lines.
void columnExit(benchmark::State& state, const char* engine)
{
    onSlip(state, engine, [&](vx::Database& db, vx::testing::ScriptedDialogHost& host) {
        vx::Tfarz_b* s = openSlip();
        std::vector<double> times;
        int n = 0;
        for (auto _ : state) {
            // n is still the old value here and is raised two lines further down. Pass one goes to
            // record 1 and sets quantity 2 + 1 = 3, pass four goes to record 4 and sets 2 + 0 = 2.
            // Quantities stay between 2 and 5, and after record 30 the walk starts again at 1.
            s->stokhar.setRecNo(1 + n % kLines);
            s->stokhar.Edit();
            s->stokhar.FieldByName("MIKTAR").setValue(2 + (++n % 4));
            vx::bench::Stopwatch w;
            s->grdColExit(s->stokhar, QStringLiteral("MIKTAR"));
            times.push_back(w.ms());
        }
        if (s->dSet.FieldByName("GENTOP").asFloat() <= 0) state.SkipWithError("no totals");
        if (!host.texts().isEmpty()) state.SkipWithError(host.texts().join(" | ").toStdString().c_str());
        // Leaves through the cancel button before the form is deleted; btnpost is not pressed in
        // this benchmark.
        s->btncancel->click();
        delete s;
        report(state, times, anchorReads(db, kRuns), kExitLimitMs);
    });
}

void setup()
{
    // kRuns is also the number of anchor reads each benchmark asks for, so both medians are meant
    // to rest on 30 values.
    vx::bench::registerForms(
        {{"ArzLinesShow", showSlip}, {"ArzLinesSave", saveSlip}, {"ArzLinesColumnExit", columnExit}}, kRuns);
}

// The initialiser runs during static initialisation and hands setup to addFile, so no other code
// has to name this benchmark.
[[maybe_unused]] const bool registered = vx::bench::addFile("arzsatir", setup);

} // namespace
