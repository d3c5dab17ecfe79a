// What a saved service slip leaves on its system card, contract and meter reading, over
// 1,000,000 slips and 200,000 systems (20 a customer), the measured customer with five
// contracts and 600 visits: the effects of one closing maintenance save (the reading's check
// and its rewrite with the parts recomputed, the service dates, the period, the visit given
// back and closed again) against 30 ms; the tools' rebuild of every system's last service date
// (a tenth of the cards wrong before each run) against one bare grouped MAX(GTARIH), limit 3×.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "service/arzguncelle.h"

#include "benchsupport.h"

#include <QCoreApplication>

namespace {

const int kSlips = vx::bench::benchRows();
const int kSystems = kSlips / 5;
constexpr int kPerCustomer = 20;
constexpr int kContracts = 5;
constexpr int kVisits = 600; // 120 a contract, over the customer's systems
constexpr double kSaveLimitMs = 30;
constexpr double kRebuildLimit = 3.0;

using vx::bench::numbers;

// The measured slip: customer C7, system 7.
const int kAfis = kSlips / 9 * 7;
const QString kKodu = QStringLiteral("C7");
const QString kSisNo = QStringLiteral("7");
const QDateTime kGTarih(QDate(2024, 6, 12), QTime());

const QString kGrouped = QStringLiteral("SELECT KODU, SISNO, MAX(GTARIH) FROM ARZ GROUP BY KODU, SISNO");

void fill(vx::Database& db)
{
    const vx::Dialect& d = db.dialect();
    const QDateTime day(QDate(2023, 1, 1), QTime());
    vx::Transaction t(db);
    for (const auto& [k, v] : {std::pair{"ARTKOD", "A"}, {"BEKKOD", "B"}, {"BITKOD", "T"}, {"BAKKOD", "BK"},
                               {"SISPERKOD", "BK"}, {"DEVKOD", "DV"}, {"YETSER", "Vorta"}})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', :K, :V)", {{"K", k}, {"V", v}});
    db.exec("INSERT INTO PERS (PKODU, KNO) VALUES ('P99', '99')");
    // System I belongs to customer I / 20 as number I % 20.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, STOKKOD) " + numbers(kSystems)
            + QStringLiteral("SELECT 'C' || CAST(I / %1 AS VARCHAR(10)), CAST(I % %1 AS VARCHAR(10)), 'S' FROM N")
                  .arg(kPerCustomer));
    // Slips spread over the systems and over two years; one in seven undated.
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, BTARIH, GTARIH, BAKIMFISI, NUM1) " + numbers(kSlips)
                + QStringLiteral("SELECT I, 'C' || CAST((I % %1) / %2 AS VARCHAR(10)), CAST((I % %1) % %2 AS VARCHAR(10)),"
                                 " 'K', %3, CASE WHEN I % 7 = 0 THEN NULL ELSE %4 END, 'H', 0 FROM N")
                      .arg(kSystems)
                      .arg(kPerCustomer)
                      .arg(d.typedParam(QStringLiteral(":T1"), u'D'))
                      .arg(d.addDays(d.typedParam(QStringLiteral(":T2"), u'D'), QStringLiteral("I % 730"))),
            {{"T1", day}, {"T2", day}});
    db.exec("UPDATE ARZ SET KODU=:K, SISNO=:S, ISLAH='BK', GTARIH=:G, NUM1=5000 WHERE AFIS=:A",
            {{"K", kKodu}, {"S", kSisNo}, {"G", kGTarih}, {"A", kAfis}});
    // One reading a system of the customer, and its parts.
    for (int s = 0; s < kPerCustomer; ++s) {
        db.exec("INSERT INTO NUMARATORM (FISNO, KODU, TARIH) VALUES (:F, :K, :T)",
                {{"F", s + 1}, {"K", kKodu}, {"T", day}});
        db.exec("INSERT INTO NUMARATORH (REFNO, FISNO, SISNO, NUM1) VALUES (:F, :F, :S, 1000)",
                {{"F", s + 1}, {"S", QString::number(s)}});
        for (const char* o : {"TONER", "DRUM", "FUSER"})
            db.exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD, ORTOMUR) VALUES (:K, :S, :O, 10000)",
                    {{"K", kKodu}, {"S", QString::number(s)}, {"O", o}});
    }
    // Five contracts of the customer over 2024, four systems each; 120 visits a contract,
    // every three days over its systems, those before May done.
    for (int c = 1; c <= kContracts; ++c) {
        db.exec("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, KB, BASTAR, BITTAR, KAPALI, OTELE, OTELEBAS) "
                "VALUES (:N, :K, 'B', :A, :B, 'H', 'H', 'H')",
                {{"N", c}, {"K", kKodu}, {"A", QDateTime(QDate(2024, 1, 1), QTime())},
                 {"B", QDateTime(QDate(2024, 12, 31), QTime())}});
        for (int s = 0; s < 4; ++s)
            db.exec("INSERT INTO BTAKIPMGH (BTAKIPMGHNO, BTAKIPMNO, KODU, SISNO) VALUES (:N, :M, :K, :S)",
                    {{"N", c * 10 + s}, {"M", c}, {"K", kKodu}, {"S", QString::number((c - 1) * 4 + s)}});
    }
    db.exec("INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, SISNO, BAKTAR, KAPALI, AFIS, GITTAR) " + numbers(kVisits)
                + QStringLiteral("SELECT I, 1 + I % %1, CAST(((I % %1) * 4 + I / %1 % 4) AS VARCHAR(10)),"
                                 " %2, 'H', 0, NULL FROM N")
                      .arg(kContracts)
                      .arg(d.addDays(d.typedParam(QStringLiteral(":T"), u'D'), QStringLiteral("(I / %1) * 3").arg(kContracts))),
            {{"T", QDateTime(QDate(2024, 1, 1), QTime())}});
    db.exec("UPDATE BTAKIPH SET KAPALI=CASE WHEN BAKTAR < :T THEN 'E' ELSE 'H' END",
            {{"T", QDateTime(QDate(2024, 5, 1), QTime())}});
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('NUMARATORMNO', 100)");
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('NUMARATORHNO', 100)");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "NOLAR", "PERS", "TEKNIKT", "ARZ", "BTAKIPM", "BTAKIPMGH", "BTAKIPH", "NUMARATORM",
                            "NUMARATORH", "OTAKIP", "STOK", "STOKHAR"},
                           fill);
}

// The effects of saving the measured slip, in one transaction, as the slip runs them.
void closingSave(benchmark::State& state, const char* engine)
{
    const vx::ArzEtkiFisi fis{kAfis, kKodu, kSisNo, QStringLiteral("BK"), QStringLiteral("H"), kGTarih, 5000};
    vx::bench::run(state, [engine] { return firm(engine); }, QDate(2024, 6, 12), [&fis](vx::Database& db, int) {
        vx::arz_omur_kontrol(db, fis);
        vx::Transaction t(db);
        vx::arz_omur_isle(db, fis);
        vx::arz_bTekniktGuncelle(db, fis.Kodu, fis.SisNo, fis.Islah, fis.GTarih);
        vx::arz_bPeriyotGuncelle(db, fis.Kodu, fis.SisNo);
        vx::arz_bBakimKapat(db, fis.Afis);
        t.commit();
        return 0;
    });
    state.counters["limit_ms"] = kSaveLimitMs;
    if (vx::testing::TempFirm* f = firm(engine)) {
        vx::Database& db = f->db();
        state.counters["visit_closed"] =
            db.scalar("SELECT COUNT(*) FROM BTAKIPH WHERE AFIS=:A AND KAPALI='E'", {{"A", kAfis}}).toDouble();
        state.counters["readings"] =
            db.scalar("SELECT COUNT(*) FROM NUMARATORM WHERE AFIS=:A", {{"A", kAfis}}).toDouble();
        state.counters["slips"] = db.scalar("SELECT COUNT(*) FROM ARZ").toDouble();
        state.counters["visits"] = db.scalar("SELECT COUNT(*) FROM BTAKIPH").toDouble();
    }
}

// A tenth of the cards carry a wrong date (NULL or a year back), so the rebuild has work.
void spoil(vx::Database& db, int run)
{
    db.exec(QStringLiteral("UPDATE TEKNIKT SET SGTARIH=CASE WHEN CAST(SISNO AS INTEGER) % 2 = 0 THEN NULL ELSE %3 END "
                           "WHERE CAST(SISNO AS INTEGER) = %1 OR CAST(SISNO AS INTEGER) = %2")
                .arg(run % 10)
                .arg(run % 10 + 10)
                .arg(db.dialect().typedParam(QStringLiteral(":T"), u'D')),
            {{"T", QDateTime(QDate(2022, 1, 1), QTime())}});
}

void rebuild(benchmark::State& state, const char* engine)
{
    vx::bench::onFirm(state, [engine] { return firm(engine); }, QDate(2024, 6, 12),
                      [](benchmark::State& st, vx::Database& db) {
                          vx::arz_bTekniktTarihleriGuncelle(db); // every card right to begin with
                          std::vector<double> ours, anchor;
                          int written = 0, run = 0;
                          for (auto _ : st) {
                              st.PauseTiming();
                              spoil(db, ++run);
                              st.ResumeTiming();
                              vx::bench::Stopwatch w;
                              written = vx::arz_bTekniktTarihleriGuncelle(db);
                              ours.push_back(w.ms());
                              st.PauseTiming();
                              vx::bench::Stopwatch a;
                              vx::bench::bareExec(vx::bench::bare(db, kGrouped));
                              anchor.push_back(a.ms());
                              st.ResumeTiming();
                          }
                          vx::bench::reportAnchor(st, vx::bench::median(ours), vx::bench::median(anchor));
                          st.counters["ours_ms"] = vx::bench::median(ours);
                          st.counters["written"] = written;
                      });
    state.counters["limit"] = kRebuildLimit;
    if (vx::testing::TempFirm* f = firm(engine)) {
        state.counters["systems"] = f->db().scalar("SELECT COUNT(*) FROM TEKNIKT").toDouble();
    }
}

void setup()
{
    vx::bench::registerAll({{"ArzClosingSave", closingSave}, {"ArzServiceDateRebuild", rebuild}},
                           benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("arzguncelle", setup);

} // namespace
