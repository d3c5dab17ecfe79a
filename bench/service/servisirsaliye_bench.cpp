// Service waybills from closed slips over 1,000,000 slips of 10,000 customers and 20,000 items: the list of a
// customer's slips to bill (500 of its 2,000) read to its last row, against the bare indexed
// select of the same slips through Qt SQL, run for run beside it, medians (vs_anchor within 2);
// and the run over those 500 slips with five material lines each into one waybill (merge,
// balance rules, header, lines, slip marks in one transaction; limit 1 s), beside the same
// header, lines and marks written by bare Qt SQL in one transaction. On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "service/servisirsaliye.h"
#include "testing/scripteddialoghost.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {

const int kSlips = vx::bench::benchRows();
constexpr int kCustomers = 10'000;
constexpr int kCustomerSlips = 2'000;
constexpr int kEligible = 500;
constexpr int kLinesPerSlip = 5;
constexpr int kItems = 200;       // used on the slips
constexpr int kCards = 20'000;    // material cards of the firm
constexpr double kRunLimitMs = 1000;
constexpr double kListLimit = 2.0;

using vx::bench::numbers;

const QString kKodu = QStringLiteral("C0");

void fill(vx::Database& db)
{
    const QDateTime day(QDate(2024, 1, 1), QTime());
    vx::Transaction t(db);
    for (const auto& [k, v] : {std::pair{"ARTKOD", "A"}, {"BEKKOD", "B"}, {"BITKOD", "T"}, {"KDV", "18"}})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)", {{"K", k}, {"V", v}});
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, ADRES, SEHIR, TELEFON) " + numbers(kCustomers)
            + "SELECT 'C' || CAST(I - 1 AS VARCHAR(10)), 'K', 'Firma ' || CAST(I AS VARCHAR(10)), 'Adres', 'İzmir',"
              " '0232' FROM N");
    db.exec("INSERT INTO DEPO (DEPOKOD) VALUES ('D1')");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, MARKA, UKODU, SATFIYAT) " + numbers(kCards)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Malzeme', 'Marka', 'U', 10 FROM N");
    // C0: slips 1..2000, the first 500 closed and unbilled, the rest billed or open.
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, STOKKOD, GTARIH, BTARIH, BARIZ, NETICE, ISLAH, IREFNO, EVRAK) "
                + numbers(kCustomerSlips)
                + QStringLiteral("SELECT I, 'C0', CAST(I % 20 AS VARCHAR(10)), 'S' || CAST(1 + I % %1 AS VARCHAR(10)), :T,"
                                 " :T, 'Arıza', 'Sonuç', CASE WHEN I % 4 = 0 AND I > %2 THEN 'A' ELSE 'K' END,"
                                 " CASE WHEN I <= %2 THEN 0 ELSE 999999 END, 'E' FROM N")
                      .arg(kItems)
                      .arg(kEligible),
            {{"T", day}});
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, STOKKOD, GTARIH, BTARIH, BARIZ, ISLAH, IREFNO) "
                + numbers(kSlips - kCustomerSlips)
                + QStringLiteral("SELECT %1 + I, 'C' || CAST(1 + I % %2 AS VARCHAR(10)), '1', 'S1', :T, :T, 'Arıza',"
                                 " CASE WHEN I % 3 = 0 THEN 'A' ELSE 'K' END, CASE WHEN I % 2 = 0 THEN 7 ELSE 0 END FROM N")
                      .arg(kCustomerSlips)
                      .arg(kCustomers - 1),
            {{"T", day}});
    // Five lines a slip over 200 items, each item at one price: the run merges them into 200 lines.
    db.exec("INSERT INTO STOKHAR_ARZ (REFNO, AFIS, STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, DOVKOD, DOVKUR, TUTAR, TUTARTL,"
            " KDV) " + numbers(kEligible * kLinesPerSlip)
            + QStringLiteral("SELECT I, 1 + (I - 1) / %1, 'S' || CAST(1 + I % %2 AS VARCHAR(10)), 'AD', 1, 2,"
                             " 10 + I % 2, 'TL', 1, 2 * (10 + I % 2), 2 * (10 + I % 2), 18 FROM N")
                  .arg(kLinesPerSlip)
                  .arg(kItems));
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "KART", "STOK", "STOKHAR", "ARZ",
                            "STOKHAR_ARZ", "IRSM", "DEPO"},
                           fill);
}

void prepareSession()
{
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
}

// Everything a run wrote taken back.
void undoRun(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("DELETE FROM STOKHAR");
    db.exec("DELETE FROM IRSM");
    db.exec("UPDATE ARZ SET IREFNO=0 WHERE KODU='C0' AND AFIS<=:N", {{"N", kEligible}});
    t.commit();
}

void eligibleList(benchmark::State& state, const char* engine)
{
    vx::bench::onFirm(state, [engine] { return firm(engine); }, QDate(2024, 6, 1), [](benchmark::State& st, vx::Database& db) {
        prepareSession();
        vx::Params p;
        const QString sql = vx::uygunServisFisleriSQL({kKodu, QDate(), QDate()}, p);
        QSqlQuery& bare = vx::bench::bare(db, "select AFIS,KODU,SISNO,GTARIH,BTARIH,ISLAH,BARIZ,NETICE,IREFNO,EVRAK from ARZ "
                                              "where ISLAH<>? and ISLAH<>? and ISLAH<>? and COALESCE(IREFNO,0)=0 and KODU=?");
        // Ours and the anchor side by side in each run, so that both meet the same load.
        std::vector<double> ours, anchors;
        int rows = 0;
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            vx::Query q(db, sql);
            q.bind(p);
            q.exec();
            rows = 0;
            while (q.next()) {
                for (int c = 0; c < q.columnCount(); ++c) benchmark::DoNotOptimize(q.value(c));
                ++rows;
            }
            ours.push_back(w.ms());
            vx::bench::Stopwatch a;
            for (const char* v : {"T", "B", "A"}) bare.addBindValue(QString::fromLatin1(v));
            bare.addBindValue(kKodu);
            benchmark::DoNotOptimize(vx::bench::bareRead(bare));
            anchors.push_back(a.ms());
        }
        vx::bench::reportAnchor(st, vx::bench::median(ours), vx::bench::median(anchors));
        st.counters["median_ms"] = vx::bench::median(ours);
        st.counters["rows"] = rows;
        st.counters["limit_vs_anchor"] = kListLimit;
    });
}

void waybillRun(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::onFirm(state, [engine] { return firm(engine); }, QDate(2024, 6, 1), [](benchmark::State& st, vx::Database& db) {
        prepareSession();
        undoRun(db);
        std::vector<double> times;
        int lines = 0;
        for (auto _ : st) {
            vx::ServisIrsaliyeAktarimi a(db);
            vx::bench::Stopwatch w;
            const vx::ServisIrsaliyeSonucu r = a.calistir({{kKodu, QDate(), QDate()}, QDate(2024, 6, 1), "D1"});
            times.push_back(w.ms());
            if (r.Adet != 1) {
                st.SkipWithError("the run wrote no waybill");
                break;
            }
            st.PauseTiming();
            lines = db.scalar("SELECT COUNT(*) FROM STOKHAR").toInt();
            undoRun(db);
            st.ResumeTiming();
        }
        // The same header, 200 lines and 500 marks by bare Qt SQL in one transaction, rolled back.
        std::vector<double> bare;
        for (size_t i = 0; i < std::max<size_t>(1, times.size()); ++i) {
            vx::bench::Stopwatch w;
            QSqlDatabase h = db.handle();
            h.transaction();
            QSqlQuery q(h);
            q.prepare("INSERT INTO IRSM (FISNO, FISTURU, TARIH, GC, KODU, ARATUTAR, GENTOP, DEPOKOD) "
                      "VALUES (1, 'Satış', ?, 'C', 'C0', 100, 118, 'D1')");
            q.addBindValue(QDateTime(QDate(2024, 6, 1), QTime()));
            q.exec();
            QSqlQuery l(h);
            l.prepare("INSERT INTO STOKHAR (REFNO, IFISNO, FISNO, STOKKOD, BIRIM, MIKTAR, FIYAT, TUTAR, GC, KAYNAK, MD, KODU, "
                      "DEPOKOD) VALUES (?, 1, 0, ?, 'AD', 5, 10, 50, 'C', 'I', 'M', 'C0', 'D1')");
            for (int r = 1; r <= kItems; ++r) {
                l.addBindValue(r);
                l.addBindValue(QStringLiteral("S%1").arg(1 + r % kItems));
                l.exec();
            }
            QSqlQuery u(h);
            u.prepare("UPDATE ARZ SET IREFNO=1 WHERE AFIS=? AND COALESCE(IREFNO,0)=0");
            for (int a = 1; a <= kEligible; ++a) {
                u.addBindValue(a);
                u.exec();
            }
            h.rollback();
            bare.push_back(w.ms());
        }
        const double m = vx::bench::median(times);
        vx::bench::reportAnchor(st, m, vx::bench::median(bare));
        st.counters["median_ms"] = m;
        st.counters["limit_ms"] = kRunLimitMs;
        st.counters["lines"] = lines;
        st.counters["over_limit"] = m > kRunLimitMs ? 1 : 0;
    });
}

void setup()
{
    vx::bench::registerAll({{"ServisIrsaliyeList", eligibleList}, {"ServisIrsaliyeRun", waybillRun}},
                           benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("servisirsaliye", setup);

} // namespace
