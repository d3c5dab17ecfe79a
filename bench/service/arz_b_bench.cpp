// The service slip over 1,000,000 slips and 200,000 systems (20 a customer, one meter
// reading a system): one slip opened by its key alone with its lookups and icons, against
// 50 ms; the median save of an edited slip without lines and of a new one, against 3× the
// single-table save of recordcycle_bench.cpp measured in the same run. On SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/transaction.h"
#include "service/arz_b.h"
#include "service/registerforms.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"
#include "recordcyclebench.h"

#include <QLabel>
#include <QToolButton>

#include <functional>

namespace {

// VX_BENCH_ROWS slips (1,000,000 when unset) and a fifth as many systems.
const int kSlips = vx::bench::benchRows();
const int kSystems = kSlips / 5;
constexpr int kPerCustomer = 20;
constexpr double kOpenLimitMs = 50;
constexpr double kSaveLimit = 3.0; // × the single-table save
constexpr int kRuns = 30;

using vx::bench::numbers;

// The measured slip: customer C7, system 7, with a note and a contract.
const int kAfis = kSlips / 9 * 7;
const QString kKodu = QStringLiteral("C7");
const QString kSisNo = QStringLiteral("7");

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0027','0036')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU='L_ARZ'");
    vx::createTable(db, vx::revisionSchema(vx::readTableSchema(*vx::testing::openSysdef(), "ARZ")));
    const QDateTime day(QDate(2024, 1, 1), QTime());
    vx::Transaction t(db);
    for (const auto& [k, v] : {std::pair{"ARTKOD", "A"}, {"BEKKOD", "B"}, {"BITKOD", "T"}, {"GUNMAXSER", "0"}})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)", {{"K", k}, {"V", v}});
    for (const char* islah : {"A", "B", "T", "K"})
        db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('ISLAH', :O, :O)", {{"O", islah}});
    db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('ARZKOD', 'AR1', 'Su kaçağı')");
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, ACIKLAMA, ACIL) " + numbers(kSystems / kPerCustomer)
            + "SELECT 'C' || CAST(I AS VARCHAR(10)), 'K', 'Firma ' || CAST(I AS VARCHAR(10)), 'Not', 'H' FROM N");
    // System I belongs to customer I / 20 as number I % 20.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, MARKA, MOD, SERINO, STOKKOD, GBITTAR) " + numbers(kSystems)
                + QStringLiteral("SELECT 'C' || CAST(I / %1 AS VARCHAR(10)), CAST(I % %1 AS VARCHAR(10)), 'M', 'MD',"
                                 " 'SN' || CAST(I AS VARCHAR(10)), 'S' || CAST(I % 50 AS VARCHAR(10)), :T FROM N")
                      .arg(kPerCustomer),
            {{"T", day.addYears(3)}});
    // One reading a system.
    db.exec("INSERT INTO NUMARATORM (FISNO, KODU, TARIH) " + numbers(kSystems)
                + QStringLiteral("SELECT I, 'C' || CAST(I / %1 AS VARCHAR(10)), :T FROM N").arg(kPerCustomer),
            {{"T", day}});
    db.exec("INSERT INTO NUMARATORH (REFNO, FISNO, SISNO, NUM1) " + numbers(kSystems)
            + QStringLiteral("SELECT I, I, CAST(I % %1 AS VARCHAR(10)), 1000 + I % 7 FROM N").arg(kPerCustomer));
    // Slips spread over the systems, all closed; one in ten invoiced.
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, ARZKOD, BTARIH, ATARIH, GTARIH, BARIZ, NETICE, FATREFNO, EKIPNO) "
                + numbers(kSlips)
                + QStringLiteral("SELECT I, 'C' || CAST((I % %1) / %2 AS VARCHAR(10)), CAST((I % %1) % %2 AS VARCHAR(10)),"
                                 " 'K', 'AR1', :T1, :T2, :T3, 'Arıza ' || CAST(I AS VARCHAR(10)), 'Tamam',"
                                 " CASE WHEN I % 10 = 0 THEN I ELSE 0 END, 0 FROM N")
                      .arg(kSystems)
                      .arg(kPerCustomer),
            {{"T1", day}, {"T2", day}, {"T3", day}});
    db.exec("UPDATE ARZ SET KODU=:K, SISNO=:S WHERE AFIS=:A", {{"K", kKodu}, {"S", kSisNo}, {"A", kAfis}});
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('AFIS', :N)", {{"N", kSlips}});
    db.exec("INSERT INTO NOTYAZ (YAZIKODU, NOTNO) VALUES (:Y, '000')", {{"Y", QStringLiteral("AF~%1").arg(kAfis)}});
    db.exec("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, BASTAR, BITTAR) VALUES (1, :K, :A, :B)",
            {{"K", kKodu}, {"A", day.addYears(-1)}, {"B", day.addYears(2)}});
    db.exec("INSERT INTO BTAKIPMGH (BTAKIPMGHNO, BTAKIPMNO, KODU, SISNO) VALUES (1, 1, :K, :S)", {{"K", kKodu}, {"S", kSisNo}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KART", "SEMT", "SEHIR", "STOK", "STOKHAR", "TEKNIKT", "TEKNIKT_AKS", "OTAKIP", "BTAKIPM", "BTAKIPMGH", "BTAKIPH", "NUMARATORM", "NUMARATORH", "NOTYAZ", "NOTYAZT", "BELGE", "ARZ", "DOVIZ", "ARZ_T", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM", "ARZ_OH", "STKFIS", "IRSM", "STOKARZKOD", "SERPRIMKOD"}),
                           fill);
}

// The single-table save of recordcycle_bench.cpp, as many times, on the engine.
std::vector<double> recordCycleSaves(const char* engine, int runs)
{
    qputenv("VX_TEST_ENGINE", engine);
    vx::bench::RecordCycleBench b;
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(b.saveMs(i + 1));
    return t;
}

vx::Tfarz_b* openSlip()
{
    return vx::arz_bAc(false, vx::arzKosulu(kAfis), false, {}, {}, nullptr, 0, {}, QStringLiteral("1"));
}

void openByKey(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 6, 1));
    vx::testing::ScriptedDialogHost host;
    vx::registerServiceForms();
    std::vector<double> times;
    bool shown = true;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        vx::Tfarz_b* s = openSlip();
        times.push_back(w.ms());
        // Its lookups and icons are there.
        shown = shown && s && s->dSet.FieldByName("FIRMA").asString() == QLatin1String("Firma 7")
                && s->dSet.FieldByName("NUMSON2").asInteger() > 0 && !s->imgNot->isHidden()
                && !s->imgSozlesme->isHidden() && !s->imgGarantili->isHidden();
        delete s;
    }
    if (!shown) state.SkipWithError("the slip came without its lookups or icons");
    const double m = vx::bench::median(times);
    state.counters["median_ms"] = m;
    state.counters["limit_ms"] = kOpenLimitMs;
    state.counters["over_limit"] = m > kOpenLimitMs ? 1 : 0;
    state.counters["slips"] = f->db().scalar("SELECT COUNT(*) FROM ARZ").toDouble();
    state.counters["systems"] = f->db().scalar("SELECT COUNT(*) FROM TEKNIKT").toDouble();
}

// The anchor's saves are taken before and after ours (`before`: the first half), three times
// as many, so that a busy moment of the machine weighs on both alike.
void reportSave(benchmark::State& state, const char* engine, const std::vector<double>& times,
                std::vector<double> before)
{
    const double m = vx::bench::median(times);
    const std::vector<double> after = recordCycleSaves(engine, int(before.size()));
    before.insert(before.end(), after.begin(), after.end());
    const double anchor = vx::bench::median(before);
    state.counters["median_ms"] = m;
    state.counters["anchor_ms"] = anchor;
    state.counters["vs_anchor"] = anchor > 0 ? m / anchor : 0;
    state.counters["limit"] = kSaveLimit;
    state.counters["over_limit"] = anchor > 0 && m / anchor > kSaveLimit ? 1 : 0;
}

// One save a run of the slip `open` gives, after `prepare` (not timed); `saved` says whether
// the rows landed. No message may be shown.
void timeSaves(benchmark::State& state, const char* engine, const std::function<vx::Tfarz_b*()>& open,
               const std::function<void(vx::Tfarz_b&, int)>& prepare,
               const std::function<bool(vx::Database&, int)>& saved)
{
    vx::testing::TempFirm* f = firm(engine);
    const std::vector<double> anchorBefore = recordCycleSaves(engine, kRuns * 3 / 2);
    std::vector<double> times;
    {
        vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 6, 1));
        vx::testing::ScriptedDialogHost host;
        vx::registerServiceForms();
        vx::Tfarz_b* s = open();
        int n = 0;
        for (auto _ : state) {
            prepare(*s, ++n);
            vx::bench::Stopwatch w;
            s->btnpost->click();
            times.push_back(w.ms());
        }
        if (!saved(f->db(), n)) state.SkipWithError("the slip was not saved");
        if (!host.texts().isEmpty()) state.SkipWithError(host.texts().join(" | ").toStdString().c_str());
        delete s;
    }
    reportSave(state, engine, times, anchorBefore);
}

// An edited slip saved: the checks, the revision copy, the row, the effects.
void saveEdited(benchmark::State& state, const char* engine)
{
    timeSaves(
        state, engine, openSlip,
        [](vx::Tfarz_b& s, int n) {
            if (s.dSet.State() != vx::DataSetState::Edit) s.btnedit->click();
            s.dSet.FieldByName("NETICE").setValue(QStringLiteral("Bakıldı %1").arg(n));
        },
        [](vx::Database& db, int n) {
            return db.scalar("SELECT NETICE FROM ARZ WHERE AFIS=:A", {{"A", kAfis}}).toString()
                   == QStringLiteral("Bakıldı %1").arg(n);
        });
}

// A new slip for the customer saved: the number drawn before, the open-slip count, the row.
void saveNew(benchmark::State& state, const char* engine)
{
    double before = 0;
    timeSaves(
        state, engine,
        [&] {
            before = firm(engine)->db().scalar("SELECT COUNT(*) FROM ARZ").toDouble();
            return vx::arz_bAc(true, {}, false, QStringLiteral("Ses yapıyor"), kKodu, nullptr, 0, {}, {});
        },
        [](vx::Tfarz_b& s, int) {
            if (s.dSet.State() != vx::DataSetState::Insert) s.btnyeni->click();
            s.dSet.FieldByName("KODU").setValue(kKodu);
            s.dSet.FieldByName("SISNO").setValue(kSisNo);
            s.dSet.FieldByName("ISLAH").setValue(QStringLiteral("K"));
            s.dSet.FieldByName("GTARIH").setValue(QDateTime(QDate(2024, 6, 1), QTime()));
        },
        [&](vx::Database& db, int n) { return db.scalar("SELECT COUNT(*) FROM ARZ").toDouble() == before + n; });
}

void setup()
{
    vx::bench::registerForms({{"ArzOpenByKey", openByKey}, {"ArzSaveEdited", saveEdited}, {"ArzSaveNew", saveNew}},
                             kRuns);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("arz_b", setup);

} // namespace
